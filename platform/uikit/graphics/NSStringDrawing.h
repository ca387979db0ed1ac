#pragma once
// Measuring and drawing text outside a label: the string-drawing calls of the platform,
// as free functions taking the text first. They lay out exactly as labels do.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <memory>
#include <string>

#include "uikit/CGGeometry.h"
#include "uikit/graphics/NSAttributedString.h"
#include "uikit/graphics/TextLayout.h"

class UIFont;

enum NSStringDrawingOptions : int {
    NSStringDrawingTruncatesLastVisibleLine = 1 << 5,
    NSStringDrawingUsesLineFragmentOrigin = 1 << 0,
    NSStringDrawingUsesFontLeading = 1 << 1,
};

// One line, no limit; rounded up to whole points.
CGSize sizeWithFont(const std::string& text, const std::shared_ptr<UIFont>& font);
CGSize sizeWithFontConstrainedToSize(const std::string& text, const std::shared_ptr<UIFont>& font, CGSize size,
                                     NSLineBreakMode mode = NSLineBreakByWordWrapping);
CGSize sizeWithAttributes(const std::string& text, const NSTextAttributes& attributes);
// Without UsesLineFragmentOrigin the text is one line, as on the platform. The height
// of the box limits nothing; the answer is the text's own size, unrounded.
CGRect boundingRectWithSize(const std::string& text, CGSize size, int options, const NSTextAttributes& attributes);
CGRect boundingRectWithSize(const NSAttributedString& text, CGSize size, int options);

// Into the current context (nothing when none is open). Text drawn in a rect wraps at
// its width and is cut at its height.
void drawAtPoint(const std::string& text, CGPoint point, const NSTextAttributes& attributes);
void drawInRect(const std::string& text, CGRect rect, const NSTextAttributes& attributes,
                NSTextAlignment alignment = NSTextAlignmentLeft, NSLineBreakMode mode = NSLineBreakByWordWrapping);
void drawInRect(const NSAttributedString& text, CGRect rect);

VELMORA_PLATFORM_EXPORT_END
