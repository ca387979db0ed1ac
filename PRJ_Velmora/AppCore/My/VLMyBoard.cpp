#include "AppCore/My/VLMyBoard.h"

#include "AppCore/Account/FKUser.h"
#include "AppCore/Account/QNLoginBoard.h"
#include "AppCore/Config/VLAppConfig.h"
#include "AppCore/My/VLMyCollectionBoard.h"
#include "AppCore/My/VLMyEntryBoards.h"
#include "AppCore/My/VLMyShopHistoryBoard.h"
#include "AppCore/Profile/QNUserInfoBoard.h"
#include "AppCore/Settings/QSSettingBoard.h"
#include "AppCore/Settings/QSUserFunctionCell.h"
#include "AppCore/Web/VLWebViewBoard.h"
#include "Catalogue/VLCatalogueColors.h"
#include "foundation/Log.h"
#include "foundation/NSURL.h"
#include "kits/navbar/UINavigationBar+BackgroundHidden.h"
#include "uikit/UIApplication.h"
#include "uikit/UINavigationBar.h"
#include "uikit/UINavigationController.h"
#include "uikit/scroll/UITableView.h"

namespace {

enum OwnRecordRow : long { kOrders = 0, kCoupons, kFavourites, kHistory, kAddresses };
enum ServiceRow : long { kHotline = 0, kSupervision, kSettings, kAbout };

constexpr CGFloat kRowHeight = 52;
constexpr const char* kAboutPage = "wap/aboutus1.html";

}  // namespace

void VLMyBoard::viewDidLoad() {
    VLTableViewBoard::viewDidLoad();

    userInfoCell_ = std::make_shared<QSUserInfoCell>("abc");
    userInfoCell_->setDelegate(sharedAs<VLMyBoard>());
    userInfoCell_->setCellData(*FKUser::sharedInstance());
    tableView()->setBackgroundView(userInfoCell_);

    tableView()->setContentInset(UIEdgeInsetsMake(kHeaderInset, 0, 0, 0));
    tableView()->setContentOffset(CGPointMake(0, -kHeaderInset));
    tableView()->setBackgroundColor(vlPageGreyColor());
    tableView()->setAutoresizingMask(UIViewAutoresizingNone);

    titleArray_ = {"我的订单", "我的抵用券", "我的收藏", "我的浏览记录", "地址管理"};
    secondArray_ = {"电话客服", "客服监督电话", "设置", "关于我们"};
}

void VLMyBoard::viewWillAppear(bool animated) {
    VLTableViewBoard::viewWillAppear(animated);
    // The header shows through the bar on this board only.
    hiddenNavigationBar(true);
    // The user may have signed in or out meanwhile.
    userInfoCell_->setCellData(*FKUser::sharedInstance());
}

void VLMyBoard::viewDidAppear(bool animated) {
    VLTableViewBoard::viewDidAppear(animated);
    appear_ = true;
    tableView()->setDelegate(sharedAs<VLMyBoard>());
}

void VLMyBoard::viewWillDisappear(bool animated) {
    VLTableViewBoard::viewWillDisappear(animated);
    appear_ = false;
    // Scrolls while the board is hidden do not move the header, and taps are not taken.
    tableView()->setDelegate(std::weak_ptr<UITableViewDelegate>());
    // Only the bar's background comes back; the bar stays translucent, as every board
    // styles it: a board pushed from here has already laid itself out under a translucent
    // bar, and an opaque one would move its view down 64 points and cut off its bottom.
    if (auto nav = navigationController()) setBackgroundHidden(*nav->navigationBar(), false);
}

void VLMyBoard::QSUserInfoCellOnUserBtnClicked() {
    if (FKUser::sharedInstance()->userid() != 0) {
        push(std::make_shared<QNUserInfoBoard>());
        return;
    }
    std::weak_ptr<VLMyBoard> weak = sharedAs<VLMyBoard>();
    QNLoginBoard::pushLoginBoard(sharedAs<VLMyBoard>(), [weak](bool signedIn) {
        NSLog("succees %d", signedIn ? 1 : 0);
        auto board = weak.lock();
        if (signedIn && board) board->userInfoCell_->setCellData(*FKUser::sharedInstance());
    });
}

long VLMyBoard::numberOfSectionsInTableView(UITableView&) { return 2; }

long VLMyBoard::tableViewNumberOfRowsInSection(UITableView&, long section) {
    return static_cast<long>(section == 0 ? titleArray_.size() : secondArray_.size());
}

std::optional<CGFloat> VLMyBoard::tableViewHeightForRowAtIndexPath(UITableView&, NSIndexPath) { return kRowHeight; }

std::optional<CGFloat> VLMyBoard::tableViewHeightForHeaderInSection(UITableView&, long section) {
    return section == 0 ? 0 : 10;
}

std::shared_ptr<UIView> VLMyBoard::tableViewViewForHeaderInSection(UITableView&, long) { return nullptr; }

std::shared_ptr<UITableViewCell> VLMyBoard::tableViewCellForRowAtIndexPath(UITableView& table, NSIndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<QSUserFunctionCell>(
        table.dequeueReusableCellWithIdentifier(QSUserFunctionCell::kReuseIdentifier));
    if (!cell) cell = std::make_shared<QSUserFunctionCell>();
    const auto& titles = indexPath.section == 0 ? titleArray_ : secondArray_;
    if (indexPath.row < 0 || indexPath.row >= static_cast<long>(titles.size())) return cell;
    const auto& title = titles[static_cast<std::size_t>(indexPath.row)];
    std::string shown = title;
    if (indexPath.section == 1 && indexPath.row == kHotline)
        shown += std::string(10, ' ') + VLAppConfig::sharedInstance().serviceHotline();
    if (indexPath.section == 1 && indexPath.row == kSupervision)
        shown += std::string(3, ' ') + VLAppConfig::sharedInstance().serviceSupervisionPhone();
    cell->setIconTitle(title, shown);
    return cell;
}

void VLMyBoard::tableViewDidSelectRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    if (indexPath.section == 0) openOwnRecord(indexPath.row);
    if (indexPath.section == 1) openService(indexPath.row);
}

void VLMyBoard::openOwnRecord(long row) {
    if (row < kOrders || row > kAddresses) return;
    // Without a user the login board opens instead; the asked-for board does not follow it.
    if (FKUser::sharedInstance()->userid() == 0) {
        QNLoginBoard::pushLoginBoard(sharedAs<VLMyBoard>(), nullptr);
        return;
    }
    switch (row) {
        case kOrders: push(makeMyOrderBoard()); break;
        case kCoupons: push(makeDiscountBoard()); break;
        case kFavourites: push(std::make_shared<VLMyCollectionBoard>()); break;
        case kHistory: push(std::make_shared<VLMyShopHistoryBoard>()); break;
        case kAddresses: push(makeAddressBoard()); break;
        default: break;
    }
}

void VLMyBoard::openService(long row) {
    auto& config = VLAppConfig::sharedInstance();
    switch (row) {
        case kHotline: call(config.serviceHotline()); break;
        case kSupervision: call(config.serviceSupervisionPhone()); break;
        case kSettings: push(std::make_shared<QSSettingBoard>()); break;
        case kAbout: {
            // Given the address itself, not a web model, the board loads it without the
            // client mark.
            auto about = std::make_shared<VLWebViewBoard>();
            about->setTitle("关于我们");
            about->setWebUrl(NSURL::URLWithString(config.staticPageHost() + kAboutPage));
            push(about);
            break;
        }
        default: break;
    }
}

// The system asks the user to confirm the call; without a telephone nothing happens.
void VLMyBoard::call(const std::string& number) {
    if (auto url = NSURL::URLWithString("telprompt://" + number)) UIApplication::sharedApplication()->openURL(url);
}

void VLMyBoard::push(const std::shared_ptr<UIViewController>& board) {
    if (auto nav = navigationController()) nav->pushViewController(board, true);
}

void VLMyBoard::scrollViewDidScroll(UIScrollView& scrollView) {
    if (userInfoCell_) userInfoCell_->onScroll(scrollView);
}
