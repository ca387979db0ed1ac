/*
 * Connects UTF-8 strings to the UTF-16 ranges used for editing. Text is split into code points by
 * lead byte, the last code point's range is found from those pieces, and a replacement is spliced
 * in after its UTF-16 indexes are mapped back to byte offsets.
 */
#include "uikit/text/TextEditing.h"

#include <algorithm>
#include <vector>

#include "foundation/UnicodeText.h"

namespace TextEditing {

namespace {
// Byte length of the UTF-8 sequence starting with this byte (1 for a broken byte).
std::size_t sequenceLength(unsigned char lead) {
    // Lead bytes F0 to F7 start four-byte sequences; F8 and above fall through to the one-byte
    // case below.
    if (lead >= 0xF0 && lead < 0xF8) return 4;
    if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
    // C0 to DF start two-byte sequences; ASCII and continuation bytes count as one.
    if (lead >= 0xC0) return 2;
    return 1;
}
}  // namespace

NSRange caretRange(std::string_view text) { return {utf16Length(text), 0}; }

std::vector<std::string> characters(std::string_view text) {
    std::vector<std::string> result;
    for (std::size_t i = 0; i < text.size();) {
        // Clamped so a truncated sequence at the end takes only the bytes that remain.
        std::size_t n = std::min(sequenceLength(static_cast<unsigned char>(text[i])), text.size() - i);
        result.emplace_back(text.substr(i, n));
        i += n;
    }
    return result;
}

NSRange lastCharacterRange(std::string_view text) {
    auto chars = characters(text);
    if (chars.empty()) return {0, 0};
    // For "a" followed by a four-byte character the total UTF-16 length is 3 and the last length
    // is 2, giving {1, 2}.
    std::size_t lastLength = utf16Length(chars.back());
    return {utf16Length(text) - lastLength, lastLength};
}

std::string replacing(std::string_view text, NSRange range, std::string_view replacement) {
    std::size_t total = utf16Length(text);
    std::size_t start = std::min(range.location, total);
    // Both ends are clamped to the text: with total 5, range {3, 10} becomes 3 to 5, and location
    // 8 becomes an empty range at 5, so the replacement is appended.
    std::size_t end = std::min(total, start + std::min(range.length, total - start));
    std::size_t from = utf8OffsetForUTF16Index(text, start);
    std::size_t to = utf8OffsetForUTF16Index(text, end);
    std::string result(text.substr(0, from));
    result += replacement;
    result += text.substr(to);
    return result;
}

std::string bullets(std::string_view text) {
    std::string result;
    // Counts code points, so a multi-byte character shows as one bullet.
    for (std::size_t i = 0, n = characters(text).size(); i < n; ++i) result += "\u2022";
    return result;
}

}  // namespace TextEditing
