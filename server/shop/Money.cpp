/*
 * Converts between the shop's decimal money texts and whole cents. centsOf reads leading digits,
 * then at most two more after a point, and moneyText writes cents back with exactly two decimals.
 */
#include "Money.h"

#include <cctype>

namespace testshop {

std::optional<std::int64_t> centsOf(const std::string& text) {
    std::size_t i = 0;
    std::int64_t units = 0;
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text[0]))) return std::nullopt;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        // Checked before each multiply, so whole units never pass 1,000,000,009 and units * 100
        // stays far inside int64.
        if (units > 100'000'000) return std::nullopt;
        units = units * 10 + (text[i] - '0');
    }
    std::int64_t cents = 0;
    if (i < text.size()) {
        if (text[i] != '.') return std::nullopt;
        std::size_t digits = 0;
        for (++i; i < text.size(); ++i, ++digits) {
            if (!std::isdigit(static_cast<unsigned char>(text[i])) || digits == 2) return std::nullopt;
            cents = cents * 10 + (text[i] - '0');
        }
        // A single decimal means tenths: "12.9" gives cents 9, scaled to 90, for 1290 in all.
        if (digits == 1) cents *= 10;
    }
    return units * 100 + cents;
}

std::string moneyText(std::int64_t cents) {
    std::string sign = cents < 0 ? "-" : "";
    if (cents < 0) cents = -cents;
    std::string fraction = std::to_string(cents % 100);
    if (fraction.size() < 2) fraction = "0" + fraction;
    return sign + std::to_string(cents / 100) + "." + fraction;
}

}  // namespace testshop
