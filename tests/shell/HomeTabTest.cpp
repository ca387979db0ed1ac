// The home tab as a user meets it: the feed and the class titles after the launch
// overlay, pages switched by title and by swiping, the carousel turning by itself, feed
// items opening their goods or lists, the quick entries and the message bell, and search
// from the field and from the suggestions with the word history kept across restarts.

#include "ShellFixture.h"

#include "AppCore/Account/QNLoginBoard.h"
#include "AppCore/News/VLNewsBoard.h"
#include "AppCore/News/VLNewsDetailsBoard.h"
#include "Catalogue/Classification/VLClassificationBoard.h"
#include "Catalogue/Goods/VLShopping.h"
#include "Catalogue/GoodsDetail/VLShopDetailsBoard.h"
#include "Catalogue/GoodsList/VLSearchShopBoard.h"
#include "Catalogue/Home/Feed/VLGoodsCell.h"
#include "Catalogue/Home/Feed/VLHotSellModel.h"
#include "Catalogue/Home/Feed/VLTitleAndBtnCell.h"
#include "Catalogue/Home/VLHomeBoard.h"
#include "Catalogue/Home/VLHomeView.h"
#include "Catalogue/Home/VLNavTableView.h"
#include "Catalogue/Router/VLAlbumModel.h"
#include "Catalogue/Search/VLSearchBoard.h"
#include "Catalogue/Search/VLSearchHistoryUtil.h"
#include "Catalogue/Search/VLSearchText.h"
#include "Catalogue/Search/VLSearchView.h"
#include "Catalogue/Slider/TTSlidingMenuItem.h"
#include "Promotions/GroupBuy/VLGroupBuyBoard.h"
#include "kits/imagecache/RemoteImage.h"
#include "uikit/UIButton.h"
#include "uikit/UIImageView.h"
#include "uikit/UILabel.h"
#include "tests/support/ImagePixels.h"

namespace {

class HomeTabTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        NSUserDefaults::standardUserDefaults().removeObjectForKey("VL_HIS_KEY");
    }
    // Launched, past the overlay, with the feed and the class titles shown.
    void openHome() {
        launch();
        passLaunchOverlay();
        ASSERT_TRUE(driver.runUntil(
            [&] { return homeView() && !homeView()->hotSellArray().empty() && board()->slidingMenus().size() > 1; }, 30))
            << driver.viewTree();
        host.advance(0.5);
    }
    std::shared_ptr<VLHomeBoard> board() const { return delegate->homeBoard(); }
    std::shared_ptr<UINavigationController> nav() const { return tab(0); }
    std::shared_ptr<VLHomeView> homeView() const {
        auto home = board();
        return home && !home->slidingMenus().empty()
                   ? std::dynamic_pointer_cast<VLHomeView>(home->slidingMenus()[0]->item_view)
                   : nullptr;
    }
    std::shared_ptr<VLNavTableView> classPage(std::size_t index) const {
        return std::dynamic_pointer_cast<VLNavTableView>(board()->pageAt(long(index)));
    }
    void tap(const std::string& text) {
        auto result = driver.tapText(text);
        ASSERT_TRUE(result) << text << ": " << result.message;
        host.advance(0.5);
    }
    template <class Board>
    std::shared_ptr<Board> opened() {
        host.advance(0.5);
        return std::dynamic_pointer_cast<Board>(nav()->topViewController());
    }
    void backHome() {
        nav()->popToRootViewControllerAnimated(false);
        host.advance(0.5);
    }
    // Every picture view on screen that was given an address shows its picture.
    bool picturesShown() {
        for (auto& view : driver.findAllOfType<UIImageView>())
            if (driver.isVisible(*view) && !imageURL(*view).empty() && !view->image()) {
                missing = imageURL(*view);
                return false;
            }
        for (auto& button : driver.findAllOfType<UIButton>())
            if (driver.isVisible(*button) && !imageURL(*button).empty() && !button->currentImage()) {
                missing = imageURL(*button);
                return false;
            }
        return true;
    }
    std::string missing;  // the address of a picture not shown yet
    std::vector<std::string> history() {
        std::vector<std::string> words;
        for (auto& entry : VLSearchHistoryUtil::getHistory().elements()) words.push_back(entry["Name"].text());
        return words;
    }
    // Taps the search field and waits for the suggestions.
    void openSuggestions() {
        ASSERT_TRUE(driver.tap(board()->searchField()));
        ASSERT_TRUE(driver.runUntil([&] { return board()->searchView() != nullptr; }));
        host.advance(0.5);
    }
};

TEST_F(HomeTabTest, FirstScreenShowsTheFeedUnderTheClassTitles) {
    openHome();
    ASSERT_TRUE(driver.runUntil([&] { return picturesShown(); }, 20)) << missing;
    host.advance(0.5);
    shoot("home-first.png");
    for (auto* shown : {"首页", "母婴", "美妆", "本季热销", "与韦尔莫电视栏目同步", "抵用券", "团购", "扫一扫", "积分", "商品分类"})
        EXPECT_TRUE(driver.findByText(shown) && driver.isVisible(*driver.findByText(shown))) << shown;
    auto home = homeView();
    EXPECT_EQ(home->headPicsArray().size(), 6u);
    EXPECT_EQ(home->hotSellArray().size(), 3u);
    EXPECT_EQ(home->tailClassesArray().size(), 5u);
    EXPECT_EQ(home->specialArray().size(), 7u);
    // The class pages ask for nothing until they are shown.
    EXPECT_EQ(requestsTo("/HomePage"), 1);
    EXPECT_EQ(requestsTo("/Class"), 1);
    EXPECT_EQ(requestsTo("/Class/1") + requestsTo("/Class/ClassData"), 0);

    // Further down: the class blocks with their goods rows and the brand pictures.
    ASSERT_TRUE(driver.scrollToText(home, "分类精品"));
    ASSERT_TRUE(driver.scrollToText(home, "品牌特惠"));
    ASSERT_TRUE(driver.runUntil([&] { return picturesShown(); }, 20));
    shoot("home-brands.png");
    EXPECT_TRUE(driver.findByTextContaining("剩余"));
    EXPECT_TRUE(driver.findByTextContaining("起"));
}

TEST_F(HomeTabTest, AClassListThatIsNoListLeavesTheFeedAlone) {
    server_->scriptReply("/Class", {R"({"Code": 200, "Data": {"ID": 1, "Name": "母婴"}, "Message": ""})", "application/json", 0, 0});
    launch();
    passLaunchOverlay();
    ASSERT_TRUE(driver.runUntil([&] { return homeView() && !homeView()->hotSellArray().empty() && board()->slidingPages()->numberOfPages() == 1; }));
    server_->clearScriptedReplies();
    host.advance(0.5);
    EXPECT_EQ(board()->slidingMenus().size(), 1u);
    EXPECT_EQ(board()->slidingMenu()->itemCount(), 1);
    EXPECT_TRUE(driver.isVisible(*driver.findByText("本季热销")));
}

TEST_F(HomeTabTest, PagesSwitchByTitleAndBySwipingAndLoadOnce) {
    openHome();
    tap("美妆");
    auto beauty = classPage(2);
    ASSERT_EQ(board()->slidingPages()->currentPage(), 2);
    ASSERT_TRUE(driver.runUntil([&] { return !beauty->goodsArray().empty() && !beauty->recommendArray().empty(); }))
        << driver.viewTree();
    host.advance(0.5);
    EXPECT_TRUE(board()->slidingMenus()[2]->is_load);
    EXPECT_TRUE(board()->slidingMenus()[2]->is_select);
    EXPECT_FALSE(board()->slidingMenus()[0]->is_select);
    EXPECT_EQ(beauty->classIconsArray().size(), 6u);
    ASSERT_TRUE(driver.runUntil([&] { return picturesShown(); }, 20)) << missing;
    shoot("home-class-page.png");
    auto lists = server_->requests();
    int goodsLists = 0;
    for (auto& request : lists) {
        if (request.path == "/Class/ClassData") {
            EXPECT_EQ(request.field("id"), "2");
        }
        if (request.path == "/Product/ProductList") {
            ++goodsLists;
            EXPECT_EQ(request.field("CateId"), "2");
            EXPECT_EQ(request.field("OrderBy"), "new");
            EXPECT_EQ(request.field("Skip"), "0");
            EXPECT_EQ(request.field("Take"), "10");
        }
    }
    EXPECT_EQ(goodsLists, 1);
    EXPECT_EQ(requestsTo("/Class/2"), 1);

    // A swipe to the left turns to the next class; one to the right comes back.
    auto pages = board()->slidingPages();
    CGRect area = pages->frame();
    CGPoint middle = pages->superview()->convertPointToView(CGPointMake(area.midX(), area.minY() + 250), nullptr);
    auto swiped = driver.drag(middle, CGPointMake(middle.x - 250, middle.y), 0.2);
    ASSERT_TRUE(swiped) << swiped.message;
    host.advance(1);
    EXPECT_EQ(pages->currentPage(), 3);
    EXPECT_TRUE(std::dynamic_pointer_cast<UIButton>(board()->slidingMenu()->viewWithTag(TTSlidingMenu::kTagBase + 3))->isSelected());
    ASSERT_TRUE(driver.runUntil([&] { return requestsTo("/Class/3") == 1; }));
    swiped = driver.drag(middle, CGPointMake(middle.x + 250, middle.y), 0.2);
    ASSERT_TRUE(swiped) << swiped.message;
    host.advance(1);
    EXPECT_EQ(pages->currentPage(), 2);
    host.advance(1);
    EXPECT_EQ(requestsTo("/Class/2"), 1);  // a page shown before keeps its content
    EXPECT_EQ(requestsTo("/Class/5"), 0);  // one never shown asks for nothing
}

TEST_F(HomeTabTest, TopButtonServesThePageOnScreen) {
    openHome();
    // Scrolled down by a finger: a drag upwards on the page, then the fling settles.
    auto scrollDown = [&](UIScrollView& page) {
        ASSERT_TRUE(driver.drag({180, 500}, {180, 200}, 0.3));
        host.advance(3);
        ASSERT_GT(page.contentOffset().y, 100);
    };
    auto tapTopButton = [&] {
        ASSERT_TRUE(driver.tap(board()->topButton()));
        host.advance(1);
    };
    tap("美妆");
    auto beauty = classPage(2);
    ASSERT_TRUE(driver.runUntil([&] { return !beauty->goodsArray().empty(); }));
    scrollDown(*beauty);

    // Back on the home feed, shown before the class page, the button brings the feed up.
    tap("首页");
    scrollDown(*homeView());
    tapTopButton();
    EXPECT_EQ(homeView()->contentOffset().y, 0);
    EXPECT_GT(beauty->contentOffset().y, 100) << "a page not on screen stays where it was";

    tap("美妆");
    tapTopButton();
    EXPECT_EQ(beauty->contentOffset().y, 0);
}

// Goods groups scrolled off a class page let go of their grids and pictures (the page's
// cells waiting for reuse would otherwise keep them on every page seen), and show them
// again when scrolled back.
TEST_F(HomeTabTest, GoodsGroupsOffTheClassPageLetGoOfTheirPictures) {
    openHome();
    tap("美妆");
    auto beauty = classPage(2);
    ASSERT_TRUE(driver.runUntil([&] { return beauty->goodsArray().size() > 2; })) << driver.viewTree();
    host.advance(0.5);
    std::vector<std::weak_ptr<UIView>> grids;
    auto noteGrids = [&] {
        for (auto& cell : driver.findAllOfType<VLGoodsCell>())
            if (cell->goodsView()) grids.push_back(cell->goodsView());
    };
    noteGrids();
    for (int drag = 0; drag < 12 && beauty->contentOffset().y + beauty->bounds().size.height < beauty->contentSize().height - 1;
         ++drag) {
        ASSERT_TRUE(driver.drag({180, 550}, {180, 150}, 0.3));
        host.advance(3);
        noteGrids();
    }
    ASSERT_GT(beauty->contentOffset().y, 600) << "the page is longer than two screens";
    long kept = 0;
    for (auto& weak : grids)
        if (auto grid = weak.lock(); grid && !grid->window()) ++kept;
    EXPECT_EQ(kept, 0) << "goods grids kept off screen, of " << grids.size() << " shown";

    beauty->setContentOffset(CGPointZero);
    host.advance(0.5);
    auto shown = driver.findAllOfType<VLGoodsCell>();
    ASSERT_FALSE(shown.empty());
    for (auto& cell : shown) EXPECT_TRUE(cell->goodsView() && !cell->goodsView()->subviews().empty());
    ASSERT_TRUE(driver.runUntil([&] { return picturesShown(); }, 20)) << missing;
    shoot("home-class-page-scrolled-back.png");
}

TEST_F(HomeTabTest, HeadersScrollAwayWithTheFeed) {
    openHome();
    for (auto [offset, inset] : {std::pair<double, double>{50, -50}, {108, -108}, {200, -108}}) {
        homeView()->setContentOffset(CGPointMake(0, offset));
        EXPECT_EQ(homeView()->contentInset().top, inset) << offset;
    }
}

TEST_F(HomeTabTest, SuggestionHeadersScrollAwayWithTheWords) {
    openHome();
    openSuggestions();
    auto words = board()->searchView();
    for (auto [offset, inset] : {std::pair<double, double>{25, -25}, {40, -40}, {120, -40}, {-30, -40}}) {
        words->setContentOffset(CGPointMake(0, offset));
        EXPECT_EQ(words->contentInset().top, inset) << offset;  // a pull past the top leaves it
        EXPECT_EQ(words->contentInset().bottom, 0) << offset;
    }
}

TEST_F(HomeTabTest, CarouselTurnsEveryThreeSecondsAndOpensItsPicture) {
    openHome();
    auto carousel = homeView()->scroller();
    ASSERT_TRUE(carousel);
    const auto count = static_cast<std::int32_t>(homeView()->headPicsArray().size());
    ASSERT_GE(count, 3);
    // It began turning when its row first showed, which the feed's reply decides: the clock
    // moves in tenths until it turns, and the count starts from that turn.
    auto turnFrom = [&](std::int32_t page) {
        for (int tenth = 0; tenth < 50 && carousel->currentPage() == page; ++tenth) host.advance(0.1);
        return carousel->currentPage();
    };
    auto page = turnFrom(carousel->currentPage());
    host.advance(2.7);
    EXPECT_EQ(carousel->currentPage(), page) << "turned before three seconds";
    host.advance(0.2 + 1);  // the turn, then its slide
    EXPECT_EQ(carousel->currentPage(), (page + 1) % count);

    // The third picture is the leading tail class of the first top class: its own list.
    for (int turns = 0; turns < count && carousel->currentPage() != 2; ++turns) turnFrom(carousel->currentPage());
    ASSERT_EQ(carousel->currentPage(), 2);
    ASSERT_TRUE(driver.tap(carousel));
    auto list = opened<VLSearchShopBoard>();
    ASSERT_TRUE(list);
    ASSERT_TRUE(list->album());
    EXPECT_EQ(list->album()->type, 30u);
    EXPECT_EQ(list->title(), "婴儿奶粉");
}

TEST_F(HomeTabTest, FeedItemsOpenTheirListOrGoods) {
    openHome();
    // The first hot-sell block's big picture is a collection.
    ASSERT_TRUE(driver.scrollToText(homeView(), "本季热销"));
    auto hot = homeView()->hotSellArray()[0];
    homeView()->setContentOffset(CGPointMake(0, 300));
    host.advance(0.5);
    auto bigPicture = driver.findAll([](const UIView& v) { return v.tag() == 0 && v.className() == "UIButton" && v.superview() && v.superview()->superview() && v.superview()->superview()->className() == "VLTitleAndImageCell"; });
    ASSERT_FALSE(bigPicture.empty());
    ASSERT_TRUE(driver.tap(bigPicture.front()));
    auto list = opened<VLSearchShopBoard>();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->album()->type, 90u);
    EXPECT_EQ(list->album().get(), hot->ablum.get());
    backHome();

    // A goods tile of a class block opens that goods.
    ASSERT_TRUE(driver.scrollToText(homeView(), "分类精品"));
    homeView()->setContentOffset(CGPointMake(0, homeView()->contentOffset().y + 250));
    host.advance(0.5);
    auto row = driver.findAllOfType<VLTitleAndBtnCell>();
    ASSERT_FALSE(row.empty());
    auto tile = row.front()->btnScroller()->subviews().front();
    std::string name = std::dynamic_pointer_cast<UILabel>(tile->subviews()[1])->text();
    ASSERT_TRUE(driver.tap(tile));
    auto goodsPage = opened<VLShopDetailsBoard>();
    ASSERT_TRUE(goodsPage);
    ASSERT_TRUE(goodsPage->shop());
    EXPECT_EQ(goodsPage->shop()->name, name);
}

TEST_F(HomeTabTest, QuickEntriesOpenTheirBoards) {
    openHome();
    struct Case {
        const char* entry;
        const char* boardClass;
    };
    // Coupons and points need a signed-in user. (The scanner has tests of its own.)
    for (auto c : {Case{"抵用券", "QNLoginBoard"}, Case{"团购", "VLGroupBuyBoard"}, Case{"积分", "QNLoginBoard"},
                   Case{"商品分类", "VLClassificationBoard"}}) {
        tap(c.entry);
        host.advance(0.5);
        EXPECT_EQ(nav()->topViewController()->className(), c.boardClass) << c.entry;
        backHome();
    }
    board()->openQuickEntry(5);
    EXPECT_EQ(overlayText(), "暂未开通，敬请期待哦~");
}

TEST_F(HomeTabTest, BellShowsUnreadMessagesAndOpensTheMessageCentre) {
    openHome();
    auto dot = board()->bellView()->viewWithTag(VLHomeBoard::kDotTag);
    ASSERT_TRUE(dot);
    EXPECT_TRUE(dot->isHidden());
    VLNewsBoard::sharedInstance()->setHasUnread(true);
    EXPECT_FALSE(dot->isHidden());
    // Signed out: the login board, and the dot stays.
    ASSERT_TRUE(driver.tap(board()->bellView()));
    EXPECT_TRUE(opened<QNLoginBoard>());
    EXPECT_FALSE(dot->isHidden());
    backHome();
    FKUser::sharedInstance()->setUserid(10001);
    ASSERT_TRUE(driver.tap(board()->bellView()));
    EXPECT_TRUE(opened<VLNewsBoard>());
    EXPECT_TRUE(dot->isHidden());
    VLNewsBoard::sharedInstance()->setHasUnread(false);
}

// The way a signed-in customer reads a message: the bell, the centre (pulled for the newest),
// a message, its detail and the detail's menu, whose "搜索" opens search. VELMORA_SHOTS keeps
// a picture of each step.
TEST_F(HomeTabTest, FromTheBellThroughAMessageToSearch) {
    keepDemoSignIn();
    openHome();
    ASSERT_TRUE(driver.runUntil([&] { return VLSessionToken::token().has_value(); }, 20)) << "the launch signs in";
    ASSERT_TRUE(driver.tap(board()->bellView()));
    auto centre = opened<VLNewsBoard>();
    ASSERT_TRUE(centre);
    ASSERT_TRUE(driver.drag({180, 200}, {180, 500}, 0.5, 10, 0.2));  // the shared centre may have loaded before
    ASSERT_TRUE(driver.runUntil([&] { return centre->newsArray().size() == 10; }, 20));
    host.advance(1);
    shoot("walk-1-message-centre.png");
    EXPECT_TRUE(driver.isVisible(*driver.findByText("双十二返场 满199减50")));

    tap("双十二返场 满199减50");
    auto details = opened<VLNewsDetailsBoard>();
    ASSERT_TRUE(details);
    shoot("walk-2-message-detail.png");
    EXPECT_TRUE(driver.isVisible(*driver.findByText("消息详情")));
    auto more = details->rightImageView()->convertRectToView(details->rightImageView()->bounds(), nullptr);
    EXPECT_EQ(more.size.width, 25);
    EXPECT_EQ(375 - (more.origin.x + more.size.width), 15) << "the more button keeps off the screen's edge";

    ASSERT_TRUE(driver.tap(details->rightImageView()));
    host.advance(0.5);
    shoot("walk-3-message-menu.png");
    ASSERT_TRUE(details->menu());
    for (const char* entry : {"消息", "搜索", "分享"}) EXPECT_TRUE(driver.isVisible(*driver.findByText(entry))) << entry;

    tap("搜索");
    auto search = opened<VLSearchBoard>();
    ASSERT_TRUE(search);
    ASSERT_TRUE(driver.runUntil([&] { return search->searchView() != nullptr; }, 20));
    host.advance(0.5);
    shoot("walk-4-search.png");
    EXPECT_TRUE(driver.isVisible(*search->searchField()));
    backHome();
}

TEST_F(HomeTabTest, SearchFromAHotWordAndFromTheField) {
    openHome();
    openSuggestions();
    shoot("home-suggestions.png");
    EXPECT_TRUE(driver.findByText("热门搜索"));
    EXPECT_TRUE(driver.findByText("最近搜索"));
    EXPECT_TRUE(driver.findByText("取消"));
    EXPECT_EQ(requestsTo("/Product/ProductHotsTarget"), 1);
    EXPECT_FALSE(ProgressHUD::isVisible());

    tap("口红");
    auto list = opened<VLSearchShopBoard>();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->searchKey(), "口红");
    EXPECT_EQ(history(), std::vector<std::string>{"口红"});
    EXPECT_FALSE(board()->searchView());
    ASSERT_TRUE(driver.runUntil([&] { return !list->goods().empty(); }));

    // Back home: the field and the bell are in the bar again.
    backHome();
    EXPECT_EQ(board()->navigationItem()->titleView(), board()->searchField());
    EXPECT_FALSE(driver.findByText("取消"));
    openSuggestions();
    EXPECT_TRUE(board()->searchField()->isFirstResponder());
    ASSERT_TRUE(driver.type("围巾"));
    ASSERT_TRUE(driver.pressReturn());
    list = opened<VLSearchShopBoard>();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->searchKey(), "围巾");
    EXPECT_EQ(history(), (std::vector<std::string>{"围巾", "口红"}));
    EXPECT_FALSE(board()->searchView());
    backHome();

    // Cancel closes the suggestions and brings the bell back; an empty return searches nothing.
    openSuggestions();
    EXPECT_TRUE(driver.findByText("围巾"));  // among the recent words now
    tap("取消");
    EXPECT_FALSE(board()->searchView());
    EXPECT_EQ(board()->navigationItem()->rightBarButtonItems().back()->customView(), board()->bellView());
    openSuggestions();
    board()->searchField()->setText("");  // the field keeps the last word until emptied
    ASSERT_TRUE(driver.pressReturn());
    host.advance(0.5);
    EXPECT_EQ(nav()->topViewController(), board());
    EXPECT_EQ(history().size(), 2u);
}

TEST_F(HomeTabTest, ALongWordInTheSearchFieldStopsBeforeItsClearButton) {
    openHome();
    openSuggestions();
    auto field = board()->searchField();
    ASSERT_TRUE(driver.type("儿童防蓝光护眼学习台灯带无线充电和夜灯功能"));
    host.advance(0.5);
    auto clear = field->clearButton();
    ASSERT_TRUE(clear);
    auto shot = host.screenshot();
    shoot("home-search-long-word.png");
    // The field's text is black; its background and the button are light greys and white.
    const double scale = shot->scale();
    const CGRect box = field->convertRectToView(field->bounds(), nullptr);
    const CGRect button = clear->convertRectToView(clear->bounds(), nullptr);
    auto inkIn = [&](CGFloat from, CGFloat to) {
        int count = 0;
        for (int y = int(box.minY() * scale); y < int(box.maxY() * scale); ++y)
            for (int x = int(from * scale); x < int(to * scale); ++x) {
                RGBA p = pixel(*shot, x, y);
                count += (p.r * 3 + p.g * 6 + p.b) / 10 < 120;
            }
        return count;
    };
    EXPECT_GT(inkIn(button.minX() - 30, button.minX()), 0) << "the word reaches up to the button";
    EXPECT_EQ(inkIn(button.minX(), box.maxX()), 0) << "the word runs under the button";
}

TEST_F(HomeTabTest, WordHistoryKeepsTwelveNewestFirstAcrossRestarts) {
    for (int i = 1; i <= 12; ++i) VLSearchHistoryUtil::insertHistory("词" + std::to_string(i));
    openHome();
    openSuggestions();
    // Searching a word again moves it to the front; a thirteenth word drops the oldest.
    tap("词5");
    backHome();
    openSuggestions();
    ASSERT_TRUE(driver.type("蓝牙耳机\n"));
    backHome();
    std::vector<std::string> expected{"蓝牙耳机", "词5", "词12", "词11", "词10", "词9", "词8", "词7", "词6", "词4", "词3", "词2"};
    EXPECT_EQ(history(), expected);

    // What the file holds is what the next start reads.
    NSUserDefaults stored(NSUserDefaults::standardUserDefaults().path());
    std::vector<std::string> read;
    for (auto& entry : stored.arrayForKey("VL_HIS_KEY").elements()) read.push_back(entry["Name"].text());
    EXPECT_EQ(read, expected);
    openSuggestions();
    EXPECT_TRUE(driver.findByText("蓝牙耳机"));
    EXPECT_FALSE(driver.findByText("词1"));
}

TEST_F(HomeTabTest, SearchBoardSuggestsAndSearches) {
    openHome();
    VLSearchHistoryUtil::insertHistory("坚果");
    auto search = std::make_shared<VLSearchBoard>();
    nav()->pushViewController(search, false);
    ASSERT_TRUE(driver.runUntil([&] { return search->searchView() != nullptr; }));
    host.advance(0.5);
    EXPECT_EQ(search->searchArray().count(), 12u);
    EXPECT_TRUE(driver.findByText("坚果"));
    // Cancelling ends editing and keeps the suggestions.
    ASSERT_TRUE(driver.tap(search->searchField()));
    tap("取消");
    EXPECT_TRUE(search->searchView()->superview());
    tap("坚果");
    auto list = opened<VLSearchShopBoard>();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->searchKey(), "坚果");
    nav()->popViewControllerAnimated(false);
    host.advance(0.5);
    ASSERT_TRUE(driver.runUntil([&] { return requestsTo("/Product/ProductHotsTarget") == 2; }));
    ASSERT_TRUE(driver.tap(search->searchField()));
    ASSERT_TRUE(driver.type("四件套\n"));
    list = opened<VLSearchShopBoard>();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->searchKey(), "四件套");
    EXPECT_EQ(history(), (std::vector<std::string>{"四件套", "坚果"}));
}

}  // namespace
