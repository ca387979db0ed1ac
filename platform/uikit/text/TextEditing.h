#pragma once
// Editing a UTF-8 text in the platform's UTF-16 ranges: the ranges delegates are asked
// about, and the one character a backspace removes.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <string>
#include <string_view>
#include <vector>

#include "uikit/graphics/NSAttributedString.h"

namespace TextEditing {

// The range a typed text replaces with the caret at the end.
NSRange caretRange(std::string_view text);
// The last character (a whole code point), or an empty range for no text.
NSRange lastCharacterRange(std::string_view text);
// The text with the UTF-16 range replaced; a range past the end is clamped to it.
std::string replacing(std::string_view text, NSRange range, std::string_view replacement);
// The characters one at a time, as keys type them.
std::vector<std::string> characters(std::string_view text);
// One bullet per character, as secure entry shows it.
std::string bullets(std::string_view text);

}  // namespace TextEditing

VELMORA_PLATFORM_EXPORT_END
