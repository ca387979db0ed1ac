/*
 * Lays items out in lines across the scrolling axis, with an optional header and footer per
 * section. Setters check their values and invalidate the layout. prepareLayout then rebuilds every
 * placement into placed_, in scrolling order, with a running reach. It also fills per-section
 * index tables. The three query methods only read those tables, so they answer for the last
 * prepareLayout and return nothing before one has run.
 */
#include "uikit/scroll/UICollectionViewFlowLayout.h"

#include <algorithm>
#include <cmath>

#include "foundation/Log.h"

namespace {
// Zero is allowed, so a 0 x 0 item still takes a place in a line.
bool validSize(CGSize s) { return std::isfinite(s.width) && std::isfinite(s.height) && s.width >= 0 && s.height >= 0; }
// NaN, infinity and any value at or below zero all become 0. For example, -5 gives 0.
CGFloat validLength(CGFloat v) { return std::isfinite(v) && v > 0 ? v : 0; }
}  // namespace

void UICollectionViewFlowLayout::setItemSize(CGSize size) {
    // An invalid item size is refused and the old one kept. Header and footer sizes fall back to
    // zero instead.
    if (!validSize(size)) {
        NSLog("UICollectionViewFlowLayout: item size %g x %g is not valid; keeping %g x %g", size.width, size.height,
              itemSize_.width, itemSize_.height);
        return;
    }
    itemSize_ = size;
    invalidateLayout();
}

void UICollectionViewFlowLayout::setMinimumLineSpacing(CGFloat spacing) {
    minimumLineSpacing_ = validLength(spacing);
    invalidateLayout();
}

void UICollectionViewFlowLayout::setMinimumInteritemSpacing(CGFloat spacing) {
    minimumInteritemSpacing_ = validLength(spacing);
    invalidateLayout();
}

void UICollectionViewFlowLayout::setSectionInset(UIEdgeInsets inset) {
    sectionInset_ = inset;
    invalidateLayout();
}

void UICollectionViewFlowLayout::setHeaderReferenceSize(CGSize size) {
    // A zero size means no header at all, because supplementary() skips lengths at or below zero.
    headerReferenceSize_ = validSize(size) ? size : CGSizeZero;
    invalidateLayout();
}

void UICollectionViewFlowLayout::setFooterReferenceSize(CGSize size) {
    footerReferenceSize_ = validSize(size) ? size : CGSizeZero;
    invalidateLayout();
}

void UICollectionViewFlowLayout::setScrollDirection(UICollectionViewScrollDirection direction) {
    direction_ = direction;
    invalidateLayout();
}

// Measured along the scrolling axis ("main") and across it ("cross"), so one pass serves
// both directions.
void UICollectionViewFlowLayout::prepareLayout() {
    // Cleared before the early return, so with no collection view every query finds nothing and
    // the content size is zero.
    placed_.clear();
    itemIndex_.clear();
    supplementaryIndex_.clear();
    contentSize_ = CGSizeZero;
    UICollectionView* view = collectionView();
    if (!view) return;
    bool vertical = direction_ == UICollectionViewScrollDirection::Vertical;
    CGRect bounds = view->bounds();
    UIEdgeInsets viewInset = view->contentInset();
    // The cross extent is the room across the scroll axis after the view's content insets. For
    // example, a vertical view 320 wide with 10-point side insets gives 300.
    CGFloat crossExtent = vertical ? bounds.size.width - viewInset.left - viewInset.right
                                   : bounds.size.height - viewInset.top - viewInset.bottom;
    crossExtent = std::max<CGFloat>(0, crossExtent);
    // The delegate is consulted only if it implements the flow-layout interface. Otherwise every
    // value comes from this layout.
    auto flow = std::dynamic_pointer_cast<UICollectionViewDelegateFlowLayout>(view->delegate());
    auto rect = [&](CGFloat main, CGFloat cross, CGFloat mainLength, CGFloat crossLength) {
        return vertical ? CGRectMake(cross, main, crossLength, mainLength) : CGRectMake(main, cross, mainLength, crossLength);
    };
    CGFloat reach = 0;
    // reach is the running maximum end along the scroll axis, so it never decreases. The bisection
    // in layoutAttributesForElementsInRect depends on that.
    auto place = [&](UICollectionViewLayoutAttributes a, CGFloat start, CGFloat length) {
        reach = std::max(reach, start + length);
        placed_.push_back({std::move(a), start, reach});
        return static_cast<std::ptrdiff_t>(placed_.size() - 1);
    };
    // A header or footer spans the whole cross extent from cross 0, ignoring section insets. A
    // length at or below zero returns -1, places nothing and leaves main unchanged.
    auto supplementary = [&](const std::string& kind, long s, CGSize size, CGFloat& main) -> std::ptrdiff_t {
        CGFloat length = vertical ? size.height : size.width;
        if (length <= 0) return -1;
        UICollectionViewLayoutAttributes a{{s, 0}, rect(main, 0, length, crossExtent), kind};
        auto index = place(a, main, length);
        main += length;
        return index;
    };

    CGFloat main = 0;
    long sections = view->numberOfSections();
    itemIndex_.resize(static_cast<std::size_t>(sections));
    for (long s = 0; s < sections; ++s) {
        // A delegate size is used only if it is valid. An invalid one falls back to the reference
        // size, whereas an invalid item size becomes 0 x 0.
        auto sized = [&](std::optional<CGSize> asked, CGSize fallback) {
            return asked && validSize(*asked) ? *asked : fallback;
        };
        CGSize header = sized(flow ? flow->collectionViewLayoutReferenceSizeForHeaderInSection(*view, *this, s) : std::nullopt,
                              headerReferenceSize_);
        CGSize footer = sized(flow ? flow->collectionViewLayoutReferenceSizeForFooterInSection(*view, *this, s) : std::nullopt,
                              footerReferenceSize_);
        UIEdgeInsets inset = sectionInset_;
        if (flow)
            if (auto i = flow->collectionViewLayoutInsetForSectionAtIndex(*view, *this, s)) inset = *i;
        CGFloat lineSpacing = minimumLineSpacing_, itemSpacing = minimumInteritemSpacing_;
        if (flow) {
            if (auto v = flow->collectionViewLayoutMinimumLineSpacingForSectionAtIndex(*view, *this, s)) lineSpacing = validLength(*v);
            if (auto v = flow->collectionViewLayoutMinimumInteritemSpacingForSectionAtIndex(*view, *this, s)) itemSpacing = validLength(*v);
        }
        std::ptrdiff_t headerIndex = supplementary(UICollectionElementKindSectionHeader, s, header, main);
        CGFloat leading = vertical ? inset.top : inset.left, trailing = vertical ? inset.bottom : inset.right;
        CGFloat crossStart = vertical ? inset.left : inset.top;
        // The cross room inside the section insets, never below zero.
        CGFloat available = std::max<CGFloat>(0, crossExtent - crossStart - (vertical ? inset.right : inset.bottom));
        main += leading;

        long items = view->numberOfItemsInSection(s);
        auto& index = itemIndex_[s];
        index.resize(static_cast<std::size_t>(items));
        struct Pending {
            long item;
            CGFloat mainLength, crossLength;
        };
        std::vector<Pending> line;
        CGFloat used = 0;
        bool firstLine = true;
        // flush places the pending line. Every line but the first is preceded by lineSpacing. The
        // line's thickness is its longest item along the scroll axis, and shorter items are
        // centred within it.
        auto flush = [&](bool last) {
            if (line.empty()) return;
            if (!firstLine) main += lineSpacing;
            firstLine = false;
            CGFloat total = 0, thickness = 0;
            for (auto& p : line) {
                total += p.crossLength;
                thickness = std::max(thickness, p.mainLength);
            }
            // Full lines spread their items edge to edge; a lone item sits in the middle;
            // the last line keeps the minimum spacing from the start.
            CGFloat gap = itemSpacing, cross = crossStart;
            // For example, with 300 available and three items 80 wide, the gap is (300 - 240) / 2
            // = 30. The items start at 0, 110 and 220 past crossStart and end flush at 300. A
            // single item 80 wide starts at 110.
            if (!last && line.size() > 1) gap = (available - total) / static_cast<CGFloat>(line.size() - 1);
            else if (!last && line.size() == 1) cross += (available - total) / 2;
            for (auto& p : line) {
                CGFloat start = main + (thickness - p.mainLength) / 2;
                UICollectionViewLayoutAttributes a;
                a.indexPath = {s, p.item};
                a.frame = rect(start, cross, p.mainLength, p.crossLength);
                index[p.item] = static_cast<std::size_t>(place(a, start, p.mainLength));
                cross += p.crossLength + gap;
            }
            main += thickness;
            line.clear();
            used = 0;
        };
        for (long i = 0; i < items; ++i) {
            CGSize size = itemSize_;
            if (flow)
                if (auto asked = flow->collectionViewLayoutSizeForItemAtIndexPath(*view, *this, {s, i})) {
                    if (validSize(*asked)) size = *asked;
                    else {
                        NSLog("UICollectionViewFlowLayout: size %g x %g of item %ld in section %ld is not valid; using 0 x 0",
                              asked->width, asked->height, i, s);
                        size = CGSizeZero;
                    }
                }
            // An item wider than the room is clamped to it, so it still fits alone on a line.
            CGFloat crossLength = std::min(available, vertical ? size.width : size.height);
            CGFloat mainLength = vertical ? size.height : size.width;
            // needed is the width the line would take with this item. With 300 available, items 80
            // wide and spacing 10, the totals are 80, 170 and 260. The fourth item would need 350,
            // so the first three are flushed.
            CGFloat needed = line.empty() ? crossLength : used + itemSpacing + crossLength;
            // The 0.001 slack keeps rounding from wrapping an item that fits exactly.
            if (!line.empty() && needed > available + 0.001) {
                flush(false);
                needed = crossLength;
            }
            line.push_back({i, mainLength, crossLength});
            used = needed;
        }
        // The last line is placed with the minimum spacing from crossStart, neither spread nor
        // centred.
        flush(true);
        main += trailing;
        std::ptrdiff_t footerIndex = supplementary(UICollectionElementKindSectionFooter, s, footer, main);
        supplementaryIndex_.emplace_back(headerIndex, footerIndex);
    }
    // The content's cross size is the inset-reduced extent, and its main size is everything placed
    // plus the last trailing inset and footer.
    contentSize_ = vertical ? CGSizeMake(crossExtent, main) : CGSizeMake(main, crossExtent);
}

// Bisection on reach skips every element that ends at or before the rect's near edge. The scan
// then stops at the first element starting at or past the far edge. Elements with zero width or
// height are never returned.
std::vector<UICollectionViewLayoutAttributes> UICollectionViewFlowLayout::layoutAttributesForElementsInRect(CGRect rect) const {
    bool vertical = direction_ == UICollectionViewScrollDirection::Vertical;
    CGFloat from = vertical ? rect.minY() : rect.minX(), to = vertical ? rect.maxY() : rect.maxX();
    auto first = std::partition_point(placed_.begin(), placed_.end(), [&](const Placed& p) { return p.reach <= from; });
    std::vector<UICollectionViewLayoutAttributes> found;
    for (auto it = first; it != placed_.end() && it->start < to; ++it)
        if (it->attributes.frame.size.width > 0 && it->attributes.frame.size.height > 0 &&
            CGRectIntersectsRect(it->attributes.frame, rect))
            found.push_back(it->attributes);
    return found;
}

// Out-of-range sections or rows give nothing. Otherwise the item's placement index leads straight
// into placed_.
std::optional<UICollectionViewLayoutAttributes> UICollectionViewFlowLayout::layoutAttributesForItemAtIndexPath(NSIndexPath p) const {
    if (p.section < 0 || p.section >= static_cast<long>(itemIndex_.size())) return std::nullopt;
    auto& items = itemIndex_[p.section];
    if (p.row < 0 || p.row >= static_cast<long>(items.size())) return std::nullopt;
    return placed_[items[p.row]].attributes;
}

std::optional<UICollectionViewLayoutAttributes> UICollectionViewFlowLayout::layoutAttributesForSupplementaryViewOfKind(
    const std::string& kind, NSIndexPath p) const {
    if (p.section < 0 || p.section >= static_cast<long>(supplementaryIndex_.size())) return std::nullopt;
    auto [header, footer] = supplementaryIndex_[p.section];
    // A kind other than header or footer, or a section without one (-1), gives nothing.
    std::ptrdiff_t index = kind == UICollectionElementKindSectionHeader ? header
                           : kind == UICollectionElementKindSectionFooter ? footer
                                                                           : -1;
    if (index < 0) return std::nullopt;
    return placed_[static_cast<std::size_t>(index)].attributes;
}
