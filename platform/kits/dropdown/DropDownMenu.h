#pragma once
// A drop-down filter menu: a bar of column titles; a tap on one opens its list under the
// bar, a left list and, where the data source gives one, a right list for the row chosen
// on the left. Choosing a row closes the list and shows the row as the column's title.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <memory>
#include <string>
#include <vector>

#include "uikit/UIView.h"

class UIButton;
class UITableView;

struct DropDownIndexPath {
    long column = 0;
    long leftRow = 0;
    long rightRow = -1;  // -1: a row of the left list
};

class DropDownMenuDataSource {
public:
    virtual ~DropDownMenuDataSource() = default;
    virtual long numberOfColumnsInMenu() = 0;
    virtual std::string menuTitleForColumn(long column) = 0;
    virtual bool menuHaveRightTableViewInColumn(long) { return false; }
    // The part of the width the left list takes when there is a right list.
    virtual double menuWidthRatioOfLeftTableViewInColumn(long) { return 1; }
    virtual long menuCurrentLeftSelectedRowInColumn(long) { return 0; }
    virtual long menuNumberOfRows(long column, bool leftList, long leftRow) = 0;
    virtual std::string menuTitleForRow(const DropDownIndexPath& indexPath) = 0;
};

class DropDownMenuDelegate {
public:
    virtual ~DropDownMenuDelegate() = default;
    virtual void menuDidSelectRow(const DropDownIndexPath&) {}
};

class DropDownMenu : public UIView {
public:
    DropDownMenu(CGPoint origin, double height);
    std::string className() const override { return "DropDownMenu"; }

    void setDataSource(std::weak_ptr<DropDownMenuDataSource> dataSource);
    void setDelegate(std::weak_ptr<DropDownMenuDelegate> delegate) { delegate_ = std::move(delegate); }
    void setIndicatorColor(std::shared_ptr<UIColor> color);
    void setSeparatorColor(std::shared_ptr<UIColor> color);
    void setTextColor(std::shared_ptr<UIColor> color);

    // Rebuilds the column titles from the data source.
    void reloadData();
    // Opens the column's lists (closing any other), or closes them when open.
    void openColumn(long column);
    long openColumnIndex() const { return openColumn_; }
    // Chooses a row of the open column; a left row with a right list only fills that list.
    void chooseRow(const DropDownIndexPath& indexPath);
    const std::vector<std::shared_ptr<UIButton>>& titleButtons() const { return titles_; }

private:
    void closeLists();
    void showLists();

    std::weak_ptr<DropDownMenuDataSource> dataSource_;
    std::weak_ptr<DropDownMenuDelegate> delegate_;
    std::shared_ptr<UIColor> indicatorColor_, separatorColor_, textColor_;
    std::vector<std::shared_ptr<UIButton>> titles_;
    std::vector<std::shared_ptr<UIView>> listViews_;
    long openColumn_ = -1;
    long leftRow_ = 0;
};

VELMORA_PLATFORM_EXPORT_END
