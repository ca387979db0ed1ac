/*
 * Each call builds a TextLayout from the text, a base font and a box of width, break mode and
 * alignment. The base font is the 12-point system face when none is given. The call then either
 * reads the layout's size or draws it into the current graphics context.
 */
#include "uikit/graphics/NSStringDrawing.h"

#include <cmath>

#include "uikit/graphics/CGContext.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIFont.h"
#include "uikit/graphics/UIGraphics.h"

namespace {

std::shared_ptr<UIFont> fontOr(const std::shared_ptr<UIFont>& font) {
    // The platform draws unattributed text in 12-point Helvetica; ours is the system face.
    return font ? font : UIFont::systemFontOfSize(12);
}

// Rounds each side up, so 10.2 x 14.6 becomes 11 x 15.
CGSize ceiled(CGSize size) { return {std::ceil(size.width), std::ceil(size.height)}; }

}  // namespace

CGSize sizeWithFont(const std::string& text, const std::shared_ptr<UIFont>& font) {
    return ceiled(TextLayout::make(text, fontOr(font), {})->size());
}

CGSize sizeWithFontConstrainedToSize(const std::string& text, const std::shared_ptr<UIFont>& font, CGSize size,
                                     NSLineBreakMode mode) {
    auto layout = TextLayout::make(text, fontOr(font), {size.width, mode, 0, NSTextAlignmentLeft});
    CGSize result = ceiled(layout->size());
    // This older call does cut the height at the box.
    if (std::isfinite(size.height) && size.height > 0) result.height = std::min(result.height, size.height);
    return result;
}

CGSize sizeWithAttributes(const std::string& text, const NSTextAttributes& attributes) {
    // Unlike sizeWithFont, the size is not rounded.
    return TextLayout::make(NSAttributedString(text, attributes), fontOr(attributes.font), {})->size();
}

CGRect boundingRectWithSize(const std::string& text, CGSize size, int options, const NSTextAttributes& attributes) {
    return boundingRectWithSize(NSAttributedString(text, attributes), size, options);
}

CGRect boundingRectWithSize(const NSAttributedString& text, CGSize size, int options) {
    TextBox box;
    if (options & NSStringDrawingUsesLineFragmentOrigin) box.width = size.width;
    // The base font here is always the 12-point system face, size.height is never read, and the
    // origin is always 0, 0.
    auto layout = TextLayout::make(text, fontOr(nullptr), box);
    return {{0, 0}, layout->size()};
}

void drawAtPoint(const std::string& text, CGPoint point, const NSTextAttributes& attributes) {
    auto context = UIGraphicsGetCurrentContext();
    if (!context) return;
    TextLayout::make(NSAttributedString(text, attributes), fontOr(attributes.font), {})
        ->draw(*context, point, attributes.foregroundColor);
}

void drawInRect(const std::string& text, CGRect rect, const NSTextAttributes& attributes, NSTextAlignment alignment,
                NSLineBreakMode mode) {
    auto context = UIGraphicsGetCurrentContext();
    // Written as !(x > 0) so that NaN sizes also draw nothing, as zero and negative ones do.
    if (!context || !(rect.size.width > 0) || !(rect.size.height > 0)) return;
    auto layout = TextLayout::make(NSAttributedString(text, attributes), fontOr(attributes.font),
                                   {rect.size.width, mode, 0, alignment});
    // Saving first keeps the clip to rect from outlasting this call.
    context->saveGState();
    context->clipToRect(rect);
    layout->draw(*context, rect.origin, attributes.foregroundColor);
    context->restoreGState();
}

void drawInRect(const NSAttributedString& text, CGRect rect) {
    auto context = UIGraphicsGetCurrentContext();
    if (!context || !(rect.size.width > 0) || !(rect.size.height > 0)) return;
    auto layout = TextLayout::make(text, fontOr(nullptr), {rect.size.width, NSLineBreakByWordWrapping, 0, NSTextAlignmentLeft});
    context->saveGState();
    context->clipToRect(rect);
    // No colour is passed here, unlike the plain-text calls.
    layout->draw(*context, rect.origin, nullptr);
    context->restoreGState();
}
