#pragma once
// Fonts. The system font is pinned to one CJK face so text measures the same on every
// machine; named fonts resolve through fontconfig and fall back to the system font.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <memory>
#include <string>
#include <vector>

#include "foundation/Value.h"
#include "uikit/CGGeometry.h"

using UIFontWeight = CGFloat;
inline constexpr UIFontWeight UIFontWeightUltraLight = -0.8;
inline constexpr UIFontWeight UIFontWeightThin = -0.6;
inline constexpr UIFontWeight UIFontWeightLight = -0.4;
inline constexpr UIFontWeight UIFontWeightRegular = 0.0;
inline constexpr UIFontWeight UIFontWeightMedium = 0.23;
inline constexpr UIFontWeight UIFontWeightSemibold = 0.3;
inline constexpr UIFontWeight UIFontWeightBold = 0.4;
inline constexpr UIFontWeight UIFontWeightHeavy = 0.56;
inline constexpr UIFontWeight UIFontWeightBlack = 0.62;

typedef struct _PangoFontDescription PangoFontDescription;

class UIFont : public NSObject {
public:
    // The face behind the system font.
    static constexpr const char* kSystemFamily = "Noto Sans CJK SC";

    static CGFloat systemFontSize() { return 14; }
    static CGFloat labelFontSize() { return 17; }
    static CGFloat buttonFontSize() { return 18; }

    // A size that is zero, negative or not a number becomes systemFontSize().
    static std::shared_ptr<UIFont> systemFontOfSize(CGFloat size);
    static std::shared_ptr<UIFont> systemFontOfSizeWeight(CGFloat size, UIFontWeight weight);
    static std::shared_ptr<UIFont> boldSystemFontOfSize(CGFloat size);
    static std::shared_ptr<UIFont> italicSystemFontOfSize(CGFloat size);
    // A font name ("Helvetica-Bold", "Noto Sans CJK SC Bold") or a family name. A name no
    // installed font carries gives the system font, keeping a weight the name spells.
    static std::shared_ptr<UIFont> fontWithName(const std::string& name, CGFloat size);
    // Adds a font file (TrueType, OpenType) to the fonts this process can use and answers
    // its first face at the size; nullptr when the file is missing or holds no font.
    static std::shared_ptr<UIFont> fontWithFile(const std::string& path, CGFloat size);

    static std::vector<std::string> familyNames();
    static std::vector<std::string> fontNamesForFamilyName(const std::string& family);

    std::shared_ptr<UIFont> fontWithSize(CGFloat size) const;

    const std::string& fontName() const { return fontName_; }
    const std::string& familyName() const { return familyName_; }
    CGFloat pointSize() const { return pointSize_; }
    UIFontWeight weight() const { return weight_; }
    bool isItalic() const { return italic_; }
    bool isSystemFont() const { return system_; }
    // Metrics in points, as labels lay text out.
    CGFloat ascender() const;
    CGFloat descender() const;  // negative, below the baseline
    CGFloat lineHeight() const;
    CGFloat capHeight() const;

    std::string className() const override { return "UIFont"; }
    std::string description() const override;
    bool isEqual(const NSObject& other) const override;

    // The Pango description the text engine lays out with; owned by the font.
    const PangoFontDescription* pangoDescription() const { return pango_.get(); }
    // A short text naming the face and size, for layout cache keys.
    const std::string& cacheKey() const { return cacheKey_; }

    UIFont(std::string family, std::string fontName, CGFloat size, UIFontWeight weight, bool italic, bool system);

private:
    struct Metrics {
        CGFloat ascender = 0, descender = 0, lineHeight = 0, capHeight = 0;
    };
    const Metrics& metrics() const;

    std::string familyName_;
    std::string fontName_;
    CGFloat pointSize_ = 14;
    UIFontWeight weight_ = UIFontWeightRegular;
    bool italic_ = false;
    bool system_ = false;
    std::string cacheKey_;
    std::shared_ptr<PangoFontDescription> pango_;
    mutable std::unique_ptr<Metrics> metrics_;
};

VELMORA_PLATFORM_EXPORT_END
