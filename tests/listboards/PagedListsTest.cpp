// Every paged list of the app pages and fails the same way: a page that fails ends the
// spinning control, keeps the rows and is asked again by the next load-more; a short page
// puts the end marker under the list; a list with rows shows its footer and an empty one
// none. One table of the list boards, each fed scripted pages by the shop.

#include <algorithm>
#include <functional>
#include <ostream>
#include <memory>
#include <string>

#include "AppCore/My/VLMyCollectionBoard.h"
#include "AppCore/News/VLNewsBoard.h"
#include "Catalogue/Goods/VLShopping.h"
#include "Catalogue/GoodsList/VLSearchShopBoard.h"
#include "Catalogue/Router/VLAlbumModel.h"
#include "Orders/AfterSale/VLApplyOrderBoard.h"
#include "Orders/OrderList/VLAllOrderBoard.h"
#include "Orders/Review/VLCommentListBoard.h"
#include "Promotions/Coupon/VLDiscountListBoard.h"
#include "Promotions/GroupBuy/VLGroupBuyBoard.h"
#include "Promotions/Points/VLIntegralBoard.h"
#include "kits/refresh/RefreshFooter.h"
#include "kits/refresh/RefreshHeader.h"
#include "kits/refresh/UIScrollView+Refresh.h"
#include "tests/support/Screenshots.h"
#include "tests/support/SignedInShopFixture.h"
#include "uikit/UIButton.h"

namespace {

// How a list names the page it asks for.
enum class Paging { Skip, PageNo, OnePage };

struct ListCase {
    const char* name;
    const char* path;
    Paging paging;
    std::function<std::shared_ptr<VLTableViewBoard>()> make;
    // One record of the list's reply.
    std::function<std::string(int)> record;
    // The records the list holds.
    std::function<std::size_t(VLTableViewBoard&)> held;
    // The row an empty list shows in place of its records; nullptr: none, the list is blank.
    const char* emptyText = nullptr;
    // A row of its own above the records (the group buys' countdown head), there also when
    // the list is empty.
    bool headRow = false;
};

template <class Board>
std::function<std::size_t(VLTableViewBoard&)> holding(std::size_t (*count)(Board&)) {
    return [count](VLTableViewBoard& board) { return count(dynamic_cast<Board&>(board)); };
}

std::string order(int i) {
    return R"({"OrderNo":"VL2026000)" + std::to_string(1000 + i) +
           R"(","OrderCate":1,"CreateTime":"2026-12-01 10:00:00","OrderDetail":[{"Name":"测试商品","OrderNum":1,"OrderPrice":"9.90","Product_ID":"1001"}]})";
}
std::string goods(int i) {
    return R"({"ActionData":{"ActionType":40,"ProductID":)" + std::to_string(1001 + i) +
           R"(},"ShowData":{"Title":"商品)" + std::to_string(i) + R"(","Price":"9.90"}})";
}
std::string coupon(int i) {
    return R"({"TicketNo":"T)" + std::to_string(i) + R"(","TicketRuleID":")" + std::to_string(i) +
           R"(","Amount":"10","Limit":"100","IsReceived":false,"BeginTime":"2026-01-01","EndTime":"2027-01-01"})";
}

std::shared_ptr<VLSearchShopBoard> goodsList(std::uint64_t type) {
    auto board = std::make_shared<VLSearchShopBoard>();
    if (type == 0) {
        board->setSearchKey("奶粉");
        return board;
    }
    auto album = std::make_shared<VLAlbumModel>();
    album->type = type;
    album->albumId = "2";
    album->title = "精选";
    board->setAlbum(album);
    return board;
}

const ListCase kLists[] = {
    {"all orders", "/Order/OrderList", Paging::Skip, [] { return std::make_shared<VLAllOrderBoard>(); }, order,
     holding<VLAllOrderBoard>([](VLAllOrderBoard& b) { return b.nodes().size(); })},
    {"after-sale orders", "/Order/OrderList", Paging::Skip, [] { return std::make_shared<VLApplyOrderBoard>(); }, order,
     holding<VLApplyOrderBoard>([](VLApplyOrderBoard& b) { return b.nodes().size(); })},
    {"reviews", "/Product/ProductReviewList", Paging::PageNo,
     [] {
         auto board = std::make_shared<VLCommentListBoard>();
         auto shop = std::make_shared<VLShopping>();
         shop->product_ID = "1001";
         board->setShop(shop);
         return board;
     },
     [](int i) { return R"({"NickName":"买家)" + std::to_string(i) + R"(","ReviewText":"好","CreateTime":"2026-12-01","Imgs":[]})"; },
     holding<VLCommentListBoard>([](VLCommentListBoard& b) { return b.commentArray().size(); })},
    {"coupons not used", "/Account/CusTicketList", Paging::PageNo, [] { return std::make_shared<VLNotUsedDiscountBoard>(); },
     coupon, holding<VLDiscountListBoard>([](VLDiscountListBoard& b) { return b.discountArray().size(); })},
    {"coupons used", "/Account/CusTicketList", Paging::PageNo, [] { return std::make_shared<VLAlreadyDisBoard>(); }, coupon,
     holding<VLDiscountListBoard>([](VLDiscountListBoard& b) { return b.discountArray().size(); })},
    {"coupons expired", "/Account/CusTicketList", Paging::PageNo, [] { return std::make_shared<VLExpiredDisBoard>(); },
     coupon, holding<VLDiscountListBoard>([](VLDiscountListBoard& b) { return b.discountArray().size(); })},
    {"coupons to collect", "/Activity/TicketRuleList", Paging::OnePage,
     [] { return std::make_shared<VLNotReceiveDisBoard>(); }, coupon,
     holding<VLDiscountListBoard>([](VLDiscountListBoard& b) { return b.discountArray().size(); })},
    {"group buys", "/Activity/GroupByList", Paging::PageNo, [] { return std::make_shared<VLGroupBuyBoard>(); },
     // Far from their end, so no countdown asks the list again meanwhile.
     [](int i) {
         return R"({"GroupID":")" + std::to_string(i) + R"(","Name":"团购)" + std::to_string(i) +
                R"(","TStatus":1,"Seconds":90000,"NeedNum":"5","JoinNum":"1","GroupPrice":"9.9","MarketPrice":"19.9"})";
     },
     holding<VLGroupBuyBoard>([](VLGroupBuyBoard& b) { return b.groupListModelArr().size(); }), nullptr, true},
    {"points bill", "/Account/CusPointList", Paging::PageNo, [] { return std::make_shared<VLIntegralBoard>(); },
     [](int i) { return R"({"CreateTime":"12-01","ProductName":"商品)" + std::to_string(i) + R"(","Points":"+10"})"; },
     holding<VLIntegralBoard>([](VLIntegralBoard& b) { return b.integralListArr().size(); }), "没有积分记录"},
    {"messages", "/Account/MessageCenter", Paging::Skip, [] { return std::make_shared<VLNewsBoard>(); },
     [](int i) { return R"({"ID":")" + std::to_string(i) + R"(","Title":"消息","MsgContent":"内容","MsgType":"1"})"; },
     holding<VLNewsBoard>([](VLNewsBoard& b) { return b.newsArray().size(); })},
    {"favourites", "/Account/CusProductFavList", Paging::Skip, [] { return std::make_shared<VLMyCollectionBoard>(); },
     goods, holding<VLMyCollectionBoard>([](VLMyCollectionBoard& b) { return b.goodsArray().size(); })},
    {"goods of a search", "/Product/ProductList", Paging::Skip, [] { return goodsList(0); }, goods,
     holding<VLSearchShopBoard>([](VLSearchShopBoard& b) { return b.goods().size(); })},
    {"goods of a collection", "/Product/ProductCollectionList", Paging::PageNo, [] { return goodsList(90); }, goods,
     holding<VLSearchShopBoard>([](VLSearchShopBoard& b) { return b.goods().size(); })},
};

void PrintTo(const ListCase& list, std::ostream* out) { *out << list.name; }

class PagedListsTest : public SignedInShopTest, public ::testing::WithParamInterface<ListCase> {
protected:
    void TearDown() override {
        // The board goes before the shop, so no reply of it is left waiting.
        if (nav) nav->popToRootViewControllerAnimated(false);
        host.advance(1);
        SignedInShopTest::TearDown();
    }

    void script(const std::string& records) {
        testshop::ScriptedReply reply;
        reply.body = R"({"Code":200,"Message":"","Data":[)" + records + "]}";
        server->scriptReply(GetParam().path, reply);
    }
    void scriptPage(int from, int count) {
        std::string records;
        for (int i = from; i < from + count; ++i) records += (i > from ? "," : "") + GetParam().record(i);
        script(records);
    }
    // A reply that is no envelope at all, as a proxy's error page.
    void scriptBroken() {
        testshop::ScriptedReply reply;
        reply.body = "<html>502 Bad Gateway</html>";
        reply.contentType = "text/html";
        server->scriptReply(GetParam().path, reply);
    }

    // The page the list asked last, in the shop's numbering.
    long lastPageAsked() const {
        auto* request = lastRequestTo(GetParam().path);
        if (!request) return -1;
        if (GetParam().paging == Paging::Skip) return std::stol(request->field("Skip")) / 10;
        if (GetParam().paging == Paging::PageNo) return std::stol(request->field("PageNo"));
        return 1;
    }
    long firstPage() const { return GetParam().paging == Paging::Skip ? 0 : 1; }

    // Fires a control and waits until its request is answered and the list has settled.
    void fire(RefreshComponent& control) {
        const int before = requestsTo(GetParam().path);
        control.beginRefreshing();
        ASSERT_TRUE(waitFor([&] { return requestsTo(GetParam().path) > before && control.state() != RefreshState::Refreshing; }))
            << GetParam().name;
        // Whatever the list said about it has gone again.
        host.advance(5);
    }
    void expectControlsAtRest(const char* step) {
        EXPECT_NE(refreshHeader(*table())->state(), RefreshState::Refreshing) << GetParam().name << ": " << step;
        if (auto footer = refreshFooter(*table())) {
            EXPECT_NE(footer->state(), RefreshState::Refreshing) << GetParam().name << ": " << step;
        }
    }
    // The end marker as the person sees it.
    bool endMarkerShown() {
        auto marker = driver.findByText("已经全部加载完毕");
        return marker && driver.isVisible(*marker);
    }
    std::size_t held() { return GetParam().held(*board); }
    std::shared_ptr<UITableView> table() { return board->tableView(); }
    RefreshFooter& footer() { return *refreshFooter(*table()); }
    RefreshHeader& header() { return *refreshHeader(*table()); }

    std::shared_ptr<VLTableViewBoard> board;
};

TEST_P(PagedListsTest, FailedPagesEndTheirControlAndAreAskedAgainShortPagesEndTheListAndOnlyRowsShowTheFooter) {
    const auto& list = GetParam();
    const bool pages = list.paging != Paging::OnePage;
    scriptPage(0, 10);
    board = list.make();
    nav->pushViewController(board, false);
    ASSERT_TRUE(waitFor([&] { return held() == 10 && !ProgressHUD::isVisible(); })) << list.name << " " << held();
    host.advance(0.5);
    EXPECT_EQ(lastPageAsked(), firstPage());
    // A list of one page loads no more: it has no footer at all.
    if (pages) {
        EXPECT_FALSE(footer().isHidden()) << list.name;
    } else {
        EXPECT_FALSE(refreshFooter(*table())) << list.name;
    }
    // The list fills its board to the bottom edge.
    EXPECT_EQ(table()->frame().maxY(), board->view()->bounds().size.height) << list.name;

    if (pages) {
        // A load-more that fails: the rows stay, the footer stops, and the same page comes next.
        scriptBroken();
        fire(footer());
        EXPECT_EQ(lastPageAsked(), firstPage() + 1) << list.name;
        EXPECT_EQ(held(), 10u) << list.name;
        expectControlsAtRest("failed load-more");
        scriptPage(10, 3);
        fire(footer());
        EXPECT_EQ(lastPageAsked(), firstPage() + 1) << list.name;
        EXPECT_EQ(held(), 13u) << list.name;
        EXPECT_EQ(footer().state(), RefreshState::NoMoreData) << list.name;
        EXPECT_FALSE(footer().isHidden()) << list.name;
        EXPECT_TRUE(driver.scrollToText(table(), "已经全部加载完毕")) << list.name;
    }

    // A pull-down that fails keeps the rows and stops spinning.
    const std::size_t shown = held();
    scriptBroken();
    fire(header());
    EXPECT_EQ(lastPageAsked(), firstPage()) << list.name;
    EXPECT_EQ(held(), shown) << list.name;
    expectControlsAtRest("failed pull-down");

    // Emptied: without rows there is no footer to see; a list that shows a row of its own
    // in place of the records keeps it under that row.
    script("");
    fire(header());
    EXPECT_EQ(held(), 0u) << list.name;
    expectControlsAtRest("empty");
    if (list.emptyText) {
        EXPECT_TRUE(driver.scrollToText(table(), list.emptyText)) << list.name;
    }
    std::string shot = std::string("empty-") + list.name + ".png";
    std::replace(shot.begin(), shot.end(), ' ', '-');
    driver.writeScreenshot(screenshotPath(shot));
    if (!pages) {
        EXPECT_FALSE(endMarkerShown()) << list.name;
    } else if (list.emptyText || list.headRow) {
        EXPECT_FALSE(footer().isHidden()) << list.name;
    } else {
        EXPECT_TRUE(footer().isHidden()) << list.name;
        EXPECT_FALSE(endMarkerShown()) << list.name;
    }
    // Rows again bring the footer back.
    if (pages) {
        scriptPage(0, 3);
        fire(header());
        EXPECT_EQ(held(), 3u) << list.name;
        EXPECT_FALSE(footer().isHidden()) << list.name;
        EXPECT_TRUE(driver.scrollToText(table(), "已经全部加载完毕")) << list.name;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryList, PagedListsTest, ::testing::ValuesIn(kLists),
                         [](const ::testing::TestParamInfo<ListCase>& info) {
                             std::string name;
                             for (char c : std::string(info.param.name)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

}  // namespace
