#pragma once
// Laid-out text, shared by measuring and drawing so a label's size and what it draws
// always agree. Layouts are cached by text, attributes and box, so redrawing an
// unchanged label lays nothing out again; the least recently used go first past a byte
// limit (each layout's bytes estimated from its text, glyphs, runs and lines).

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <cstddef>
#include <memory>

#include "uikit/CGGeometry.h"
#include "uikit/graphics/NSAttributedString.h"

class CGContext;
class UIColor;
class UIFont;
typedef struct _PangoLayout PangoLayout;

enum NSTextAlignment : int {
    NSTextAlignmentLeft = 0, NSTextAlignmentCenter = 1, NSTextAlignmentRight = 2, NSTextAlignmentJustified = 3,
    NSTextAlignmentNatural = 4
};

enum NSLineBreakMode : int {
    NSLineBreakByWordWrapping = 0, NSLineBreakByCharWrapping, NSLineBreakByClipping, NSLineBreakByTruncatingHead,
    NSLineBreakByTruncatingTail, NSLineBreakByTruncatingMiddle
};

struct TextBox {
    CGFloat width = 0;  // 0, negative or not finite: no limit, lines break only at newlines
    NSLineBreakMode lineBreakMode = NSLineBreakByWordWrapping;
    int numberOfLines = 0;  // 0: as many as the text needs
    NSTextAlignment alignment = NSTextAlignmentLeft;
};

class TextLayout {
public:
    // Runs without a font use the default font (the system font when that is missing too).
    static std::shared_ptr<const TextLayout> make(const NSAttributedString& text, const std::shared_ptr<UIFont>& font,
                                                  const TextBox& box);
    static std::shared_ptr<const TextLayout> make(const std::string& text, const std::shared_ptr<UIFont>& font,
                                                  const TextBox& box);
    static void clearCache();
    static std::size_t cacheSize();
    static std::size_t cacheCost();  // estimated bytes of the cached layouts
    static std::size_t cacheLimit();
    static void setCacheLimit(std::size_t bytes);

    // The size of the lines shown, in points, unrounded.
    CGSize size() const { return size_; }
    int lineCount() const { return lines_; }
    // Bytes this layout holds, estimated.
    std::size_t memoryCost() const { return cost_; }
    // Draws with the top left of the box at origin; runs without a colour take the
    // given one (black when missing).
    void draw(CGContext& context, CGPoint origin, const std::shared_ptr<UIColor>& color) const;

    TextLayout(PangoLayout* layout, const TextBox& box);
    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

private:
    PangoLayout* layout_;
    TextBox box_;
    CGSize size_;
    int lines_ = 0;
    CGFloat offsetX_ = 0;  // where the text starts when no width aligns it
    std::size_t cost_ = 0;
};

VELMORA_PLATFORM_EXPORT_END
