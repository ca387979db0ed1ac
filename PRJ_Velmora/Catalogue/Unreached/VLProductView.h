#pragma once
// A drop-down filter of goods: brands with their lines ("品牌"), hot classes ("热门分类")
// and sort orders ("综合排序"). Nothing gives it its lists yet, and nothing reads what is
// chosen.

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Value.h"
#include "kits/dropdown/DropDownMenu.h"

class VLProductView : public UIView, public DropDownMenuDataSource, public DropDownMenuDelegate {
public:
    // The view with its menu; the menu needs the view owned, to hold it weakly.
    static std::shared_ptr<VLProductView> initWithFrame(CGRect frame);
    explicit VLProductView(CGRect frame);
    std::string className() const override { return "VLProductView"; }

    // brands: texts; hots: texts; leftData: entries {title, data: [texts]}.
    void shopBrandArray(Value brands, Value hots, Value leftData);

    const std::shared_ptr<DropDownMenu>& menu();
    long parentIndex = 0;
    long childrenIndex = 0;
    long typeIndex = 0;
    long currentData1SelectedIndex = 1;

    long numberOfColumnsInMenu() override { return 3; }
    std::string menuTitleForColumn(long column) override;
    bool menuHaveRightTableViewInColumn(long column) override { return column == 0; }
    double menuWidthRatioOfLeftTableViewInColumn(long column) override { return column == 0 ? 0.33 : 1; }
    long menuCurrentLeftSelectedRowInColumn(long column) override;
    long menuNumberOfRows(long column, bool leftList, long leftRow) override;
    std::string menuTitleForRow(const DropDownIndexPath& indexPath) override;
    void menuDidSelectRow(const DropDownIndexPath& indexPath) override;

private:
    Value brandArray_ = Value::array();
    Value hotArray_ = Value::array();
    Value data1_ = Value::array();
    std::shared_ptr<DropDownMenu> menu_;
};
