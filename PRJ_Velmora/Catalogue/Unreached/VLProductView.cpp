/*
 * Feeds a three-column DropDownMenu from three Value lists and records the rows the user picks in
 * public index fields. Column 0 shows two lists side by side: the left one lists data1_ entries by
 * title, and the right one lists the texts under the chosen entry's "data" key. Columns 1 and 2
 * are single lists, read from brandArray_ and hotArray_ respectively. shopBrandArray replaces all
 * three lists and reloads the menu.
 */
#include "Catalogue/Unreached/VLProductView.h"

#include "QXServices/Categories/NSObject/NSObject+TypeConversion.h"
#include "uikit/graphics/UIColor.h"

namespace {
std::string textAt(const Value& list, long index) {
    // Anything but an array, or an index outside it, gives the empty text instead of a read out of
    // range.
    if (!list.isArray() || index < 0 || std::size_t(index) >= list.count()) return {};
    return asNSString(list[std::size_t(index)]).text();
}
// A non-array counts as empty, so a missing "data" key gives no rows.
long countOf(const Value& list) { return list.isArray() ? long(list.count()) : 0; }
}  // namespace

VLProductView::VLProductView(CGRect frame) : UIView(frame) {}

std::shared_ptr<VLProductView> VLProductView::initWithFrame(CGRect frame) {
    auto view = std::make_shared<VLProductView>(frame);
    view->menu();
    return view;
}

const std::shared_ptr<DropDownMenu>& VLProductView::menu() {
    if (!menu_) {
        // Created once, on first use, at the view's origin with a height of 44.
        menu_ = std::make_shared<DropDownMenu>(CGPointMake(0, 0), 44);
        addSubview(menu_);
        menu_->setIndicatorColor(UIColor::colorWithRed(175 / 255.0, 175 / 255.0, 175 / 255.0, 1));
        menu_->setSeparatorColor(UIColor::colorWithRed(217 / 255.0, 217 / 255.0, 217 / 255.0, 1));
        menu_->setTextColor(UIColor::colorWithRed(35 / 255.0, 35 / 255.0, 35 / 255.0, 1));
        auto self = std::static_pointer_cast<VLProductView>(shared_from_this());
        menu_->setDelegate(self);
        menu_->setDataSource(self);
    }
    return menu_;
}

void VLProductView::shopBrandArray(Value brands, Value hots, Value leftData) {
    brandArray_ = std::move(brands);
    hotArray_ = std::move(hots);
    data1_ = std::move(leftData);
    menu()->reloadData();
}

std::string VLProductView::menuTitleForColumn(long column) {
    static const char* titles[] = {"品牌", "热门分类", "综合排序"};
    // A column outside 0..2 gets an empty title.
    return column >= 0 && column < 3 ? titles[column] : "";
}

long VLProductView::menuCurrentLeftSelectedRowInColumn(long column) {
    long row = column == 0 ? parentIndex : typeIndex;
    // Column 0 reports parentIndex and every other column reports typeIndex; LONG_MAX is read as
    // row 0.
    return row == LONG_MAX ? 0 : row;
}

long VLProductView::menuNumberOfRows(long column, bool leftList, long leftRow) {
    if (column == 0) {
        if (leftList) return countOf(data1_);
        // A left row outside data1_ has no right list.
        if (leftRow < 0 || leftRow >= countOf(data1_)) return 0;
        return countOf(data1_[std::size_t(leftRow)]["data"]);
    }
    return countOf(column == 1 ? brandArray_ : hotArray_);
}

std::string VLProductView::menuTitleForRow(const DropDownIndexPath& path) {
    if (path.column == 0) {
        // A negative rightRow asks for the title of a left-list row.
        if (path.rightRow < 0) {
            if (path.leftRow < 0 || path.leftRow >= countOf(data1_)) return {};
            return asNSString(data1_[std::size_t(path.leftRow)]["title"]).text();
        }
        if (path.leftRow < 0 || path.leftRow >= countOf(data1_)) return {};
        return textAt(data1_[std::size_t(path.leftRow)]["data"], path.rightRow);
    }
    return textAt(path.column == 1 ? brandArray_ : hotArray_, path.leftRow);
}

void VLProductView::menuDidSelectRow(const DropDownIndexPath& path) {
    if (path.column == 0) {
        if (path.rightRow < 0) parentIndex = path.leftRow;
        else childrenIndex = path.rightRow;
    } else if (path.column == 1) {
        typeIndex = path.leftRow;
    } else {
        // Column 2 writes childrenIndex, the same field that column 0's right list uses.
        childrenIndex = path.leftRow;
    }
}
