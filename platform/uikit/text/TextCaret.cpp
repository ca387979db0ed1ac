/*
 * Lays out the text and the marked composition as one attributed string, draws it with the style's
 * alpha applied, and fills a caret bar after it. drawLine keeps a single clipped line centred
 * vertically and shifts it left when it overflows during editing. drawLines wraps by word, moves
 * the block up when it is too tall during editing, and finds the caret with a separate Pango
 * layout. Both functions save and restore the graphics state around their clip.
 */
#include "uikit/text/TextCaret.h"

#include <algorithm>
#include <pango/pangocairo.h>

#include "foundation/UnicodeText.h"
#include "uikit/graphics/CGContext.h"
#include "uikit/graphics/NSAttributedString.h"
#include "uikit/graphics/TextEngine.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIFont.h"

namespace TextCaret {

namespace {

constexpr CGFloat kCaretWidth = 2;

// The marked text is appended after the text and underlined over its UTF-16 range; text "ab" with
// marked "c" underlines location 2, length 1.
NSMutableAttributedString composed(const std::string& text, const std::string& marked) {
    NSMutableAttributedString result(text + marked);
    if (!marked.empty()) {
        NSTextAttributes underline;
        underline.underlineStyle = NSUnderlineStyleSingle;
        result.addAttributes(underline, NSMakeRange(utf16Length(text), utf16Length(marked)));
    }
    return result;
}

void fillCaret(CGContext& context, CGFloat x, CGFloat y, CGFloat height) {
    context.setFillColor(caretColor());
    context.fillRect(CGRectMake(x, y, kCaretWidth, height));
}

// With no colour the text is black, and an alpha below 1 multiplies the colour's own alpha; a
// colour at 0.5 with style alpha 0.44 draws at 0.22.
std::shared_ptr<UIColor> faded(const Style& style) {
    auto color = style.color ? style.color : UIColor::blackColor();
    return style.alpha < 1 ? color->colorWithAlphaComponent(color->alpha() * style.alpha) : color;
}

}  // namespace

std::shared_ptr<UIColor> caretColor() { return UIColor::colorWithRed(0, 122 / 255.0, 1, 1); }

void drawLine(CGContext& context, CGRect rect, const std::string& text, const std::string& marked, const Style& style,
              bool showCaret, bool isPlaceholder) {
    auto layout = TextLayout::make(composed(text, marked), style.font, TextBox{0, NSLineBreakByClipping, 1});
    CGSize size = layout ? layout->size() : CGSize{0, 0};
    // Without a font the measured layout height stands in for the line height.
    CGFloat lineHeight = style.font ? style.font->lineHeight() : size.height;
    CGFloat x = rect.minX();
    // The caret's width is kept free inside the rect, so a right-aligned line still leaves room
    // for the bar.
    CGFloat room = rect.size.width - (showCaret ? kCaretWidth : 0);
    if (size.width <= room) {
        if (style.alignment == NSTextAlignmentCenter) x += (room - size.width) / 2;
        else if (style.alignment == NSTextAlignmentRight) x += room - size.width;
    } else if (showCaret && !isPlaceholder) {
        // An overflowing line being edited is shifted so its end meets the caret room: a rect at x
        // 0, width 100, with 150-wide text gives x = 98 - 150 = -52, and the clip hides the start.
        // Placeholders and lines not being edited keep their start visible.
        x = rect.minX() + room - size.width;
    }
    // Centres on the taller of the layout and the font's line height, so an empty line still
    // centres a caret of full line height.
    CGFloat y = rect.minY() + (rect.size.height - std::max(size.height, lineHeight)) / 2;
    context.saveGState();
    context.clipToRect(rect);
    if (layout && (!text.empty() || !marked.empty())) layout->draw(context, {x, y}, faded(style));
    if (showCaret) {
        // A placeholder puts the caret at the rect's start for left or natural alignment and at
        // the placeholder's drawn start otherwise; real text puts it after the last glyph.
        CGFloat caretX = isPlaceholder ? (style.alignment == NSTextAlignmentLeft || style.alignment == NSTextAlignmentNatural
                                              ? rect.minX()
                                              : x)
                                       : x + size.width;
        // Clamped so the bar never crosses the rect's right edge.
        fillCaret(context, std::min(caretX, rect.maxX() - kCaretWidth), y, std::max(size.height, lineHeight));
    }
    context.restoreGState();
}

void drawLines(CGContext& context, CGRect rect, const std::string& text, const std::string& marked, const Style& style,
               bool showCaret, bool isPlaceholder) {
    auto attributed = composed(text, marked);
    TextBox box{rect.size.width, NSLineBreakByWordWrapping, 0, style.alignment};
    auto layout = TextLayout::make(attributed, style.font, box);
    // A line height of 17 is used when the style has no font.
    CGFloat lineHeight = style.font ? style.font->lineHeight() : 17;
    context.saveGState();
    context.clipToRect(rect);
    // While editing, text taller than the box scrolls up to keep its end in sight.
    if (showCaret && layout && layout->size().height > rect.size.height)
        rect.origin.y -= layout->size().height - rect.size.height;
    if (layout && !attributed.string().empty()) layout->draw(context, rect.origin, faded(style));
    if (showCaret) {
        CGPoint caret = rect.origin;
        if (!isPlaceholder && !attributed.string().empty()) {
            // Where the end of the text falls, from the same layout rules.
            PangoLayout* measure = pango_layout_new(TextEngine::context());
            if (style.font) pango_layout_set_font_description(measure, style.font->pangoDescription());
            pango_layout_set_width(measure, int(rect.size.width * PANGO_SCALE));
            pango_layout_set_wrap(measure, PANGO_WRAP_WORD_CHAR);
            const std::string& all = attributed.string();
            pango_layout_set_text(measure, all.c_str(), int(all.size()));
            PangoRectangle strong;
            pango_layout_get_cursor_pos(measure, int(all.size()), &strong, nullptr);
            // Pango units are divided by PANGO_SCALE and taken from the origin, which may already
            // have been moved up.
            caret.x += CGFloat(strong.x) / PANGO_SCALE;
            caret.y += CGFloat(strong.y) / PANGO_SCALE;
            // Created by pango_layout_new above, so it is released here once measured.
            g_object_unref(measure);
        }
        fillCaret(context, std::min(caret.x, rect.maxX() - kCaretWidth), caret.y, lineHeight);
    }
    context.restoreGState();
}

}  // namespace TextCaret
