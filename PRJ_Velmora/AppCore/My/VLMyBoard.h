/*
 * Declares the "my" tab board, a table board that is also the delegate of its own QSUserInfoCell,
 * so a tap on that cell's user button comes back through QSUserInfoCellOnUserBtnClicked. The board
 * answers the table's data-source, delegate and scroll callbacks itself. It keeps its row titles
 * in two string arrays beside an appear_ flag. Opening another board, a record row, a service row
 * or a telephone number goes through private helpers, so callers outside see only the read-only
 * accessors.
 */
#pragma once
// "我的", the fifth tab's root: a stretching profile header over two groups of rows, the
// customer's own records (orders, coupons, favourites, history, addresses), which need a
// signed-in user, and the service rows (two telephone lines, settings, about us).

#include <memory>
#include <string>
#include <vector>

#include "AppCore/Base/VLTableViewBoard.h"
#include "AppCore/My/QSUserInfoCell.h"

// Inheriting QSUserInfoCellDelegate lets the cell report its button tap to this board without
// knowing its class.
class VLMyBoard : public VLTableViewBoard, public QSUserInfoCellDelegate {
public:
    static constexpr CGFloat kHeaderInset = 136;

    std::string className() const override { return "VLMyBoard"; }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // The accessors hand out const references into the board, so callers read the cell and arrays
    // without copying them, and must not keep those references past the board's life.
    const std::shared_ptr<QSUserInfoCell>& userInfoCell() const { return userInfoCell_; }
    const std::vector<std::string>& titleArray() const { return titleArray_; }
    const std::vector<std::string>& secondArray() const { return secondArray_; }
    bool appear() const { return appear_; }

    void QSUserInfoCellOnUserBtnClicked() override;

    long numberOfSectionsInTableView(UITableView& table) override;
    long tableViewNumberOfRowsInSection(UITableView& table, long section) override;
    std::optional<CGFloat> tableViewHeightForRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override;
    std::optional<CGFloat> tableViewHeightForHeaderInSection(UITableView& table, long section) override;
    std::shared_ptr<UIView> tableViewViewForHeaderInSection(UITableView& table, long section) override;
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override;
    void tableViewDidSelectRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override;
    void scrollViewDidScroll(UIScrollView& scrollView) override;

private:
    // Every other board this one opens is pushed through this helper.
    void push(const std::shared_ptr<UIViewController>& board);
    void openOwnRecord(long row);
    void openService(long row);
    void call(const std::string& number);

    std::shared_ptr<QSUserInfoCell> userInfoCell_;
    std::vector<std::string> titleArray_;
    std::vector<std::string> secondArray_;
    bool appear_ = false;
};
