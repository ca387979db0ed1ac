/*
 * Converts between UTF-8 text and the bytes of the listed encodings through ICU, with a UTF-16
 * buffer in the middle. One strict converter decodes the input into UTF-16 units, and a second
 * encodes those units into the output. Both converters stop at the first unmappable or illegal
 * sequence, so if either step fails the whole conversion gives nothing. An encoding number that
 * has no ICU name also gives nothing.
 */
#include "QXServices/Categories/NSString/NSStringEncoding.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

#include <memory>

namespace {

// Maps the platform's encoding numbers to ICU converter names. Any number not listed gives null,
// and then both conversions give nothing.
const char* converterName(NSStringEncoding encoding) {
    switch (encoding) {
        case NSASCIIStringEncoding: return "US-ASCII";
        case NSJapaneseEUCStringEncoding: return "EUC-JP";
        case NSUTF8StringEncoding: return "UTF-8";
        case NSISOLatin1StringEncoding: return "ISO-8859-1";
        case NSShiftJISStringEncoding: return "Shift_JIS";
        case NSWindowsCP1252StringEncoding: return "windows-1252";
        case NSUTF16BigEndianStringEncoding: return "UTF-16BE";
        case NSUTF16LittleEndianStringEncoding: return "UTF-16LE";
        case NSGBKStringEncoding: return "GBK";
        case NSGB18030StringEncoding: return "GB18030";
        case NSBig5StringEncoding: return "Big5";
        default: return nullptr;
    }
}

// Lets the unique_ptr close the converter on every return path, including the early failures.
struct ConverterCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

// A converter that stops at the first unmappable or illegal sequence instead of
// substituting, so a lossy conversion is reported as a failure.
Converter strictConverter(NSStringEncoding encoding) {
    const char* name = converterName(encoding);
    if (!name) return nullptr;
    UErrorCode status = U_ZERO_ERROR;
    Converter converter(ucnv_open(name, &status));
    if (U_FAILURE(status)) return nullptr;
    ucnv_setFromUCallBack(converter.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    if (U_FAILURE(status)) return nullptr;
    return converter;
}

}  // namespace

std::optional<Bytes> bytesInEncoding(std::string_view utf8, NSStringEncoding encoding) {
    auto source = strictConverter(NSUTF8StringEncoding);
    auto target = strictConverter(encoding);
    if (!source || !target) return std::nullopt;
    // Holds one UTF-16 unit per UTF-8 byte, which the input never exceeds: a 2-byte é gives 1
    // unit, and a 4-byte character outside the BMP gives 2. The extra unit lets ICU terminate the
    // buffer.
    std::u16string units(utf8.size() + 1, u'\0');
    UErrorCode status = U_ZERO_ERROR;
    auto unitCount = ucnv_toUChars(source.get(), units.data(), static_cast<int32_t>(units.size()), utf8.data(),
                                   static_cast<int32_t>(utf8.size()), &status);
    if (U_FAILURE(status)) return std::nullopt;
    // Four bytes per unit covers every encoding above (GB18030 is the widest).
    Bytes out(static_cast<std::size_t>(unitCount) * 4 + 4);
    // Cleared so that the second call is judged only on its own outcome.
    status = U_ZERO_ERROR;
    auto written = ucnv_fromUChars(target.get(), reinterpret_cast<char*>(out.data()), static_cast<int32_t>(out.size()),
                                   units.data(), unitCount, &status);
    if (U_FAILURE(status)) return std::nullopt;
    out.resize(static_cast<std::size_t>(written));
    return out;
}

std::optional<std::string> textFromEncoding(const Bytes& bytes, NSStringEncoding encoding) {
    auto source = strictConverter(encoding);
    auto target = strictConverter(NSUTF8StringEncoding);
    if (!source || !target) return std::nullopt;
    // Allows one unit per input byte, which is enough for the listed encodings: a single byte
    // gives one unit, and two or four bytes give one or two units. The extra unit is for
    // termination.
    std::u16string units(bytes.size() + 1, u'\0');
    UErrorCode status = U_ZERO_ERROR;
    auto unitCount = ucnv_toUChars(source.get(), units.data(), static_cast<int32_t>(units.size()),
                                   reinterpret_cast<const char*>(bytes.data()), static_cast<int32_t>(bytes.size()),
                                   &status);
    if (U_FAILURE(status)) return std::nullopt;
    // Three UTF-8 bytes per unit is enough: a BMP character takes at most three bytes, and a
    // surrogate pair takes four bytes for its two units.
    std::string out(static_cast<std::size_t>(unitCount) * 3 + 1, '\0');
    status = U_ZERO_ERROR;
    auto written = ucnv_fromUChars(target.get(), out.data(), static_cast<int32_t>(out.size()), units.data(),
                                   unitCount, &status);
    if (U_FAILURE(status)) return std::nullopt;
    out.resize(static_cast<std::size_t>(written));
    return out;
}
