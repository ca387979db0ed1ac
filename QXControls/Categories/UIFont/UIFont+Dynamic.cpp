/*
 * Lists installed fonts in the log and computes font sizes and kerning by fixed arithmetic on a
 * starting size of 14 points plus a 3-point step.
 */
#include "QXControls/Categories/UIFont/UIFont+Dynamic.h"

#include "foundation/Log.h"

namespace {
constexpr CGFloat kStartingSize = 14;
constexpr CGFloat kStyleIncrease = 3;
}  // namespace

void printFontNames() {
    for (const auto& family : UIFont::familyNames()) {
        NSLog("%s", family.c_str());
        for (const auto& name : UIFont::fontNamesForFamilyName(family)) NSLog("  %s", name.c_str());
    }
}

// 60 thousandths of the size: 16 points gives 0.96.
CGFloat kerningValueForSize(CGFloat size) { return size / 1000 * 60; }

std::shared_ptr<UIFont> preferredFontForTextStyle(const UIFontTextStyle& style, const std::string& fontName,
                                                  CGFloat scale) {
    auto start = UIFont::fontWithName(fontName, kStartingSize * scale);
    // The scale is applied once, here, so scale 2 gives 28 and then 31 points.
    return adjustFontForTextStyle(*start, style);
}

std::shared_ptr<UIFont> adjustFontForTextStyle(const UIFont& self, const UIFontTextStyle& /*style*/, CGFloat scale) {
    float size = static_cast<float>(self.pointSize() * scale + kStyleIncrease);
    return UIFont::fontWithName(self.fontName(), size);
}
