/*
 * Drives a collection view from three collaborators: the data source supplies counts and views,
 * the layout object places elements, and reuse pools keep views that scroll away. Item counts are
 * cached in counts_ until a data change clears countsValid_. ensureLayout prepares the layout
 * against the current bounds and counts, and sets the content size. tile then asks the layout for
 * the elements in the visible bounds, recycles views no longer wanted, and makes or repositions
 * the rest, keyed in visible_ by element kind and index path. Selection is an index-path set,
 * reapplied to cells as they appear.
 */
#include "uikit/scroll/UICollectionView.h"

#include <algorithm>

#include "foundation/Log.h"
#include "foundation/RunLoop.h"

UICollectionView::UICollectionView(CGRect frame, std::shared_ptr<UICollectionViewLayout> layout) : UIScrollView(frame) {
    setCollectionViewLayout(std::move(layout));
}

UICollectionView::~UICollectionView() {
    // The layout may have been moved to another collection view, so its back pointer is cleared
    // only while it still points here.
    if (layout_ && layout_->collectionView_ == this) layout_->collectionView_ = nullptr;
}

void UICollectionView::setCollectionViewLayout(std::shared_ptr<UICollectionViewLayout> layout) {
    if (layout_ && layout_->collectionView_ == this) layout_->collectionView_ = nullptr;
    layout_ = std::move(layout);
    if (!layout_) NSLog("UICollectionView: no layout; nothing will show");
    else {
        // A layout keeps a single back pointer, so attaching it here takes it from any other
        // collection view; this is only logged.
        if (layout_->collectionView_ && layout_->collectionView_ != this)
            NSLog("UICollectionView: a layout serves one collection view; it moves to the new one");
        layout_->collectionView_ = this;
        // Marks the layout unprepared, so the next ensureLayout prepares it for this view's bounds
        // and counts.
        layout_->valid_ = false;
    }
    // Views on screen were placed by the old layout, so all of them go back to the pools before
    // the next layout pass.
    recycleAll();
    setNeedsLayout();
}

void UICollectionView::setDataSource(std::weak_ptr<UICollectionViewDataSource> dataSource) {
    dataSource_ = std::move(dataSource);
    // A new data source invalidates the counts and the views at once, unless a batch update is
    // running.
    reloadAfterChange(nullptr);
}

void UICollectionView::setDelegate(std::weak_ptr<UICollectionViewDelegate> delegate) {
    UIScrollView::setDelegate(delegate);
    delegate_ = std::move(delegate);
    // The layout is marked to be prepared again after a delegate change.
    if (layout_) layout_->valid_ = false;
    setNeedsLayout();
}

void UICollectionView::setBackgroundView(std::shared_ptr<UIView> view) {
    if (backgroundView_) backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(view);
    if (backgroundView_) {
        // Index 0 puts the background under every cell and supplementary view.
        insertSubview(backgroundView_, 0);
        backgroundView_->setFrame(bounds());
    }
}

std::shared_ptr<UICollectionViewCell> UICollectionView::dequeueReusableCellWithReuseIdentifier(const std::string& identifier,
                                                                                             NSIndexPath indexPath) {
    // Cell pools use the empty kind, so the key is a slash plus the identifier, the same key
    // recycle builds for a cell.
    auto& pool = reusable_["/" + identifier];
    if (!pool.empty()) {
        auto view = std::dynamic_pointer_cast<UICollectionViewCell>(pool.back());
        pool.pop_back();
        // A pooled view that is not a cell is dropped, and a new cell is made instead.
        if (view) {
            view->prepareForReuse();
            return view;
        }
    }
    std::shared_ptr<UICollectionViewCell> cell;
    if (auto f = cellFactories_.find(identifier); f != cellFactories_.end()) cell = f->second();
    // An unregistered identifier still gets a working plain cell, so tiling can go on.
    if (!cell) {
        NSLog("UICollectionView: no cell class registered for identifier \"%s\" (item %ld in section %ld); using a plain cell",
              identifier.c_str(), indexPath.row, indexPath.section);
        cell = std::make_shared<UICollectionViewCell>();
    }
    // Stamping the identifier lets recycle return the view to this same pool; a view without one
    // is never pooled.
    cell->reuseIdentifier_ = identifier;
    return cell;
}

std::shared_ptr<UICollectionReusableView> UICollectionView::dequeueReusableSupplementaryViewOfKind(
    const std::string& kind, const std::string& identifier, NSIndexPath indexPath) {
    // Supplementary pools are keyed by kind and identifier joined with a slash, matching the
    // registration key.
    auto& pool = reusable_[kind + "/" + identifier];
    if (!pool.empty()) {
        auto view = pool.back();
        pool.pop_back();
        view->prepareForReuse();
        return view;
    }
    std::shared_ptr<UICollectionReusableView> view;
    if (auto f = supplementaryFactories_.find(kind + "/" + identifier); f != supplementaryFactories_.end()) view = f->second();
    if (!view) {
        NSLog("UICollectionView: no %s class registered for identifier \"%s\" (section %ld); using a plain view",
              kind.c_str(), identifier.c_str(), indexPath.section);
        view = std::make_shared<UICollectionReusableView>();
    }
    view->reuseIdentifier_ = identifier;
    return view;
}

// ---- Measuring --------------------------------------------------------------------------

long UICollectionView::numberOfSections() {
    // The data source is asked once per invalidation; later queries read the cached counts_.
    if (!countsValid_) {
        counts_.clear();
        auto source = dataSource();
        long sections = source ? source->numberOfSectionsInCollectionView(*this) : 0;
        // A negative section count leaves counts_ empty, so no sections are shown.
        if (sections < 0) NSLog("UICollectionView: the data source answered %ld sections; showing none", sections);
        for (long s = 0; s < sections; ++s) {
            long items = source->collectionViewNumberOfItemsInSection(*this, s);
            if (items < 0) {
                NSLog("UICollectionView: the data source answered %ld items in section %ld; showing none", items, s);
                items = 0;
            }
            counts_.push_back(items);
        }
        countsValid_ = true;
    }
    return static_cast<long>(counts_.size());
}

long UICollectionView::numberOfItemsInSection(long section) {
    // Out-of-range sections answer zero; the numberOfSections call also refills the cache that
    // counts_ is read from.
    if (section < 0 || section >= numberOfSections()) return 0;
    return counts_[section];
}

bool UICollectionView::validIndexPath(NSIndexPath p, const char* operation) {
    // Checks against the cached counts, refreshing them first when invalid; a failure is logged
    // under the caller's operation name.
    if (p.section >= 0 && p.section < numberOfSections() && p.row >= 0 && p.row < counts_[p.section]) return true;
    NSLog("UICollectionView: %s: index path %s is out of range", operation, p.description().c_str());
    return false;
}

void UICollectionView::ensureLayout() {
    if (!layout_) return;
    // A prepared layout is redone only when it asks to be for the current bounds.
    if (layout_->valid_ && layout_->shouldInvalidateLayoutForBoundsChange(bounds())) layout_->valid_ = false;
    if (layout_->valid_) return;
    layout_->preparedSize_ = bounds().size;
    layout_->valid_ = true;
    // Counts are filled before prepareLayout, so the layout reads current item numbers.
    numberOfSections();
    layout_->prepareLayout();
    // Content size follows each preparation, so the scroll limits track the layout.
    setContentSize(layout_->collectionViewContentSize());
}

std::optional<UICollectionViewLayoutAttributes> UICollectionView::layoutAttributesForItemAtIndexPath(NSIndexPath p) {
    if (!validIndexPath(p, "layoutAttributesForItemAtIndexPath")) return std::nullopt;
    ensureLayout();
    return layout_ ? layout_->layoutAttributesForItemAtIndexPath(p) : std::nullopt;
}

std::optional<NSIndexPath> UICollectionView::indexPathForItemAtPoint(CGPoint point) {
    ensureLayout();
    if (!layout_) return std::nullopt;
    // Asks for the elements in a 1-point square at the point and takes the first visible cell
    // whose frame contains it; supplementary views are passed over.
    for (auto& a : layout_->layoutAttributesForElementsInRect({point, {1, 1}}))
        if (a.isCell() && !a.hidden && a.frame.contains(point)) return a.indexPath;
    return std::nullopt;
}

std::optional<NSIndexPath> UICollectionView::indexPathForCell(const UICollectionViewCell* cell) const {
    // Linear scan of the views on screen; a cell not currently shown gives no path.
    for (auto& [key, view] : visible_)
        if (key.first.empty() && view.get() == cell) return key.second;
    return std::nullopt;
}

std::shared_ptr<UICollectionViewCell> UICollectionView::cellForItemAtIndexPath(NSIndexPath p) const {
    auto it = visible_.find({"", p});
    return it == visible_.end() ? nullptr : std::static_pointer_cast<UICollectionViewCell>(it->second);
}

std::vector<std::shared_ptr<UICollectionViewCell>> UICollectionView::visibleCells() const {
    std::vector<std::shared_ptr<UICollectionViewCell>> cells;
    // visible_ orders keys by kind, then section and row, and cells have the empty kind, so cells
    // come out in index-path order.
    for (auto& [key, view] : visible_)
        if (key.first.empty()) cells.push_back(std::static_pointer_cast<UICollectionViewCell>(view));
    return cells;
}

std::vector<NSIndexPath> UICollectionView::indexPathsForVisibleItems() const {
    std::vector<NSIndexPath> paths;
    for (auto& [key, view] : visible_)
        if (key.first.empty()) paths.push_back(key.second);
    return paths;
}

std::shared_ptr<UICollectionReusableView> UICollectionView::supplementaryViewForElementKind(const std::string& kind,
                                                                                           NSIndexPath p) const {
    auto it = visible_.find({kind, p});
    return it == visible_.end() ? nullptr : it->second;
}

// ---- Views on screen ---------------------------------------------------------------------

void UICollectionView::layoutSubviews() {
    UIScrollView::layoutSubviews();
    tile();
}

void UICollectionView::contentOffsetDidChange() {
    // Scrolling re-tiles only once a layout has been prepared; before that, layoutSubviews does
    // the first pass.
    if (layout_ && layout_->valid_) tile();
}

void UICollectionView::tile() {
    ensureLayout();
    CGRect visible = bounds();
    if (backgroundView_) {
        backgroundView_->setFrame(visible);
        // Keeps the background as the bottom subview even after cells were added above it.
        if (subviews().front() != backgroundView_) sendSubviewToBack(backgroundView_.get());
    }
    std::vector<UICollectionViewLayoutAttributes> wanted;
    // With no layout or an empty visible rectangle nothing is wanted, so every shown view is
    // recycled below.
    if (layout_ && visible.size.width > 0 && visible.size.height > 0)
        wanted = layout_->layoutAttributesForElementsInRect(visible);
    // Drops hidden elements and any whose index path the cached counts do not cover; supplementary
    // views are checked by section only.
    std::erase_if(wanted, [&](const UICollectionViewLayoutAttributes& a) {
        bool known = a.isCell() ? (a.indexPath.section >= 0 && a.indexPath.section < numberOfSections() &&
                                   a.indexPath.row >= 0 && a.indexPath.row < counts_[a.indexPath.section])
                                : (a.indexPath.section >= 0 && a.indexPath.section < numberOfSections());
        return a.hidden || !known;
    });
    std::set<Key> keys;
    for (auto& a : wanted) keys.insert({a.representedElementKind, a.indexPath});
    // Erases each unwanted entry before recycling its view, so visible_ never holds a view that is
    // already in a pool.
    for (auto it = visible_.begin(); it != visible_.end();) {
        if (keys.count(it->first)) {
            ++it;
            continue;
        }
        auto key = it->first;
        auto view = it->second;
        it = visible_.erase(it);
        recycle(key, view);
    }
    for (auto& a : wanted) {
        Key key{a.representedElementKind, a.indexPath};
        auto it = visible_.find(key);
        // Views already on screen are kept and only repositioned; new ones come from the data
        // source.
        std::shared_ptr<UICollectionReusableView> view = it != visible_.end() ? it->second : makeView(a);
        if (!view) continue;
        if (view->frame() != a.frame) view->setFrame(a.frame);
        view->setAlpha(a.alpha);
        // Only newly shown views get selection state, the will-display call, a superview and a
        // layout pass.
        if (it != visible_.end()) continue;
        visible_[key] = view;
        if (a.isCell()) {
            auto cell = std::static_pointer_cast<UICollectionViewCell>(view);
            // Selection is reapplied from selected_, since a reused cell may carry the state of
            // another item.
            cell->setSelected(selected_.count(a.indexPath) > 0);
            if (auto del = delegate()) del->collectionViewWillDisplayCell(*this, *cell, a.indexPath);
        }
        addSubview(view);
        view->layoutIfNeeded();
    }
}

std::shared_ptr<UICollectionReusableView> UICollectionView::makeView(const UICollectionViewLayoutAttributes& a) {
    auto source = dataSource();
    // Without a data source no views are made, so tile skips every element.
    if (!source) return nullptr;
    std::shared_ptr<UICollectionReusableView> view;
    if (a.isCell()) {
        view = source->collectionViewCellForItemAtIndexPath(*this, a.indexPath);
        if (!view) {
            NSLog("UICollectionView: the data source gave no cell for item %ld in section %ld; showing an empty cell",
                  a.indexPath.row, a.indexPath.section);
            view = std::make_shared<UICollectionViewCell>();
        }
    } else {
        view = source->collectionViewViewForSupplementaryElementOfKind(*this, a.representedElementKind, a.indexPath);
        if (!view) return nullptr;
    }
    // When the data source hands back a view already shown under another key, a cell gets a fresh
    // empty cell instead and a supplementary view is skipped, so one view never sits in two
    // places.
    for (auto& [key, shown] : visible_)
        if (shown == view) {
            NSLog("UICollectionView: the data source gave a view already on screen for %s; showing an empty one",
                  a.indexPath.description().c_str());
            return a.isCell() ? std::make_shared<UICollectionViewCell>() : nullptr;
        }
    return view;
}

void UICollectionView::recycle(const Key& key, const std::shared_ptr<UICollectionReusableView>& view) {
    view->removeFromSuperview();
    // Only cells get the end-displaying call.
    if (key.first.empty())
        if (auto del = delegate())
            del->collectionViewDidEndDisplayingCell(*this, static_cast<UICollectionViewCell&>(*view), key.second);
    // A touched item that scrolls away forgets its touch, so lifting the finger selects nothing.
    if (touchedItem_ && key.first.empty() && *touchedItem_ == key.second) touchedItem_.reset();
    // Views with no reuse identifier, such as cells the data source made without dequeuing, are
    // dropped rather than pooled.
    if (!view->reuseIdentifier().empty()) reusable_[key.first + "/" + view->reuseIdentifier()].push_back(view);
}

void UICollectionView::recycleAll() {
    auto shown = std::move(visible_);
    // A moved-from map is in an unspecified state, so it is cleared to start empty.
    visible_.clear();
    for (auto& [key, view] : shown) recycle(key, view);
}

// ---- Data changes ------------------------------------------------------------------------

void UICollectionView::reloadAfterChange(const char* operation) {
    // Inside performBatchUpdates a change only returns here; the batch reloads once at its end.
    if (batchDepth_ > 0) return;
    (void)operation;
    countsValid_ = false;
    if (layout_) layout_->valid_ = false;
    recycleAll();
    // After recounting, selections in a section that no longer exists, or past the new end of
    // their section, are dropped; the others stay as they are.
    std::erase_if(selected_, [&](NSIndexPath p) {
        return p.section >= numberOfSections() || p.row >= counts_[p.section];
    });
    tile();
}

void UICollectionView::reloadData() {
    // Unlike reloadAfterChange, a full reload clears every selection and is not held back by a
    // batch.
    selected_.clear();
    countsValid_ = false;
    if (layout_) layout_->valid_ = false;
    recycleAll();
    setNeedsLayout();
    tile();
    notifyObservers([this](UIScrollViewObserver& o) { o.scrollViewDidReloadData(*this); });
}

void UICollectionView::reloadItemsAtIndexPaths(const std::vector<NSIndexPath>& paths) {
    // Paths are only checked and logged; every item is reloaded anyway.
    for (auto p : paths) validIndexPath(p, "reloadItemsAtIndexPaths");
    reloadAfterChange("reloadItemsAtIndexPaths");
}

void UICollectionView::insertItemsAtIndexPaths(const std::vector<NSIndexPath>&) {
    // The inserted paths are not used, and existing selections do not shift down for them.
    reloadAfterChange("insertItemsAtIndexPaths");
}

void UICollectionView::deleteItemsAtIndexPaths(const std::vector<NSIndexPath>& paths) {
    for (auto p : paths) validIndexPath(p, "deleteItemsAtIndexPaths");
    // Selections after a deleted item move up with it.
    std::set<NSIndexPath> selected;
    // Example: selected (0, 5) with deletions (0, 2) and (0, 7) becomes (0, 4); a selected path
    // that is itself deleted is dropped.
    for (NSIndexPath s : selected_) {
        bool gone = false;
        long row = s.row;
        for (NSIndexPath d : paths) {
            if (d == s) gone = true;
            else if (d.section == s.section && d.row < s.row) --row;
        }
        if (!gone) selected.insert({s.section, row});
    }
    selected_ = std::move(selected);
    reloadAfterChange("deleteItemsAtIndexPaths");
}

void UICollectionView::performBatchUpdates(const std::function<void()>& updates, std::function<void(bool)> completion) {
    // The depth counter makes every change call inside updates, nested batches included, skip its
    // own reload.
    ++batchDepth_;
    if (updates) updates();
    --batchDepth_;
    reloadAfterChange("performBatchUpdates");
    // Completion runs later on the main run loop, always with true, after the reload has finished.
    if (completion) RunLoop::main().dispatchAsync([completion = std::move(completion)] { completion(true); });
}

// ---- Scrolling and selection --------------------------------------------------------------

void UICollectionView::scrollToItemAtIndexPath(NSIndexPath p, UICollectionViewScrollPosition position, bool animated) {
    auto a = layoutAttributesForItemAtIndexPath(p);
    if (!a) return;
    CGRect f = a->frame;
    CGSize size = bounds().size;
    UIEdgeInsets inset = contentInset();
    CGPoint offset = contentOffset();
    switch (position) {
        // Worked case: a frame with minY 500 and a top inset of 20 asks for offset.y 480;
        // CenteredVertically with midY 550 in 400-point bounds asks for 350.
        case UICollectionViewScrollPosition::Top: offset.y = f.minY() - inset.top; break;
        case UICollectionViewScrollPosition::CenteredVertically: offset.y = f.midY() - size.height / 2; break;
        case UICollectionViewScrollPosition::Bottom: offset.y = f.maxY() - size.height + inset.bottom; break;
        case UICollectionViewScrollPosition::Left: offset.x = f.minX() - inset.left; break;
        case UICollectionViewScrollPosition::CenteredHorizontally: offset.x = f.midX() - size.width / 2; break;
        case UICollectionViewScrollPosition::Right: offset.x = f.maxX() - size.width + inset.right; break;
        // None scrolls only as far as needed to show the frame, and skips the clamp below.
        case UICollectionViewScrollPosition::None: scrollRectToVisible(f, animated); return;
    }
    CGPoint lo = minimumContentOffset(), hi = maximumContentOffset();
    // The wanted offset is clamped into the scrollable range, so items near either end stop at the
    // edge.
    offset = {std::clamp(offset.x, lo.x, hi.x), std::clamp(offset.y, lo.y, hi.y)};
    setContentOffset(offset, animated);
}

void UICollectionView::selectItemAtIndexPath(NSIndexPath p, bool animated, UICollectionViewScrollPosition position) {
    if (!validIndexPath(p, "selectItemAtIndexPath")) return;
    // Iterates over a copy because deselecting erases from selected_; a programmatic selection
    // makes no delegate calls.
    if (!allowsMultipleSelection_)
        for (NSIndexPath other : std::set<NSIndexPath>(selected_))
            if (other != p) deselectItemAtIndexPath(other, false);
    selected_.insert(p);
    if (auto cell = cellForItemAtIndexPath(p)) cell->setSelected(true);
    if (position != UICollectionViewScrollPosition::None) scrollToItemAtIndexPath(p, position, animated);
}

void UICollectionView::deselectItemAtIndexPath(NSIndexPath p, bool) {
    if (!validIndexPath(p, "deselectItemAtIndexPath")) return;
    selected_.erase(p);
    if (auto cell = cellForItemAtIndexPath(p)) cell->setSelected(false);
}

void UICollectionView::touchesBegan(const UITouchSet& touches, UIEvent*) {
    touchedItem_.reset();
    // A touch that stopped a scroll, as reported through contentTouchBegan, selects nothing; the
    // flag is cleared when the touch ends.
    if (touchIgnored_ || touches.empty() || !allowsSelection_) return;
    touchedItem_ = indexPathForItemAtPoint(touches.front()->locationInView(this));
    if (touchedItem_)
        if (auto cell = cellForItemAtIndexPath(*touchedItem_)) cell->setHighlighted(true);
}

void UICollectionView::touchesEnded(const UITouchSet& touches, UIEvent*) {
    auto touched = touchedItem_;
    touchedItem_.reset();
    touchIgnored_ = false;
    if (!touched || touches.empty()) return;
    if (auto cell = cellForItemAtIndexPath(*touched)) cell->setHighlighted(false);
    auto p = indexPathForItemAtPoint(touches.front()->locationInView(this));
    // Selection happens only when the finger lifts over the same item it went down on.
    if (!p || *p != *touched) return;
    auto del = delegate();
    if (del && !del->collectionViewShouldSelectItemAtIndexPath(*this, *p)) return;
    // With multiple selection, tapping a selected item toggles it off.
    if (allowsMultipleSelection_ && selected_.count(*p)) {
        deselectItemAtIndexPath(*p, false);
        if (del) del->collectionViewDidDeselectItemAtIndexPath(*this, *p);
        return;
    }
    // Single selection deselects every other item first, telling the delegate about each.
    if (!allowsMultipleSelection_)
        for (NSIndexPath other : std::set<NSIndexPath>(selected_)) {
            if (other == *p) continue;
            deselectItemAtIndexPath(other, false);
            if (del) del->collectionViewDidDeselectItemAtIndexPath(*this, other);
        }
    selected_.insert(*p);
    if (auto cell = cellForItemAtIndexPath(*p)) cell->setSelected(true);
    if (del) del->collectionViewDidSelectItemAtIndexPath(*this, *p);
}

void UICollectionView::touchesCancelled(const UITouchSet&, UIEvent*) {
    // Clears the scroll-stopped flag so the next touch is handled normally.
    touchIgnored_ = false;
    if (touchedItem_)
        if (auto cell = cellForItemAtIndexPath(*touchedItem_)) cell->setHighlighted(false);
    touchedItem_.reset();
}
