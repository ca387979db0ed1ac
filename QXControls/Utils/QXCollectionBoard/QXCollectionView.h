#pragma once
// A vertically scrolling waterfall: item views of differing heights in columns of equal
// width, each next item going into the shortest column, with an optional header above the
// columns, a footer below them and an empty view when nothing is placed. Every item is
// measured at each reload, but only items whose rectangle meets the viewport get views;
// views that scroll out go to one pool for all item views and come back from
// dequeueReusableView. Taps on item views reach the delegate with the item's index.

#include "QXControls/QXControlsExport.h"
QXCONTROLS_EXPORT_BEGIN

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "uikit/UIGestureRecognizer.h"
#include "uikit/scroll/UIScrollView.h"

class QXCollectionView;

class QXCollectionViewDataSource {
public:
    virtual ~QXCollectionViewDataSource() = default;
    virtual std::int64_t numberOfViewsInCollectionView(QXCollectionView& collectionView) = 0;
    // Normally a QXCollectionViewCell taken with dequeueReusableView, else a new one.
    virtual std::shared_ptr<UIView> collectionViewViewAtIndex(QXCollectionView& collectionView, std::int64_t index) = 0;
    // Points; 0 makes the item as high as the column is wide.
    virtual double heightForViewAtIndex(std::int64_t index) = 0;
};

class QXCollectionViewDelegate {
public:
    virtual ~QXCollectionViewDelegate() = default;
    virtual void collectionViewDidSelectViewAtIndex(QXCollectionView& /*collectionView*/, UIView& /*view*/,
                                                    std::int64_t /*index*/) {}
};

class QXCollectionView : public UIScrollView, public UIGestureRecognizerDelegate {
public:
    // How many rows of items beyond those shown a visibility pass examines on each side.
    static constexpr std::int64_t bufferViewFactor = 5;

    explicit QXCollectionView(CGRect frame = CGRectZero);
    ~QXCollectionView() override;
    std::string className() const override { return "QXCollectionView"; }

    // Measures every item again and shows the ones in view.
    void reloadData();
    // The inherited layout, then the visibility pass; a changed interface orientation
    // chooses the columns again with a full layout.
    void layoutSubviews() override;
    void relayoutViews();
    void removeAndAddCellsIfNecessary();

    std::shared_ptr<UIView> dequeueReusableView();
    void enqueueReusableView(const std::shared_ptr<UIView>& view);

    bool gestureRecognizerShouldReceiveTouch(UIGestureRecognizer& recognizer, UITouch& touch) override;

    // Placed at the next layout; setting one does not lay out.
    const std::shared_ptr<UIView>& headerView() const { return headerView_; }
    void setHeaderView(std::shared_ptr<UIView> view) { headerView_ = std::move(view); }
    const std::shared_ptr<UIView>& footerView() const { return footerView_; }
    void setFooterView(std::shared_ptr<UIView> view) { footerView_ = std::move(view); }
    const std::shared_ptr<UIView>& emptyView() const { return emptyView_; }
    void setEmptyView(std::shared_ptr<UIView> view) { emptyView_ = std::move(view); }

    // Outputs of the layout: the column width of the last layout that placed items, and
    // the column count in force.
    double colWidth() const { return colWidth_; }
    void setColWidth(double width) { colWidth_ = width; }
    std::int64_t numCols() const { return numCols_; }
    void setNumCols(std::int64_t count) { numCols_ = count; }
    // Columns per orientation; 0 places nothing in that orientation.
    std::int64_t numColsLandscape() const { return numColsLandscape_; }
    void setNumColsLandscape(std::int64_t count) { numColsLandscape_ = count; }
    std::int64_t numColsPortrait() const { return numColsPortrait_; }
    void setNumColsPortrait(std::int64_t count) { numColsPortrait_ = count; }
    // Space above the first row, below every item and after the footer.
    double topMargin() const { return topMargin_; }
    void setTopMargin(double margin) { topMargin_ = margin; }

    // Held weakly: the owner keeps them alive.
    std::shared_ptr<QXCollectionViewDelegate> collectionViewDelegate() const { return delegate_.lock(); }
    void setCollectionViewDelegate(std::weak_ptr<QXCollectionViewDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<QXCollectionViewDataSource> collectionViewDataSource() const { return dataSource_.lock(); }
    void setCollectionViewDataSource(std::weak_ptr<QXCollectionViewDataSource> source) { dataSource_ = std::move(source); }

    // The rectangle the last layout measured for an item; the zero rectangle for an item
    // it did not measure.
    CGRect rectForViewAtIndex(std::int64_t index) const;
    // The item views on the view now, by index.
    const std::map<std::int64_t, std::shared_ptr<UIView>>& visibleViews() const { return visibleViews_; }
    std::size_t reusableViewCount() const { return reuseableViews_.size(); }

protected:
    void contentOffsetDidChange() override;

private:
    void layout();
    void visibilityPass();
    std::int64_t itemCount();
    // The item whose measured rectangle equals the view's frame; -1 when none does.
    std::int64_t indexForFrame(CGRect frame) const;
    bool isShownAsItsItem(const UIView& view, std::int64_t* index) const;
    void attachTapRecognizer(UIView& view);
    void didSelectView(UIGestureRecognizer& recognizer);

    std::shared_ptr<UIView> headerView_;
    std::shared_ptr<UIView> footerView_;
    std::shared_ptr<UIView> emptyView_;
    double colWidth_ = 0;
    std::int64_t numCols_ = 0;
    std::int64_t numColsLandscape_ = 0;
    std::int64_t numColsPortrait_ = 0;
    double topMargin_ = 0;
    std::weak_ptr<QXCollectionViewDelegate> delegate_;
    std::weak_ptr<QXCollectionViewDataSource> dataSource_;

    // The interface orientation the columns were last chosen for.
    long orientation_ = 0;
    std::vector<std::shared_ptr<UIView>> reuseableViews_;
    std::map<std::int64_t, std::shared_ptr<UIView>> visibleViews_;
    // The rectangle of every item the last layout measured, by index.
    std::vector<CGRect> indexToRect_;
    bool inVisibilityPass_ = false;
};

QXCONTROLS_EXPORT_END
