/*
 * Turns packed hex values and colour texts into colours. Hex values are cut into byte or nibble
 * components, each scaled to 0..1. A text is trimmed, and an rgb(...) form is read from its comma
 * parts. Anything else is split on blanks into a token and an optional alpha, and the token is
 * tried as #-hex, as 0x-hex, then as a name from a table built once. Texts that fit no form give
 * null.
 */
#include "QXControls/Categories/UIColor/UIColor+Expanded.h"

#include <cctype>
#include <cstdlib>
#include <functional>
#include <map>
#include <string_view>
#include <vector>

namespace {

// Components are single-precision quotients before they reach the colour.
CGFloat byteComponent(std::uint32_t hex, int shift) { return static_cast<float>((hex >> shift) & 0xFF) / 255.0f; }
// A nibble of 0xF gives 1, and 0x8 gives 8/15, about 0.533.
CGFloat nibbleComponent(std::uint32_t hex, int shift) { return static_cast<float>((hex >> shift) & 0xF) / 15.0f; }

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Every separator splits, so neighbouring separators leave empty parts between them.
std::vector<std::string> split(std::string_view text, const std::function<bool(char)>& isSeparator) {
    // Starting with one empty part means even an empty text yields parts[0], which colorWithString
    // reads without a size check.
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (isSeparator(c))
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

// The C library's reading: leading space, an optional sign, then as many digits as there are.
long integerValue(const std::string& text) { return std::strtol(text.c_str(), nullptr, 10); }
double decimalValue(const std::string& text) { return std::strtod(text.c_str(), nullptr); }
// Reading stops at the first non-hex character, so "#12g" gives 0x12: red 0, green 1/15, blue
// 2/15.
std::uint32_t hexValue(const std::string& digits) {
    return static_cast<std::uint32_t>(std::strtol(digits.c_str(), nullptr, 16));
}

// Made on first use and kept for the life of the process.
const std::map<std::string, std::shared_ptr<UIColor>>& namedColors() {
    static const std::map<std::string, std::shared_ptr<UIColor>> colors = {
        {"clear", UIColor::clearColor()},     {"transparent", UIColor::clearColor()},
        {"red", UIColor::redColor()},         {"black", UIColor::blackColor()},
        {"darkgray", UIColor::darkGrayColor()}, {"lightgray", UIColor::lightGrayColor()},
        {"white", UIColor::whiteColor()},     {"gray", UIColor::grayColor()},
        {"green", UIColor::greenColor()},     {"blue", UIColor::blueColor()},
        {"cyan", UIColor::cyanColor()},       {"yellow", UIColor::yellowColor()},
        {"magenta", UIColor::magentaColor()}, {"orange", UIColor::orangeColor()},
        {"purple", UIColor::purpleColor()},   {"brown", UIColor::brownColor()},
    };
    return colors;
}

std::string lowercased(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

std::shared_ptr<UIColor> fromHexValue(std::uint32_t hex) {
    std::uint32_t alphaByte = (hex >> 24) & 0xFF;
    // 0x80FF0000 gives alpha 128/255, about 0.5, with full red; 0x00FF0000 and 0xFF0000 both come
    // out opaque.
    return fromHexValue(hex, alphaByte == 0 ? 1.0 : static_cast<float>(alphaByte) / 255.0f);
}

std::shared_ptr<UIColor> fromHexValue(std::uint32_t hex, CGFloat alpha) {
    return UIColor::colorWithRed(byteComponent(hex, 16), byteComponent(hex, 8), byteComponent(hex, 0), alpha);
}

std::shared_ptr<UIColor> fromShortHexValue(std::uint32_t hex) { return fromShortHexValue(hex, 1); }

std::shared_ptr<UIColor> fromShortHexValue(std::uint32_t hex, CGFloat alpha) {
    return UIColor::colorWithRed(nibbleComponent(hex, 8), nibbleComponent(hex, 4), nibbleComponent(hex, 0), alpha);
}

std::shared_ptr<UIColor> colorWithString(const std::string& text) {
    if (text.empty()) return nullptr;
    std::string_view string = trimmed(text);

    constexpr std::string_view rgbOpen = "rgb(";
    if (string.starts_with(rgbOpen) && string.ends_with(")") && string.size() >= rgbOpen.size() + 1) {
        string = string.substr(rgbOpen.size(), string.size() - rgbOpen.size() - 1);
        auto parts = split(string, [](char c) { return c == ','; });
        // "rgb(255, 128, 0)" splits into "255", " 128" and " 0". strtol skips the leading spaces,
        // giving red 1, green about 0.502 and blue 0, always opaque.
        if (!string.empty() && parts.size() == 3) {
            auto component = [](const std::string& part) { return static_cast<float>(integerValue(part)) / 255.0f; };
            return UIColor::colorWithRed(component(parts[0]), component(parts[1]), component(parts[2]), 1);
        }
        // Not three components: what lies inside is read as a colour text of its own.
    }

    // Each blank splits on its own, so "#ff0000 0.5" carries an alpha. "#ff0000  0.5" with two
    // spaces makes three parts and stays opaque.
    auto parts = split(string, isBlank);
    const std::string& token = parts[0];
    bool alphaGiven = parts.size() == 2;
    // strtod reads what it can: "0.5x" gives 0.5, and a part with no number gives 0.
    CGFloat alpha = alphaGiven ? decimalValue(parts[1]) : 1.0;

    if (token.starts_with("#")) {
        std::string digits = token.substr(1);
        // Only the digit count picks the form; "#f80" gives red 1, green 8/15 and blue 0.
        if (digits.size() == 3) return fromShortHexValue(hexValue(digits), alpha);
        if (digits.size() == 6) return fromHexValue(hexValue(digits), alpha);
        return nullptr;
    }
    if (token.starts_with("0x") || token.starts_with("0X")) {
        // These forms carry their own alpha (or none); a trailing alpha is not used.
        std::string digits = token.substr(2);
        if (digits.size() == 8) return fromHexValue(hexValue(digits));
        if (digits.size() == 6) return fromHexValue(hexValue(digits), 1);
        return nullptr;
    }
    auto& colors = namedColors();
    // Names match in any letter case: "Red" and "RED" both find red.
    auto found = colors.find(lowercased(token));
    if (found == colors.end()) return nullptr;
    // Without an alpha of its own the name keeps its colour's alpha: "clear" stays clear.
    return alphaGiven ? found->second->colorWithAlphaComponent(alpha) : found->second;
}
