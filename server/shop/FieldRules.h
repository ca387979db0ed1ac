#pragma once
// What the account endpoints accept as a phone number, a password and a customer number.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace testshop {

// The longest receiver name and address detail an address may have, in UTF-16 units.
inline constexpr std::int32_t kMaxReceiverLength = 20;
inline constexpr std::int32_t kMaxDetailLength = 100;

// Eleven ASCII digits.
bool isPhoneNumber(const std::string& text);
// 6 to 12 characters counted as the app counts them (UTF-16 units); invalid UTF-8 fails.
bool isPasswordLengthValid(const std::string& password);
// The length as the app counts it (UTF-16 units); nothing for invalid UTF-8.
std::optional<std::int32_t> utf16Length(const std::string& text);
// The bytes of the text's first `characters` characters (Unicode code points of UTF-8, each
// ill-formed sequence counting as one), or all of them when it has no more: a cut there never
// splits a character. O(characters), however long the text.
std::size_t leadingCharactersSize(const std::string& text, std::size_t characters);
// "138****5678": the nickname a new customer starts with.
std::string maskedPhone(const std::string& phone);
// A whole decimal number, nothing for any other text.
std::optional<std::int64_t> wholeNumber(const std::optional<std::string>& text);
// A positive decimal customer number.
std::optional<std::int64_t> customerNumber(const std::optional<std::string>& text);

}  // namespace testshop
