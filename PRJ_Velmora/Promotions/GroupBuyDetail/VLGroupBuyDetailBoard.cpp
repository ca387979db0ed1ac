/*
 * Specialises the goods page for one group buy: the table sections and cells, the bottom bar with
 * the two state buttons, a one-second step towards the opening, and the assist and buy flows.
 * groupBuy_ is the shared state. Each step reads it, the bar is styled from it, a refetch replaces
 * it with a new model, and a successful assist edits its join count in place. Network callbacks
 * and timers hold the board weakly, so a closed page never receives their results.
 */
#include "Promotions/GroupBuyDetail/VLGroupBuyDetailBoard.h"

#include "AppCore/Account/FKUser.h"
#include "AppCore/Base/QXViewBoard+HUD.h"
#include "AppCore/Base/VLRGBColor.h"
#include "AppCore/Base/VLScreen.h"
#include "AppCore/Config/VLAppConfig.h"
#include "AppCore/Network/ZWNetworkManager.h"
#include "Catalogue/Goods/VLDetailsColorModel.h"
#include "Catalogue/Goods/VLShopping.h"
#include "Catalogue/VLCatalogueColors.h"
#include "Promotions/GroupBuy/VLGroupListModel.h"
#include "Promotions/GroupBuyDetail/VLGroupBuyDetilsCell.h"
#include "Promotions/GroupBuyDetail/VLGroupRullsCell.h"
#include "Promotions/GroupBuyDetail/VLJionGroupView.h"
#include "QXControls/Categories/UIButton/UIButton+Block.h"
#include "QXServices/Categories/NSObject/NSObject+TypeConversion.h"
#include "foundation/RunLoop.h"
#include "uikit/UIButton.h"
#include "uikit/UILabel.h"
#include "uikit/graphics/UIFont.h"

namespace {

// StateLook holds the title and colours for one of the two state buttons.
struct StateLook {
    std::string title;
    std::shared_ptr<UIColor> background, text;
};

// The bar and the successful-assist path both build this title, so the button reads the same
// either way.
std::string joinedTitle(const VLGroupListModel& groupBuy) {
    return "已有" + groupBuy.joinNum.value_or("") + "人参团";
}

// The two state buttons' looks by the group-buy state.
std::pair<StateLook, StateLook> stateLooks(const VLGroupListModel& groupBuy) {
    // TStatus 0 is waiting, 1 is collecting, and any other value gets the formed look.
    auto dark = vlRGB(50, 51, 52), light = vlRGB(254, 255, 255);
    if (groupBuy.TStatus == 0)
        return {{"暂未开启", dark, UIColor::whiteColor()}, {"敬请期待", vlLineGreyColor(), vlAccentColor()}};
    if (groupBuy.TStatus == 1) return {{joinedTitle(groupBuy), dark, light}, {"助力参团", vlAccentColor(), light}};
    return {{"组团成功", dark, light}, {"马上抢!!!", vlAccentColor(), light}};
}

void applyLook(UIButton& button, const StateLook& look) {
    button.setBackgroundColor(look.background);
    button.setTitle(look.title, UIControlStateNormal);
    button.setTitleColor(look.text, UIControlStateNormal);
}

}  // namespace

void VLGroupBuyDetailBoard::viewDidLoad() {
    VLGoodsPageBoard::viewDidLoad();
    // An empty record stands in when the opener set none. The code below dereferences groupBuy_
    // without checks.
    if (!groupBuy_) groupBuy_ = std::make_shared<VLGroupListModel>();
    NotificationCenter::defaultCenter().addObserver(sharedAs<VLGroupBuyDetailBoard>(),
                                                    &VLGroupBuyDetailBoard::groupBuyBegain, kGroupBuyBegainNotification);
    setUpGoodsTable();
    getDatas();
    setUpGoodsPage();
    shopClickView();
    postCommentList();
    buttonIndex_ = 0;
    // The first step runs once the state buttons exist, so a group buy opening right now
    // switches them.
    cutDownTime();
}

// Leaving the page ends the countdown for good.
void VLGroupBuyDetailBoard::viewWillDisappear(bool animated) {
    VLGoodsPageBoard::viewWillDisappear(animated);
    RunLoop::main().cancelPerforms(this);
}

// Without a record the goods ID is empty.
std::string VLGroupBuyDetailBoard::goodsID() const { return groupBuy_ ? groupBuy_->product_ID.value_or("") : std::string(); }

int VLGroupBuyDetailBoard::chooserGroupStatus() const { return groupBuy_ ? groupBuy_->TStatus : 0; }

// Each detail reply makes a new goods record, about the group buy's goods.
void VLGroupBuyDetailBoard::detailWillFill() {
    // product_ID is copied from the group buy, so the goods record always refers to the group's
    // goods.
    shop_ = std::make_shared<VLShopping>();
    shop_->product_ID = groupBuy_->product_ID;
}

// ---- the table

std::vector<VLGoodsPageBoard::Section> VLGroupBuyDetailBoard::fixedSections() const {
    return {Section::Pictures, Section::Header, Section::Options, Section::Promotions, Section::Rules, Section::Description};
}

std::shared_ptr<UITableViewCell> VLGroupBuyDetailBoard::pageCell(UITableView& table, Section section) {
    if (section == Section::Rules) {
        // A reused cell of another type fails the cast, and a fresh one is made.
        auto cell = std::dynamic_pointer_cast<VLGroupRullsCell>(table.dequeueReusableCellWithIdentifier("index_rulls"));
        if (!cell) {
            cell = std::make_shared<VLGroupRullsCell>(UITableViewCellStyle::Default, "index_rulls");
            cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
        }
        cell->setDataGroupRull(groupBuy_);
        return cell;
    }
    // Every section routed here that is not Rules gets the details cell.
    auto cell = std::dynamic_pointer_cast<VLGroupBuyDetilsCell>(table.dequeueReusableCellWithIdentifier("index_shopNew"));
    if (!cell) {
        cell = std::make_shared<VLGroupBuyDetilsCell>(UITableViewCellStyle::Default, "index_shopNew");
        cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
    }
    cell->setDataShopNew(shop_, groupBuy_);
    return cell;
}

CGFloat VLGroupBuyDetailBoard::pageRowHeight(Section section) const {
    // The details row height depends on shop_->nameHeight, so shop_ must already exist when
    // heights are asked for.
    return section == Section::Rules ? VLGroupRullsCell::rowHeight() : VLGroupBuyDetilsCell::rowHeight(shop_->nameHeight);
}

// Options are chosen only at a formed group.
void VLGroupBuyDetailBoard::optionRowTapped() {
    // Only a TStatus of exactly 2 opens the chooser.
    if (groupBuy_->TStatus == 2) postGoodsClassify();
    else showError(*this, "尚未达到团购人数！");
}

// ---- the bottom bar

void VLGroupBuyDetailBoard::shopClickView() {
    auto bar = addBottomBar();
    CGFloat W = VLScreen::share().width();
    const char* icons[] = {"客服", "收藏"};
    const CGFloat iconWidths[] = {17, 18};
    for (int i = 0; i < 2; ++i) {
        // With W = 375, customer service spans 0 to 62.5 and favourite spans 62.5 to 125. The
        // state buttons follow at 125 to 250 and 250 to 375.
        barButtons_[i] = iconBarButton(icons[i], iconWidths[i], CGRectMake(W / 6 * i, 0, W / 6, 50));
        bar->addSubview(barButtons_[i]);
    }
    // The looks come from the record as it stands when the bar is built. Later refetches do not
    // restyle the buttons.
    auto looks = stateLooks(*groupBuy_);
    for (int i = 0; i < 2; ++i) {
        auto button = UIButton::buttonWithType(UIButtonType::Custom);
        button->setFrame(CGRectMake(W / 3 * (i + 1), 0, W / 3, 50));
        // showCollecting and takeJoinReply find the buttons again by these tags.
        button->setTag(i == 0 ? kJoinedButtonTag : kActionButtonTag);
        button->titleLabel()->setFont(UIFont::systemFontOfSize(14));
        applyLook(*button, i == 0 ? looks.first : looks.second);
        barButtons_[2 + i] = button;
        bar->addSubview(button);
    }
    std::weak_ptr<VLGroupBuyDetailBoard> weak = sharedAs<VLGroupBuyDetailBoard>();
    addTouchUpInsideEventHandler(*barButtons_[0], [weak](UIButton&) {
        if (auto self = weak.lock()) self->openCustomerService();
    });
    addTouchUpInsideEventHandler(*barButtons_[1], [weak](UIButton&) {
        if (auto self = weak.lock()) self->favouriteTapped(self->barButtons_[1]);
    });
    // Only the action button has a handler. The joined button shows the count and reacts to
    // nothing.
    addTouchUpInsideEventHandler(*barButtons_[3], [weak](UIButton&) {
        auto self = weak.lock();
        // A tap while no user is signed in stops here, before groupStatusClick.
        if (self && !self->needsUser()) self->groupStatusClick();
    });
}

// At the opening, before the refetched record says so.
void VLGroupBuyDetailBoard::showCollecting() {
    // Only a copy is set to collecting. groupBuy_ keeps TStatus 0 until the refetch replaces it,
    // so taps during that wait still do nothing.
    VLGroupListModel collecting = *groupBuy_;
    collecting.TStatus = 1;
    auto looks = stateLooks(collecting);
    if (auto joined = view()->viewWithTag(kJoinedButtonTag)) applyLook(static_cast<UIButton&>(*joined), looks.first);
    if (auto action = view()->viewWithTag(kActionButtonTag)) applyLook(static_cast<UIButton&>(*action), looks.second);
}

// ---- the group buy

// The record changes; the state buttons keep their titles (they change only on a join and
// at the opening).
void VLGroupBuyDetailBoard::getGroupBuyDetails() {
    showLoadingWithStatus(*this, "拼命加载中...");
    std::weak_ptr<VLGroupBuyDetailBoard> weak = sharedAs<VLGroupBuyDetailBoard>();
    ZWNetworkManager::POST(
        VLAppConfig::sharedInstance().webApiBase() + "Activity/GroupByDetail",
        Value::dictionary({{"GroupID", Value(groupBuy_->groupID.value_or(""))}}),
        [weak](const Value& reply) {
            auto self = weak.lock();
            if (!self) return;
            hideHud(*self);
            // Only code "200" with a dictionary in Data replaces the record. Any other reply keeps
            // the old one, but the table still reloads.
            if (asNSString(reply["Code"]).text() == "200")
                if (auto fresh = VLGroupListModel::modelGroupListDic(asNSDictionary(reply["Data"]))) self->groupBuy_ = fresh;
            self->reloadData();
        },
        [weak](const std::shared_ptr<NSError>&) {
            // A failed request only hides the HUD. The record and the table are left as they were.
            if (auto self = weak.lock()) hideHud(*self);
        });
}

void VLGroupBuyDetailBoard::groupBuyBegain(const NSNotification&) { getGroupBuyDetails(); }

void VLGroupBuyDetailBoard::cutDownTime() {
    // The count advances only while waiting. The step is rescheduled every time regardless, so it
    // keeps running after the opening until the page leaves.
    if (groupBuy_->TStatus == 0) {
        double left = groupBuy_->Seconds - currentNumber_;
        ++currentNumber_;
        // Seconds is whole, so the count hits exactly zero. With Seconds = 3, the calls at counts
        // 0, 1, 2 and 3 give 3, 2, 1 and 0, and the fourth call switches the buttons.
        // currentNumber_ is never reset here, so a refetched Seconds is compared against all steps
        // since the page loaded.
        if (left == 0) {
            showCollecting();
            getGroupBuyDetails();
        }
    }
    std::weak_ptr<VLGroupBuyDetailBoard> weak = sharedAs<VLGroupBuyDetailBoard>();
    RunLoop::main().perform(this, kStepSeconds, [weak] {
        if (auto self = weak.lock()) self->cutDownTime();
    });
}

void VLGroupBuyDetailBoard::groupStatusClick() {
    if (groupBuy_->TStatus == 0) return;
    // Any state other than 0 and 1 goes straight to buying.
    if (groupBuy_->TStatus != 1) {
        buyAtFormedGroup();
        return;
    }
    if (needsUser()) return;
    showLoadingWithStatus(*this, "拼命加载中...");
    // The assist is sent for the signed-in user's ID against this group.
    auto parameters = Value::dictionary({
        {"GroupID", Value(groupBuy_->groupID.value_or(""))},
        {"CusNo", Value(std::to_string(FKUser::sharedInstance()->userid()))},
    });
    std::weak_ptr<VLGroupBuyDetailBoard> weak = sharedAs<VLGroupBuyDetailBoard>();
    ZWNetworkManager::POST(
        VLAppConfig::sharedInstance().webApiBase() + "Activity/GroupByJoin", parameters,
        [weak](const Value& reply) {
            if (auto self = weak.lock()) self->takeJoinReply(reply);
        },
        [weak](const std::shared_ptr<NSError>&) {
            if (auto self = weak.lock()) hideHud(*self);
        });
}

void VLGroupBuyDetailBoard::takeJoinReply(const Value& reply) {
    hideHud(*this);
    // A code that is not a number reads as 0, which is neither case below.
    long code = asInt(asNSString(reply["Code"]));
    Value message = asNSString(reply["Message"]);
    std::optional<std::string> text;
    if (!message.isAbsent()) text = message.text();
    // 502: already assisted, in the shop's words. Any other refusal shows nothing.
    if (code == 502) {
        joinGroupBuyClickWith(text);
    } else if (code == 200) {
        joinGroupBuyClickWith(text);
        // The count is raised locally rather than refetched. For example, "4" becomes "5".
        long joined = asInt(Value(groupBuy_->joinNum.value_or("")));
        groupBuy_->joinNum = std::to_string(joined + 1);
        // The title is changed only while collecting, so the formed look's title is never
        // overwritten.
        if (groupBuy_->TStatus == 1)
            if (auto button = view()->viewWithTag(kJoinedButtonTag))
                static_cast<UIButton&>(*button).setTitle(joinedTitle(*groupBuy_), UIControlStateNormal);
    }
    reloadData();
}

void VLGroupBuyDetailBoard::buyAtFormedGroup() {
    // Goods sold without options cannot be bought as a line.
    if (shop_->haveitems == "0") showError(*this, "该商品没有分类,不能购买");
    else if (!selectedColorModel_->color_Nm) postGoodsClassify();
    else pushConfirmBoard();
}

void VLGroupBuyDetailBoard::joinGroupBuyClickWith(const std::optional<std::string>& text) {
    CGFloat W = VLScreen::share().width();
    // The banner starts 60 points down and keeps a 72:75 shape. At W = 375 it is 390.625 high.
    auto banner = std::make_shared<VLJionGroupView>(CGRectMake(0, 60, W, W * 75 / 72));
    banner->tipsLab()->setText(text.value_or("您已助力啦，等待开团吧!"));
    view()->addSubview(banner);
    joinBanner_ = banner;
    // The flag lives on the current record only. A later refetch builds a new model, where it is
    // false again.
    groupBuy_->insertGroupClick = true;
    reloadData();
    std::weak_ptr<VLGroupBuyDetailBoard> weak = sharedAs<VLGroupBuyDetailBoard>();
    // The banner is captured itself rather than read from joinBanner_. Each timer therefore
    // removes its own banner even after another has replaced it.
    RunLoop::main().dispatchAfter(kBannerSeconds, [weak, banner] {
        if (auto self = weak.lock()) self->cancleAfter(banner);
    });
}

void VLGroupBuyDetailBoard::cancleAfter(const std::shared_ptr<UIView>& view) {
    if (!view) return;
    view->removeFromSuperview();
    // joinBanner_ is cleared only when it still points to this banner, so a newer banner stays
    // tracked.
    if (joinBanner_ == view) joinBanner_.reset();
}

// ---- buying

void VLGroupBuyDetailBoard::purchaseTapped(long index) {
    // Every chooser button other than index 1 is ignored.
    if (index != 1) return;
    if (!selectedColorModel_->color_Nm) {
        showError(*this, "请选择商品分类");
        return;
    }
    // The chooser closes even when no user is signed in. In that case needsUser handles the rest
    // and the confirm board is not pushed.
    close();
    if (!needsUser()) pushConfirmBoard();
}
