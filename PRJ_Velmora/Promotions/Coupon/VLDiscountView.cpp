/*
 * Runs the goods page's coupon and gift panel. getDataDiscount fetches the rules, takeRules
 * rebuilds discountArray_ and redraws, and a row's button goes through claim to getTicket, which
 * marks the coupon received. The table has a coupon section and, when havegiftType_ is set, a
 * second section holding one gift row built from goodsAry_. Progress, success and error messages
 * go to the host board only while discontentBoard_ still points to a live board, so they are
 * skipped before the host is set and after it is gone.
 */
#include "Promotions/Coupon/VLDiscountView.h"

#include "AppCore/Account/FKUser.h"
#include "AppCore/Base/QXViewBoard+HUD.h"
#include "AppCore/Base/VLScreen.h"
#include "AppCore/Config/VLAppConfig.h"
#include "AppCore/Network/ZWNetworkManager.h"
#include "Catalogue/Goods/VLShopping.h"
#include "Catalogue/VLCatalogueColors.h"
#include "Promotions/Coupon/HPDiscountCell.h"
#include "Promotions/Coupon/VLDiscountModel.h"
#include "Promotions/Coupon/VLShopBtnCell.h"
#include "QXControls/Categories/UITableViewCell/UITableViewCell+Expand.h"
#include "QXControls/Utils/QXViewBoard/QXViewBoard.h"
#include "QXServices/Categories/NSObject/NSObject+TypeConversion.h"
#include "kits/textsize/TextMeasure.h"
#include "uikit/UILabel.h"
#include "uikit/graphics/UIFont.h"

namespace {

// A user id of 0 is sent as "0"; claim uses that value to mean no one is logged in.
std::string customerNumber() { return std::to_string(FKUser::sharedInstance()->userid()); }

// A white band with the title centred between two hairlines.
std::shared_ptr<UIView> sectionHeader(const std::string& title, CGFloat height) {
    // Example, W = 375 and a title 40 points wide: the label is 50 wide at x 162.5, the left
    // hairline runs from 15 for 137.5 points, and the right one starts at 222.5 for 137.5 points,
    // leaving 10 points of gap beside the label and a 15-point margin at each edge.
    CGFloat W = VLScreen::share().width();
    auto header = std::make_shared<UIView>(CGRectMake(0, 0, W, height));
    header->setBackgroundColor(UIColor::whiteColor());
    auto font = UIFont::boldSystemFontOfSize(16);
    CGFloat width = TextMeasure::width(title, font, 250) + 10;
    // The label is 20 tall and starts 10 above the middle, so its centre lies on the hairlines'
    // line at height / 2.
    auto label = std::make_shared<UILabel>(CGRectMake((W - width) / 2, height / 2 - 10, width, 20));
    label->setText(title);
    label->setFont(font);
    label->setTextColor(UIColor::darkGrayColor());
    label->setBackgroundColor(UIColor::clearColor());
    label->setTextAlignment(NSTextAlignmentCenter);
    header->addSubview(label);
    for (CGRect line : {CGRectMake(15, height / 2, label->frame().minX() - 10 - 15, 0.5),
                        CGRectMake(label->frame().maxX() + 10, height / 2, W - 15 - label->frame().maxX() - 10, 0.5)}) {
        auto hairline = std::make_shared<UIView>(line);
        hairline->setBackgroundColor(vlLineGreyColor());
        header->addSubview(hairline);
    }
    return header;
}

}  // namespace

std::shared_ptr<VLDiscountView> VLDiscountView::initWithFrame(CGRect frame, std::vector<std::shared_ptr<NSObject>> gifts,
                                                              bool havegift) {
    auto panel = std::make_shared<VLDiscountView>(frame);
    panel->goodsAry_ = std::move(gifts);
    panel->havegiftType_ = havegift;
    // The panel is its own data source and delegate, so the counts, heights and cells below all
    // come from this object.
    panel->setDataSource(panel);
    panel->setDelegate(panel);
    panel->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    panel->showsRefreshHeader();
    panel->hidesRefreshFooter();
    // The refresh block is kept by the panel, so it holds the panel weakly; a strong capture would
    // keep the panel alive through its own block.
    std::weak_ptr<VLDiscountView> weak = panel;
    panel->setRefreshingBlock([weak](std::int64_t) {
        if (auto self = weak.lock()) self->getDataDiscount();
    });
    // This first load starts before setDiscontentBoard can be called, so it shows no loading
    // overlay.
    panel->getDataDiscount();
    return panel;
}

void VLDiscountView::getDataDiscount() {
    if (auto board = discontentBoard()) showLoadingWithStatus(*board, "拼命加载中...");
    // Both callbacks hold the panel weakly, so a reply that arrives after the panel is freed does
    // nothing.
    std::weak_ptr<VLDiscountView> weak = std::static_pointer_cast<VLDiscountView>(shared_from_this());
    ZWNetworkManager::POST(
        VLAppConfig::sharedInstance().webApiBase() + "Activity/TicketRuleList",
        Value::mutableDictionary({{"CusNo", Value(customerNumber())}}),
        [weak](const Value& reply) {
            if (auto self = weak.lock()) self->takeRules(reply);
        },
        [weak](const std::shared_ptr<NSError>&) {
            auto self = weak.lock();
            if (!self) return;
            if (auto board = self->discontentBoard()) showError(*board, "加载失败");
            // The rules stay; the pull-down ends so it can be tried again.
            self->reloadData();
        });
}

void VLDiscountView::takeRules(const Value& reply) {
    if (auto board = discontentBoard()) hideHud(*board);
    // The list is cleared before the code is checked, so a reply with any code but "200" leaves
    // the coupon section empty.
    discountArray_.clear();
    // Data goes through asNSArray and isArray is tested on every step, so a missing or non-array
    // Data adds no rows. Entries that are not dictionaries are dropped by the factory.
    if (asNSString(reply["Code"]).text() == "200") {
        Value rules = asNSArray(reply["Data"]);
        for (std::size_t i = 0; rules.isArray() && i < rules.count(); ++i)
            if (auto rule = VLDiscountModel::modelDiscountReceiveDic(rules[i])) discountArray_.push_back(rule);
    }
    reloadData();
}

void VLDiscountView::claim(std::size_t row) {
    auto board = discontentBoard();
    // The login check comes before the row check, so a logged-out tap always shows the login
    // message, even for a row that no longer exists.
    if (FKUser::sharedInstance()->userid() == 0) {
        if (board) showError(*board, "请登录后再领取");
        return;
    }
    // The list can be replaced by a refresh after the row's block was made, so a row index past
    // the end is ignored.
    if (row >= discountArray_.size()) return;
    auto coupon = discountArray_[row];
    // A rule without a TicketRuleID is still sent, with an empty id.
    getTicket(coupon->ticketRuleID.value_or(""), coupon);
}

void VLDiscountView::getTicket(const std::string& ruleId, const std::shared_ptr<VLDiscountModel>& coupon) {
    if (auto board = discontentBoard()) showLoadingWithStatus(*board, "正在领取，请稍后！");
    std::weak_ptr<VLDiscountView> weak = std::static_pointer_cast<VLDiscountView>(shared_from_this());
    ZWNetworkManager::POST(
        VLAppConfig::sharedInstance().webApiBase() + "Activity/GetTicket",
        Value::mutableDictionary({{"CusNo", Value(customerNumber())}, {"TicketRuleID", Value(ruleId)}}),
        [weak, coupon](const Value& reply) {
            auto self = weak.lock();
            if (!self) return;
            auto board = self->discontentBoard();
            auto message = asNSString(reply["Message"]).text();
            if (asNSString(reply["Code"]).text() == "200") {
                // The flag is set before reloadData, so the redraw already shows the coupon as
                // collected.
                coupon->isReceived = true;
                if (board) showSuccess(*board, message);
                self->reloadData();
            } else if (board) {
                showError(*board, message);
            }
        },
        [weak](const std::shared_ptr<NSError>&) {
            auto self = weak.lock();
            if (auto board = self ? self->discontentBoard() : nullptr) showError(*board, "加载失败");
        });
}

// Section 1 exists only with gifts. It always has one row, because all of the gifts share one
// sideways-scrolling cell.
long VLDiscountView::numberOfSectionsInTableView(UITableView&) { return havegiftType_ ? 2 : 1; }

long VLDiscountView::tableViewNumberOfRowsInSection(UITableView&, long section) {
    return section == 0 ? long(discountArray_.size()) : 1;
}

std::optional<CGFloat> VLDiscountView::tableViewHeightForRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    if (indexPath.section == 0) return HPDiscountCell::kRowHeight;
    // The gift row's height is the tile height (a quarter of the screen width plus 55) and 20
    // more. Example, W = 375: 93.75 + 75 = 168.75.
    return VLScreen::share().width() * 0.25 + 75;
}

std::optional<CGFloat> VLDiscountView::tableViewHeightForHeaderInSection(UITableView&, long section) {
    return section == 0 ? 50 : 40;
}

std::shared_ptr<UIView> VLDiscountView::tableViewViewForHeaderInSection(UITableView&, long section) {
    if (section != 0) return sectionHeader("赠品", 40);
    // The title and its hairlines stay centred on the whole header; the grey band covers
    // its bottom 10 points.
    auto header = sectionHeader("优惠券", 50);
    // The band starts at 40, so the visible white header above it is 40 tall, the same as the gift
    // header.
    auto band = std::make_shared<UIView>(CGRectMake(0, 40, VLScreen::share().width(), 10));
    band->setBackgroundColor(vlPageGreyColor());
    header->addSubview(band);
    return header;
}

std::shared_ptr<UITableViewCell> VLDiscountView::tableViewCellForRowAtIndexPath(UITableView& table, NSIndexPath indexPath) {
    std::weak_ptr<VLDiscountView> weak = std::static_pointer_cast<VLDiscountView>(shared_from_this());
    if (indexPath.section == 0) {
        auto cell = std::dynamic_pointer_cast<HPDiscountCell>(table.dequeueReusableCellWithIdentifier("index_discount"));
        if (!cell) {
            // "4" is the cell type that VLNotReceiveDisBoard also uses for coupon rules still to
            // collect.
            cell = std::make_shared<HPDiscountCell>("index_discount", "4");
            cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
        }
        cell->setDataDiscount(discountArray_[std::size_t(indexPath.row)]);
        auto row = std::size_t(indexPath.row);
        // A reused cell gets a new block every time it is filled, and the block captures this row,
        // so a tap always claims the coupon the cell shows now.
        cell->initDiscountButtonBlock([weak, row](UIButton&) {
            if (auto self = weak.lock()) self->claim(row);
        });
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<VLShopBtnCell>(table.dequeueReusableCellWithIdentifier("index_lists"));
    if (!cell) {
        cell = initWithReuseIdentifier<VLShopBtnCell>("index_lists");
        cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
    }
    // Gifts are goods; other content is not shown among them.
    std::vector<std::shared_ptr<VLShopping>> gifts;
    // goodsAry_ holds plain NSObjects, so a gift that is not a VLShopping is dropped here and
    // takes no tile.
    for (auto& model : goodsAry_)
        if (auto goods = std::dynamic_pointer_cast<VLShopping>(model)) gifts.push_back(goods);
    // The tap block does nothing, so gift tiles are not tappable in effect.
    cell->setDetaolsCellData(gifts, [](const std::shared_ptr<VLShopping>&) {});
    return cell;
}
