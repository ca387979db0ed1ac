/*
 * Builds the name-to-value table of a request from text pairs or a JSON body and reads values back
 * as text. Both builders funnel into append, which keeps entries in arrival order and indexes each
 * name's first entry. Text pairs are refused unless they are UTF-8, and JSON bodies are refused
 * unless they fit the size, nesting and field limits. Readers go through find, then scalarText,
 * then optional trimming.
 */
#include "RequestFields.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "FieldRules.h"

namespace testshop {

namespace {

// Numbers read the way the app prints them: whole values without a fraction, others in
// their shortest round-trip form.
std::string decimalText(double number) {
    // NaN and infinities get fixed words, because the shortest form would not be a readable
    // number.
    if (std::isnan(number)) return "nan";
    if (std::isinf(number)) return number > 0 ? "inf" : "-inf";
    // Whole values below 1e15 print plainly, so 3.0 gives "3". At 1e15 and above, to_chars picks
    // its shortest form, which is "1e+15".
    if (number == std::trunc(number) && std::fabs(number) < 1e15) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.0f", number);
        return buffer;
    }
    char buffer[64];
    // Without a format argument, to_chars gives the shortest text that reads back to the same
    // double, so 2.5 gives "2.5".
    auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    return std::string(buffer, result.ptr);
}

std::string trimmed(const std::string& text) {
    // Text that is only spaces, tabs and line breaks comes back empty.
    auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// How deeply arrays and objects nest in a JSON text, found in one pass without parsing;
// stops counting once past the limit.
std::size_t nestingDepth(const std::string& text, std::size_t limit) {
    std::size_t depth = 0, deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // A backslash skips the next character, so an escaped quote does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            // Brackets inside strings are not counted, so {"a":"[[["} has depth 1.
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            // Stopping as soon as the limit is passed keeps a hostile body from costing a full
            // scan.
            if (deepest > limit) break;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // Guarding on depth > 0 stops stray closers from underflowing the unsigned counter.
            --depth;
        }
    }
    return deepest;
}

// A null problem pointer means the caller does not want the reason.
void setProblem(std::string* problem, std::string text) {
    if (problem) *problem = std::move(text);
}

}  // namespace

std::optional<std::string> scalarText(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::string: return value.get<std::string>();
        case nlohmann::json::value_t::number_integer: return std::to_string(value.get<std::int64_t>());
        case nlohmann::json::value_t::number_unsigned: return std::to_string(value.get<std::uint64_t>());
        case nlohmann::json::value_t::number_float: return decimalText(value.get<double>());
        // Booleans become "1" and "0", and null becomes the empty text.
        case nlohmann::json::value_t::boolean: return std::string(value.get<bool>() ? "1" : "0");
        case nlohmann::json::value_t::null: return std::string();
        // Arrays, objects and binary values have no scalar text.
        default: return std::nullopt;
    }
}

void RequestFields::append(std::string name, nlohmann::json value) {
    // emplace keeps the first index for a repeated name, so find sees the first value while the
    // flag records the repetition.
    if (!index_.emplace(name, entries_.size()).second) duplicates_ = true;
    entries_.push_back({std::move(name), std::move(value)});
}

RequestFields RequestFields::fromPairs(const std::vector<std::pair<std::string, std::string>>& pairs) {
    RequestFields fields;
    fields.entries_.reserve(pairs.size());
    for (auto& [name, text] : pairs) fields.append(name, text);
    return fields;
}

std::optional<RequestFields> RequestFields::fromTextPairs(const std::vector<std::pair<std::string, std::string>>& pairs,
                                                         std::string* problem) {
    for (auto& [name, text] : pairs) {
        // utf16Length yields nothing for bytes that are not UTF-8 text; names are checked as well
        // as values.
        if (!utf16Length(name)) {
            setProblem(problem, "a field name is not UTF-8 text");
            return std::nullopt;
        }
        if (!utf16Length(text)) {
            setProblem(problem, "the field " + name + " is not UTF-8 text");
            return std::nullopt;
        }
    }
    return fromPairs(pairs);
}

std::optional<RequestFields> RequestFields::fromJsonBody(const std::string& body, std::string* problem) {
    // Size is checked first and depth second, so neither an oversized body nor a deeply nested one
    // ever reaches the recursive parser.
    if (body.size() > kMaxJsonBodyBytes) {
        setProblem(problem, "the JSON body is larger than " + std::to_string(kMaxJsonBodyBytes) + " bytes");
        return std::nullopt;
    }
    if (nestingDepth(body, kMaxJsonDepth) > kMaxJsonDepth) {
        setProblem(problem, "the JSON body nests deeper than " + std::to_string(kMaxJsonDepth) + " levels");
        return std::nullopt;
    }
    // Passing false disables exceptions, so a parse error shows up as a discarded value.
    auto parsed = nlohmann::json::parse(body, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        setProblem(problem, "the body is not a JSON object");
        return std::nullopt;
    }
    // Only top-level members count toward the field limit.
    if (parsed.size() > kMaxFields) {
        setProblem(problem, "the JSON body has more than " + std::to_string(kMaxFields) + " fields");
        return std::nullopt;
    }
    RequestFields fields;
    fields.entries_.reserve(parsed.size());
    // A parsed nlohmann::json object holds each key once, in key order, so entries from a JSON
    // body come out sorted and never set duplicates_.
    for (auto& [name, value] : parsed.items()) fields.append(name, std::move(value));
    return fields;
}

bool RequestFields::has(const std::string& name) const { return find(name) != nullptr; }

const nlohmann::json* RequestFields::find(const std::string& name) const {
    auto found = index_.find(name);
    // The index holds the first entry for a name.
    return found == index_.end() ? nullptr : &entries_[found->second].value;
}

bool RequestFields::hasDuplicates() const { return duplicates_; }

std::optional<std::string> RequestFields::text(const std::string& name) const {
    auto* value = find(name);
    if (!value) return std::nullopt;
    // A present array or object also yields nullopt, the same as a missing name.
    return scalarText(*value);
}

std::optional<std::string> RequestFields::nonEmptyText(const std::string& name) const {
    auto value = text(name);
    if (!value) return std::nullopt;
    // The trimmed text is returned, so " 12 " reads as "12".
    auto clean = trimmed(*value);
    if (clean.empty()) return std::nullopt;
    return clean;
}

}  // namespace testshop
