#pragma once
// The named values a request carries: query or form fields (always texts) or the members
// of a JSON body (any JSON value). Endpoints read them leniently as text.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testshop {

struct RequestField {
    std::string name;
    nlohmann::json value;
};

class RequestFields {
public:
    RequestFields() = default;
    static RequestFields fromPairs(const std::vector<std::pair<std::string, std::string>>& pairs);
    // Fails (nullopt) unless the body is a JSON object.
    static std::optional<RequestFields> fromJsonBody(const std::string& body);

    const std::vector<RequestField>& entries() const { return entries_; }
    bool has(const std::string& name) const;
    const nlohmann::json* find(const std::string& name) const;
    // A name that came more than once makes the request ambiguous.
    bool hasDuplicates() const;

    // The value as text: strings as they are, numbers in decimal, booleans as 1 or 0,
    // null as the empty text; nothing for a missing name or an array or object.
    std::optional<std::string> text(const std::string& name) const;
    // The same, with surrounding white space removed; nothing when that leaves no text.
    std::optional<std::string> nonEmptyText(const std::string& name) const;

private:
    std::vector<RequestField> entries_;
};

// The text of a scalar JSON value by the rules above.
std::optional<std::string> scalarText(const nlohmann::json& value);

}  // namespace testshop
