#pragma once
// The named values a request carries: query or form fields (always texts) or the members
// of a JSON body (any JSON value). Endpoints read them leniently as text.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace testshop {

struct RequestField {
    std::string name;
    nlohmann::json value;
};

class RequestFields {
public:
    // No request of the app comes near these; anything beyond them is refused before it
    // is parsed, so that a hostile body costs little time and no deep recursion.
    static constexpr std::size_t kMaxJsonBodyBytes = 1024 * 1024;
    static constexpr std::size_t kMaxJsonDepth = 32;
    static constexpr std::size_t kMaxFields = 1000;

    RequestFields() = default;
    static RequestFields fromPairs(const std::vector<std::pair<std::string, std::string>>& pairs);
    // The fields of a query, a form or a multipart body's text parts. Fails (nullopt, with
    // *problem naming the field) when a name or value is not UTF-8, as a JSON body with such
    // bytes fails to parse: kept as they came, they would differ from what every reply says.
    static std::optional<RequestFields> fromTextPairs(const std::vector<std::pair<std::string, std::string>>& pairs,
                                                      std::string* problem = nullptr);
    // Fails (nullopt, with *problem saying why) unless the body is a JSON object within
    // the limits above.
    static std::optional<RequestFields> fromJsonBody(const std::string& body, std::string* problem = nullptr);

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
    void append(std::string name, nlohmann::json value);

    std::vector<RequestField> entries_;
    std::unordered_map<std::string, std::size_t> index_;  // name -> its first entry
    bool duplicates_ = false;
};

// The text of a scalar JSON value by the rules above.
std::optional<std::string> scalarText(const nlohmann::json& value);

}  // namespace testshop
