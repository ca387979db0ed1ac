/*
 * The search board's flow. viewDidLoad builds the field once. Each viewWillAppear puts the field
 * back in the bar, shows a HUD and asks for the hot words. takeHotWords then adds a cancel button
 * and a new suggestion view. search records a word and pushes its goods list. Every block holds
 * the board weakly, so a reply or tap that arrives after the board is gone does nothing.
 */
#include "Catalogue/Search/VLSearchBoard.h"
#include "AppCore/Base/VLBoardStyle.h"

#include <cstdlib>

#include "AppCore/Base/QXViewBoard+HUD.h"
#include "AppCore/Base/VLScreen.h"
#include "Catalogue/GoodsList/VLSearchShopBoard.h"
#include "Catalogue/Search/VLHotWordsAndCancel.h"
#include "Catalogue/Search/VLSearchHistoryUtil.h"
#include "Catalogue/Search/VLSearchText.h"
#include "Catalogue/Search/VLSearchView.h"
#include "foundation/HostDevice.h"
#include "uikit/UIBarButtonItem.h"
#include "uikit/UIButton.h"
#include "uikit/UINavigationController.h"
#include "uikit/UINavigationItem.h"

namespace {
}  // namespace

void VLSearchBoard::pushFromMenu(const std::shared_ptr<UIViewController>& board) {
    auto navigation = board ? board->navigationController() : nullptr;
    if (navigation) navigation->pushViewController(std::make_shared<VLSearchBoard>(), true);
}

void VLSearchBoard::viewDidLoad() {
    VLTableViewBoard::viewDidLoad();
    searchField_ = VLSearchText::withIcon(CGRectMake(30, 0, VLScreen::share().width() - 129, 35));
    searchField_->setDelegate(self());
    navigationItem()->setTitleView(searchField_);
}

void VLSearchBoard::viewWillAppear(bool animated) {
    VLTableViewBoard::viewWillAppear(animated);
    // The field leaves the bar before a push; it is back whenever the board shows.
    navigationItem()->setTitleView(searchField_);
    showLoadingWithStatus(*this, "正在加载...");
    // The board may be popped before the reply arrives, so the block keeps only a weak reference
    // to it.
    std::weak_ptr<VLSearchBoard> weak = self();
    askHotWords([weak](const Value& data) {
        if (auto board = weak.lock()) board->takeHotWords(data);
    });
}

void VLSearchBoard::takeHotWords(const Value& data) {
    // A reply that is not a list changes nothing, neither the bar nor the suggestions.
    if (!data.isArray()) return;
    searchArray_ = data.mutableCopy();
    CGFloat W = VLScreen::share().width(), H = VLScreen::share().height(), T = barsBottom();
    std::weak_ptr<VLSearchBoard> weak = self();
    // Cancelling ends editing; the suggestions stay.
    auto cancel = searchCancelButton([weak] {
        auto board = weak.lock();
        if (!board) return;
        board->navigationItem()->setRightBarButtonItem(nullptr);
        board->searchField_->endEditing(true);
    });
    navigationItem()->setRightBarButtonItem(UIBarButtonItem::initWithCustomView(cancel));

    // Each reply adds a new view over the table, from the bottom of the bars (T) to the bottom of
    // the screen.
    searchView_ = VLSearchView::initWithFrame(CGRectMake(0, T, W, H - T));
    searchView_->searchArray = searchArray_;
    searchView_->clockSearchStrBlock([weak](const std::string& word) {
        auto board = weak.lock();
        if (!board) return;
        board->searchField_->endEditing(true);
        board->search(word);
    });
    view()->addSubview(searchView_);
    hideHud(*this);
}

void VLSearchBoard::search(const std::string& word) {
    // An empty word neither enters the history nor opens a list.
    if (word.empty()) return;
    VLSearchHistoryUtil::insertHistory(word);
    auto list = std::make_shared<VLSearchShopBoard>();
    list->setSearchKey(word);
    if (auto nav = navigationController()) nav->pushViewController(list, true);
}

bool VLSearchBoard::textFieldShouldReturn(UITextField& field) {
    field.endEditing(true);
    // The suggestions and the field are removed before the push. viewWillAppear puts the field
    // back when the board shows again.
    if (searchView_) searchView_->removeFromSuperview();
    searchField_->removeFromSuperview();
    search(field.text());
    return true;
}
