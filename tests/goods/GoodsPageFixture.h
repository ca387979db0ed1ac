#pragma once
// The app on a headless 375 × 667 screen against a fresh demo shop for each test, signed
// in as the demo customer 10001 unless the test signs out, with a root board to open
// goods pages from.
//
// Demo goods the tests use: 1023 (two options, 经典款 1段 in stock and 有机款 1段 sold out;
// at most 5 per customer; parameters, a gift, coupons and 12 reviews) and 1006 (with its
// options taken away by the tests of a goods without any).

#include <memory>
#include <string>

#include "AppCore/Account/FKUserHelper.h"
#include "Catalogue/Goods/VLShopping.h"
#include "Catalogue/GoodsDetail/VLShopDetailsBoard.h"
#include "ShopState.h"
#include "foundation/RunLoop.h"
#include "tests/support/SignedInShopFixture.h"
#include "uikit/UIApplication.h"
#include "uikit/graphics/UIColor.h"

class GoodsPageTest : public SignedInShopTest {
protected:
    void signOut() {
        FKUserHelper::signOut();
        host.runPending();
        ASSERT_EQ(FKUser::sharedInstance()->userid(), 0);
    }

    // Pushes the page of the goods and waits for its detail and its reviews.
    template <typename Board = VLShopDetailsBoard>
    std::shared_ptr<Board> openGoods(const std::string& id) {
        auto goods = std::make_shared<VLShopping>();
        goods->product_ID = id;
        auto board = std::make_shared<Board>();
        board->setShop(goods);
        nav->pushViewController(board, false);
        host.runPending();
        EXPECT_TRUE(waitFor([&] { return !goods->name.empty() && !board->commentArray().empty(); }));
        host.advance(0.5);
        return board;
    }

    // Waits for the overlay to say the text (a reply arrived).
    bool waitForOverlay(const std::string& text) {
        return waitFor([&] { return overlayText() == text; });
    }
    // Taps on the goods page settle after 0.05 s.
    void tap(const std::shared_ptr<UIView>& view) { SignedInShopTest::tap(view, 0.05); }
    void tapText(const std::string& text) { SignedInShopTest::tapText(text, 0.05); }
};
