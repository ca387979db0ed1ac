#pragma once
// "团购": the shop's group buys, ten a page, with pull-to-refresh and load-more. The head
// row counts down, a tick a second, to the opening or the end of the first group buy; the
// ticks run in the loop's default mode, so the countdown stands still while a finger drags
// the list. When the first group buy is about to open, the list reloads to show it open;
// when it ends, the head shows "团购结束" until a first page comes again (pulled down, or
// the board shown again), and sends nothing by itself. Only a first page restarts the
// count, since only it replaces the record counted from.
// A tap fetches the group buy's latest record and opens its page.

#include <memory>
#include <string>
#include <vector>

#include "AppCore/Base/VLListPaging.h"
#include "AppCore/Base/VLTableViewBoard.h"

class NSTimer;
class VLGroupListModel;

class VLGroupBuyBoard : public VLTableViewBoard {
public:
    static constexpr std::size_t kPageSize = 10;
    static constexpr CGFloat kRowHeight = 120;

    std::string className() const override { return "VLGroupBuyBoard"; }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // One page of the list, from 1; page 1 replaces it.
    void requestGroupBuyDataWithIndex(long page);
    void takeListReply(const Value& reply, long page);
    // One step of the elapsed count: the seconds left for the current group buy.
    int currentTime();
    // Fetches one group buy's latest record and opens it.
    void getGroupBuyDetailsWith(const std::string& groupID);

    const std::vector<std::shared_ptr<VLGroupListModel>>& groupListModelArr() const { return groupListModelArr_; }
    const std::shared_ptr<VLGroupListModel>& currentModel() const { return currentModel_; }
    // The record the last tap fetched and opened.
    const std::shared_ptr<VLGroupListModel>& fetchedGroupBuy() const { return fetchedGroupBuy_; }

    long numberOfSectionsInTableView(UITableView& table) override;
    long tableViewNumberOfRowsInSection(UITableView& table, long section) override;
    std::optional<CGFloat> tableViewHeightForRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override;
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override;
    void tableViewDidSelectRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override;

private:
    void tick();

    std::vector<std::shared_ptr<VLGroupListModel>> groupListModelArr_;
    std::shared_ptr<VLGroupListModel> currentModel_;
    std::shared_ptr<VLGroupListModel> fetchedGroupBuy_;
    std::shared_ptr<NSTimer> timer_;
    int currentNumberBegain_ = 0;
    bool currentEnded_ = false;  // the open current group buy's count has reached its end
    VLListPaging paging_;
};
