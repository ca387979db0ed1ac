#pragma once
// Lengths and offsets of UTF-8 text in the platform's unit, the UTF-16 code unit.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <cstddef>
#include <string_view>

bool isValidUTF8(std::string_view text);
// The number of UTF-16 units the text takes (a character beyond U+FFFF takes two);
// a broken byte counts as one unit, as its replacement character would.
std::size_t utf16Length(std::string_view text);
// The byte offset at which a UTF-16 index falls (the text's size past the end); an
// index inside a pair of surrogates falls on the character's start.
std::size_t utf8OffsetForUTF16Index(std::string_view text, std::size_t index);
// The longest start of the text of at most maxBytes that ends between characters, for
// cutting a long text short without leaving half a character.
std::string_view utf8Prefix(std::string_view text, std::size_t maxBytes);

VELMORA_PLATFORM_EXPORT_END
