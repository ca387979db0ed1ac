#pragma once
// Text encodings by the platform's numbering, and conversion between UTF-8 text and the
// bytes of an encoding. Conversions are strict: a character the encoding cannot carry,
// or bytes that are not valid in it, make the conversion fail.

#include "QXServices/QXServicesExport.h"
QXSERVICES_EXPORT_BEGIN

#include <optional>
#include <string>
#include <string_view>

#include "foundation/Value.h"

using NSStringEncoding = unsigned long;

inline constexpr NSStringEncoding NSASCIIStringEncoding = 1;
inline constexpr NSStringEncoding NSJapaneseEUCStringEncoding = 3;
inline constexpr NSStringEncoding NSUTF8StringEncoding = 4;
inline constexpr NSStringEncoding NSISOLatin1StringEncoding = 5;
inline constexpr NSStringEncoding NSShiftJISStringEncoding = 8;
inline constexpr NSStringEncoding NSWindowsCP1252StringEncoding = 12;
inline constexpr NSStringEncoding NSUTF16BigEndianStringEncoding = 0x90000100;
inline constexpr NSStringEncoding NSUTF16LittleEndianStringEncoding = 0x94000100;
// Chinese encodings, as the platform numbers its converted core encodings.
inline constexpr NSStringEncoding NSGBKStringEncoding = 0x80000631;
inline constexpr NSStringEncoding NSGB18030StringEncoding = 0x80000632;
inline constexpr NSStringEncoding NSBig5StringEncoding = 0x80000A03;

// The bytes of the text in the encoding; nothing when some character has no form in it.
std::optional<Bytes> bytesInEncoding(std::string_view utf8, NSStringEncoding encoding);
// The text the bytes spell in the encoding; nothing when they are not valid in it.
std::optional<std::string> textFromEncoding(const Bytes& bytes, NSStringEncoding encoding);

QXSERVICES_EXPORT_END
