#include "RequestFields.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <set>

namespace testshop {

namespace {

// Numbers read the way the app prints them: whole values without a fraction, others in
// their shortest round-trip form.
std::string decimalText(double number) {
    if (std::isnan(number)) return "nan";
    if (std::isinf(number)) return number > 0 ? "inf" : "-inf";
    if (number == std::trunc(number) && std::fabs(number) < 1e15) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.0f", number);
        return buffer;
    }
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    return std::string(buffer, result.ptr);
}

std::string trimmed(const std::string& text) {
    auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

}  // namespace

std::optional<std::string> scalarText(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::string: return value.get<std::string>();
        case nlohmann::json::value_t::number_integer: return std::to_string(value.get<std::int64_t>());
        case nlohmann::json::value_t::number_unsigned: return std::to_string(value.get<std::uint64_t>());
        case nlohmann::json::value_t::number_float: return decimalText(value.get<double>());
        case nlohmann::json::value_t::boolean: return std::string(value.get<bool>() ? "1" : "0");
        case nlohmann::json::value_t::null: return std::string();
        default: return std::nullopt;
    }
}

RequestFields RequestFields::fromPairs(const std::vector<std::pair<std::string, std::string>>& pairs) {
    RequestFields fields;
    for (auto& [name, text] : pairs) fields.entries_.push_back({name, text});
    return fields;
}

std::optional<RequestFields> RequestFields::fromJsonBody(const std::string& body) {
    auto parsed = nlohmann::json::parse(body, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
    RequestFields fields;
    for (auto& [name, value] : parsed.items()) fields.entries_.push_back({name, value});
    return fields;
}

bool RequestFields::has(const std::string& name) const { return find(name) != nullptr; }

const nlohmann::json* RequestFields::find(const std::string& name) const {
    for (auto& entry : entries_)
        if (entry.name == name) return &entry.value;
    return nullptr;
}

bool RequestFields::hasDuplicates() const {
    std::set<std::string> seen;
    for (auto& entry : entries_)
        if (!seen.insert(entry.name).second) return true;
    return false;
}

std::optional<std::string> RequestFields::text(const std::string& name) const {
    auto* value = find(name);
    if (!value) return std::nullopt;
    return scalarText(*value);
}

std::optional<std::string> RequestFields::nonEmptyText(const std::string& name) const {
    auto value = text(name);
    if (!value) return std::nullopt;
    auto clean = trimmed(*value);
    if (clean.empty()) return std::nullopt;
    return clean;
}

}  // namespace testshop
