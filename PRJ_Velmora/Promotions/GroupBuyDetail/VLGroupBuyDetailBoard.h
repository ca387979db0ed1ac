#pragma once
// The goods page of one group buy: the goods page's pictures, options, promotions,
// description, parameters and reviews, with a group-buy header showing the group's
// progress and the rules, over a bottom bar of customer service, favourite and the
// two-part state button. The state button assists a group that is collecting ("助力参团")
// and buys at a formed group through the chooser. Before the opening a step a second
// counts towards it; there the buttons switch and the record is fetched again. The state
// is the shop's alone and acts on the next tap; the buttons' titles are set when the bar is
// built and change only at the opening and after a successful assist (the new count). An
// assist the shop refuses as already made (502) shows its words; any other refusal shows
// nothing. The steps end for good when the page first leaves the screen.

#include <memory>
#include <optional>
#include <string>

#include "Catalogue/GoodsDetail/VLGoodsPageBoard.h"

class VLGroupListModel;

class VLGroupBuyDetailBoard : public VLGoodsPageBoard {
public:
    static constexpr long kJoinedButtonTag = 36254;
    static constexpr long kActionButtonTag = 36255;
    static constexpr double kBannerSeconds = 1.0;
    static constexpr double kStepSeconds = 1.0;
    // Posted by nothing in the app; the page fetches its group buy again on it.
    static constexpr const char* kGroupBuyBegainNotification = "groupBuyBegain";

    std::string className() const override { return "VLGroupBuyDetailBoard"; }

    // The record to show, set by the opener before the push.
    void setGroupBuy(std::shared_ptr<VLGroupListModel> groupBuy) { groupBuy_ = std::move(groupBuy); }
    const std::shared_ptr<VLGroupListModel>& groupBuy() const { return groupBuy_; }
    int currentNumber() const { return currentNumber_; }

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    void getGroupBuyDetails();
    void groupStatusClick();
    // The banner with the shop's answer, for a second.
    void joinGroupBuyClickWith(const std::optional<std::string>& text);
    void cancleAfter(const std::shared_ptr<UIView>& view);
    void cutDownTime();
    void groupBuyBegain(const NSNotification& notification);
    void shopClickView();

    // The bottom bar: 0 customer service, 1 favourite, then the two state buttons.
    const std::shared_ptr<UIButton>& barButton(int index) const { return barButtons_[index]; }
    // The join banner while it shows.
    const std::shared_ptr<UIView>& joinBanner() const { return joinBanner_; }

protected:
    void purchaseTapped(long index) override;
    int chooserGroupStatus() const override;
    std::string goodsID() const override;
    std::string detailLoadingText() const override { return "加载中..."; }
    void detailWillFill() override;
    std::vector<Section> fixedSections() const override;
    std::shared_ptr<UITableViewCell> pageCell(UITableView& table, Section section) override;
    CGFloat pageRowHeight(Section section) const override;
    void optionRowTapped() override;
    bool buysAtGroupBuy() const override { return true; }
    bool showsTopButton() const override { return false; }

private:
    void takeJoinReply(const Value& reply);
    void showCollecting();
    void buyAtFormedGroup();

    std::shared_ptr<VLGroupListModel> groupBuy_;
    int currentNumber_ = 0;
    std::shared_ptr<UIButton> barButtons_[4];
    std::shared_ptr<UIView> joinBanner_;
};
