// The boards that reload whole with a pull-down and no paging of their own (the home feed,
// a class page, the address list, the goods page and its coupon panel): a pull whose requests
// fail ends its header and keeps what the board shows, and the next pull is taken again.
// One table of the boards, each broken by the shop's replies for its paths.

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Catalogue/Goods/VLShopping.h"
#include "Catalogue/GoodsDetail/VLShopDetailsBoard.h"
#include "Catalogue/Home/VLHomeBoard.h"
#include "Catalogue/Home/VLHomeView.h"
#include "Catalogue/Home/VLNavTableView.h"
#include "Catalogue/Slider/TTSlidingMenuItem.h"
#include "Orders/Address/VLAddressBoard.h"
#include "Promotions/Coupon/VLDiscountView.h"
#include "kits/refresh/RefreshHeader.h"
#include "kits/refresh/UIScrollView+Refresh.h"
#include "net/HTTPEngine.h"
#include "tests/support/SignedInShopFixture.h"
#include "uikit/scroll/UITableView.h"

namespace {

class PullDownFailureTest;

struct PulledBoard {
    const char* name;
    // Opens the board, waits for its first load and gives the list its header sits on.
    std::function<std::shared_ptr<UIScrollView>(PullDownFailureTest&)> open;
    // The requests one pull sends; each is broken in turn.
    std::vector<std::string> paths;
    // What the board shows, to check it is kept.
    std::function<std::size_t(UIScrollView&)> shown;
    // The coupon panel empties its list when the shop refuses it, and keeps it only when
    // no reply comes.
    bool refusalKeepsWhatIsShown = true;
};

void PrintTo(const PulledBoard& board, std::ostream* out) { *out << board.name; }

class PullDownFailureTest : public SignedInShopTest, public ::testing::WithParamInterface<PulledBoard> {
public:
    // The home board as the window's root, once its class list and feed are in.
    std::shared_ptr<VLHomeBoard> openHome() {
        auto home = std::make_shared<VLHomeBoard>();
        home->setIsTop(true);
        nav = UINavigationController::initWithRootViewController(home);
        host.window()->setRootViewController(nav);
        EXPECT_TRUE(waitFor([&] {
            return requestsTo("/Class") > 0 && requestsTo("/HomePage") > 0 && HTTPEngine::shared().activeCount() == 0;
        }));
        host.advance(0.5);
        return home;
    }
    std::shared_ptr<UIScrollView> homeFeed() {
        auto home = openHome();
        if (home->slidingMenus().empty()) return nullptr;
        return std::dynamic_pointer_cast<VLHomeView>(home->slidingMenus()[0]->item_view);
    }
    std::shared_ptr<UIScrollView> classPage() {
        auto home = openHome();
        if (home->slidingMenus().size() < 2) return nullptr;
        auto item = home->slidingMenus()[1];
        EXPECT_TRUE(driver.tapText(item->item_name));
        auto page = std::dynamic_pointer_cast<VLNavTableView>(item->item_view);
        EXPECT_TRUE(waitFor([&] { return page && !page->goodsArray().empty() && settled(); }));
        classPath_ = "/Class/" + std::to_string(item->item_id);
        return page;
    }
    std::shared_ptr<UIScrollView> addressList() {
        auto board = std::make_shared<VLAddressBoard>();
        nav->pushViewController(board, false);
        host.advance(0.5);
        EXPECT_TRUE(waitFor([&] { return !board->nodes().empty() && !ProgressHUD::isVisible(); }));
        return board->tableView();
    }
    // The page of the demo goods 1023, its detail and reviews in.
    std::shared_ptr<VLShopDetailsBoard> openGoodsPage() {
        auto goods = std::make_shared<VLShopping>();
        goods->product_ID = "1023";
        auto board = std::make_shared<VLShopDetailsBoard>();
        board->setShop(goods);
        nav->pushViewController(board, false);
        host.runPending();
        EXPECT_TRUE(waitFor([&] { return !goods->name.empty() && !board->commentArray().empty() && settled(); }));
        host.advance(0.5);
        return board;
    }
    std::shared_ptr<UIScrollView> goodsPage() { return openGoodsPage()->tableView(); }
    std::shared_ptr<UIScrollView> couponPanel() {
        auto board = openGoodsPage();
        EXPECT_TRUE(driver.tapText("点击领取优惠券"));
        auto panel = board->discountView();
        EXPECT_TRUE(waitFor([&] { return panel && !panel->discountArray().empty() && settled(); }));
        host.advance(3);  // the overlay goes
        return panel;
    }

protected:
    bool settled() { return HTTPEngine::shared().activeCount() == 0; }
    // A path of the table, with the class page's own id put in.
    std::string path(const std::string& entry) const { return entry == "/Class/<id>" ? classPath_ : entry; }
    int asked() {
        int count = 0;
        for (auto& entry : GetParam().paths) count += requestsTo(path(entry));
        return count;
    }
    // Pulls, and waits until the pull's requests have been answered.
    void pull(UIScrollView& list) {
        const int before = asked();
        const CGRect frame = list.convertRectToView(list.bounds(), nullptr);
        // Below the navigation bar, which a list may lie under.
        const CGFloat x = frame.origin.x + frame.size.width / 2, y = std::max<CGFloat>(frame.origin.y, 64) + 20;
        ASSERT_TRUE(driver.drag({x, y}, {x, y + 300}, 0.5, 10, 0.2));
        ASSERT_TRUE(waitFor([&] { return asked() > before && settled(); })) << GetParam().name;
        host.advance(0.5);
    }

    std::string classPath_;
};

const PulledBoard kBoards[] = {
    {"home feed", [](PullDownFailureTest& t) { return t.homeFeed(); }, {"/HomePage"},
     [](UIScrollView& list) { return std::size_t(dynamic_cast<UITableView&>(list).numberOfRowsInSection(2)); }},
    {"class page", [](PullDownFailureTest& t) { return t.classPage(); }, {"/Class/<id>", "/Product/ProductList"},
     [](UIScrollView& list) { return dynamic_cast<VLNavTableView&>(list).recommendArray().size(); }},
    {"address list", [](PullDownFailureTest& t) { return t.addressList(); }, {"/Account/CusAddressList"},
     [](UIScrollView& list) { return std::size_t(dynamic_cast<UITableView&>(list).numberOfSections()); }},
    {"goods page", [](PullDownFailureTest& t) { return t.goodsPage(); }, {"/Product/ProductDetailV2"},
     [](UIScrollView& list) {
         // Every row, the pictures, description and parameters among them.
         auto& table = dynamic_cast<UITableView&>(list);
         std::size_t rows = 0;
         for (long section = 0; section < table.numberOfSections(); ++section)
             rows += std::size_t(table.numberOfRowsInSection(section));
         return rows;
     }},
    {"coupon panel", [](PullDownFailureTest& t) { return t.couponPanel(); }, {"/Activity/TicketRuleList"},
     [](UIScrollView& list) { return dynamic_cast<VLDiscountView&>(list).discountArray().size(); }, false},
};

TEST_P(PullDownFailureTest, AFailedPullEndsItsHeaderKeepsWhatIsShownAndAnotherPullIsTaken) {
    const auto& board = GetParam();
    auto list = board.open(*this);
    ASSERT_TRUE(list) << board.name;
    auto header = refreshHeader(*list);
    ASSERT_TRUE(header);
    const auto shown = board.shown(*list);
    ASSERT_GT(shown, 0u) << board.name;

    const char* const refusal = R"({"Code":500,"Message":"服务器繁忙"})";
    for (const char* broken : {"<html>502 Bad Gateway</html>", refusal}) {
        SCOPED_TRACE(broken);
        for (auto& entry : board.paths) {
            testshop::ScriptedReply reply;
            reply.body = broken;
            if (broken[0] == '<') reply.contentType = "text/html";
            server->scriptReply(path(entry), reply);
        }
        pull(*list);
        if (HasFatalFailure()) return;
        EXPECT_FALSE(header->isRefreshing()) << board.name << ": the header spins on";
        const bool kept = broken != refusal || board.refusalKeepsWhatIsShown;
        EXPECT_EQ(board.shown(*list), kept ? shown : 0) << board.name;
        // Whatever the board said about it goes (a long message stays longer).
        for (int second = 0; second < 10 && ProgressHUD::isVisible(); ++second) host.advance(1);
        server->clearScriptedReplies();
    }

    // The person tries again, and this time the shop answers.
    pull(*list);
    if (HasFatalFailure()) return;
    EXPECT_FALSE(header->isRefreshing()) << board.name;
    EXPECT_EQ(board.shown(*list), shown) << board.name;
}

INSTANTIATE_TEST_SUITE_P(EveryBoard, PullDownFailureTest, ::testing::ValuesIn(kBoards),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (auto& c : name)
                                 if (c == ' ') c = '_';
                             return name;
                         });

}  // namespace
