#pragma once
// Amounts of money as whole cents, read from and written as the shop's decimal texts.

#include <cstdint>
#include <optional>
#include <string>

namespace testshop {

// "12.9", "12.90", "12" -> 1290; nothing for a negative or malformed text or more than two decimals.
std::optional<std::int64_t> centsOf(const std::string& text);
// 1290 -> "12.90"
std::string moneyText(std::int64_t cents);

}  // namespace testshop
