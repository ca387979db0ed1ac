/*
 * Shows one shop message as a single row filling the screen, and a tap on it goes to the message's
 * action through VLCellFinder. news_ and ActionData_ are read only when the table asks for the
 * cell or a tap arrives. A custom "more" button in the bar opens a VLRightBtnView menu, whose
 * choices pop this board or push the search board. shareBtnAction maps a sender's tag to a social
 * target and shares a fixed page of the shop, logging only the outcome.
 */
#include "AppCore/News/VLNewsDetailsBoard.h"
#include "AppCore/Base/VLBoardStyle.h"

#include <cstdlib>

#include "AppCore/Base/VLScreen.h"
#include "AppCore/News/VLNewsDetailsCell.h"
#include "AppCore/News/VLNewsModel.h"
#include "AppCore/News/VLRightBtnView.h"
#include "Catalogue/Router/VLCellFinder.h"
#include "Catalogue/Search/VLSearchBoard.h"
#include "QXControls/Categories/UIBarButtonItem/UIBarButtonItem+Expand.h"
#include "QXControls/Categories/UIButton/UIButton+Block.h"
#include "foundation/Log.h"
#include "kits/share/ShareLibrary.h"
#include "uikit/CALayer.h"
#include "uikit/UIBarButtonItem.h"
#include "uikit/UIButton.h"
#include "uikit/UIDevice.h"
#include "uikit/UINavigationBar.h"
#include "uikit/UINavigationItem.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIImage.h"

namespace {

constexpr const char* kShareTitle = "韦尔莫 · 全球好物";
constexpr const char* kShareLink = "http://shop.example.com/";
constexpr CGFloat kMoreButtonInset = 15;  // from the screen's right edge
constexpr CGFloat kMoreButtonTop = 20;    // from the top of the navigation controller's view
constexpr CGFloat kMoreButtonSide = 25;

}  // namespace

void VLNewsDetailsBoard::viewDidLoad() {
    VLTableViewBoard::viewDidLoad();
    setTitle("消息详情");

    rightImageView_ = UIButton::buttonWithType(UIButtonType::Custom);
    // The bar centres its items in its height; a holder as tall as the bar, which lies
    // under the status bar, keeps the button at the given distance from the top instead.
    auto holder = std::make_shared<UIView>(CGRectMake(0, 0, kMoreButtonSide, UINavigationBar::kBarHeight));
    // The holder starts at the bar's top, kStatusBarHeight below the view's top, so subtracting
    // that places the button kMoreButtonTop from the view's top.
    rightImageView_->setFrame(
        CGRectMake(0, kMoreButtonTop - UINavigationBar::kStatusBarHeight, kMoreButtonSide, kMoreButtonSide));
    holder->addSubview(rightImageView_);
    rightImageView_->setImage(UIImage::imageNamed("other"));
    rightImageView_->setBackgroundColor(UIColor::clearColor());
    std::weak_ptr<VLNewsDetailsBoard> weak = sharedAs<VLNewsDetailsBoard>();
    // The handler holds the board weakly because the board owns the button and its handler; a tap
    // after the board is gone does nothing.
    addTouchUpInsideEventHandler(*rightImageView_, [weak](UIButton&) {
        if (auto self = weak.lock()) self->showMenu();
    });
    // The board's own dot stays hidden: the menu shows the unread flag.
    auto dot = std::make_shared<UIView>(CGRectMake(16, 2, 8, 8));
    dot->setBackgroundColor(UIColor::colorWithRed(239 / 255.0, 46 / 255.0, 42 / 255.0, 1));
    dot->layer()->setCornerRadius(4);
    dot->setTag(VLRightBtnView::kUnreadDotTag);
    dot->setHidden(true);
    rightImageView_->addSubview(dot);
    // The bar keeps 16 points at its edge and the app's bar spacer takes back 15; 14 more
    // keep the button 15 points in from the edge instead of touching it.
    navigationItem()->setRightBarButtonItems({UIBarButtonItemExpand::fixedSpaceItemWithWidth(kMoreButtonInset - 1),
                                              UIBarButtonItem::initWithCustomView(holder)});
}

long VLNewsDetailsBoard::tableViewNumberOfRowsInSection(UITableView&, long) { return 1; }

std::optional<CGFloat> VLNewsDetailsBoard::tableViewHeightForRowAtIndexPath(UITableView&, NSIndexPath) {
    // The single row fills the screen height less barsBottom().
    return VLScreen::share().height() - barsBottom();
}

std::shared_ptr<UITableViewCell> VLNewsDetailsBoard::tableViewCellForRowAtIndexPath(UITableView& table, NSIndexPath) {
    auto cell =
        std::dynamic_pointer_cast<VLNewsDetailsCell>(table.dequeueReusableCellWithIdentifier(VLNewsDetailsCell::kReuseIdentifier));
    if (!cell) cell = std::make_shared<VLNewsDetailsCell>(VLNewsDetailsCell::kReuseIdentifier);
    // There is no highlight, but a tap still reaches tableViewDidSelectRowAtIndexPath and opens
    // the action.
    cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
    // Without a message the cell is returned unfilled.
    if (news_) cell->setDataNewsDetails(*news_);
    return cell;
}

void VLNewsDetailsBoard::tableViewDidSelectRowAtIndexPath(UITableView& table, NSIndexPath indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
    openAction();
}

void VLNewsDetailsBoard::openAction() {
    // A message with no action does nothing when tapped.
    if (ActionData_) VLCellFinder::modelClick(ActionData_, sharedAs<VLNewsDetailsBoard>());
}

void VLNewsDetailsBoard::showMenu() {
    std::weak_ptr<VLNewsDetailsBoard> weak = sharedAs<VLNewsDetailsBoard>();
    // Only a weak reference to the menu is kept, so menu() returns nullptr once the menu is gone.
    menu_ = VLRightBtnView::showInKeyWindow([weak](long index) {
        auto self = weak.lock();
        if (!self) return;
        // Index 0 pops this board and index 1 pushes search from it; any other index does nothing
        // here.
        if (index == 0) {
            self->popBoard();
        } else if (index == 1) {
            VLSearchBoard::pushFromMenu(self);
        }
    });
}

void VLNewsDetailsBoard::shareBtnAction(const UIControl& sender) {
    int platform = SocialPlatformTypeUnknown;
    switch (sender.tag()) {
        case 1712: platform = SocialPlatformTypeWechatSession; break;
        case 1713: platform = SocialPlatformTypeWechatTimeline; break;
        case 1714: platform = SocialPlatformTypeQQ; break;
        case 1715: platform = SocialPlatformTypeQZone; break;
        case 1716: platform = SocialPlatformTypeSinaWeibo; break;
        // Any other tag returns before anything is built or shared.
        default: return;
    }
    SocialShareContent content;
    content.title = kShareTitle;
    content.text = "";
    content.images = {Value("home"), Value("home")};  // picture and thumbnail
    content.url = kShareLink;
    content.type = SocialContentType::WebPage;
    ShareLibrary::shared().share(platform, content, [](SocialResponseState state, const Value&, const SocialShareContent&,
                                                       std::shared_ptr<NSError> error) {
        // Only success and failure are logged; any other state ends silently.
        if (state == SocialResponseState::Success) NSLog("Shared the shop");
        else if (state == SocialResponseState::Fail) NSLog("Share failed: %s", error ? error->localizedDescription().c_str() : "");
    });
}
