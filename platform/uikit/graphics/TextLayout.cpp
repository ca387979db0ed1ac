/*
 * Lays out attributed text with Pango and shares the results through one least-recently-used
 * cache. make() builds a key from the text, the box and the font, and returns the cached layout on
 * a hit. Otherwise it turns the runs into Pango attributes, applies width, wrapping, truncation
 * and alignment, and stores the measured layout, trimming the oldest entries past the byte limit.
 * Each TextLayout owns its PangoLayout, and draw() shows it clipped to the lines it counted.
 */
#include "uikit/graphics/TextLayout.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <list>
#include <unordered_map>

#include "uikit/graphics/CGContext.h"
#include "uikit/graphics/TextEngine.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIFont.h"

namespace {

// About two thousand labels' layouts (a label's is some 2 KB; a long description laid out
// at a few widths a few hundred KB).
constexpr std::size_t kDefaultCacheLimit = 4u << 20;

// Maps a 0..1 component to Pango's 16-bit range: 0.5 gives lround(32767.5) = 32768.
guint16 channel(CGFloat value) { return guint16(std::lround(value * 65535)); }

void addColorAttributes(PangoAttrList* list, const std::shared_ptr<UIColor>& color, guint begin, guint end,
                        PangoAttribute* (*make)(guint16, guint16, guint16), bool withAlpha) {
    // Absent and pattern colors add no attribute, so such runs take the color draw() sets on the
    // context.
    if (!color || color->isPattern()) return;
    PangoAttribute* attr = make(channel(color->red()), channel(color->green()), channel(color->blue()));
    attr->start_index = begin;
    attr->end_index = end;
    pango_attr_list_insert(list, attr);
    // Alpha is added only for the foreground and only below 1, and is clamped to at least 1 so a
    // fully transparent color still gives a nonzero value.
    if (withAlpha && color->alpha() < 1) {
        PangoAttribute* alpha = pango_attr_foreground_alpha_new(std::max<guint16>(1, channel(color->alpha())));
        alpha->start_index = begin;
        alpha->end_index = end;
        pango_attr_list_insert(list, alpha);
    }
}

PangoUnderline underlineFor(int style) {
    // Any nonzero style other than double gives a single underline.
    if (style == NSUnderlineStyleDouble) return PANGO_UNDERLINE_DOUBLE;
    return style ? PANGO_UNDERLINE_SINGLE : PANGO_UNDERLINE_NONE;
}

PangoAttrList* attributesOf(const NSAttributedString& text) {
    PangoAttrList* list = pango_attr_list_new();
    for (const auto& run : text.runs()) {
        const NSTextAttributes& a = run.attributes;
        // Pango reads attribute ranges as byte offsets into the text, and the run bounds are
        // passed straight through as those offsets.
        guint begin = guint(run.begin), end = guint(run.end);
        if (a.font) {
            PangoAttribute* attr = pango_attr_font_desc_new(a.font->pangoDescription());
            attr->start_index = begin;
            attr->end_index = end;
            pango_attr_list_insert(list, attr);
        }
        addColorAttributes(list, a.foregroundColor, begin, end, pango_attr_foreground_new, true);
        addColorAttributes(list, a.backgroundColor, begin, end, pango_attr_background_new, false);
        if (a.strikethroughStyle && *a.strikethroughStyle) {
            PangoAttribute* attr = pango_attr_strikethrough_new(TRUE);
            attr->start_index = begin;
            attr->end_index = end;
            pango_attr_list_insert(list, attr);
            // A struck-through run without its own strike color uses its foreground color. An
            // underline without a color gets no color attribute.
            addColorAttributes(list, a.strikethroughColor ? a.strikethroughColor : a.foregroundColor, begin, end,
                               pango_attr_strikethrough_color_new, false);
        }
        if (a.underlineStyle && *a.underlineStyle) {
            PangoAttribute* attr = pango_attr_underline_new(underlineFor(*a.underlineStyle));
            attr->start_index = begin;
            attr->end_index = end;
            pango_attr_list_insert(list, attr);
            addColorAttributes(list, a.underlineColor, begin, end, pango_attr_underline_color_new, false);
        }
    }
    return list;
}

// A width that is not finite, not positive, or a million points or more counts as no limit. The
// text is then laid out without wrapping, and the key records -1 for the width.
bool limited(CGFloat width) { return std::isfinite(width) && width > 0 && width < 1e6; }

struct Cache {
    std::list<std::pair<std::string, std::shared_ptr<const TextLayout>>> order;  // most recent first
    std::unordered_map<std::string, decltype(order)::iterator> index;
    std::size_t cost = 0;
    std::size_t limit = kDefaultCacheLimit;
};

// The cache's entry for a layout: the layout and its key, twice (list and index).
std::size_t entryCost(const std::string& key, const TextLayout& layout) {
    // Counts 64 bytes of bookkeeping per copy of the key. Insertion and trimming use the same sum
    // for an entry, since a layout's cost is fixed when it is made, so the total returns to zero
    // as entries go.
    return layout.memoryCost() + 2 * (key.size() + 64);
}

// The newest entry stays even when it alone is past the limit: it is being drawn.
void trim(Cache& c) {
    while (c.cost > c.limit && c.order.size() > 1) {
        auto& oldest = c.order.back();
        c.cost -= entryCost(oldest.first, *oldest.second);
        c.index.erase(oldest.first);
        c.order.pop_back();
    }
}

// What Pango keeps for a laid-out text, roughly: the text, an attribute record per
// character, the glyphs of every run with their clusters, and the runs and lines.
std::size_t estimatedCost(PangoLayout* layout) {
    std::size_t glyphs = 0, runs = 0, lines = 0;
    for (GSList* l = pango_layout_get_lines_readonly(layout); l; l = l->next, ++lines) {
        for (GSList* r = static_cast<PangoLayoutLine*>(l->data)->runs; r; r = r->next, ++runs) {
            auto* run = static_cast<PangoLayoutRun*>(r->data);
            if (run && run->glyphs) glyphs += std::size_t(std::max(0, run->glyphs->num_glyphs));
        }
    }
    std::size_t text = std::strlen(pango_layout_get_text(layout));
    std::size_t characters = std::size_t(std::max(0, pango_layout_get_character_count(layout)));
    // A 1 KB base plus the parts. For example, one line of 10 characters in one run of 10 glyphs
    // costs 1024 + 10 bytes of text, 11 log attributes, 10 glyph records with their ints, 192 and
    // 64.
    return 1024 + text + (characters + 1) * sizeof(PangoLogAttr) + glyphs * (sizeof(PangoGlyphInfo) + sizeof(int)) +
           runs * 192 + lines * 64;
}

Cache& cache() {
    static Cache shared;
    return shared;
}

std::string boxKey(const TextBox& box, const std::shared_ptr<UIFont>& font) {
    char text[96];
    // The width is printed to three decimals, so widths within half a thousandth share an entry. A
    // missing font is written as "-", and the leading control character separates the box part
    // from the text's own key.
    std::snprintf(text, sizeof text, "\x1e%.3f|%d|%d|%d|", limited(box.width) ? box.width : -1.0, box.lineBreakMode,
                  box.numberOfLines, box.alignment);
    return text + (font ? font->cacheKey() : std::string("-"));
}

}  // namespace

std::shared_ptr<const TextLayout> TextLayout::make(const std::string& text, const std::shared_ptr<UIFont>& font,
                                                   const TextBox& box) {
    return make(NSAttributedString(text), font, box);
}

std::shared_ptr<const TextLayout> TextLayout::make(const NSAttributedString& text, const std::shared_ptr<UIFont>& font,
                                                   const TextBox& box) {
    // Equal text, box and font give one key, and so one shared, immutable layout.
    std::string key = text.cacheKey() + boxKey(box, font);
    Cache& c = cache();
    if (auto it = c.index.find(key); it != c.index.end()) {
        // A hit moves to the front, making it the last entry to be trimmed.
        c.order.splice(c.order.begin(), c.order, it->second);
        return it->second->second;
    }

    auto defaultFont = font ? font : UIFont::systemFontOfSize(UIFont::labelFontSize());
    PangoLayout* layout = pango_layout_new(TextEngine::context());
    pango_layout_set_font_description(layout, defaultFont->pangoDescription());
    pango_layout_set_text(layout, text.string().c_str(), int(text.string().size()));
    PangoAttrList* attrs = attributesOf(text);
    // The layout holds its own reference to the list, so this one is dropped at once.
    pango_layout_set_attributes(layout, attrs);
    pango_attr_list_unref(attrs);

    // Only a limited width wraps, truncates or aligns. Without a limit, each paragraph stays on
    // one line with the layout's initial alignment.
    if (limited(box.width)) {
        pango_layout_set_width(layout, int(box.width * PANGO_SCALE));
        pango_layout_set_wrap(layout, box.lineBreakMode == NSLineBreakByCharWrapping ? PANGO_WRAP_CHAR : PANGO_WRAP_WORD_CHAR);
        PangoEllipsizeMode ellipsize = PANGO_ELLIPSIZE_NONE;
        if (box.lineBreakMode == NSLineBreakByTruncatingHead) ellipsize = PANGO_ELLIPSIZE_START;
        if (box.lineBreakMode == NSLineBreakByTruncatingTail) ellipsize = PANGO_ELLIPSIZE_END;
        if (box.lineBreakMode == NSLineBreakByTruncatingMiddle) ellipsize = PANGO_ELLIPSIZE_MIDDLE;
        // Unlimited lines wrap and never truncate; a limit truncates the last line shown.
        if (box.numberOfLines > 0 && ellipsize != PANGO_ELLIPSIZE_NONE) {
            pango_layout_set_ellipsize(layout, ellipsize);
            // A negative height asks Pango for at most that many lines, ellipsizing the last one:
            // -2 gives two lines.
            pango_layout_set_height(layout, -box.numberOfLines);
        }
        switch (box.alignment) {
            case NSTextAlignmentCenter: pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER); break;
            case NSTextAlignmentRight: pango_layout_set_alignment(layout, PANGO_ALIGN_RIGHT); break;
            // Justification sets no alignment, so the layout keeps its initial left alignment.
            case NSTextAlignmentJustified: pango_layout_set_justify(layout, TRUE); break;
            default: pango_layout_set_alignment(layout, PANGO_ALIGN_LEFT); break;
        }
    }

    auto result = std::make_shared<const TextLayout>(layout, box);
    // The cost is counted before the key is moved into the list, and the index then keys on the
    // list's copy.
    c.cost += entryCost(key, *result);
    c.order.emplace_front(std::move(key), result);
    c.index[c.order.front().first] = c.order.begin();
    trim(c);
    return result;
}

void TextLayout::clearCache() {
    cache().order.clear();
    cache().index.clear();
    cache().cost = 0;
}

std::size_t TextLayout::cacheSize() { return cache().order.size(); }
std::size_t TextLayout::cacheCost() { return cache().cost; }
std::size_t TextLayout::cacheLimit() { return cache().limit; }

void TextLayout::setCacheLimit(std::size_t bytes) {
    // Lowering the limit evicts the oldest entries at once. Layouts already handed out stay alive
    // through their shared pointers.
    cache().limit = bytes;
    trim(cache());
}

TextLayout::TextLayout(PangoLayout* layout, const TextBox& box) : layout_(layout), box_(box) {
    // Text with no characters counts as no lines, so it measures zero and draw() returns at once.
    int total = pango_layout_get_character_count(layout_) > 0 ? pango_layout_get_line_count(layout_) : 0;
    // A line limit caps the count: 5 laid-out lines with numberOfLines 2 measure 2, and 0 means
    // all lines.
    lines_ = box_.numberOfLines > 0 ? std::min(total, box_.numberOfLines) : total;
    CGFloat width = 0, height = 0, left = 1e9;
    PangoLayoutIter* iter = pango_layout_get_iter(layout_);
    for (int i = 0; i < lines_; ++i) {
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(iter, nullptr, &logical);
        width = std::max(width, logical.width / double(PANGO_SCALE));
        left = std::min(left, logical.x / double(PANGO_SCALE));
        // The height is the bottom of the last line measured, so two 20-point lines give 40.
        height = (logical.y + logical.height) / double(PANGO_SCALE);
        if (!pango_layout_iter_next_line(iter)) break;
    }
    pango_layout_iter_free(iter);
    cost_ = sizeof(TextLayout) + estimatedCost(layout_);
    size_ = {width, lines_ > 0 ? height : 0};
    // Without a width limit, a line's logical x can be negative, and this shift moves the leftmost
    // line to the origin. A limited box keeps Pango's own placement inside its width.
    offsetX_ = limited(box_.width) ? 0 : -std::min(left, 0.0);
}

// The TextLayout owns the PangoLayout handed to its constructor.
TextLayout::~TextLayout() { g_object_unref(layout_); }

void TextLayout::draw(CGContext& context, CGPoint origin, const std::shared_ptr<UIColor>& color) const {
    if (lines_ == 0) return;
    cairo_t* cr = context.cairo();
    cairo_save(cr);
    // Only the lines shown: a line limit without truncation clips the rest.
    cairo_new_path(cr);
    CGFloat clipWidth = limited(box_.width) ? box_.width : size_.width;
    // The clip reaches one unit past each side of the box and down to the bottom of the last
    // counted line.
    cairo_rectangle(cr, origin.x - 1, origin.y, clipWidth + 2, size_.height);
    cairo_clip(cr);
    // Runs without a foreground attribute draw in this source color, which is black when none is
    // given.
    context.setSourceColor(color ? color : UIColor::blackColor());
    cairo_move_to(cr, origin.x + offsetX_, origin.y);
    pango_cairo_show_layout(cr, layout_);
    cairo_restore(cr);
}
