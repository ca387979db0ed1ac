#pragma once
// Text measuring for a font and a width, exactly as a label of that width with any
// number of lines lays the text out. Answers are kept per text, font and width, so a
// long list whose rows are sized by their texts measures each text once. Past a byte limit
// the answers kept start again rather than grow for ever.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <cstddef>
#include <memory>
#include <string>

#include "uikit/CGGeometry.h"

class UIFont;

class TextMeasure {
public:
    // The size of the text wrapped at the width (unrounded); a width of 0 or less means
    // one line per paragraph. An empty text or no font gives a zero size.
    static CGSize size(const std::string& text, const std::shared_ptr<UIFont>& font, CGFloat width);
    static CGFloat height(const std::string& text, const std::shared_ptr<UIFont>& font, CGFloat width) {
        return size(text, font, width).height;
    }
    // The width of the text on one line, at most maxWidth (no limit when 0 or less).
    static CGFloat width(const std::string& text, const std::shared_ptr<UIFont>& font, CGFloat maxWidth);

    static std::size_t cacheSize();
    static std::size_t cacheCost();  // bytes of the answers kept, keys included
    static std::size_t cacheLimit();
    static void setCacheLimit(std::size_t bytes);
    static void clearCache();
};

VELMORA_PLATFORM_EXPORT_END
