// The cart tab: lines from the shop, ticks and totals, counts within 1 and 99, deleting
// by swipe, and checking out the ticked lines.

#include "CheckoutFixture.h"

#include <algorithm>

#include "Catalogue/Goods/VLShopping.h"
#include "Orders/Cart/VLShopBoard.h"
#include "Orders/Cart/VLShoppingCartCell.h"
#include "Orders/ConfirmOrder/VLConfirmOrderBoard.h"
#include "Orders/Order/VLProduct.h"
#include "uikit/UIButton.h"
#include "uikit/UILabel.h"
#include "kits/refresh/RefreshHeader.h"
#include "net/HTTPEngine.h"
#include "kits/refresh/UIScrollView+Refresh.h"

namespace {

// Adds cart helpers on top of the checkout fixture: opening the cart tab, finding line cells by
// their place on screen, swiping a line to its delete button, and leaving for another tab and
// coming back.
class CartBoard : public CheckoutTest {
protected:
    // Taps the tab by its text and waits until the top board is the cart with the expected line
    // count and at least one list request made. It then lets 0.3 s pass so the rows lay out.
    std::shared_ptr<VLShopBoard> openCart(std::size_t lines) {
        tapText("购物车");
        std::shared_ptr<VLShopBoard> cart;
        EXPECT_TRUE(waitFor([&] {
            cart = top<VLShopBoard>();
            return cart && cart->listArray().size() == lines && requestsTo("/Account/CartList") > 0;
        }));
        host.advance(0.3);
        return cart;
    }
    // The line cells on screen, top to bottom (rows are made anew as the cart reloads).
    std::shared_ptr<VLShoppingCartCell> line(std::size_t row) {
        // Older cells can still exist after a reload, so only cells in a window and visible are
        // kept, then they are sorted by their y in window coordinates.
        auto cells = driver.findAllOfType<VLShoppingCartCell>();
        std::erase_if(cells, [&](auto& cell) { return !cell->window() || !driver.isVisible(*cell); });
        std::sort(cells.begin(), cells.end(), [](auto& a, auto& b) {
            return a->convertRectToView(a->bounds(), nullptr).origin.y < b->convertRectToView(b->bounds(), nullptr).origin.y;
        });
        // EXPECT rather than ASSERT, so the helper can still return; callers then fail on the null
        // cell.
        EXPECT_LT(row, cells.size());
        return row < cells.size() ? cells[row] : nullptr;
    }
    void tap(const std::shared_ptr<UIView>& view) { CheckoutTest::tap(view, 0.3); }
    // Another tab and back: the cart loads again.
    void leaveAndComeBack() {
        // Counted before leaving, so the wait below sees a fresh load and not the earlier one.
        const int loads = requestsTo("/Account/CartList");
        tapText("我的");
        // The cart tab's item carries the cart's title, with its count.
        auto items = driver.findAll([](const UIView& v) {
            auto label = dynamic_cast<const UILabel*>(&v);
            return label && label->text().rfind("购物车", 0) == 0;
        });
        std::shared_ptr<UIView> item;
        for (auto& candidate : items)
            if (driver.isVisible(*candidate) &&
                (!item || candidate->convertPointToView({0, 0}, nullptr).y > item->convertPointToView({0, 0}, nullptr).y))
                item = candidate;
        ASSERT_TRUE(item);
        tap(item);
        // Waits for a new list request and for no requests to be in flight, so the lines shown are
        // the reloaded ones.
        ASSERT_TRUE(waitFor([&] { return requestsTo("/Account/CartList") > loads && HTTPEngine::shared().activeCount() == 0; }));
        host.advance(0.5);
    }
    void swipeAway(const std::shared_ptr<VLShoppingCartCell>& cell) {
        ASSERT_TRUE(cell);
        auto frame = cell->convertRectToView(cell->bounds(), nullptr);
        // Drags right to left, from 300 to 100 points across the cell and 60 points down it, to
        // bring out its delete button, then gives it 0.5 s to show.
        ASSERT_TRUE(driver.drag(CGPointMake(frame.origin.x + 300, frame.origin.y + 60),
                                CGPointMake(frame.origin.x + 100, frame.origin.y + 60)));
        host.advance(0.5);
        tapText("删除");
    }
};

TEST_F(CartBoard, TicksTotalsAndCheckingOutTheTickedLines) {
    // Two units of goods 1001 and one of 1003; the other arguments go into the shop's cart line as
    // given.
    server->state().carts.add(kCustomer, 1001, "1", "1", 2);  // 166.90 each
    server->state().carts.add(kCustomer, 1003, "1", "2", 1);  // 80.00
    auto cart = openCart(2);
    ASSERT_TRUE(cart);
    EXPECT_EQ(cart->title(), "购物车(2)");
    // The cart opens with no line ticked, so the total is zero.
    EXPECT_EQ(cart->price()->text(), "￥0.00");
    shoot("cart.png");

    tap(line(0)->selectedButton());
    // Two units at 166.90 each make 333.80.
    EXPECT_EQ(cart->price()->text(), "￥333.80");
    EXPECT_FALSE(cart->selectedAll()->isSelected());
    tap(line(1)->selectedButton());
    // 333.80 plus 80.00 makes 413.80.
    EXPECT_EQ(cart->price()->text(), "￥413.80");
    EXPECT_TRUE(cart->selectedAll()->isSelected());  // every line ticked one by one
    tap(line(0)->selectedButton());
    EXPECT_FALSE(cart->selectedAll()->isSelected());
    // Select-all ticks every line, and a second tap unticks them all, bringing the total back to
    // zero.
    tap(cart->selectedAll());
    EXPECT_EQ(cart->price()->text(), "￥413.80");
    tap(cart->selectedAll());
    EXPECT_EQ(cart->price()->text(), "￥0.00");
    // Checking out with nothing ticked shows a message and leaves the cart on top.
    tapText("结算");
    EXPECT_EQ(overlayText(), "未选中商品");
    host.advance(3);  // the message goes

    // Counts stop at 1 and 99; a changed count goes into the total and the checkout.
    tap(line(1)->selectedButton());
    // At a count of 1, minus is refused with a message and the count stays 1.
    tap(line(1)->minusButton());
    EXPECT_EQ(overlayText(), "受不了了，宝贝不能再减少了哦");
    host.advance(3);
    EXPECT_EQ(line(1)->numberLabel()->text(), "1");
    tap(line(1)->plusButton());
    tap(line(1)->plusButton());
    // Only the second line is ticked, and 3 units × 80.00 make 240.00.
    EXPECT_EQ(cart->price()->text(), "￥240.00");
    // The limit is reached by setting 99 on the model and reloading the table, instead of tapping
    // plus 98 times.
    cart->listArray()[1]->num = 99;
    cart->reloadShopCar();
    tap(line(1)->plusButton());
    EXPECT_EQ(overlayText(), "商品过多");
    host.advance(3);

    // The count is set on the model directly; reCountPay recomputes the ticked total, so the
    // checkout below sees 240.00.
    cart->listArray()[1]->num = 3;
    cart->reCountPay();
    tapText("结算");
    auto confirm = top<VLConfirmOrderBoard>();
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->totalPrice(), "240.00");
    ASSERT_EQ(confirm->products().size(), 1u);
    EXPECT_EQ(confirm->products()[0]->num, 3);
    EXPECT_TRUE(requestsTo("/Account/CartAdd") == 0);  // counts stay on the phone until ordered
}

// After the swipe, the test waits for one delete request and an empty cart on the shop. It then
// checks the empty-cart text, a title count of 0 and the select-all bar gone.
TEST_F(CartBoard, SwipingAwayALineDeletesItOnTheShop) {
    server->state().carts.add(kCustomer, 1003, "1", "2", 1);
    auto cart = openCart(1);
    ASSERT_TRUE(cart);
    auto cell = line(0);
    ASSERT_TRUE(cell);
    auto frame = cell->convertRectToView(cell->bounds(), nullptr);
    ASSERT_TRUE(driver.drag(CGPointMake(frame.origin.x + 300, frame.origin.y + 60),
                            CGPointMake(frame.origin.x + 100, frame.origin.y + 60)));
    host.advance(0.5);
    tapText("删除");
    ASSERT_TRUE(waitFor([&] { return requestsTo("/Account/CartDelete") == 1 && server->state().carts.lines(kCustomer).empty(); }));
    ASSERT_TRUE(waitFor([&] { return driver.findByText("你的购物车好干净快去挑选好货吧！") != nullptr; }));
    EXPECT_TRUE(waitFor([&] { return cart->title() == "购物车(0)"; })) << cart->title();
    EXPECT_TRUE(driver.findByText("全选") == nullptr);
    shoot("cart-empty.png");
}

TEST_F(CartBoard, ACountSetInTheCartGoesToTheCheckoutAndIsTheShopsAgainAfterTheNextLoad) {
    server->state().carts.add(kCustomer, 1003, "1", "2", 1);  // 80.00
    auto cart = openCart(1);
    ASSERT_TRUE(cart);
    tap(line(0)->plusButton());
    tap(line(0)->plusButton());
    EXPECT_EQ(line(0)->numberLabel()->text(), "3");
    tap(line(0)->selectedButton());
    EXPECT_EQ(cart->price()->text(), "￥240.00");
    tapText("结算");
    auto confirm = top<VLConfirmOrderBoard>();
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->totalPrice(), "240.00");
    ASSERT_EQ(confirm->products().size(), 1u);
    EXPECT_EQ(confirm->products()[0]->num, 3);

    // Back on the cart it loads again: the shop's count, nothing ticked.
    const int loads = requestsTo("/Account/CartList");
    ASSERT_TRUE(confirm->backItem());
    tap(confirm->backItem()->customView());
    ASSERT_TRUE(waitFor([&] { return requestsTo("/Account/CartList") > loads && HTTPEngine::shared().activeCount() == 0; }));
    host.advance(0.5);
    // Going back returns to the same cart board instance, not a new one.
    ASSERT_EQ(top<VLShopBoard>(), cart);
    EXPECT_EQ(line(0)->numberLabel()->text(), "1");
    EXPECT_FALSE(line(0)->selectedButton()->isSelected());
    EXPECT_EQ(cart->price()->text(), "￥0.00");

    // The same through another tab and back; the shop never heard of the count.
    tap(line(0)->plusButton());
    EXPECT_EQ(line(0)->numberLabel()->text(), "2");
    leaveAndComeBack();
    // The reload brings back the shop's count of 1, because the raised count was never sent.
    EXPECT_EQ(line(0)->numberLabel()->text(), "1");
    EXPECT_EQ(requestsTo("/Account/CartAdd"), 0);
    ASSERT_EQ(server->state().carts.lines(kCustomer).size(), 1u);
    EXPECT_EQ(server->state().carts.lines(kCustomer)[0].count, 1);
}

TEST_F(CartBoard, ARefusedDeleteKeepsTheLineWithTheShopsReasonAndAFailedLoadKeepsTheLines) {
    server->state().carts.add(kCustomer, 1003, "1", "2", 1);
    auto cart = openCart(1);
    ASSERT_TRUE(cart);

    // The shop answers the delete with code 500 and a message; the line must stay, and the message
    // must be shown instead of the success text.
    testshop::ScriptedReply refused;
    refused.body = R"({"Code": 500, "Data": "", "Message": "购物车正忙，请稍后再试"})";
    server->scriptReply("/Account/CartDelete", refused);
    swipeAway(line(0));
    ASSERT_TRUE(waitFor([&] { return overlayText() == "购物车正忙，请稍后再试"; })) << overlayText();
    EXPECT_EQ(cart->listArray().size(), 1u);
    EXPECT_TRUE(line(0));
    EXPECT_FALSE(driver.findByText("删除成功"));
    EXPECT_EQ(server->state().carts.lines(kCustomer).size(), 1u);
    host.advance(3);

    // A load that fails ends the pull and leaves the lines as they were, without a word.
    testshop::ScriptedReply broken;
    // An HTML body in place of the expected reply makes the list load fail.
    broken.body = "<html>502 Bad Gateway</html>";
    broken.contentType = "text/html";
    server->scriptReply("/Account/CartList", broken);
    const int loads = requestsTo("/Account/CartList");
    // The pull is started on the refresh header directly rather than by dragging the table.
    refreshHeader(*cart->tableView())->beginRefreshing();
    ASSERT_TRUE(waitFor([&] {
        // The wait ends once a new list request was made and the header is no longer refreshing.
        return requestsTo("/Account/CartList") > loads &&
               refreshHeader(*cart->tableView())->state() != RefreshState::Refreshing;
    }));
    EXPECT_EQ(cart->listArray().size(), 1u);
    EXPECT_TRUE(line(0));
    EXPECT_EQ(cart->title(), "购物车(1)");
    // The failed load shows no message at all.
    EXPECT_EQ(overlayText(), "");
}

}  // namespace
