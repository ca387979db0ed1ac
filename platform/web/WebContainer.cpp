/*
 * Answers litehtml's measuring and painting calls. Fonts become Pango descriptions measured in the
 * shared text context, and text, list markers, backgrounds and borders are painted with Cairo on
 * the cairo_t passed as the device handle. Each paint saves the Cairo state, replays the set_clip
 * stack, draws and restores. Pictures are requested from the shared cache by load_image, pinned
 * for the page by pagePicture, and reported through imageArrived_ while alive_ is still true.
 * Script elements are made as ScriptElement so their inline text can be read later.
 */
#include "web/WebContainer.h"

#include <litehtml/el_script.h>
#include <pango/pangocairo.h>
#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <cmath>
#include "foundation/Log.h"

#include "uikit/graphics/TextEngine.h"
#include "uikit/graphics/UIFont.h"
#include "web/WebImageCache.h"
#include "web/WebURL.h"

namespace {

constexpr const char* kDefaultFamily = UIFont::kSystemFamily;
constexpr int kDefaultFontSize = 16;

// WebDocument::draw passes a cairo_t as litehtml's opaque device handle, and every paint method
// reads it back through this.
cairo_t* asCairo(litehtml::uint_ptr hdc) { return reinterpret_cast<cairo_t*>(hdc); }

// litehtml channels run from 0 to 255 and Cairo wants 0 to 1, so 255 becomes 1.0 and 128 about
// 0.5.
void setColor(cairo_t* cr, const litehtml::web_color& c) {
    cairo_set_source_rgba(cr, c.red / 255.0, c.green / 255.0, c.blue / 255.0, c.alpha / 255.0);
}

// Rounds Pango units up to whole pixels. With PANGO_SCALE at 1024, 2048 gives 2 and 2049 gives 3,
// so any fraction counts as a full pixel.
int pangoToPixels(int units) { return (units + PANGO_SCALE - 1) / PANGO_SCALE; }

// A CSS family list ("Arial", 'Helvetica Neue', sans-serif) as Pango takes it, with the
// system face last so every page measures the same on every machine.
std::string pangoFamilies(const char* cssFamilies) {
    std::string families;
    for (const char* c = cssFamilies ? cssFamilies : ""; *c; ++c)
        if (*c != '"' && *c != '\'') families += *c;
    // When only spaces and commas are left, including for a null or empty list, the system face is
    // used alone instead of a list of empty names.
    if (families.find_first_not_of(" ,") == std::string::npos) return kDefaultFamily;
    return families + "," + kDefaultFamily;
}

}  // namespace

PangoContext* webTextContext() { return TextEngine::context(); }

// Owns its Pango description, which is freed with the font. Ascent and descent are kept in whole
// pixels, and draw_text uses them to place the baseline.
struct WebContainer::Font {
    PangoFontDescription* description = nullptr;
    int ascent = 0, descent = 0;
    unsigned decoration = 0;
    ~Font() { pango_font_description_free(description); }
};

// A <script> that keeps its text, so the page's script subset can read it.
class WebContainer::ScriptElement final : public litehtml::el_script {
public:
    ScriptElement(const std::shared_ptr<litehtml::document>& doc, bool external)
        : litehtml::el_script(doc), external_(external) {}
    bool appendChild(const ptr& el) override {
        if (el) el->get_text(text_);
        return litehtml::el_script::appendChild(el);
    }
    bool external() const { return external_; }
    const std::string& text() const { return text_; }

private:
    bool external_;
    std::string text_;
};

WebContainer::WebContainer(std::string baseURL) : baseURL_(std::move(baseURL)) {}
// The picture callbacks made in load_image hold a weak copy of alive_. Clearing the flag here
// stops any of them that run while this container is being torn down.
WebContainer::~WebContainer() { *alive_ = false; }

void WebContainer::setViewport(int width, int height) {
    viewportWidth_ = width;
    viewportHeight_ = height;
}

std::vector<std::string> WebContainer::inlineScripts() const {
    std::vector<std::string> texts;
    for (const auto& script : scripts_)
        if (!script->external()) texts.push_back(script->text());
    return texts;
}

// A non-empty baseURL is first resolved against the page base, and the page base is used instead
// when that gives an empty result. The reference is then resolved against the outcome.
std::string WebContainer::resolve(const std::string& reference, const char* baseURL) const {
    std::string base = baseURL && *baseURL ? webResolveURL(baseURL_, baseURL) : baseURL_;
    return webResolveURL(base.empty() ? baseURL_ : base, reference);
}

// Returns a heap Font cast to litehtml's handle, and litehtml owns it until delete_font. Size is
// at least 1 px and weight is clamped to 100 through 1000, so a weight of 0 or 1200 becomes 100 or
// 1000.
litehtml::uint_ptr WebContainer::create_font(const litehtml::tchar_t* faceName, int size, int weight,
                                             litehtml::font_style italic, unsigned int decoration,
                                             litehtml::font_metrics* fm) {
    auto font = std::make_unique<Font>();
    font->description = pango_font_description_new();
    pango_font_description_set_family(font->description, pangoFamilies(faceName).c_str());
    pango_font_description_set_absolute_size(font->description, std::max(1, size) * PANGO_SCALE);
    pango_font_description_set_weight(font->description, static_cast<PangoWeight>(std::clamp(weight, 100, 1000)));
    pango_font_description_set_style(font->description,
                                     italic == litehtml::fontStyleItalic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    font->decoration = decoration;

    // Both values are rounded up to pixels, and the line height given to litehtml is their sum: an
    // ascent of 13 and a descent of 4 give 17.
    PangoFontMetrics* metrics = pango_context_get_metrics(webTextContext(), font->description, nullptr);
    font->ascent = pangoToPixels(pango_font_metrics_get_ascent(metrics));
    font->descent = pangoToPixels(pango_font_metrics_get_descent(metrics));
    pango_font_metrics_unref(metrics);
    if (fm) {
        fm->ascent = font->ascent;
        fm->descent = font->descent;
        fm->height = font->ascent + font->descent;
        PangoLayout* layout = pango_layout_new(webTextContext());
        pango_layout_set_font_description(layout, font->description);
        // The x-height is the ink height of a laid-out "x". If that measures zero, half the ascent
        // is used instead, which is 6 for an ascent of 13.
        pango_layout_set_text(layout, "x", 1);
        PangoRectangle ink;
        pango_layout_get_pixel_extents(layout, &ink, nullptr);
        g_object_unref(layout);
        fm->x_height = ink.height > 0 ? ink.height : font->ascent / 2;
        // Spaces are marked for drawing only when some decoration is set.
        fm->draw_spaces = decoration != litehtml::font_decoration_none;
    }
    return reinterpret_cast<litehtml::uint_ptr>(font.release());
}

void WebContainer::delete_font(litehtml::uint_ptr hFont) { delete reinterpret_cast<Font*>(hFont); }

int WebContainer::text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont) {
    auto* font = reinterpret_cast<Font*>(hFont);
    if (!font || !text) return 0;
    PangoLayout* layout = pango_layout_new(webTextContext());
    pango_layout_set_font_description(layout, font->description);
    pango_layout_set_text(layout, text, -1);
    int width = 0;
    pango_layout_get_size(layout, &width, nullptr);
    g_object_unref(layout);
    return pangoToPixels(width);
}

void WebContainer::draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr hFont,
                             litehtml::web_color color, const litehtml::position& pos) {
    auto* font = reinterpret_cast<Font*>(hFont);
    cairo_t* cr = asCairo(hdc);
    if (!font || !text || !cr) return;
    cairo_save(cr);
    // The clip is applied after cairo_save, so the cairo_restore at the end removes it again.
    applyClip(cr);
    PangoLayout* layout = pango_layout_new(webTextContext());
    pango_layout_set_font_description(layout, font->description);
    pango_layout_set_text(layout, text, -1);
    PangoAttrList* attributes = pango_attr_list_new();
    if (font->decoration & litehtml::font_decoration_underline)
        pango_attr_list_insert(attributes, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    if (font->decoration & litehtml::font_decoration_linethrough)
        pango_attr_list_insert(attributes, pango_attr_strikethrough_new(TRUE));
    pango_layout_set_attributes(layout, attributes);
    pango_attr_list_unref(attributes);

    // litehtml's box ends one descent below the baseline, while Pango draws from the layout's top,
    // so the layout is lifted by its own baseline. For example, a bottom of 30, a descent of 4 and
    // a layout baseline of 14 put the top at 12.
    double baseline = pos.bottom() - font->descent;
    double layoutBaseline = pango_layout_get_baseline(layout) / double(PANGO_SCALE);
    setColor(cr, color);
    cairo_move_to(cr, pos.x, baseline - layoutBaseline);
    pango_cairo_show_layout(cr, layout);
    // Draws a one-pixel bar on the ascent line, as wide as the laid-out text in pixels.
    if (font->decoration & litehtml::font_decoration_overline) {
        int width = 0;
        pango_layout_get_size(layout, &width, nullptr);
        cairo_rectangle(cr, pos.x, baseline - font->ascent, width / double(PANGO_SCALE), 1);
        cairo_fill(cr);
    }
    g_object_unref(layout);
    cairo_restore(cr);
}

// Converts at 96 px per 72 pt: 12 pt gives 16 px, and 10 pt gives 13.
int WebContainer::pt_to_px(int pt) const { return static_cast<int>(std::lround(pt * 96.0 / 72.0)); }
int WebContainer::get_default_font_size() const { return kDefaultFontSize; }
const litehtml::tchar_t* WebContainer::get_default_font_name() const { return kDefaultFamily; }

// An image marker is drawn only once its picture is in the cache. Until then, or when the picture
// never comes, the shape for the marker type is drawn instead.
void WebContainer::draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) {
    cairo_t* cr = asCairo(hdc);
    if (!cr) return;
    if (!marker.image.empty()) {
        if (cairo_surface_t* picture = pagePicture(resolve(marker.image, marker.baseurl))) {
            cairo_save(cr);
            applyClip(cr);
            cairo_set_source_surface(cr, picture, marker.pos.x, marker.pos.y);
            cairo_paint(cr);
            cairo_restore(cr);
            return;
        }
    }
    const auto& p = marker.pos;
    cairo_save(cr);
    applyClip(cr);
    setColor(cr, marker.color);
    switch (marker.marker_type) {
    // The radius keeps the 1 px stroke inside the box and never drops below 0.5: a width of 6
    // gives a radius of 2.5.
    case litehtml::list_style_type_circle:
        cairo_set_line_width(cr, 1);
        cairo_arc(cr, p.x + p.width / 2.0, p.y + p.height / 2.0, std::max(0.5, p.width / 2.0 - 0.5), 0, 2 * M_PI);
        cairo_stroke(cr);
        break;
    case litehtml::list_style_type_square:
        cairo_rectangle(cr, p.x, p.y, p.width, p.height);
        cairo_fill(cr);
        break;
    case litehtml::list_style_type_disc:
        cairo_arc(cr, p.x + p.width / 2.0, p.y + p.height / 2.0, p.width / 2.0, 0, 2 * M_PI);
        cairo_fill(cr);
        break;
    default:
        break;  // numbered markers are drawn as text by the layout itself
    }
    cairo_restore(cr);
}

// Looks only in pictures_ and the shared cache and never starts a fetch, so an address that was
// not requested or is still loading returns null. A hit from the cache is stored in pictures_,
// which holds a reference so the surface lives as long as this page.
cairo_surface_t* WebContainer::pagePicture(const std::string& url) const {
    if (auto kept = pictures_.find(url); kept != pictures_.end()) return kept->second.get();
    auto found = WebImageCache::shared().picture(url);
    if (!found) return nullptr;
    pictures_[url] = found;
    return found.get();
}

// Only http and https addresses are requested, and other schemes are dropped, so those pictures
// stay at size zero. The redraw flag is not used: every arrival calls imageArrived_.
void WebContainer::load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, bool) {
    std::string url = resolve(src ? src : "", baseurl);
    std::string scheme = webURLScheme(url);
    if (scheme != "http" && scheme != "https") return;
    std::weak_ptr<bool> alive = alive_;
    // The callback captures the raw this but uses it only after the weak lock succeeds and the
    // flag is still true.
    WebImageCache::shared().request(url, [this, alive] {
        if (auto living = alive.lock(); living && *living && imageArrived_) imageArrived_();
    });
}

// Reports 0 x 0 until the picture is ready. WebDocument lays the page out again when the picture
// arrives, and the real size is read then.
void WebContainer::get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl,
                                  litehtml::size& sz) {
    sz.width = sz.height = 0;
    if (cairo_surface_t* picture = pagePicture(resolve(src ? src : "", baseurl))) {
        sz.width = cairo_image_surface_get_width(picture);
        sz.height = cairo_image_surface_get_height(picture);
    }
}

void WebContainer::draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) {
    cairo_t* cr = asCairo(hdc);
    if (!cr) return;
    cairo_save(cr);
    applyClip(cr);
    const auto& clip = bg.clip_box;
    cairo_rectangle(cr, clip.x, clip.y, clip.width, clip.height);
    cairo_clip(cr);
    if (bg.color.alpha > 0) {
        setColor(cr, bg.color);
        cairo_paint(cr);
    }
    cairo_surface_t* picture =
        bg.image.empty() ? nullptr : pagePicture(resolve(bg.image, bg.baseurl.c_str()));
    // The picture's origin is the origin box plus the background position, and it is scaled to
    // image_size. A 100 x 50 picture with an image_size of 200 x 100 is scaled by 2 on both axes.
    if (picture && bg.image_size.width > 0 && bg.image_size.height > 0) {
        int width = cairo_image_surface_get_width(picture), height = cairo_image_surface_get_height(picture);
        double x = bg.origin_box.x + bg.position_x, y = bg.origin_box.y + bg.position_y;
        cairo_translate(cr, x, y);
        cairo_scale(cr, bg.image_size.width / double(width), bg.image_size.height / double(height));
        cairo_pattern_t* pattern = cairo_pattern_create_for_surface(picture);
        // Every repeat mode other than no-repeat tiles in both directions across the clip box.
        if (bg.repeat != litehtml::background_repeat_no_repeat) cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
        cairo_set_source(cr, pattern);
        cairo_pattern_destroy(pattern);
        // In scaled space, one picture-sized rectangle at the origin covers exactly image_size on
        // the page.
        if (bg.repeat == litehtml::background_repeat_no_repeat) {
            cairo_rectangle(cr, 0, 0, width, height);
            cairo_fill(cr);
        } else {
            cairo_paint(cr);
        }
    }
    cairo_restore(cr);
}

void WebContainer::draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders,
                                const litehtml::position& p, bool) {
    cairo_t* cr = asCairo(hdc);
    if (!cr) return;
    // A side is drawn only when its width is positive and its style is not none or hidden. Every
    // other style is filled solid.
    auto visible = [](const litehtml::border& b) {
        return b.width > 0 && b.style != litehtml::border_style_none && b.style != litehtml::border_style_hidden;
    };
    cairo_save(cr);
    applyClip(cr);
    // Each side is a plain rectangle along the outer edge of p, so each corner is painted by both
    // of its adjoining sides.
    if (visible(borders.top)) {
        setColor(cr, borders.top.color);
        cairo_rectangle(cr, p.x, p.y, p.width, borders.top.width);
        cairo_fill(cr);
    }
    if (visible(borders.bottom)) {
        setColor(cr, borders.bottom.color);
        cairo_rectangle(cr, p.x, p.bottom() - borders.bottom.width, p.width, borders.bottom.width);
        cairo_fill(cr);
    }
    if (visible(borders.left)) {
        setColor(cr, borders.left.color);
        cairo_rectangle(cr, p.x, p.y, borders.left.width, p.height);
        cairo_fill(cr);
    }
    if (visible(borders.right)) {
        setColor(cr, borders.right.color);
        cairo_rectangle(cr, p.right() - borders.right.width, p.y, borders.right.width, p.height);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void WebContainer::set_caption(const litehtml::tchar_t* caption) { caption_ = caption ? caption : ""; }

// A null or empty value is ignored, and so is one that does not resolve, so the current base
// stays. Relative values resolve against the current base.
void WebContainer::set_base_url(const litehtml::tchar_t* base_url) {
    if (!base_url || !*base_url) return;
    std::string resolved = webResolveURL(baseURL_, base_url);
    if (!resolved.empty()) baseURL_ = resolved;
}

// Links are found afterwards by WebDocument::linkAt, so these link, click and cursor notices do
// nothing.
void WebContainer::link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) {}
void WebContainer::on_anchor_click(const litehtml::tchar_t*, const litehtml::element::ptr&) {}
void WebContainer::set_cursor(const litehtml::tchar_t*) {}

void WebContainer::transform_text(litehtml::tstring& text, litehtml::text_transform tt) {
    icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(text);
    switch (tt) {
    case litehtml::text_transform_uppercase: unicode.toUpper(); break;
    case litehtml::text_transform_lowercase: unicode.toLower(); break;
    // With a null break iterator, ICU titlecases at the start of each word, and the no-lowercase
    // option leaves the other letters alone: "hello wORLD" becomes "Hello WORLD".
    case litehtml::text_transform_capitalize:  // first letters up, the rest as written
        unicode.toTitle(nullptr, icu::Locale::getRoot(), U_TITLECASE_NO_LOWERCASE);
        break;
    default: return;
    }
    text.clear();
    unicode.toUTF8String(text);
}

// The style text is left empty, so the imported sheet adds no rules.
void WebContainer::import_css(litehtml::tstring&, const litehtml::tstring& url, litehtml::tstring&) {
    NSLog("web: style sheet %s not loaded (external style sheets are not fetched)", url.c_str());
}

// Only the rectangle is kept. The radii and the valid flags are not used, so rounded clips become
// square.
void WebContainer::set_clip(const litehtml::position& pos, const litehtml::border_radiuses&, bool, bool) {
    clips_.push_back(pos);
}

void WebContainer::del_clip() {
    if (!clips_.empty()) clips_.pop_back();
}

// Intersects every stacked clip in turn. Callers wrap this in cairo_save and cairo_restore, so it
// lasts for a single paint.
void WebContainer::applyClip(void* context) const {
    auto* cr = static_cast<cairo_t*>(context);
    for (const auto& clip : clips_) {
        cairo_rectangle(cr, clip.x, clip.y, clip.width, clip.height);
        cairo_clip(cr);
    }
}

void WebContainer::get_client_rect(litehtml::position& client) const {
    client = litehtml::position(0, 0, viewportWidth_, viewportHeight_);
}

// Only <script> gets a custom element, and returning null lets litehtml make its own element for
// every other tag. Every script is recorded in scripts_, external ones included; a script with src
// is logged and flagged but never fetched.
std::shared_ptr<litehtml::element> WebContainer::create_element(const litehtml::tchar_t* tag_name,
                                                                const litehtml::string_map& attributes,
                                                                const std::shared_ptr<litehtml::document>& doc) {
    if (!tag_name || litehtml::t_strcasecmp(tag_name, "script") != 0) return nullptr;
    auto src = attributes.find("src");
    bool external = src != attributes.end();
    if (external) NSLog("web: script %s not run (scripts are never fetched)", src->second.c_str());
    auto script = std::make_shared<ScriptElement>(doc, external);
    scripts_.push_back(script);
    return script;
}

// Media queries see a screen of the viewport's size, with 8 bits per colour channel, no
// monochrome, a 256-entry palette and 96 dpi.
void WebContainer::get_media_features(litehtml::media_features& media) const {
    media.type = litehtml::media_type_screen;
    media.width = media.device_width = viewportWidth_;
    media.height = media.device_height = viewportHeight_;
    media.color = 8;
    media.monochrome = 0;
    media.color_index = 256;
    media.resolution = 96;
}

// The language and culture reported to litehtml are fixed, whatever the page declares.
void WebContainer::get_language(litehtml::tstring& language, litehtml::tstring& culture) const {
    language = "zh";
    culture = "CN";
}
