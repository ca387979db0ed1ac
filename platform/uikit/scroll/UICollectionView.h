/*
 * Declares the collection view together with its data source and delegate interfaces. The data
 * source answers counts and hands out cells, best taken from
 * dequeueReusableCellWithReuseIdentifier so they carry an identifier and can be pooled. The
 * delegate, also a scroll view delegate, can veto and observe tap selection, and hears when cells
 * appear and leave. Registration stores factories that dequeue calls when a pool is empty, and
 * every data change method ends in a full remeasure rather than per-item work.
 */
#pragma once
// A scrolling grid of cells placed by a layout object (the flow layout, or a custom one).
// Only what the layout puts inside the visible rectangle gets views; cells and
// supplementary views that leave it are kept for reuse by identifier.
//
// The data source and the delegate are held weakly. Bad input (an index path out of
// range, an identifier nobody registered, a data source that answers no cell) is logged
// and skipped.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "uikit/scroll/NSIndexPath.h"
#include "uikit/scroll/UICollectionViewCell.h"
#include "uikit/scroll/UICollectionViewLayout.h"
#include "uikit/scroll/UIScrollView.h"

class UICollectionView;

// Vertical positions set only offset.y and horizontal ones only offset.x; None just scrolls the
// item into view.
enum class UICollectionViewScrollPosition { None, Top, CenteredVertically, Bottom, Left, CenteredHorizontally, Right };

class UICollectionViewDataSource {
public:
    virtual ~UICollectionViewDataSource() = default;
    // Unless overridden, the view has one section.
    virtual long numberOfSectionsInCollectionView(UICollectionView&) { return 1; }
    virtual long collectionViewNumberOfItemsInSection(UICollectionView&, long section) = 0;
    virtual std::shared_ptr<UICollectionViewCell> collectionViewCellForItemAtIndexPath(UICollectionView&, NSIndexPath) = 0;
    // Unless overridden, no supplementary views are shown, since a null answer leaves the element
    // out.
    virtual std::shared_ptr<UICollectionReusableView> collectionViewViewForSupplementaryElementOfKind(
        UICollectionView&, const std::string& /*kind*/, NSIndexPath) {
        return nullptr;
    }
};

class UICollectionViewDelegate : public UIScrollViewDelegate {
public:
    // Answering false makes a tap on the item do nothing; programmatic selection does not ask.
    virtual bool collectionViewShouldSelectItemAtIndexPath(UICollectionView&, NSIndexPath) { return true; }
    virtual void collectionViewDidSelectItemAtIndexPath(UICollectionView&, NSIndexPath) {}
    virtual void collectionViewDidDeselectItemAtIndexPath(UICollectionView&, NSIndexPath) {}
    // Called when a cell first goes on screen, after its selected state is set and before it
    // becomes a subview.
    virtual void collectionViewWillDisplayCell(UICollectionView&, UICollectionViewCell&, NSIndexPath) {}
    // Called as a cell leaves the screen, after it is removed from its superview and before it is
    // pooled.
    virtual void collectionViewDidEndDisplayingCell(UICollectionView&, UICollectionViewCell&, NSIndexPath) {}
};

class UICollectionView : public UIScrollView {
public:
    UICollectionView(CGRect frame, std::shared_ptr<UICollectionViewLayout> layout);
    ~UICollectionView() override;
    std::string className() const override { return "UICollectionView"; }

    std::shared_ptr<UICollectionViewLayout> collectionViewLayout() const { return layout_; }
    void setCollectionViewLayout(std::shared_ptr<UICollectionViewLayout> layout);
    std::shared_ptr<UICollectionViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(std::weak_ptr<UICollectionViewDataSource> dataSource);
    std::shared_ptr<UICollectionViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<UICollectionViewDelegate> delegate);
    std::shared_ptr<UIView> backgroundView() const { return backgroundView_; }
    void setBackgroundView(std::shared_ptr<UIView> view);
    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool allows) { allowsSelection_ = allows; }
    bool allowsMultipleSelection() const { return allowsMultipleSelection_; }
    void setAllowsMultipleSelection(bool allows) { allowsMultipleSelection_ = allows; }

    // Kinds of views by identifier: cells, and headers or footers by kind.
    template <class Cell>
    void registerClassForCell(const std::string& identifier) {
        // A registration replaces any earlier factory for the identifier; dequeue uses the factory
        // only when the pool is empty.
        cellFactories_[identifier] = [] { return std::make_shared<Cell>(); };
    }
    template <class View>
    void registerClassForSupplementaryView(const std::string& kind, const std::string& identifier) {
        // Keyed by kind and identifier joined with a slash, the same key the supplementary pool
        // uses.
        supplementaryFactories_[kind + "/" + identifier] = [] { return std::make_shared<View>(); };
    }
    std::shared_ptr<UICollectionViewCell> dequeueReusableCellWithReuseIdentifier(const std::string& identifier,
                                                                               NSIndexPath indexPath);
    std::shared_ptr<UICollectionReusableView> dequeueReusableSupplementaryViewOfKind(const std::string& kind,
                                                                                    const std::string& identifier,
                                                                                    NSIndexPath indexPath);

    // Changes of the data: everything is measured again and the views in sight are made
    // anew, without animation.
    void reloadData();
    // Paths are checked and logged, then everything reloads, keeping the selections that are still
    // in range.
    void reloadItemsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths);
    void insertItemsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths);
    // Selected paths after a deleted one in the same section move up before the reload.
    void deleteItemsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths);
    // Changes made inside updates reload once at the end; completion runs asynchronously.
    void performBatchUpdates(const std::function<void()>& updates, std::function<void(bool)> completion = {});

    long numberOfSections();
    long numberOfItemsInSection(long section);
    std::optional<UICollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(NSIndexPath indexPath);
    std::optional<NSIndexPath> indexPathForItemAtPoint(CGPoint point);
    std::optional<NSIndexPath> indexPathForCell(const UICollectionViewCell* cell) const;
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(NSIndexPath indexPath) const;
    std::vector<std::shared_ptr<UICollectionViewCell>> visibleCells() const;
    std::vector<NSIndexPath> indexPathsForVisibleItems() const;
    std::shared_ptr<UICollectionReusableView> supplementaryViewForElementKind(const std::string& kind,
                                                                             NSIndexPath indexPath) const;

    void scrollToItemAtIndexPath(NSIndexPath indexPath, UICollectionViewScrollPosition position, bool animated);
    // Returned in section-then-row order, the order the set keeps.
    std::vector<NSIndexPath> indexPathsForSelectedItems() const { return {selected_.begin(), selected_.end()}; }
    void selectItemAtIndexPath(NSIndexPath indexPath, bool animated, UICollectionViewScrollPosition position);
    void deselectItemAtIndexPath(NSIndexPath indexPath, bool animated);

    void layoutSubviews() override;
    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void touchesCancelled(const UITouchSet& touches, UIEvent* event) override;

protected:
    void contentOffsetDidChange() override;
    // Records whether the touch stopped scrolling, so the touch handlers skip selecting.
    void contentTouchBegan(bool stoppedMotion) override { touchIgnored_ = stoppedMotion; }

private:
    using Key = std::pair<std::string, NSIndexPath>;  // element kind ("" for cells), index path
    bool validIndexPath(NSIndexPath indexPath, const char* operation);
    void ensureLayout();
    void tile();
    std::shared_ptr<UICollectionReusableView> makeView(const UICollectionViewLayoutAttributes& attributes);
    void recycle(const Key& key, const std::shared_ptr<UICollectionReusableView>& view);
    void recycleAll();
    void reloadAfterChange(const char* operation);

    // The layout points back here through its collectionView_, which the setter and the destructor
    // manage.
    std::shared_ptr<UICollectionViewLayout> layout_;
    std::weak_ptr<UICollectionViewDataSource> dataSource_;
    std::weak_ptr<UICollectionViewDelegate> delegate_;
    std::shared_ptr<UIView> backgroundView_;
    // Item count per section, valid only while countsValid_ is set.
    std::vector<long> counts_;
    bool countsValid_ = false;
    // Views on screen, keyed by element kind (the empty kind for cells) and index path.
    std::map<Key, std::shared_ptr<UICollectionReusableView>> visible_;
    // Reuse pools, keyed by kind, a slash and the reuse identifier.
    std::map<std::string, std::vector<std::shared_ptr<UICollectionReusableView>>> reusable_;
    std::map<std::string, std::function<std::shared_ptr<UICollectionViewCell>()>> cellFactories_;
    std::map<std::string, std::function<std::shared_ptr<UICollectionReusableView>()>> supplementaryFactories_;
    // Selected index paths, kept even for items that are off screen.
    std::set<NSIndexPath> selected_;
    // Item under a touch in progress, cleared when its cell is recycled.
    std::optional<NSIndexPath> touchedItem_;
    // Nesting depth of performBatchUpdates; reloads wait while it is above zero.
    int batchDepth_ = 0;
    bool allowsSelection_ = true;
    bool allowsMultipleSelection_ = false;
    bool touchIgnored_ = false;
};

VELMORA_PLATFORM_EXPORT_END
