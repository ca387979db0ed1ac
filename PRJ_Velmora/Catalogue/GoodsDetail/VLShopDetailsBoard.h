#pragma once
// The goods page: pictures, header, the option row ("选择颜色、款式"), promotions,
// description pictures, parameters and the two newest reviews, over a fixed bottom bar of
// customer service, favourite, cart, "加入购物车" and "立即购买". Adding to the cart and
// buying go through the option chooser; buying hands one line and its total to confirm order.

#include <memory>

#include "Catalogue/GoodsDetail/VLGoodsPageBoard.h"

class UIButton;

class VLShopDetailsBoard : public VLGoodsPageBoard {
public:
    std::string className() const override { return "VLShopDetailsBoard"; }

    // YES when opened from the cart: the cart button then goes back to it.
    bool detail() const { return detail_; }
    void setDetail(bool detail) { detail_ = detail; }

    void viewDidLoad() override;

    void getDatas();
    void takeDetailReply(const Value& reply);
    void shopClickView();
    void postGoodsClassify();
    void cartAdd();
    void pushConfirmBoard();
    void leftButtonItem();

    // The bottom bar's buttons: 0 customer service, 1 favourite, 2 cart, 3 add to cart, 4 buy now.
    const std::shared_ptr<UIButton>& barButton(int index) const { return barButtons_[index]; }
    // The option row's text.
    const std::string& optionRowText() const { return optionRowText_; }

    long numberOfSectionsInTableView(UITableView& table) override;
    long tableViewNumberOfRowsInSection(UITableView& table, long section) override;
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override;
    std::optional<CGFloat> tableViewHeightForRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override;
    std::optional<CGFloat> tableViewHeightForHeaderInSection(UITableView& table, long section) override;
    std::shared_ptr<UIView> tableViewViewForHeaderInSection(UITableView& table, long section) override;
    void tableViewDidSelectRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override;

    enum class Section { Pictures, Header, Options, Promotions, Description, Parameters, Reviews, AllReviews, None };
    Section sectionKind(long section) const;

protected:
    void purchaseTapped(long index) override;

private:
    bool needsUser();
    void barTapped(int index);

    bool detail_ = false;
    std::vector<std::shared_ptr<class VLParameterModel>> parameterArray_;
    std::shared_ptr<UIButton> barButtons_[5];
    std::string optionRowText_ = "选择颜色、款式";
};
