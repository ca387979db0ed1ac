// Prices and counts reach the screen as the shop wrote them ("1.2万", "12.5", "¥99", "面议"):
// only a number that is not finite ("NaN", "inf", "1e400") shows as none, and sums read it
// as 0. Each board is fed every written value of one table, the shop's reply changed on
// its way.

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "AppCore/Widgets/Small/UICustomLineLabel.h"
#include "Catalogue/Goods/VLShopping.h"
#include "Catalogue/GoodsDetail/VLShopDetailsBoard.h"
#include "Catalogue/GoodsDetail/VLShopDetailsCell.h"
#include "Orders/Cart/VLShopBoard.h"
#include "Orders/Cart/VLShoppingCartCell.h"
#include "Orders/ConfirmOrder/VLConfirmOrderBoard.h"
#include "Orders/Order/VLMyAllOrderCell.h"
#include "Orders/OrderList/VLAllOrderBoard.h"
#include "Orders/OrderList/VLResultCell.h"
#include "Orders/OrderList/VLWaitPayBoard.h"
#include "Promotions/GroupBuy/VLGroupBuyBoard.h"
#include "Promotions/GroupBuy/VLGroupGoodsCell.h"
#include "Promotions/GroupBuyDetail/VLGroupBuyDetailBoard.h"
#include "Promotions/GroupBuyDetail/VLGroupBuyDetilsCell.h"
#include "ShopState.h"
#include "net/HTTPEngine.h"
#include "tests/support/SignedInShopFixture.h"
#include "uikit/UIButton.h"
#include "uikit/UILabel.h"
#include "uikit/UINavigationController.h"

namespace {

using nlohmann::json;

// One row of the value table. An empty shown marks a value that is not a finite number, which the
// app draws as no text at all.
struct Written {
    const char* text;   // as the shop writes it
    const char* shown;  // as the app shows it
    double inSums;      // what a sum counts it as
};

// Every test loops over all rows, so a new row becomes a case in each of the four tests.
// keepScreen names screenshots by a row's index here, so reordering rows renames them. The table
// expects sums to read "1.2万" as 1.2 but "¥99" as 0.
const Written kWritten[] = {
    {"1.2万", "1.2万", 1.2},
    {"12.5", "12.5", 12.5},
    {"¥99", "¥99", 0},
    {"面议", "面议", 0},
    {"NaN", "", 0},
    {"inf", "", 0},
    {"-inf", "", 0},
    {"1e400", "", 0},
    // Past the range but no number as a whole: shown, and no sum takes it as infinite.
    {"1e400元", "1e400元", 0},
    {"30", "30", 30},
    {"199.90", "199.90", 199.9},
};

// Gives the two-decimal form that the totals labels use. For example, 1.2 * 2 + 80 = 82.4 becomes
// "82.40". Every value passed in is finite, so the buffer always holds the result.
std::string twoDecimals(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// Checkout adds 10 to goods worth under 200 (by their whole part).
double freight(double goods) { return static_cast<long long>(goods) < 200 ? 10 : 0; }

// Sets each of the keys to the text wherever it stands inside the reply's Data.
std::function<std::string(const std::string&)> keysBecome(std::vector<std::string> keys, std::string text) {
    // Captures keys and text by value, so the returned rewriter stays valid after keysBecome
    // returns and can run on every reply.
    return [keys, text](const std::string& body) {
        // json::parse throws on a body that is not JSON, which would fail the test rather than
        // pass the reply through.
        auto reply = json::parse(body);
        // A recursive std::function holds a reference to itself. A matched key's whole value is
        // replaced and is not searched further, so an object under a matched key becomes the plain
        // text.
        std::function<void(json&)> change = [&](json& value) {
            if (value.is_object())
                for (auto& [key, inner] : value.items()) {
                    if (std::find(keys.begin(), keys.end(), key) != keys.end()) inner = text;
                    else change(inner);
                }
            else if (value.is_array())
                for (auto& inner : value) change(inner);
        };
        // operator[] on a non-const json inserts null when Data is missing. The walk then changes
        // nothing and the reply gains a null Data.
        change(reply["Data"]);
        return reply.dump();
    };
}

// Drives the app's boards against the scripted shop server. The host clock is advanced by hand, so
// every wait ends in host.advance or runPending instead of real time.
class NumbersAsWrittenTest : public SignedInShopTest {
protected:
    // Returns to the root before the base teardown, so a board left open by a failed ASSERT inside
    // a loop does not carry into the next test.
    void TearDown() override {
        if (nav) nav->popToRootViewControllerAnimated(false);
        host.advance(1);
        SignedInShopTest::TearDown();
    }
    // Installs a rewrite of the server's real reply for path, rather than a fixed body, so
    // everything the shop sends apart from the rewritten keys stays as it is.
    void rewrite(const std::string& path, std::function<std::string(const std::string&)> change) {
        testshop::ScriptedReply reply;
        reply.rewrite = std::move(change);
        reply.times = 0;
        server->scriptReply(path, reply);
    }
    // The push is unanimated and the pending work is run at once, so the board has started loading
    // before the caller begins waiting.
    void push(std::shared_ptr<UIViewController> board) {
        nav->pushViewController(std::move(board), false);
        host.runPending();
    }
    // Waits until no HTTP request is in flight, then gives the views half a second of host time to
    // show the replies. Callers assert the result, so a request that never ends fails the row.
    bool settled() {
        bool idle = waitFor([] { return HTTPEngine::shared().activeCount() == 0; });
        host.advance(0.5);
        return idle;
    }
    // Scripted replies are cleared after the pop, so each row's rewrite is the only one active for
    // the next board.
    void backToRoot() {
        nav->popToRootViewControllerAnimated(false);
        host.advance(1);
        server->clearScriptedReplies();
    }
    // Keeps the screen for the written value (VELMORA_KEEP_SCREENSHOTS).
    void keepScreen(const std::string& board, const Written& value) {
        // The index comes from pointer difference, so value must be an element of kWritten itself.
        // The loops bind by const reference, which keeps this true.
        screenshot((board + "-" + std::to_string(&value - kWritten)).c_str());
    }
    template <class Cell>
    std::shared_ptr<Cell> shownCell() {
        // Returns the first cell of the type that is in a window and visible, in the order the
        // driver lists them, or null when none is shown.
        for (auto& cell : driver.findAllOfType<Cell>())
            if (cell->window() && driver.isVisible(*cell)) return cell;
        return nullptr;
    }
};

// The goods page gets its counts and prices from the product details reply, which is rewritten for
// each row.
TEST_F(NumbersAsWrittenTest, TheGoodsPageShowsSalesFollowersAndPricesAsWritten) {
    for (const auto& value : kWritten) {
        SCOPED_TRACE(value.text);
        // All four keys get the same text, so one expected string checks each label.
        rewrite("/Product/ProductDetailV2", keysBecome({"SellCount", "FavCount", "Price", "MarketPrice"}, value.text));
        auto goods = std::make_shared<VLShopping>();
        goods->product_ID = "1023";
        auto board = std::make_shared<VLShopDetailsBoard>();
        board->setShop(goods);
        push(board);
        // A product name arriving is the sign that the rewritten details reply has reached the
        // board.
        ASSERT_TRUE(waitFor([&] { return !goods->name.empty(); }));
        ASSERT_TRUE(settled());
        auto cell = shownCell<VLShopDetailsCell>();
        ASSERT_TRUE(cell);
        // Counts fall back to "0" when the value is not finite, while prices become an empty
        // label. For "NaN", the follow label reads "已有0人关注" and both price labels read "".
        const std::string shown = value.shown, count = shown.empty() ? "0" : shown;
        EXPECT_EQ(cell->followLabel()->text(), "已有" + count + "人关注");
        EXPECT_EQ(cell->monthlySalesLabel()->text(), "月售" + count + "笔");
        EXPECT_EQ(cell->presentLabel()->text(), shown.empty() ? "" : "￥" + shown);
        EXPECT_EQ(cell->originalLabel()->text(), shown.empty() ? "" : "￥" + shown);
        keepScreen("numbers-goods-page", value);
        backToRoot();
    }
}

// The group-buy list and the page of one of its groups are both fed the same row.
TEST_F(NumbersAsWrittenTest, GroupBuyRowsAndPageShowCountsAndPricesAsWritten) {
    for (const auto& value : kWritten) {
        SCOPED_TRACE(value.text);
        const std::string shown = value.shown;
        rewrite("/Activity/GroupByList", keysBecome({"NeedNum", "JoinNum", "GroupPrice", "MarketPrice"}, value.text));
        auto list = std::make_shared<VLGroupBuyBoard>();
        push(list);
        // A filled model array shows the rewritten list reply has been parsed.
        ASSERT_TRUE(waitFor([&] { return !list->groupListModelArr().empty(); }));
        ASSERT_TRUE(settled());
        auto row = shownCell<VLGroupGoodsCell>();
        ASSERT_TRUE(row);
        // The list row has no "0" fallback for counts: "NaN" gives "人成团".
        EXPECT_EQ(row->groupLab()->text(), shown + "人成团");
        // Group price and then market price, each with the half-width ¥, where the goods pages use
        // the full-width ￥. "12.5" gives "¥12.5 ¥12.5".
        EXPECT_EQ(row->goodsPrice()->text(), "¥" + shown + " ¥" + shown);
        keepScreen("numbers-group-buys", value);

        // GB001 collects assists: its page shows how many joined of how many.
        rewrite("/Activity/GroupByDetail", keysBecome({"NeedNum", "JoinNum", "GroupPrice", "MarketPrice"}, value.text));
        // The page's head also shows followers and sales, so the product details reply is
        // rewritten as well.
        rewrite("/Product/ProductDetailV2", keysBecome({"SellCount", "FavCount"}, value.text));
        // The page is opened by the list's own call rather than by a tap, so it does not depend on
        // which row is visible.
        list->getGroupBuyDetailsWith("GB001");
        std::shared_ptr<VLGroupBuyDetailBoard> page;
        // page is set inside the wait, so after it succeeds page points to the top detail board.
        ASSERT_TRUE(waitFor([&] {
            page = top<VLGroupBuyDetailBoard>();
            return page && !page->shop()->name.empty();
        }));
        ASSERT_TRUE(settled());
        auto head = shownCell<VLGroupBuyDetilsCell>();
        ASSERT_TRUE(head);
        // On the detail page, joined and needed counts stay empty for a non-finite value, while
        // followers and sales fall back to "0".
        const std::string count = shown.empty() ? "0" : shown;
        EXPECT_EQ(head->groupNumberLab()->text(), shown + "人成团");
        EXPECT_EQ(head->currentNumberLab()->text(), "已有" + shown + "人参团");
        EXPECT_EQ(head->presentLabel()->text(), shown.empty() ? "" : "￥" + shown);
        EXPECT_EQ(head->originalLabel()->text(), shown.empty() ? "" : "￥" + shown);
        EXPECT_EQ(head->followLabel()->text(), "已有" + count + "人关注");
        EXPECT_EQ(head->monthlySalesLabel()->text(), "月售" + count + "笔");
        keepScreen("numbers-group-buy-page", value);
        backToRoot();
    }
}

TEST_F(NumbersAsWrittenTest, CartLinesShowPricesAsWrittenAndTheTotalCountsNoInfinity) {
    // Product 1001 twice and product 1003 once, the second line worth 80.00.
    server->state().carts.add(kCustomer, 1001, "1", "1", 2);
    server->state().carts.add(kCustomer, 1003, "1", "2", 1);  // 80.00
    for (const auto& value : kWritten) {
        SCOPED_TRACE(value.text);
        // The first line's prices become the written value; the second keeps its own.
        rewrite("/Account/CartList", [text = std::string(value.text)](const std::string& body) {
            auto reply = json::parse(body);
            for (auto& line : reply["Data"]["CartList"])
                if (line["Product_ID"].dump().find("1001") != std::string::npos)
                    line["Price"] = text, line["MarketPrice"] = text;
            return reply.dump();
        });
        auto cart = std::make_shared<VLShopBoard>();
        cart->setIsFirst(true);
        push(cart);
        // Both lines must be listed before the labels are checked, or the total would miss one.
        ASSERT_TRUE(waitFor([&] { return cart->listArray().size() == 2; }));
        ASSERT_TRUE(settled());
        const std::string shown = value.shown;
        bool lineShown = false;
        // Any visible line showing ￥ plus the written value is enough; the other line shows its
        // own price.
        for (auto& line : driver.findAllOfType<VLShoppingCartCell>())
            if (line->window() && line->price()->text() == "￥" + shown) lineShown = true;
        EXPECT_TRUE(lineShown) << "no line shows ￥" << shown;

        tap(cart->selectedAll(), 0.3);
        // The expected cart total: "199.90" gives 199.9 * 2 + 80 = 479.80, and "NaN" gives 0 * 2 +
        // 80 = 80.00.
        const double sum = value.inSums * 2 + 80;
        const std::string total = twoDecimals(sum);
        EXPECT_EQ(cart->price()->text(), "￥" + total);
        keepScreen("numbers-cart", value);
        tapText("结算", 0.5);
        auto confirm = top<VLConfirmOrderBoard>();
        ASSERT_TRUE(confirm);
        // The confirm board carries the cart total as bare text, without the sign.
        EXPECT_EQ(confirm->totalPrice(), total);
        ASSERT_TRUE(settled());
        auto amount = driver.findByAccessibilityIdentifier("CheckoutAmount");
        ASSERT_TRUE(amount);
        // The checkout amount adds freight to the goods sum. 479.80 stays 479.80, while 82.40 from
        // "1.2万" becomes 92.40.
        EXPECT_EQ(UIDriver::textOf(*amount), "￥" + twoDecimals(sum + freight(sum)));
        backToRoot();
    }
}

TEST_F(NumbersAsWrittenTest, OrderLinesShowPricesAsWrittenAndTheTotalsCountNoInfinity) {
    for (const auto& value : kWritten) {
        SCOPED_TRACE(value.text);
        // The written value fills the first line's prices and the coupon fee.
        const std::string text = value.text;
        // One order awaiting payment: two of the written price, one at 30.00, and a coupon fee
        // written alike.
        json order = {{"OrderNo", "VL202612140001"}, {"OrderCate", 3}, {"Issend", 0},
                      {"CreateTime", "2026-12-14 10:00:00"}, {"TicketFee", text},
                      {"OrderDetail", json::array({
                           {{"OrderNum", 2}, {"OrderPrice", text}, {"OrderOldPrice", text}, {"Name", "婴儿奶粉"},
                            {"Product_ID", "1001"}},
                           {{"OrderNum", 1}, {"OrderPrice", "30.00"}, {"OrderOldPrice", "40.00"}, {"Name", "围巾"},
                            {"Product_ID", "1003"}},
                       })}};
        testshop::ScriptedReply reply;
        // A fixed body replaces the server's order list, so the one order is exactly as built
        // above.
        reply.body = json({{"Code", 200}, {"Message", ""}, {"Data", json::array({order})}}).dump();
        reply.times = 0;
        server->scriptReply("/Order/OrderList", reply);
        auto orders = std::make_shared<VLAllOrderBoard>();
        push(orders);
        // The footer cell appears only after the list request has been made and answered.
        ASSERT_TRUE(waitFor([&] { return requestsTo("/Order/OrderList") > 0 && shownCell<VLResultCell>(); }));
        ASSERT_TRUE(settled());
        const std::string shown = value.shown;
        bool lineShown = false;
        // A line matches only when both the price and the old price show the written value.
        for (auto& line : driver.findAllOfType<VLMyAllOrderCell>())
            if (line->priceLabel()->text() == "￥" + shown && line->oldPriceLabel()->text() == "￥" + shown) lineShown = true;
        EXPECT_TRUE(lineShown) << "no line shows ￥" << shown;
        auto footer = shownCell<VLResultCell>();
        ASSERT_TRUE(footer);
        // 2 of the first line plus 1 of the second.
        EXPECT_EQ(footer->countLabel()->text(), "共3件商品");
        // The goods less the coupon fee, each written value counted as a sum reads it.
        const double goods = value.inSums * 2 + 30;
        // For "12.5": 12.5 * 2 + 30 = 55, less the 12.5 fee gives "42.50". For "1.2万": 32.4 - 1.2
        // = 31.20.
        EXPECT_EQ(footer->amountLabel()->text(), "￥" + twoDecimals(goods - value.inSums));
        keepScreen("numbers-orders", value);

        // Paying it again: the same amount, with any freight.
        tap(footer->stateButton(), 0.5);
        ASSERT_TRUE(top<VLWaitPayBoard>());
        auto amount = driver.findByAccessibilityIdentifier("CheckoutAmount");
        ASSERT_TRUE(amount);
        // Freight is judged on the goods before the fee. For "30": 90 - 30 = 60, plus 10 because
        // 90 < 200, gives 70.00. For "199.90": 429.8 - 199.9 = 229.90 with no freight.
        EXPECT_EQ(UIDriver::textOf(*amount), "￥" + twoDecimals(goods - value.inSums + freight(goods)));
        // Requests are cleared so that the next row's requestsTo counts only its own list request.
        server->clearRequests();
        backToRoot();
    }
}

}  // namespace
