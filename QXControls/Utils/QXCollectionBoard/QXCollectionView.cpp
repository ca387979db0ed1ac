/*
 * Lays out a waterfall by measuring every item into a column rectangle kept in indexToRect_, then
 * gives views only to the items whose rectangle meets the viewport. layout pools every shown view,
 * chooses the column count for the recorded orientation, and places the header, items, empty view
 * and footer. It then sets the content size and runs a visibility pass. Scrolling and most calls
 * to layoutSubviews run only the visibility pass, which pools views that left the viewport and
 * asks the data source for views for newly visible items. Taps are traced back to an item by
 * matching the view's frame against the measured rectangles.
 */
#include "QXControls/Utils/QXCollectionBoard/QXCollectionView.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "QXControls/Utils/QXCollectionBoard/QXCollectionViewCell.h"
#include "QXControls/Utils/QXCollectionBoard/QXCollectionViewTapGestureRecognizer.h"
#include "QXControls/Utils/QXCollectionBoard/UIView+QXCollectionView.h"
#include "foundation/Log.h"
#include "uikit/UIApplication.h"

namespace {
bool isPortraitOrientation(long orientation) {
    return orientation == UIInterfaceOrientationPortrait || orientation == UIInterfaceOrientationPortraitUpsideDown;
}

bool sameClass(const UIView& a, const UIView& b) { return typeid(a) == typeid(b); }
}  // namespace

QXCollectionView::QXCollectionView(CGRect frame) : UIScrollView(frame) {
    // Bounces even when the content is shorter than the view, so a short or empty list can still
    // be dragged vertically.
    setAlwaysBounceVertical(true);
    // Because the orientation is recorded now, the first layoutSubviews does no full layout. Items
    // get rectangles only at reloadData, at relayoutViews or at a later orientation change.
    orientation_ = UIApplication::sharedApplication()->statusBarOrientation();
}

QXCollectionView::~QXCollectionView() { setDelegate({}); }

void QXCollectionView::reloadData() { layout(); }
void QXCollectionView::relayoutViews() { layout(); }
void QXCollectionView::removeAndAddCellsIfNecessary() { visibilityPass(); }

void QXCollectionView::layoutSubviews() {
    UIScrollView::layoutSubviews();
    long current = UIApplication::sharedApplication()->statusBarOrientation();
    if (current == orientation_) {
        visibilityPass();
    } else {
        orientation_ = current;
        layout();
    }
}

void QXCollectionView::contentOffsetDidChange() { visibilityPass(); }

std::int64_t QXCollectionView::itemCount() {
    auto source = dataSource_.lock();
    // A negative count reads as 0, and so does a missing data source.
    return source ? std::max<std::int64_t>(0, source->numberOfViewsInCollectionView(*this)) : 0;
}

CGRect QXCollectionView::rectForViewAtIndex(std::int64_t index) const {
    if (index < 0 || index >= static_cast<std::int64_t>(indexToRect_.size())) return CGRectZero;
    return indexToRect_[index];
}

// ---- Full layout ----------------------------------------------------------------------

void QXCollectionView::layout() {
    // Portrait means either upright orientation; any other value, including an unknown one, picks
    // the landscape count.
    numCols_ = isPortraitOrientation(orientation_) ? numColsPortrait_ : numColsLandscape_;

    // Every shown view goes back to the pool before measuring, so after a reload the data source
    // supplies views again, normally taking them from dequeueReusableView.
    auto shown = std::move(visibleViews_);
    visibleViews_.clear();
    for (auto& entry : shown) enqueueReusableView(entry.second);
    indexToRect_.clear();
    if (emptyView_) emptyView_->removeFromSuperview();

    const std::int64_t count = itemCount();
    const CGFloat viewWidth = width(*this);
    const CGFloat viewHeight = height(*this);
    CGFloat contentHeight = 0;
    CGFloat start = topMargin_;

    if (headerView_) {
        setTop(*headerView_, 0);
        addSubview(headerView_);  // to the front when already there
        // Items start one margin below the header, or one margin below the top when there is no
        // header.
        start = top(*headerView_) + height(*headerView_) + topMargin_;
    }

    auto source = dataSource_.lock();
    // Nothing is placed with zero items, zero columns or no data source. The content is then
    // exactly the view's height, and the empty view spans from start to one margin above the
    // bottom.
    if (count > 0 && numCols_ > 0 && source) {
        // Column bottoms are 32-bit floats, so every item's y coordinate is one.
        std::vector<float> bottoms(static_cast<std::size_t>(numCols_), static_cast<float>(start));
        // Columns touch; what the division leaves over stays empty at the right edge.
        colWidth_ = std::floor(static_cast<float>(viewWidth / numCols_));
        // The reservation is capped so a huge count does not allocate everything up front;
        // push_back grows the vector past the cap.
        indexToRect_.reserve(static_cast<std::size_t>(std::min<std::int64_t>(count, 100000)));
        // Example with start 10, margin 10 and heights 100, 50, 80, 0: items 0 to 2 go to columns
        // 0 to 2 at y 10, with bottoms 120, 70, 100. Item 3 goes to column 1 (bottom 70) at x 106,
        // y 70, height 106, bottom 186. That bottom becomes the content height.
        for (std::int64_t i = 0; i < count; ++i) {
            std::size_t column = 0;
            for (std::size_t c = 1; c < bottoms.size(); ++c)
                if (bottoms[c] < bottoms[column]) column = c;  // equal bottoms: the leftmost
            const CGFloat x = static_cast<CGFloat>(column) * colWidth_;
            const CGFloat y = bottoms[column];
            CGFloat itemHeight = source->heightForViewAtIndex(i);
            if (!std::isfinite(itemHeight)) {
                NSLog("QXCollectionView: item %lld has no usable height; it is made square",
                      static_cast<long long>(i));
                itemHeight = 0;
            }
            // Zero, including a height that was not finite, makes a square item; negative heights
            // are kept as given.
            if (itemHeight == 0) itemHeight = colWidth_;
            indexToRect_.push_back(CGRectMake(x, y, colWidth_, itemHeight));
            // Every item, including the last in its column, adds one margin below itself.
            bottoms[column] = static_cast<float>(y + itemHeight + topMargin_);
        }
        // The tallest column's bottom, with its trailing margin included.
        contentHeight = *std::max_element(bottoms.begin(), bottoms.end());
    } else {
        contentHeight = viewHeight;
        if (emptyView_) {
            emptyView_->setFrame(CGRectMake(0, start, viewWidth, viewHeight - start - topMargin_));
            addSubview(emptyView_);
        }
    }

    if (footerView_) {
        // The footer sits at the bottom of the columns, or at the view's height when nothing was
        // placed, and adds its own height plus one margin.
        setTop(*footerView_, contentHeight);
        addSubview(footerView_);
        contentHeight += height(*footerView_) + topMargin_;
    }
    setContentSize(CGSizeMake(viewWidth, contentHeight));
    visibilityPass();
}

// ---- Visibility pass ------------------------------------------------------------------

void QXCollectionView::visibilityPass() {
    // A data source that scrolls or reloads from inside the pass must not start another.
    if (inVisibilityPass_) return;
    auto source = dataSource_.lock();
    // With no items or no data source the pass does nothing, so views shown by an earlier pass
    // stay where they are.
    const std::int64_t count = itemCount();
    if (count == 0 || !source) return;
    inVisibilityPass_ = true;

    // The viewport in content coordinates.
    const CGRect visible = CGRectMake(contentOffset().x, contentOffset().y, width(*this), height(*this));

    std::vector<std::int64_t> keysToRemove;
    // Indices are collected first so that the map is not erased from while it is being iterated.
    for (auto& [index, view] : visibleViews_)
        if (!CGRectIntersectsRect(view->frame(), visible)) keysToRemove.push_back(index);
    for (auto index : keysToRemove) {
        auto it = visibleViews_.find(index);
        if (it == visibleViews_.end()) continue;
        auto view = it->second;
        visibleViews_.erase(it);
        enqueueReusableView(view);
    }

    // Only items near those shown are tested, unless nothing is shown.
    std::int64_t first = 0, last = count;
    if (!visibleViews_.empty()) {
        // Example: with 3 columns the reach is 15 items, so shown items 40 to 52 limit the test to
        // items 25 through 66.
        const std::int64_t reach = bufferViewFactor * numCols_;
        first = std::max<std::int64_t>(0, visibleViews_.begin()->first - reach);
        last = std::min<std::int64_t>(count, visibleViews_.rbegin()->first + reach);
    }
    // If the data source now reports more items than the last layout measured, the extra items get
    // no view until the next layout.
    for (std::int64_t i = first; i < last && i < static_cast<std::int64_t>(indexToRect_.size()); ++i) {
        if (visibleViews_.count(i)) continue;
        const CGRect rect = indexToRect_[i];
        if (!CGRectIntersectsRect(rect, visible)) continue;
        auto view = source->collectionViewViewAtIndex(*this, i);
        if (!view) {
            NSLog("QXCollectionView: the data source gave no view for item %lld", static_cast<long long>(i));
            continue;
        }
        // The view takes the measured rectangle exactly; indexForFrame depends on this to find the
        // item when the view is tapped.
        view->setFrame(rect);
        addSubview(view);
        // A recycled view keeps the recogniser it got before; a view with recognisers of
        // its own gets none.
        if (view->gestureRecognizers().empty()) attachTapRecognizer(*view);
        // The map is ordered by index, so begin and rbegin give the lowest and highest shown items
        // for the next pass's range.
        visibleViews_[i] = view;
    }
    inVisibilityPass_ = false;
}

// ---- Recycling ------------------------------------------------------------------------

std::shared_ptr<UIView> QXCollectionView::dequeueReusableView() {
    // Returns the view pooled last, or null when the pool is empty.
    if (reuseableViews_.empty()) return nullptr;
    auto view = reuseableViews_.back();
    reuseableViews_.pop_back();
    return view;
}

void QXCollectionView::enqueueReusableView(const std::shared_ptr<UIView>& view) {
    if (!view) return;
    // Only cells get prepareForReuse; other views are pooled as they are.
    if (auto cell = dynamic_cast<QXCollectionViewCell*>(view.get())) cell->prepareForReuse();
    view->setFrame(CGRectZero);
    // A view pooled twice is kept only once.
    if (std::find(reuseableViews_.begin(), reuseableViews_.end(), view) == reuseableViews_.end())
        reuseableViews_.push_back(view);
    // The view is removed only when it is a subview of this collection; a view moved elsewhere is
    // not touched.
    if (view->superview().get() == this) view->removeFromSuperview();
}

// ---- Taps -----------------------------------------------------------------------------

void QXCollectionView::attachTapRecognizer(UIView& view) {
    auto recognizer = std::make_shared<QXCollectionViewTapGestureRecognizer>();
    // The target holds the collection only weakly, so a recogniser on a pooled view does not keep
    // the collection alive.
    std::weak_ptr<QXCollectionView> self = sharedAs<QXCollectionView>();
    recognizer->addTarget(this, [self](UIGestureRecognizer& tap) {
        if (auto collection = self.lock()) collection->didSelectView(tap);
    });
    // The collection is the recogniser's delegate, so gestureRecognizerShouldReceiveTouch filters
    // its touches.
    recognizer->setDelegate(std::static_pointer_cast<UIGestureRecognizerDelegate>(sharedAs<QXCollectionView>()));
    view.addGestureRecognizer(recognizer);
    view.setUserInteractionEnabled(true);
}

// A linear scan from the end, so the cost of each tap lookup grows with the item count.
std::int64_t QXCollectionView::indexForFrame(CGRect frame) const {
    // Two items share a rectangle only when a height plus the margin comes to 0; the
    // later one wins.
    for (auto i = static_cast<std::int64_t>(indexToRect_.size()) - 1; i >= 0; --i)
        if (indexToRect_[i] == frame) return i;
    return -1;
}

bool QXCollectionView::isShownAsItsItem(const UIView& view, std::int64_t* index) const {
    *index = indexForFrame(view.frame());
    // An index of -1 finds nothing, so the answer is then false.
    auto it = visibleViews_.find(*index);
    return it != visibleViews_.end() && sameClass(view, *it->second);
}

bool QXCollectionView::gestureRecognizerShouldReceiveTouch(UIGestureRecognizer& recognizer, UITouch& touch) {
    // Only this view's own tap recognisers are filtered; any other recogniser always receives the
    // touch.
    if (typeid(recognizer) != typeid(QXCollectionViewTapGestureRecognizer)) return true;
    auto view = recognizer.view();
    if (!view) return false;
    // The item is found from the frame of the recogniser's view; a view without a matching shown
    // item gets no touches.
    auto it = visibleViews_.find(indexForFrame(view->frame()));
    auto hit = touch.view();
    // A touch on a control of another class placed on the item is left to that control.
    return it != visibleViews_.end() && hit && sameClass(*hit, *it->second);
}

void QXCollectionView::didSelectView(UIGestureRecognizer& recognizer) {
    // Only a completed tap selects an item.
    if (recognizer.state() != UIGestureRecognizerStateRecognized) return;
    auto view = recognizer.view();
    if (!view) return;
    std::int64_t index = -1;
    if (!isShownAsItsItem(*view, &index)) return;
    // Without a live delegate the tap is dropped.
    if (auto delegate = delegate_.lock()) delegate->collectionViewDidSelectViewAtIndex(*this, *view, index);
}
