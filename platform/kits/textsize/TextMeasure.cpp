#include "kits/textsize/TextMeasure.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "uikit/graphics/TextLayout.h"
#include "uikit/graphics/UIFont.h"

namespace {

// Far more than any list shows; past it the cache starts again rather than grow for ever.
constexpr std::size_t kMeasureCacheLimit = 200000;

struct MeasureCache {
    std::unordered_map<std::string, CGSize> sizes;
};

MeasureCache& measureCache() {
    static MeasureCache shared;  // main thread only, like the views that ask
    return shared;
}

std::string keyOf(const std::string& text, const UIFont& font, CGFloat width) {
    std::string key = font.cacheKey();
    key.push_back('\0');
    char bytes[sizeof(CGFloat)];
    std::memcpy(bytes, &width, sizeof width);
    key.append(bytes, sizeof bytes);
    key.push_back('\0');
    key += text;
    return key;
}

}  // namespace

CGSize TextMeasure::size(const std::string& text, const std::shared_ptr<UIFont>& font, CGFloat width) {
    if (text.empty() || !font) return CGSizeZero;
    if (!(width > 0)) width = 0;
    auto& sizes = measureCache().sizes;
    auto key = keyOf(text, *font, width);
    if (auto found = sizes.find(key); found != sizes.end()) return found->second;
    TextBox box;
    box.width = width;
    box.lineBreakMode = NSLineBreakByWordWrapping;
    box.numberOfLines = 0;
    CGSize measured = TextLayout::make(text, font, box)->size();
    if (sizes.size() >= kMeasureCacheLimit) sizes.clear();
    sizes.emplace(std::move(key), measured);
    return measured;
}

CGFloat TextMeasure::width(const std::string& text, const std::shared_ptr<UIFont>& font, CGFloat maxWidth) {
    CGFloat oneLine = size(text, font, 0).width;
    return maxWidth > 0 ? std::min(oneLine, maxWidth) : oneLine;
}

std::size_t TextMeasure::cacheSize() { return measureCache().sizes.size(); }

void TextMeasure::clearCache() { measureCache().sizes.clear(); }
