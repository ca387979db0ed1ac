#pragma once
// A vertically scrolling list of rows in sections, with section headers and footers and a
// table header and footer view. Only the rows on screen have cells: row positions are
// cumulative offsets searched by bisection, so a list of 10,000 rows scrolls at the cost
// of one screen. Cells that leave the screen are kept for reuse by identifier.
//
// The data source and the delegate are held weakly. Bad input (an index path out of
// range, a data source that answers no cell, a negative height) is logged and skipped.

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
#include "uikit/scroll/TableGeometry.h"
#include "uikit/scroll/UIScrollView.h"
#include "uikit/scroll/UITableViewCell.h"

class UITableView;
class UIColor;

enum class UITableViewStyle { Plain, Grouped };
enum class UITableViewScrollPosition { None, Top, Middle, Bottom };
enum class UITableViewRowAnimation { Fade, Right, Left, Top, Bottom, None, Middle, Automatic };

class UITableViewDataSource {
public:
    virtual ~UITableViewDataSource() = default;
    virtual long numberOfSectionsInTableView(UITableView&) { return 1; }
    virtual long tableViewNumberOfRowsInSection(UITableView&, long section) = 0;
    virtual std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView&, NSIndexPath indexPath) = 0;
    virtual std::string tableViewTitleForHeaderInSection(UITableView&, long) { return {}; }
    virtual std::string tableViewTitleForFooterInSection(UITableView&, long) { return {}; }
    // Rows the user may swipe to delete; a source that commits edits answers true.
    virtual bool tableViewCanEditRowAtIndexPath(UITableView&, NSIndexPath) { return false; }
    virtual void tableViewCommitEditingStyle(UITableView&, UITableViewCellEditingStyle, NSIndexPath) {}
};

class UITableViewDelegate : public UIScrollViewDelegate {
public:
    // Heights: nothing means the table's own (rowHeight, sectionHeaderHeight, ...).
    virtual std::optional<CGFloat> tableViewHeightForRowAtIndexPath(UITableView&, NSIndexPath) { return std::nullopt; }
    virtual std::optional<CGFloat> tableViewHeightForHeaderInSection(UITableView&, long) { return std::nullopt; }
    virtual std::optional<CGFloat> tableViewHeightForFooterInSection(UITableView&, long) { return std::nullopt; }
    virtual std::shared_ptr<UIView> tableViewViewForHeaderInSection(UITableView&, long) { return nullptr; }
    virtual std::shared_ptr<UIView> tableViewViewForFooterInSection(UITableView&, long) { return nullptr; }
    // A controller that is a table's delegate answers through its own will-display call
    // (which a framework may hook for every controller).
    virtual void tableViewWillDisplayCell(UITableView&, UITableViewCell&, const NSIndexPath&) {}
    virtual void tableViewDidEndDisplayingCell(UITableView&, UITableViewCell&, NSIndexPath) {}
    virtual bool tableViewShouldHighlightRowAtIndexPath(UITableView&, NSIndexPath) { return true; }
    // Answers the row to select instead, or nothing to select none.
    virtual std::optional<NSIndexPath> tableViewWillSelectRowAtIndexPath(UITableView&, NSIndexPath indexPath) { return indexPath; }
    virtual void tableViewDidSelectRowAtIndexPath(UITableView&, NSIndexPath) {}
    virtual void tableViewDidDeselectRowAtIndexPath(UITableView&, NSIndexPath) {}
    virtual UITableViewCellEditingStyle tableViewEditingStyleForRowAtIndexPath(UITableView&, NSIndexPath) {
        return UITableViewCellEditingStyle::Delete;
    }
    virtual std::string tableViewTitleForDeleteConfirmationButtonForRowAtIndexPath(UITableView&, NSIndexPath) {
        return "删除";
    }
};

class UITableView : public UIScrollView {
public:
    explicit UITableView(CGRect frame = CGRectZero, UITableViewStyle style = UITableViewStyle::Plain);
    ~UITableView() override;
    std::string className() const override { return "UITableView"; }

    UITableViewStyle style() const { return style_; }
    std::shared_ptr<UITableViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(std::weak_ptr<UITableViewDataSource> dataSource);
    std::shared_ptr<UITableViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<UITableViewDelegate> delegate);

    CGFloat rowHeight() const { return rowHeight_; }
    void setRowHeight(CGFloat height);
    CGFloat sectionHeaderHeight() const { return sectionHeaderHeight_; }
    void setSectionHeaderHeight(CGFloat height);
    CGFloat sectionFooterHeight() const { return sectionFooterHeight_; }
    void setSectionFooterHeight(CGFloat height);

    UITableViewCellSeparatorStyle separatorStyle() const { return separatorStyle_; }
    void setSeparatorStyle(UITableViewCellSeparatorStyle style);
    std::shared_ptr<UIColor> separatorColor() const { return separatorColor_; }
    void setSeparatorColor(std::shared_ptr<UIColor> color);
    UIEdgeInsets separatorInset() const { return separatorInset_; }
    void setSeparatorInset(UIEdgeInsets inset);
    UIEdgeInsets layoutMargins() const { return layoutMargins_; }
    void setLayoutMargins(UIEdgeInsets margins) { layoutMargins_ = margins; }

    // Fills the table behind the rows and does not scroll.
    std::shared_ptr<UIView> backgroundView() const { return backgroundView_; }
    void setBackgroundView(std::shared_ptr<UIView> view);
    // Above the first section and below the last, at their own heights.
    std::shared_ptr<UIView> tableHeaderView() const { return tableHeaderView_; }
    void setTableHeaderView(std::shared_ptr<UIView> view);
    std::shared_ptr<UIView> tableFooterView() const { return tableFooterView_; }
    void setTableFooterView(std::shared_ptr<UIView> view);

    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool allows) { allowsSelection_ = allows; }
    bool allowsMultipleSelection() const { return allowsMultipleSelection_; }
    void setAllowsMultipleSelection(bool allows) { allowsMultipleSelection_ = allows; }

    // Cells: a reused one for the identifier (after prepareForReuse), a new one of the
    // registered kind, or nothing.
    using CellFactory = std::function<std::shared_ptr<UITableViewCell>(const std::string& identifier)>;
    void registerCell(const std::string& identifier, CellFactory factory);
    std::shared_ptr<UITableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier);

    // Data: everything, some rows, some sections; inserts and deletes after the data
    // source has changed, animated, and batched between beginUpdates and endUpdates.
    // Subclasses may take the reload over; observers hear of every one.
    virtual void reloadData();
    void reloadRowsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths, UITableViewRowAnimation animation);
    void reloadSections(const std::set<long>& sections, UITableViewRowAnimation animation);
    void insertRowsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths, UITableViewRowAnimation animation);
    void deleteRowsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths, UITableViewRowAnimation animation);
    void beginUpdates();
    void endUpdates();

    long numberOfSections();
    long numberOfRowsInSection(long section);
    CGRect rectForSection(long section);
    CGRect rectForHeaderInSection(long section);
    CGRect rectForFooterInSection(long section);
    CGRect rectForRowAtIndexPath(NSIndexPath indexPath);
    std::optional<NSIndexPath> indexPathForRowAtPoint(CGPoint point);
    std::optional<NSIndexPath> indexPathForCell(const UITableViewCell* cell) const;
    std::vector<NSIndexPath> indexPathsForRowsInRect(CGRect rect);
    // Only rows on screen have cells.
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(NSIndexPath indexPath) const;
    std::vector<std::shared_ptr<UITableViewCell>> visibleCells() const;
    std::vector<NSIndexPath> indexPathsForVisibleRows() const;
    std::shared_ptr<UIView> headerViewForSection(long section) const;
    std::shared_ptr<UIView> footerViewForSection(long section) const;

    void scrollToRowAtIndexPath(NSIndexPath indexPath, UITableViewScrollPosition position, bool animated);

    std::optional<NSIndexPath> indexPathForSelectedRow() const;
    std::vector<NSIndexPath> indexPathsForSelectedRows() const;
    void selectRowAtIndexPath(NSIndexPath indexPath, bool animated, UITableViewScrollPosition position);
    void deselectRowAtIndexPath(NSIndexPath indexPath, bool animated);

    // Swipe to delete: the row whose delete button shows, if any.
    std::optional<NSIndexPath> indexPathShowingDeleteConfirmation() const { return deleteRow_; }

    void layoutSubviews() override;
    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void touchesCancelled(const UITouchSet& touches, UIEvent* event) override;

protected:
    void contentOffsetDidChange() override;
    void contentTouchBegan(bool stoppedMotion) override;

private:
    bool validIndexPath(NSIndexPath indexPath, const char* operation);
    void ensureGeometry();
    void loadGeometry();
    void placeTableHeaderAndFooter();
    void tile();
    void tileRows(CGRect visible);
    void tileSupplementary(CGRect visible);
    std::shared_ptr<UITableViewCell> makeCell(NSIndexPath indexPath);
    void configureCell(UITableViewCell& cell, NSIndexPath indexPath);
    void recycle(const std::shared_ptr<UITableViewCell>& cell, NSIndexPath indexPath);
    void recycleAll();
    void applyRowUpdates(std::vector<NSIndexPath> deletes, std::vector<NSIndexPath> inserts,
                         UITableViewRowAnimation animation);
    void userSelect(NSIndexPath indexPath);
    void handleSwipe(UIGestureRecognizer& swipe);
    // A sideways swipe is the table's only when it opens a row's delete button or closes
    // the open one; any other is left to an enclosing scroll view (a pager of lists).
    bool swipeShouldBegin(const UIGestureRecognizer& swipe);
    bool canSwipeToDelete(NSIndexPath indexPath);
    void hideDeleteConfirmation();
    std::shared_ptr<UIView> makeSupplementary(long section, bool header);
    void willDisplay(UITableViewCell& cell, NSIndexPath indexPath);

    UITableViewStyle style_;
    std::weak_ptr<UITableViewDataSource> dataSource_;
    std::weak_ptr<UITableViewDelegate> delegate_;
    TableGeometry geometry_;
    bool geometryValid_ = false;
    CGFloat lastWidth_ = -1;

    std::map<NSIndexPath, std::shared_ptr<UITableViewCell>> visible_;
    std::map<long, std::shared_ptr<UIView>> headers_;
    std::map<long, std::shared_ptr<UIView>> footers_;
    std::map<std::string, std::vector<std::shared_ptr<UITableViewCell>>> reusable_;
    std::map<std::string, CellFactory> factories_;
    std::set<NSIndexPath> selected_;

    int updateDepth_ = 0;
    std::vector<NSIndexPath> pendingDeletes_;
    std::vector<NSIndexPath> pendingInserts_;
    UITableViewRowAnimation pendingAnimation_ = UITableViewRowAnimation::Automatic;

    std::optional<NSIndexPath> touchedRow_;

    CGPoint touchStart_;  // window coordinates
    std::optional<NSIndexPath> deleteRow_;
    std::shared_ptr<UIGestureRecognizerDelegate> swipeGate_;
    bool touchIgnored_ = false;

    CGFloat rowHeight_ = 44;
    CGFloat sectionHeaderHeight_;
    CGFloat sectionFooterHeight_;
    UITableViewCellSeparatorStyle separatorStyle_ = UITableViewCellSeparatorStyle::SingleLine;
    std::shared_ptr<UIColor> separatorColor_;
    UIEdgeInsets separatorInset_{0, 15, 0, 0};
    UIEdgeInsets layoutMargins_{0, 8, 0, 8};
    std::shared_ptr<UIView> backgroundView_;
    std::shared_ptr<UIView> tableHeaderView_;
    std::shared_ptr<UIView> tableFooterView_;
    bool allowsSelection_ = true;
    bool allowsMultipleSelection_ = false;
};

VELMORA_PLATFORM_EXPORT_END
