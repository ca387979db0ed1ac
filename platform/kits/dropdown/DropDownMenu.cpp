/*
 * Draws a row of column titles and, on a tap, drop-down lists added to the menu's superview just
 * below it. All content comes from a weakly held data source: reloadData builds one title button
 * per column, and showLists builds the left list and, for columns that have one, a right list for
 * the current left row. openColumn_ (−1 when closed) and leftRow_ carry the selection between
 * taps. Every tap goes to the delegate; a tap that ends a choice writes the row's title into its
 * column and closes the lists.
 */
#include "kits/dropdown/DropDownMenu.h"

#include "uikit/UIButton.h"
#include "uikit/UILabel.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIFont.h"

namespace {
// Every list row has the same fixed height, and a list's height is this times its row count.
constexpr double kRowHeight = 44;
}  // namespace

// The width starts at 375 and is widened to the superview's width on each reloadData that finds a
// source.
DropDownMenu::DropDownMenu(CGPoint origin, double height)
    : UIView(CGRectMake(origin.x, origin.y, 375, height)),
      indicatorColor_(UIColor::grayColor()),
      separatorColor_(UIColor::lightGrayColor()),
      textColor_(UIColor::blackColor()) {
    setBackgroundColor(UIColor::whiteColor());
}

void DropDownMenu::setDataSource(std::weak_ptr<DropDownMenuDataSource> dataSource) {
    dataSource_ = std::move(dataSource);
    // Setting a source rebuilds the titles at once.
    reloadData();
}

void DropDownMenu::setIndicatorColor(std::shared_ptr<UIColor> color) { indicatorColor_ = std::move(color); }
void DropDownMenu::setSeparatorColor(std::shared_ptr<UIColor> color) { separatorColor_ = std::move(color); }

void DropDownMenu::setTextColor(std::shared_ptr<UIColor> color) {
    textColor_ = std::move(color);
    // Only the column titles are recoloured here; open lists pick up the new colour when they are
    // next shown.
    for (auto& title : titles_) title->setTitleColor(textColor_);
}

void DropDownMenu::reloadData() {
    // Old titles are removed before the source check, so a vanished source leaves an empty menu.
    for (auto& title : titles_) title->removeFromSuperview();
    titles_.clear();
    auto source = dataSource_.lock();
    if (!source) return;
    if (auto parent = superview()) setFrame(CGRectMake(frame().origin.x, frame().origin.y, parent->bounds().size.width, frame().size.height));
    long columns = source->numberOfColumnsInMenu();
    if (columns <= 0) return;
    // Columns share the width evenly; for example, three columns on a 375-point menu are 125
    // points each.
    double width = bounds().size.width / double(columns);
    for (long column = 0; column < columns; ++column) {
        auto title = UIButton::buttonWithType(UIButtonType::Custom);
        title->setFrame(CGRectMake(width * double(column), 0, width, bounds().size.height));
        title->setTitle(source->menuTitleForColumn(column));
        title->setTitleColor(textColor_);
        title->titleLabel()->setFont(UIFont::systemFontOfSize(14));
        std::weak_ptr<DropDownMenu> weak = std::static_pointer_cast<DropDownMenu>(shared_from_this());
        title->addTarget(
            this,
            [weak, column](UIControl&) {
                if (auto menu = weak.lock()) menu->openColumn(column);
            },
            UIControlEventTouchUpInside);
        if (column > 0) {
            // Each column after the first draws a half-point divider at its own left edge, inset
            // 10 points top and bottom.
            auto separator = std::make_shared<UIView>(CGRectMake(0, 10, 0.5, bounds().size.height - 20));
            separator->setBackgroundColor(separatorColor_);
            title->addSubview(separator);
        }
        addSubview(title);
        titles_.push_back(title);
    }
}

void DropDownMenu::openColumn(long column) {
    // Tapping the open column again only closes its lists, which makes the titles toggle.
    bool wasOpen = openColumn_ == column;
    closeLists();
    if (wasOpen) return;
    auto source = dataSource_.lock();
    if (!source || column < 0 || column >= long(titles_.size())) return;
    openColumn_ = column;
    // The source decides which left row starts highlighted, and that row's right list is the one
    // shown.
    leftRow_ = source->menuCurrentLeftSelectedRowInColumn(column);
    for (std::size_t i = 0; i < titles_.size(); ++i)
        titles_[i]->setTitleColor(long(i) == column ? indicatorColor_ : textColor_);
    showLists();
}

void DropDownMenu::showLists() {
    for (auto& list : listViews_) list->removeFromSuperview();
    listViews_.clear();
    auto source = dataSource_.lock();
    auto parent = superview();
    // Lists need a superview to live in; without one, or with no open column, nothing is shown.
    if (!source || !parent || openColumn_ < 0) return;
    bool right = source->menuHaveRightTableViewInColumn(openColumn_);
    // With a right list, the ratio splits the width. For example, 0.4 of 375 gives a 150-point
    // left list and a 225-point right list.
    double width = bounds().size.width, leftWidth = right ? width * source->menuWidthRatioOfLeftTableViewInColumn(openColumn_) : width;
    double top = frame().origin.y + frame().size.height;
    auto makeList = [&](double x, double listWidth, bool left) {
        long rows = source->menuNumberOfRows(openColumn_, left, leftRow_);
        // A negative row count from the source yields a zero-height list and no buttons.
        auto list = std::make_shared<UIView>(CGRectMake(x, top, listWidth, kRowHeight * double(std::max(0L, rows))));
        list->setBackgroundColor(left && right ? UIColor::colorWithWhite(0.97, 1) : UIColor::whiteColor());
        for (long row = 0; row < rows; ++row) {
            // A left row's path carries rightRow −1. A right row's path carries the current
            // leftRow_ and its own index.
            DropDownIndexPath path{openColumn_, left ? row : leftRow_, left ? -1 : row};
            auto button = UIButton::buttonWithType(UIButtonType::Custom);
            button->setFrame(CGRectMake(0, kRowHeight * double(row), listWidth, kRowHeight));
            button->setTitle(source->menuTitleForRow(path));
            button->setTitleColor(left && row == leftRow_ ? indicatorColor_ : textColor_);
            button->titleLabel()->setFont(UIFont::systemFontOfSize(14));
            std::weak_ptr<DropDownMenu> weak = std::static_pointer_cast<DropDownMenu>(shared_from_this());
            button->addTarget(
                this,
                [weak, path](UIControl&) {
                    if (auto menu = weak.lock()) menu->chooseRow(path);
                },
                UIControlEventTouchUpInside);
            auto line = std::make_shared<UIView>(CGRectMake(0, kRowHeight - 0.5, listWidth, 0.5));
            line->setBackgroundColor(separatorColor_);
            button->addSubview(line);
            list->addSubview(button);
        }
        parent->addSubview(list);
        listViews_.push_back(list);
    };
    makeList(frame().origin.x, leftWidth, true);
    if (right) makeList(frame().origin.x + leftWidth, width - leftWidth, false);
}

void DropDownMenu::chooseRow(const DropDownIndexPath& indexPath) {
    auto source = dataSource_.lock();
    if (!source || indexPath.column != openColumn_) return;
    // The delegate hears every tap, including left-row taps that only switch the right list.
    if (auto delegate = delegate_.lock()) delegate->menuDidSelectRow(indexPath);
    // A left row in a two-list column only changes leftRow_ and rebuilds both lists; the menu
    // stays open.
    if (indexPath.rightRow < 0 && source->menuHaveRightTableViewInColumn(indexPath.column)) {
        leftRow_ = indexPath.leftRow;
        showLists();
        return;
    }
    // This step is reached for right rows, or for left rows in single-list columns, and the chosen
    // row's title replaces the column's title.
    titles_[std::size_t(indexPath.column)]->setTitle(source->menuTitleForRow(indexPath));
    closeLists();
}

void DropDownMenu::closeLists() {
    for (auto& list : listViews_) list->removeFromSuperview();
    listViews_.clear();
    // −1 marks no column open, so the next tap on any column opens it.
    openColumn_ = -1;
    for (auto& title : titles_) title->setTitleColor(textColor_);
}
