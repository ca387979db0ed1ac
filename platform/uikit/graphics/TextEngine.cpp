#include "uikit/graphics/TextEngine.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <strings.h>

#include <cstdio>
#include <cstdlib>

namespace TextEngine {

namespace {

PangoContext* gContext = nullptr;

// At exit the context and this thread's font map are let go, so Pango releases the
// fontconfig patterns and font sets it keeps; layouts still alive hold their own references.
void releaseAtExit() {
    if (!gContext) return;
    g_object_unref(gContext);
    gContext = nullptr;
    pango_cairo_font_map_set_default(nullptr);
}

PangoContext* makeContext() {
    // The thread's default map, which librsvg draws the text of SVG pictures with too:
    // fonts and font matches are then loaded once for both.
    PangoFontMap* map = pango_cairo_font_map_get_default();
    PangoContext* ctx = pango_font_map_create_context(map);
    // One point is one user-space unit; the renderer scales to pixels.
    pango_cairo_context_set_resolution(ctx, 72);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(ctx, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(ctx, FALSE);
    pango_context_set_language(ctx, pango_language_from_string("zh-cn"));
    return ctx;
}

}  // namespace

PangoContext* context() {
    if (!gContext) {
        static const bool registered = std::atexit(releaseAtExit) == 0;
        (void)registered;
        gContext = makeContext();
    }
    return gContext;
}

void fontsChanged() {
    // A font map not made yet reads the configuration in use when it is made; clearing one
    // made only to be cleared leaves Pango's first font lookups behind.
    if (!gContext) return;
    PangoFontMap* map = pango_context_get_font_map(context());
    if (PANGO_IS_FC_FONT_MAP(map)) pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(map));
    pango_context_changed(context());
}

bool useFontConfiguration(const std::string& path) {
    FcConfig* config = nullptr;
    if (path.empty()) {
        config = FcInitLoadConfigAndFonts();
    } else {
        config = FcConfigCreate();
        if (config && (!FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(path.c_str()), FcTrue) ||
                       !FcConfigBuildFonts(config))) {
            FcConfigDestroy(config);
            config = nullptr;
        }
    }
    bool used = config && FcConfigSetCurrent(config);
    if (config) FcConfigDestroy(config);  // the current configuration holds its own reference
    if (!used) {
        std::fprintf(stderr, "TextEngine: the font configuration %s could not be loaded\n", path.c_str());
        return false;
    }
    fontsChanged();
    return true;
}

std::string resolvedFamily(const std::string& family, int pangoWeight, bool italic) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(pangoWeight));
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string found;
    if (match) {
        FcChar8* value = nullptr;
        for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &value) == FcResultMatch; ++i) {
            if (strcasecmp(reinterpret_cast<const char*>(value), family.c_str()) == 0) {
                found = family;
                break;
            }
            if (i == 0) found = reinterpret_cast<const char*>(value);
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return found;
}

}  // namespace TextEngine
