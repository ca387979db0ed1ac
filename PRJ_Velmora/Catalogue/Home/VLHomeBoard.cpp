/*
 * Runs the home tab: the navigation bar (logo, search field, message bell), a sliding title menu
 * over a page scroller, the scroll-to-top button and the search suggestions overlay. The home page
 * is entry 0 from the start; the class list request appends one entry per class. pageAt builds
 * class pages lazily, and slidingPagesCurrentPageChanged loads each page once, on first show. Taps
 * from any page go to VLCellFinder::modelClick with the board as context. Callbacks capture the
 * board weakly, so a reply or tap that arrives after the board is gone does nothing.
 */
#include "Catalogue/Home/VLHomeBoard.h"
#include "AppCore/Base/VLBoardStyle.h"

#include <cstdlib>

#include "AppCore/Account/FKUser.h"
#include "AppCore/Account/QNLoginBoard.h"
#include "AppCore/Base/QXViewBoard+HUD.h"
#include "AppCore/Base/VLScreen.h"
#include "AppCore/Config/VLAppConfig.h"
#include "AppCore/Network/VLReplyShape.h"
#include "AppCore/Network/ZWNetworkManager.h"
#include "AppCore/News/VLNewsBoard.h"
#include "Catalogue/Classification/VLClassificationBoard.h"
#include "Catalogue/GoodsList/VLSearchShopBoard.h"
#include "Catalogue/Home/VLHomeView.h"
#include "Catalogue/Home/VLMessageBell.h"
#include "Catalogue/Home/VLNavTableView.h"
#include "Catalogue/Router/VLCellFinder.h"
#include "Catalogue/Scan/VLScanCodeBoard.h"
#include "Catalogue/Search/VLHotWordsAndCancel.h"
#include "Catalogue/Search/VLSearchHistoryUtil.h"
#include "Catalogue/Search/VLSearchText.h"
#include "Catalogue/Search/VLSearchView.h"
#include "Catalogue/Slider/TTSlidingMenuItem.h"
#include "Catalogue/VLCatalogueColors.h"
#include "Promotions/Coupon/VLDiscountBoard.h"
#include "Promotions/GroupBuy/VLGroupBuyBoard.h"
#include "Promotions/Points/VLIntegralBoard.h"
#include "QXControls/Categories/UIButton/UIButton+Block.h"
#include "QXServices/Categories/NSObject/NSObject+TypeConversion.h"
#include "foundation/HostDevice.h"
#include "foundation/Log.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/UIBarButtonItem.h"
#include "uikit/UIButton.h"
#include "uikit/UIImageView.h"
#include "uikit/UILabel.h"
#include "uikit/UINavigationController.h"
#include "uikit/UINavigationItem.h"
#include "uikit/UITabBarController.h"
#include "uikit/graphics/UIFont.h"
#include "uikit/graphics/UIImage.h"

namespace {

// Height of the title menu bar; the page scroller starts below it.
constexpr CGFloat kSliderHeight = 44;
// Taken off the bottom of the table and page frames for the tab bar.
constexpr CGFloat kTabBarHeight = 49;


// A user id of 0 counts as signed out.
bool signedIn() { return FKUser::sharedInstance()->userid() != 0; }


// Content insets off and back to the top, animated.
void scrollToTop(const std::weak_ptr<UIScrollView>& weakPage) {
    // Weak, so the top button's handler never keeps a page alive; a tap for a page that is gone
    // does nothing.
    auto page = weakPage.lock();
    if (!page) return;
    // The inset is cleared before scrolling so that offset 0 is the top, with no inset left over.
    page->setContentInset(UIEdgeInsets{});
    page->setContentOffset(CGPointMake(0, 0), true);
}

}  // namespace

void VLHomeBoard::viewDidLoad() {
    VLTableViewBoard::viewDidLoad();
    CGFloat W = VLScreen::share().width(), H = VLScreen::share().height(), B = barsBottom();
    // The board's own table sits 44 points down and stops above the tab bar; H = 667 gives 667 -
    // 44 - 49 = 574 points.
    tableView()->setFrame(CGRectMake(0, 44, W, H - 44 - kTabBarHeight));
    view()->setBackgroundColor(UIColor::whiteColor());
    // The bar comes first. initSlider then lays the menu out under barsBottom() and starts the
    // class request.
    initNav();
    initSlider();

    std::weak_ptr<VLHomeBoard> weak = self();
    // Each chat message notification rechecks the unread flag; the weak capture keeps the observer
    // from holding the board.
    NotificationCenter::defaultCenter().addObserver(
        self(),
        [weak](const NSNotification&) {
            if (auto board = weak.lock()) board->checkMessage();
        },
        ChatMessageNotification);

    // The button gets its tap handler only when a page becomes current, in
    // slidingPagesCurrentPageChanged.
    topButton_ = UIButton::buttonWithType(UIButtonType::Custom);
    // 50 points square, 15 points in from the right edge (W - 65 + 50 = W - 15), its top B + 40
    // points above the screen's bottom.
    topButton_->setFrame(CGRectMake(W - 65, H - B - 40, 50, 50));
    topButton_->setBackgroundColor(UIColor::clearColor());
    auto arrow = std::make_shared<UIImageView>(CGRectMake(5, 5, 40, 40));
    arrow->setImage(UIImage::imageNamed("置顶2"));
    topButton_->addSubview(arrow);
    view()->addSubview(topButton_);
}

void VLHomeBoard::viewWillAppear(bool animated) {
    VLTableViewBoard::viewWillAppear(animated);
    // The field leaves the bar before a push; it is back whenever the board shows.
    if (searchField_) navigationItem()->setTitleView(searchField_);
    rightBarButton();
}

void VLHomeBoard::initNav() {
    CGFloat W = VLScreen::share().width();
    auto logo = std::make_shared<UIImageView>(CGRectMake(0, 0, 55, 17));
    logo->setImage(UIImage::imageNamed("icon"));
    navigationItem()->setLeftBarButtonItem(UIBarButtonItem::initWithCustomView(logo));
    // Room is left for the logo and the bell: W = 375 gives a 246-point field.
    searchField_ = VLSearchText::withIcon(CGRectMake(30, 0, W - 75 - 54, 35));
    searchField_->setDelegate(self());
    navigationItem()->setTitleView(searchField_);
}

void VLHomeBoard::initSlider() {
    CGFloat B = barsBottom();
    auto bar = std::make_shared<UIView>(CGRectMake(0, B, view()->bounds().size.width, kSliderHeight));
    bar->setBackgroundColor(UIColor::whiteColor());
    view()->addSubview(bar);
    slidingMenu_ = std::make_shared<TTSlidingMenu>(CGRectMake(10, 0, bar->bounds().size.width - 20, kSliderHeight));
    slidingMenu_->setDataSource(self());
    slidingMenu_->setItemSelectedDelegate(self());
    bar->addSubview(slidingMenu_);
    auto line = std::make_shared<UIView>(CGRectMake(0, kSliderHeight - 1, bar->bounds().size.width, 1));
    line->setBackgroundColor(vlLineGreyColor());
    bar->addSubview(line);

    CGRect bounds = view()->bounds();
    // The pages fill what is left: the view's height less the menu bar, barsBottom() and the tab
    // bar.
    slidingPages_ = std::make_shared<TTSlidingPages>(
        CGRectMake(0, bar->frame().maxY(), bounds.size.width, bounds.size.height - kSliderHeight - B - kTabBarHeight));
    slidingPages_->setControlDelegate(self());
    slidingPages_->setDataSource(self());
    view()->addSubview(slidingPages_);
    // Called last, because takeClasses reloads slidingMenu_ and slidingPages_, which must exist by
    // then.
    createSlidingMenus();
}

void VLHomeBoard::createSlidingMenus() {
    // The home page is added before the request goes out, so it is always entry 0 and the class
    // entries follow it.
    addHomePage();
    std::weak_ptr<VLHomeBoard> weak = self();
    ZWNetworkManager::GET(
        VLAppConfig::sharedInstance().webApiBase() + "Class", Value(),
        [weak](const Value& data) {
            if (auto board = weak.lock()) board->takeClasses(data);
        },
        // Without the class list the home page still shows, alone, as after a reply that
        // holds no list; a blank tab would leave nothing to pull or tap. The request is
        // not repeated (the network layer has logged why it failed).
        [weak](const std::shared_ptr<NSError>&) {
            // An absent Value takes the no-list path in takeClasses without its log line.
            if (auto board = weak.lock()) board->takeClasses(Value());
        });
}

void VLHomeBoard::addHomePage() {
    auto item = std::make_shared<TTSlidingMenuItem>();
    item->item_name = "首页";
    auto page = VLHomeView::initWithFrame(slidingPages_->bounds());
    std::weak_ptr<VLHomeBoard> weak = self();
    page->clickDetailsImage([weak](const std::shared_ptr<NSObject>& model) {
        auto board = weak.lock();
        if (!board) return;
        // The search field leaves the bar before the pushed board shows; viewWillAppear puts it
        // back.
        board->searchField_->removeFromSuperview();
        VLCellFinder::modelClick(model, board);
    });
    page->clickButtonClassification([weak](long index) {
        if (auto board = weak.lock()) board->openQuickEntry(index);
    });
    // The home page is made here, so pageAt finds a view already set and never replaces it.
    item->item_view = page;
    slidingMenus_.push_back(item);
}

void VLHomeBoard::takeClasses(const Value& data) {
    // An absent reply, as from the failure path, is not logged; any other non-list is.
    if (!data.isArray() && !data.isAbsent())
        NSLog("VLHomeBoard: Class answered no list of classes (%s); showing the home page alone",
              replyShape(data).c_str());
    if (data.isArray()) {
        std::size_t taken = 0;
        for (std::size_t i = 0; i < data.count(); ++i) {
            Value entry = data[i];
            // Entries that are not objects are skipped and do not count towards kMaxClasses.
            if (!entry.isDictionary()) continue;
            // A slider of more titles than this is no longer a menu anyone can use, and
            // each title is a button laid out now.
            if (taken == kMaxClasses) {
                // Reached only when an object beyond the first kMaxClasses exists. A reply of
                // exactly 100 objects logs nothing; 150 objects give 100 classes and one line.
                NSLog("VLHomeBoard: Class answered %zu entries; showing the first %zu classes", data.count(),
                      kMaxClasses);
                break;
            }
            auto item = std::make_shared<TTSlidingMenuItem>();
            item->item_name = asNSString(entry["Name"]).text();
            item->item_id = asInt(entry["ID"]);
            slidingMenus_.push_back(item);  // its page is made when it first comes on screen
            ++taken;
        }
    }
    // Both are refreshed even when no class was taken, so the home page shows alone. The page
    // count is 1 plus the classes taken.
    slidingMenu_->reloadMenus();
    slidingPages_->setNumberOfPages(std::int32_t(slidingMenus_.size()));
}

std::shared_ptr<UIView> VLHomeBoard::pageAt(long index) {
    if (index < 0 || std::size_t(index) >= slidingMenus_.size()) return nullptr;
    auto& item = slidingMenus_[std::size_t(index)];
    // Built once per entry and kept on the item; a later call returns the same page.
    if (!item->item_view) {
        auto page = VLNavTableView::initWithFrame(slidingPages_->bounds());
        std::weak_ptr<VLHomeBoard> weak = self();
        page->clickDetailsImage([weak](const std::shared_ptr<NSObject>& model) {
            if (auto board = weak.lock()) VLCellFinder::modelClick(model, board);
        });
        item->item_view = page;
    }
    return item->item_view;
}

void VLHomeBoard::openQuickEntry(long index) {
    auto nav = navigationController();
    // Without a navigation controller nothing is pushed.
    auto push = [&](std::shared_ptr<UIViewController> board) {
        if (nav) nav->pushViewController(board, true);
    };
    auto pushSignedIn = [&](std::shared_ptr<UIViewController> board) {
        // Coupons and points need a signed-in user. Otherwise the login board is shown and the
        // target board is dropped.
        if (signedIn()) push(std::move(board));
        else QNLoginBoard::pushLoginBoard(self(), {});
    };
    switch (index) {
        case 0: pushSignedIn(std::make_shared<VLDiscountBoard>()); break;
        case 1: push(std::make_shared<VLGroupBuyBoard>()); break;
        case 2: push(std::make_shared<VLScanCodeBoard>()); break;
        case 3: pushSignedIn(std::make_shared<VLIntegralBoard>()); break;
        case 4: {
            // Its tapped items go through the content router, as the feed's taps do.
            auto classes = std::make_shared<VLClassificationBoard>(0);
            std::weak_ptr<VLHomeBoard> weak = self();
            classes->itemClick([weak](const std::shared_ptr<NSObject>& model) {
                if (auto board = weak.lock()) VLCellFinder::modelClick(model, board);
            });
            push(classes);
            break;
        }
        // Any other index shows this message instead of opening a board.
        default: showError(*this, "暂未开通，敬请期待哦~");
    }
}

std::string VLHomeBoard::slidingMenuTitleForItemAtIndex(TTSlidingMenu&, long index) {
    // An out-of-range index gets an empty title.
    return index >= 0 && std::size_t(index) < slidingMenus_.size() ? slidingMenus_[std::size_t(index)]->item_name : "";
}

void VLHomeBoard::slidingMenuItemSelectedAtIndex(TTSlidingMenu&, long index) {
    // A menu tap moves the pages without animation.
    slidingPages_->setPage(std::int32_t(index), false);
}

std::shared_ptr<UIView> VLHomeBoard::viewAtIndex(long index) {
    auto page = pageAt(index);
    if (!page) return nullptr;
    // Only the current page's table is reloaded when the scroller asks for it; other pages are
    // returned as they are.
    if (auto table = std::dynamic_pointer_cast<UITableView>(page); table && index == slidingPages_->currentPage())
        table->reloadData();
    return page;
}

void VLHomeBoard::slidingPagesCurrentPageChanged(TTSlidingPages&, long index) {
    slidingMenu_->setControlState(TTSlidingMenu::kSelectedState, index);
    setItemSelectedAtIndex(index);
    if (index < 0 || std::size_t(index) >= slidingMenus_.size()) return;
    auto item = slidingMenus_[std::size_t(index)];
    auto page = std::dynamic_pointer_cast<UIScrollView>(pageAt(index));
    std::weak_ptr<UIScrollView> weakPage = page;
    // The top button serves the page on screen, also one shown before.
    addTouchUpInsideEventHandler(*topButton_, [weakPage](UIButton&) { scrollToTop(weakPage); });
    // is_load makes the first show the only one that loads, so coming back to a page keeps its
    // data.
    if (item->is_load) return;
    item->is_load = true;
    // The home feed already fetched in initWithFrame, so here it only redraws. A class page loads
    // its list for this item, whose item_id came from the class list.
    if (auto home = std::dynamic_pointer_cast<VLHomeView>(page)) home->reloadData();
    else if (auto classPage = std::dynamic_pointer_cast<VLNavTableView>(page)) classPage->reloadListBySlidingMenuItem(item);
}

void VLHomeBoard::setItemSelectedAtIndex(long index) {
    // previousItemIndex_ starts at 0, so the first call clears entry 0's flag before setting the
    // new one.
    if (previousItemIndex_ >= 0 && std::size_t(previousItemIndex_) < slidingMenus_.size())
        slidingMenus_[std::size_t(previousItemIndex_)]->is_select = false;
    if (index >= 0 && std::size_t(index) < slidingMenus_.size()) slidingMenus_[std::size_t(index)]->is_select = true;
    previousItemIndex_ = index;
}

void VLHomeBoard::rightBarButton() {
    // The bell is made once and kept, so the same view, dot state included, returns after the
    // cancel button has stood in its place.
    if (!bellView_) {
        std::weak_ptr<VLHomeBoard> weak = self();
        bellView_ = std::make_shared<VLMessageBell>([weak] {
            if (auto board = weak.lock()) board->tapBell();
        });
    }
    navigationItem()->setRightBarButtonItem(UIBarButtonItem::initWithCustomView(bellView_));
}

void VLHomeBoard::tapBell() {
    if (!signedIn()) {
        // Signed out, the bell opens login and leaves the dot as it is.
        QNLoginBoard::pushLoginBoard(self(), {});
        return;
    }
    // The dot is hidden before the shared news board is pushed.
    setMessageDotHidden(true);
    if (auto nav = navigationController()) nav->pushViewController(VLNewsBoard::sharedInstance(), true);
}

void VLHomeBoard::setMessageDotHidden(bool hidden) {
    if (bellView_) bellView_->setUnreadShown(!hidden);
}

void VLHomeBoard::checkMessage() {
    // The dot follows VLNewsBoard's unread flag at the moment the notification arrives.
    if (VLNewsBoard::sharedInstance()->hasUnread()) showMessageTips();
    else hideMessageTips();
}

void VLHomeBoard::searchData() {
    std::weak_ptr<VLHomeBoard> weak = self();
    askHotWords([weak](const Value& data) {
        auto board = weak.lock();
        if (!board || !data.isArray()) return;
        // Words are appended to the ones held, duplicates included; a non-list answer adds
        // nothing.
        for (auto& word : data.elements()) board->searchArray_.add(word);
    });
}

bool VLHomeBoard::textFieldShouldBeginEditing(UITextField&) {
    // takeHotWords hides this overlay only when the answer is a list.
    showLoadingWithStatus(*this, "正在加载...");
    std::weak_ptr<VLHomeBoard> weak = self();
    // Without an answer there are no suggestions; the overlay stays until a board hides it.
    askHotWords([weak](const Value& data) {
        if (auto board = weak.lock()) board->takeHotWords(data);
    });
    return true;
}

void VLHomeBoard::takeHotWords(const Value& data) {
    if (!data.isArray()) return;
    // Unlike searchData, this replaces the held words with a mutable copy of the answer.
    searchArray_ = data.mutableCopy();
    CGFloat W = VLScreen::share().width(), H = VLScreen::share().height(), B = barsBottom();

    std::weak_ptr<VLHomeBoard> weak = self();
    auto cancel = searchCancelButton([weak] {
        auto board = weak.lock();
        if (!board) return;
        // Cancel swaps the bell back: the cancel button goes, the suggestions close, and
        // rightBarButton sets the kept bell again.
        board->navigationItem()->setRightBarButtonItem(nullptr);
        board->closeSuggestions();
        board->rightBarButton();
    });
    navigationItem()->setRightBarButtonItem(UIBarButtonItem::initWithCustomView(cancel));

    // One suggestion view at a time: a second begin of editing replaces the first.
    if (searchView_) searchView_->removeFromSuperview();
    // The view runs from barsBottom() to the screen's bottom.
    searchView_ = VLSearchView::initWithFrame(CGRectMake(0, B, W, H - B));
    searchView_->searchArray = searchArray_;
    searchView_->clockSearchStrBlock([weak](const std::string& word) {
        auto board = weak.lock();
        if (!board) return;
        board->closeSuggestions();
        board->search(word);
    });
    // On the tab bar controller's view it covers the tab bar too; without one it goes on the
    // board's own view.
    if (auto tabs = tabBarController()) tabs->view()->addSubview(searchView_);
    else view()->addSubview(searchView_);
    hideHud(*this);
}

void VLHomeBoard::closeSuggestions() {
    // Works with no suggestions showing as well: the removal is checked and reset() on an empty
    // pointer does nothing.
    searchField_->endEditing(true);
    if (searchView_) searchView_->removeFromSuperview();
    searchView_.reset();
}

void VLHomeBoard::search(const std::string& word) {
    if (word.empty()) return;
    searchField_->removeFromSuperview();
    // The word is recorded before its list is made and pushed.
    VLSearchHistoryUtil::insertHistory(word);
    auto list = std::make_shared<VLSearchShopBoard>();
    list->setSearchKey(word);
    if (auto nav = navigationController()) nav->pushViewController(list, true);
}

bool VLHomeBoard::textFieldShouldReturn(UITextField& field) {
    closeSuggestions();
    // The return key searches for whatever the field holds; an empty field only closes the
    // suggestions.
    search(field.text());
    return true;
}
