/*
 * Measures text through the label layout engine and keeps each answer in one process-wide map
 * keyed by font, width and text. Every kept answer adds an estimated byte cost. When a new answer
 * would pass the limit, the whole map is dropped rather than trimmed, and it fills again from
 * there. Only size fills the map, and width measures through it.
 */
#include "kits/textsize/TextMeasure.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "uikit/graphics/TextLayout.h"
#include "uikit/graphics/UIFont.h"

namespace {

// Tens of thousands of answers, far more than any list shows.
constexpr std::size_t kDefaultLimit = 4u << 20;

struct MeasureCache {
    std::unordered_map<std::string, CGSize> sizes;
    std::size_t cost = 0;
    std::size_t limit = kDefaultLimit;
};

// An answer's bytes: its key, its size and the map's node and bucket.
std::size_t entryCost(const std::string& key) { return key.size() + sizeof(CGSize) + 64; }

MeasureCache& measureCache() {
    static MeasureCache shared;  // main thread only, like the views that ask
    return shared;
}

// The key is the font's key, then the width's raw bytes, then the text, with a NUL between each
// part.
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
    // Folds zero, negative widths and NaN into a single +0.0, because the key holds the width's
    // raw bytes and -0.0 or NaN would otherwise get keys of their own.
    if (!(width > 0)) width = 0;
    auto& sizes = measureCache().sizes;
    auto key = keyOf(text, *font, width);
    if (auto found = sizes.find(key); found != sizes.end()) return found->second;
    TextBox box;
    box.width = width;
    box.lineBreakMode = NSLineBreakByWordWrapping;
    box.numberOfLines = 0;
    // Zero lines with word wrapping give the full height that a wrapping label of this width
    // needs.
    CGSize measured = TextLayout::make(text, font, box)->size();
    auto& cache = measureCache();
    std::size_t cost = entryCost(key);
    // Clears everything instead of evicting, so cost restarts from zero. At a 1000-byte limit with
    // 980 used, a 40-byte entry empties the map and is then stored alone.
    if (cache.cost + cost > cache.limit) clearCache();
    // An entry costing more than the whole limit is answered but never kept.
    if (cost > cache.limit) return measured;
    cache.cost += cost;
    sizes.emplace(std::move(key), measured);
    return measured;
}

CGFloat TextMeasure::width(const std::string& text, const std::shared_ptr<UIFont>& font, CGFloat maxWidth) {
    CGFloat oneLine = size(text, font, 0).width;
    // Measures with width 0, one line per paragraph, and then caps the result, so the value is not
    // a wrapped width.
    return maxWidth > 0 ? std::min(oneLine, maxWidth) : oneLine;
}

std::size_t TextMeasure::cacheSize() { return measureCache().sizes.size(); }
std::size_t TextMeasure::cacheCost() { return measureCache().cost; }
std::size_t TextMeasure::cacheLimit() { return measureCache().limit; }

void TextMeasure::setCacheLimit(std::size_t bytes) {
    measureCache().limit = bytes;
    // Lowering the limit below the current cost empties the map at once.
    if (measureCache().cost > bytes) clearCache();
}

void TextMeasure::clearCache() {
    measureCache().sizes.clear();
    measureCache().cost = 0;
}
