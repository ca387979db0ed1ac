/*
 * Turns font requests (the system font at a size and weight, a name, or a font file) into UIFont
 * objects backed by Fontconfig lookups and a Pango font description. A name is matched against
 * installed faces by PostScript name, then full name, then family. When all of these fail, the
 * system family is used with whatever weight and style the name spells. Each font builds its Pango
 * description and equality key in the constructor, and measures its metrics lazily through
 * TextEngine's Pango context on first use. System font names are cached per weight and slant in a
 * static map, and each font file is registered with Fontconfig once per path.
 */
#include "uikit/graphics/UIFont.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "uikit/graphics/TextEngine.h"

namespace {

// A size that is zero, negative, NaN or infinite falls back to the system font size.
CGFloat saneSize(CGFloat size) { return (std::isfinite(size) && size > 0) ? size : UIFont::systemFontSize(); }

// Thresholds map a continuous UIKit weight onto Pango's 100–900 scale. For example, 0.3 is at
// least 0.265 but below 0.35, so it becomes 600.
int pangoWeightFor(UIFontWeight weight) {
    if (weight <= -0.7) return 100;
    if (weight <= -0.5) return 200;
    if (weight <= -0.3) return 300;
    if (weight < 0.115) return 400;
    if (weight < 0.265) return 500;
    if (weight < 0.35) return 600;
    if (weight < 0.48) return 700;
    if (weight < 0.59) return 800;
    return 900;
}

UIFontWeight uiWeightFor(int openTypeWeight) {
    static const std::pair<int, UIFontWeight> table[] = {
        {100, UIFontWeightUltraLight}, {200, UIFontWeightThin}, {300, UIFontWeightLight},
        {400, UIFontWeightRegular},    {500, UIFontWeightMedium}, {600, UIFontWeightSemibold},
        {700, UIFontWeightBold},       {800, UIFontWeightHeavy},  {900, UIFontWeightBlack}};
    // The nearest table entry wins. Only a strictly smaller distance replaces the current choice,
    // so on a tie the lighter entry stays, and 450 gives Regular. Values outside 100–900 go to the
    // nearer end.
    UIFontWeight best = UIFontWeightRegular;
    int distance = 10000;
    for (auto [ot, ui] : table) {
        if (std::abs(ot - openTypeWeight) < distance) {
            distance = std::abs(ot - openTypeWeight);
            best = ui;
        }
    }
    return best;
}

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The weight a font name spells ("Helvetica-Bold", "PingFangSC-Medium").
UIFontWeight weightSpelledIn(const std::string& name) {
    std::string n = lower(name);
    // Order matters because the first match wins. Longer words come before the words they contain,
    // so "UltraLight" is not read as light and "SemiBold" is not read as bold.
    static const std::pair<const char*, UIFontWeight> words[] = {
        {"ultralight", UIFontWeightUltraLight}, {"semibold", UIFontWeightSemibold}, {"demibold", UIFontWeightSemibold},
        {"thin", UIFontWeightThin},             {"light", UIFontWeightLight},       {"medium", UIFontWeightMedium},
        {"heavy", UIFontWeightHeavy},           {"black", UIFontWeightBlack},       {"bold", UIFontWeightBold}};
    for (auto [word, weight] : words)
        if (n.find(word) != std::string::npos) return weight;
    return UIFontWeightRegular;
}

struct Face {
    std::string family, postscript;
    int weight = 400;
    bool italic = false;
};

Face faceOf(FcPattern* font) {
    Face face;
    FcChar8* text = nullptr;
    if (FcPatternGetString(font, FC_FAMILY, 0, &text) == FcResultMatch) face.family = reinterpret_cast<char*>(text);
    if (FcPatternGetString(font, FC_POSTSCRIPT_NAME, 0, &text) == FcResultMatch)
        face.postscript = reinterpret_cast<char*>(text);
    // These defaults apply when a property is missing, which gives a regular upright face.
    // FcWeightToOpenType converts Fontconfig's weight scale to 100–900.
    int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(font, FC_SLANT, 0, &slant);
    face.weight = FcWeightToOpenType(weight);
    // Any slant other than roman counts as italic, oblique included.
    face.italic = slant != FC_SLANT_ROMAN;
    return face;
}

// Installed faces that carry the name as PostScript name, full name or family.
std::vector<Face> facesNamed(const char* property, const std::string& name) {
    std::vector<Face> faces;
    FcPattern* pattern = FcPatternCreate();
    // FcFontList returns only faces whose property equals the name. The object set limits each
    // result to the fields faceOf reads.
    FcPatternAddString(pattern, property, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_POSTSCRIPT_NAME, FC_WEIGHT, FC_SLANT, nullptr);
    if (FcFontSet* set = FcFontList(nullptr, pattern, objects)) {
        for (int i = 0; i < set->nfont; ++i) faces.push_back(faceOf(set->fonts[i]));
        FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return faces;
}

// The PostScript name of the face the system font uses at a weight.
std::string systemFontName(int pangoWeight, bool italic) {
    // Answers are cached per (weight, italic) for the life of the process, fallback names
    // included. Fonts added later therefore do not change an answer already given.
    static std::map<std::pair<int, bool>, std::string> names;
    auto key = std::make_pair(pangoWeight, italic);
    if (auto it = names.find(key); it != names.end()) return it->second;
    // This name is used when no match carries a PostScript name: the family plus " Bold" for
    // weights of 600 and above, otherwise " Regular".
    std::string name = std::string(UIFont::kSystemFamily) + (pangoWeight >= 600 ? " Bold" : " Regular");
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(UIFont::kSystemFamily));
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(pangoWeight));
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // Fontconfig needs both substitution passes before FcFontMatch, so the pattern carries its
    // configured and default values.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
        Face face = faceOf(match);
        if (!face.postscript.empty()) name = face.postscript;
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return names[key] = name;
}

}  // namespace

UIFont::UIFont(std::string family, std::string fontName, CGFloat size, UIFontWeight weight, bool italic, bool system)
    : familyName_(std::move(family)), fontName_(std::move(fontName)), pointSize_(saneSize(size)), weight_(weight),
      italic_(italic), system_(system) {
    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, familyName_.c_str());
    pango_font_description_set_weight(desc, static_cast<PangoWeight>(pangoWeightFor(weight_)));
    pango_font_description_set_style(desc, italic_ ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    // An absolute size means the point size is taken as is, with no resolution scaling applied by
    // Pango.
    pango_font_description_set_absolute_size(desc, pointSize_ * PANGO_SCALE);
    pango_.reset(desc, pango_font_description_free);
    char points[32];
    std::snprintf(points, sizeof points, "%.3f", pointSize_);
    // This key is all that isEqual compares: family, Pango weight, an i for italic, and the size
    // to three decimals, as in family|700i|17.000. Fonts that differ only in fontName, or in
    // weights that fall in one Pango bucket, compare equal.
    cacheKey_ = familyName_ + "|" + std::to_string(pangoWeightFor(weight_)) + (italic_ ? "i|" : "|") + points;
}

std::shared_ptr<UIFont> UIFont::systemFontOfSize(CGFloat size) { return systemFontOfSizeWeight(size, UIFontWeightRegular); }

std::shared_ptr<UIFont> UIFont::boldSystemFontOfSize(CGFloat size) { return systemFontOfSizeWeight(size, UIFontWeightBold); }

std::shared_ptr<UIFont> UIFont::italicSystemFontOfSize(CGFloat size) {
    return std::make_shared<UIFont>(kSystemFamily, systemFontName(400, true), size, UIFontWeightRegular, true, true);
}

std::shared_ptr<UIFont> UIFont::systemFontOfSizeWeight(CGFloat size, UIFontWeight weight) {
    // A NaN or infinite weight is treated as regular.
    if (!std::isfinite(weight)) weight = UIFontWeightRegular;
    return std::make_shared<UIFont>(kSystemFamily, systemFontName(pangoWeightFor(weight), false), size, weight, false,
                                    true);
}

namespace {

// Faces of the phone that this system lacks, each with a free face of the same kind from
// Debian's packages (scripts/deps.sh), rather than the system sans.
const char* standInFamily(const std::string& name) {
    static const std::pair<const char*, const char*> kStandIns[] = {
        {"AmericanTypewriter", "Courier Prime"},  // a typewriter face with slab serifs
    };
    // Names match by prefix, so any name that starts with a listed name, such as one with a -Bold
    // suffix, maps to the same family.
    for (auto& [phone, free] : kStandIns)
        if (name.rfind(phone, 0) == 0) return free;
    return nullptr;
}

}  // namespace

std::shared_ptr<UIFont> UIFont::fontWithName(const std::string& name, CGFloat size) {
    // An empty name skips every lookup and the warning, and yields the regular upright system
    // font.
    if (!name.empty()) {
        // Exact face names are tried first. The requested name is kept as fontName, and the weight
        // and slant come from the first face listed.
        for (const char* property : {FC_POSTSCRIPT_NAME, FC_FULLNAME}) {
            auto faces = facesNamed(property, name);
            if (!faces.empty()) {
                const Face& face = faces.front();
                bool system = lower(face.family) == lower(kSystemFamily);
                return std::make_shared<UIFont>(face.family, name, size, uiWeightFor(face.weight), face.italic, system);
            }
        }
        auto family = facesNamed(FC_FAMILY, name);
        // The substitute table is consulted only when no installed family has this name.
        if (family.empty())
            if (const char* standIn = standInFamily(name)) family = facesNamed(FC_FAMILY, standIn);
        if (!family.empty()) {
            // A family name picks its regular face.
            auto regular = std::min_element(family.begin(), family.end(), [](const Face& a, const Face& b) {
                // Each face is scored by its distance from weight 400, plus 1000 if italic, so any
                // upright face beats every italic one. For example, an upright 700 (score 300)
                // wins over an italic 400 (score 1000).
                return std::abs(a.weight - 400) + a.italic * 1000 < std::abs(b.weight - 400) + b.italic * 1000;
            });
            bool system = lower(regular->family) == lower(kSystemFamily);
            // fontName is the chosen face's PostScript name, or the requested name when the face
            // has none.
            std::string fontName = regular->postscript.empty() ? name : regular->postscript;
            return std::make_shared<UIFont>(regular->family, fontName, size, uiWeightFor(regular->weight),
                                            regular->italic, system);
        }
        std::fprintf(stderr, "UIFont: no font named \"%s\"; using the system font\n", name.c_str());
    }
    // An unknown name still keeps any weight or style spelled in it, so "Foo-BoldItalic" gives a
    // bold italic system font.
    UIFontWeight weight = weightSpelledIn(name);
    bool italic = lower(name).find("italic") != std::string::npos || lower(name).find("oblique") != std::string::npos;
    return std::make_shared<UIFont>(kSystemFamily, systemFontName(pangoWeightFor(weight), italic), size, weight,
                                    italic, true);
}

std::shared_ptr<UIFont> UIFont::fontWithFile(const std::string& path, CGFloat size) {
    // An empty path, a missing file or a file that is not regular returns nullptr before
    // Fontconfig reads anything.
    struct stat info {};
    if (path.empty() || stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return nullptr;
    // The faces the file holds, read before adding so a broken file adds nothing.
    int count = 0;
    // Only face 0 is read for the name and style.
    FcPattern* first = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(path.c_str()), 0, nullptr, &count);
    if (!first) return nullptr;
    Face face = faceOf(first);
    FcPatternDestroy(first);
    if (face.family.empty()) return nullptr;
    // Each path is registered at most once per process. A failed registration is erased from the
    // set so that a later call can try again.
    static std::set<std::string> added;
    if (added.insert(path).second) {
        if (!FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(path.c_str()))) {
            added.erase(path);
            return nullptr;
        }
        // The text engine is told about the change only when a file was actually added.
        TextEngine::fontsChanged();
    }
    std::string fontName = face.postscript.empty() ? face.family : face.postscript;
    // A font from a file is never flagged as system, even if its family matches the system one.
    return std::make_shared<UIFont>(face.family, fontName, size, uiWeightFor(face.weight), face.italic, false);
}

std::vector<std::string> UIFont::familyNames() {
    // The set removes families listed by several faces and returns them sorted.
    std::set<std::string> families;
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    if (FcFontSet* set = FcFontList(nullptr, pattern, objects)) {
        for (int i = 0; i < set->nfont; ++i) {
            FcChar8* family = nullptr;
            if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch)
                families.insert(reinterpret_cast<char*>(family));
        }
        FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return {families.begin(), families.end()};
}

std::vector<std::string> UIFont::fontNamesForFamilyName(const std::string& family) {
    std::set<std::string> names;
    for (const Face& face : facesNamed(FC_FAMILY, family))
        if (!face.postscript.empty()) names.insert(face.postscript);
    return {names.begin(), names.end()};
}

std::shared_ptr<UIFont> UIFont::fontWithSize(CGFloat size) const {
    // The result is a new font with the same face, and saneSize is applied to the new size.
    return std::make_shared<UIFont>(familyName_, fontName_, size, weight_, italic_, system_);
}

const UIFont::Metrics& UIFont::metrics() const {
    // Metrics are measured once, on first use, and then reused for the life of the font.
    if (!metrics_) {
        auto m = std::make_unique<Metrics>();
        PangoContext* ctx = TextEngine::context();
        PangoFontMetrics* fm = pango_context_get_metrics(ctx, pango_.get(), pango_context_get_language(ctx));
        m->ascender = pango_font_metrics_get_ascent(fm) / double(PANGO_SCALE);
        // Pango reports descent as a positive value, so negating it gives a descender below the
        // baseline as a negative number.
        m->descender = -pango_font_metrics_get_descent(fm) / double(PANGO_SCALE);
        pango_font_metrics_unref(fm);
        // The line height of a laid-out line, so it equals what labels draw.
        PangoLayout* layout = pango_layout_new(ctx);
        pango_layout_set_font_description(layout, pango_.get());
        // The sample mixes a capital, a letter with a descender and a CJK character, so the
        // logical height covers each of them and any other face the layout draws them from.
        pango_layout_set_text(layout, "Hg字", -1);
        PangoRectangle ink, logical;
        pango_layout_get_extents(layout, &ink, &logical);
        m->lineHeight = logical.height / double(PANGO_SCALE);
        pango_layout_set_text(layout, "H", -1);
        pango_layout_get_extents(layout, &ink, &logical);
        // Cap height is taken as the ink height of a laid-out "H", not read from the font's
        // tables.
        m->capHeight = ink.height / double(PANGO_SCALE);
        g_object_unref(layout);
        metrics_ = std::move(m);
    }
    return *metrics_;
}

CGFloat UIFont::ascender() const { return metrics().ascender; }
CGFloat UIFont::descender() const { return metrics().descender; }
CGFloat UIFont::lineHeight() const { return metrics().lineHeight; }
CGFloat UIFont::capHeight() const { return metrics().capHeight; }

std::string UIFont::description() const {
    char text[64];
    std::snprintf(text, sizeof text, "%gpt", pointSize_);
    return "<UIFont font-family: \"" + familyName_ + "\"; font-name: \"" + fontName_ + "\"; " + text + ">";
}

bool UIFont::isEqual(const NSObject& other) const {
    auto* font = dynamic_cast<const UIFont*>(&other);
    // Equality goes through cacheKey_ alone; the constructor shows what that key contains.
    return font && font->cacheKey_ == cacheKey_;
}
