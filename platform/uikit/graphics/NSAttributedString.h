#pragma once
// Text with runs of attributes: font, colours, strike-through and underline.
// Ranges count UTF-16 units, as the app's string lengths do.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/Value.h"

class UIColor;
class UIFont;

struct NSRange {
    std::size_t location = 0;
    std::size_t length = 0;
    bool operator==(const NSRange&) const = default;
};
inline NSRange NSMakeRange(std::size_t location, std::size_t length) { return {location, length}; }

enum NSUnderlineStyle : int { NSUnderlineStyleNone = 0, NSUnderlineStyleSingle = 1, NSUnderlineStyleThick = 2, NSUnderlineStyleDouble = 9 };

// The attributes of a run; an unset one falls back to what the label or call supplies.
struct NSTextAttributes {
    std::shared_ptr<UIFont> font{};
    std::shared_ptr<UIColor> foregroundColor{};
    std::shared_ptr<UIColor> backgroundColor{};
    std::optional<int> strikethroughStyle{};  // NSUnderlineStyle values
    std::shared_ptr<UIColor> strikethroughColor{};
    std::optional<int> underlineStyle{};
    std::shared_ptr<UIColor> underlineColor{};

    // Fields set in other replace the ones here.
    void merge(const NSTextAttributes& other);
};

class NSAttributedString : public NSObject {
public:
    struct Run {
        std::size_t begin = 0, end = 0;  // UTF-8 byte offsets into string()
        NSTextAttributes attributes;
    };

    NSAttributedString() = default;
    explicit NSAttributedString(std::string text, NSTextAttributes attributes = {});

    const std::string& string() const { return text_; }
    std::size_t length() const;  // UTF-16 units
    // Back to front, covering the whole text.
    const std::vector<Run>& runs() const { return runs_; }
    // The attributes at a UTF-16 index (none past the end).
    NSTextAttributes attributesAtIndex(std::size_t index) const;
    std::shared_ptr<NSAttributedString> attributedSubstringFromRange(NSRange range) const;

    std::string className() const override { return "NSAttributedString"; }
    std::string description() const override { return text_; }
    bool isEqual(const NSObject& other) const override;

    // A text identifying text and runs, for layout caches.
    std::string cacheKey() const;

protected:
    // Byte offsets of a UTF-16 range, clamped to the text.
    std::pair<std::size_t, std::size_t> byteRange(NSRange range) const;
    void splitAt(std::size_t byte);
    void coalesce();

    std::string text_;
    std::vector<Run> runs_;
};

class NSMutableAttributedString : public NSAttributedString {
public:
    using NSAttributedString::NSAttributedString;

    // A range reaching past the end is cut at the end; one starting past it does nothing.
    void addAttributes(const NSTextAttributes& attributes, NSRange range);
    void setAttributes(const NSTextAttributes& attributes, NSRange range);
    void appendAttributedString(const NSAttributedString& other);
    void replaceCharactersInRange(NSRange range, const std::string& text);

    std::string className() const override { return "NSMutableAttributedString"; }
};

VELMORA_PLATFORM_EXPORT_END
