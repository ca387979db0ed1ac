// The goods page's actions: favourites, what needs a signed-in shopper, the coupon and
// gift panel, all reviews with the photo browser (and its zoom), sharing, the unread dot and scrolling.

#include "AppCore/Account/QNLoginBoard.h"
#include "AppCore/News/VLNewsBoard.h"
#include "AppCore/Share/ShareActionSheet.h"
#include "Catalogue/Goods/VLShopping.h"
#include "Catalogue/Goods/VLWebImageModel.h"
#include "Catalogue/GoodsDetail/VLChoiceView.h"
#include "GoodsDetailStore.h"
#include "GoodsPageFixture.h"
#include "Orders/Cart/VLShopBoard.h"
#include "Orders/Review/VLCommentCell.h"
#include "Orders/Review/VLCommentListBoard.h"
#include "Orders/Review/VLCommentModel.h"
#include "Promotions/Coupon/HPDiscountCell.h"
#include "Promotions/Coupon/VLDiscountModel.h"
#include "Promotions/Coupon/VLDiscountView.h"
#include "kits/photobrowser/PhotoBrowser.h"
#include "testing/UIDriver+TwoFingers.h"
#include "kits/share/ShareLibrary.h"
#include "uikit/UIButton.h"
#include "uikit/UIControl.h"
#include "uikit/UIImageView.h"
#include "uikit/UILabel.h"
#include "uikit/scroll/UITableView.h"

namespace {

// script sets the test server's reply body for a path. afterMessage lets three seconds pass so a
// transient overlay message is gone before the next step.
class GoodsActionsTest : public GoodsPageTest {
protected:
    void script(const std::string& path, const std::string& body) { server->scriptReply(path, {body}); }
    void afterMessage() { host.advance(3); }
};

// Suites of a few tests each, so each runs as a short process of its own.
class GoodsPanelTest : public GoodsActionsTest {
protected:
    // The panel lists every coupon rule the shop offers.
    std::size_t shopRules() { return testshop::GoodsDetailStore(server->state().database).ticketRules().size(); }
};
class GoodsBrowsingTest : public GoodsActionsTest {};

// A refused add comes first and an accepted one second, so the button is selected only after the
// shop answers with code 200.
TEST_F(GoodsActionsTest, AFavouriteIsAddedAndRemovedAndTheButtonFollows) {
    auto board = openGoods("1023");
    auto favourite = board->barButton(1);
    struct Case {
        const char* addReply;
        const char* overlayAfterAdd;
        bool selected;
    } cases[] = {
        {R"({"Code":500,"Message":"服务器繁忙"})", "", false},  // refused: the overlay goes, nothing changes
        {R"({"Code":200,"Message":""})", "收藏成功", true},
    };
    for (auto& c : cases) {
        script("/Product/ProductFavAdd", c.addReply);
        tap(favourite);
        // Waits until the loading overlay is replaced: by the success message, or by no overlay at
        // all (the empty expected text) when the add is refused.
        ASSERT_TRUE(waitFor([&] { return overlayText() != "拼命加载中..."; }));
        EXPECT_EQ(overlayText(), c.overlayAfterAdd);
        EXPECT_EQ(favourite->isSelected(), c.selected);
        afterMessage();
    }
    // The add request carries the signed-in customer's number and the goods id, and its signature
    // checks as valid.
    auto added = lastRequestTo("/Product/ProductFavAdd");
    EXPECT_EQ(added->field("CusNo"), std::to_string(kCustomer));
    EXPECT_EQ(added->field("Product_ID"), "1023");
    EXPECT_EQ(added->signature, testshop::SignatureStatus::Valid);

    // Only a removal the shop made unselects; a refusal shows the shop's message and a
    // broken reply says so, both leaving the goods a favourite.
    struct RemoveCase {
        const char* reply;  // nullptr: the shop's own answer
        const char* overlay;
        bool selected;
    } removals[] = {
        {R"({"Code":500,"Message":"服务器繁忙"})", "服务器繁忙", true},
        {R"({"Code":500,"Message":""})", "取消收藏失败", true},
        {"<html>502 Bad Gateway</html>", "网络错误或超时", true},
        {nullptr, "取消收藏", false},
    };
    // Counts removal taps, so each case can check that exactly one more delete request went out.
    int sent = 0;
    for (auto& c : removals) {
        SCOPED_TRACE(c.overlay);
        // The last case scripts nothing, so the test shop's own handler answers and really removes
        // the favourite.
        if (c.reply) {
            testshop::ScriptedReply reply;
            reply.body = c.reply;
            // A body starting with '<' is served as HTML, so the page meets a reply that is not
            // JSON and shows its network-error message.
            if (c.reply[0] == '<') reply.contentType = "text/html";
            server->scriptReply("/Account/CusProductFavDelete", reply);
        }
        tap(favourite);
        ASSERT_TRUE(waitForOverlay(c.overlay)) << overlayText();
        if (sent == 0) screenshot("goods-favourite-removal-refused");
        EXPECT_EQ(favourite->isSelected(), c.selected);
        EXPECT_EQ(requestsTo("/Account/CusProductFavDelete"), ++sent);
        afterMessage();
    }
    EXPECT_EQ(lastRequestTo("/Account/CusProductFavDelete")->field("CusNo"), std::to_string(kCustomer));
}

// Each of the four bar buttons opens the sign-in board while signed out. The board is popped and
// pending work run before the next button is tried.
TEST_F(GoodsActionsTest, ActionsForAShopperNeedASignInWhileTheOptionRowDoesNot) {
    signOut();
    auto board = openGoods("1023");
    for (int bar : {1, 2, 3, 4}) {
        SCOPED_TRACE(bar);
        tap(board->barButton(bar));
        host.advance(1);
        EXPECT_TRUE(top<QNLoginBoard>());
        nav->popViewControllerAnimated(false);
        host.runPending();
    }
    EXPECT_EQ(requestsTo("/Product/ProductFavAdd") + requestsTo("/Account/CartAdd"), 0);
    // The option row opens the chooser sheet without a sign-in, and the goods page stays on top.
    tapText("选择颜色、款式");
    ASSERT_TRUE(waitFor([&] { return board->popView()->superview() != nullptr; }));
    EXPECT_EQ(top<VLShopDetailsBoard>(), board);
}

TEST_F(GoodsPanelTest, ThePanelCollectsACouponOnceAndShowsItsGifts) {
    auto board = openGoods("1023");
    tapText("点击领取优惠券");
    auto panel = board->discountView();
    ASSERT_TRUE(panel);
    // The panel's list arrives asynchronously. It is complete once it has one entry per coupon
    // rule in the test shop's database.
    ASSERT_TRUE(waitFor([&] { return panel->discountArray().size() == shopRules(); }));
    host.advance(1);
    EXPECT_EQ(panel->numberOfSections(), 2) << "the goods has a gift";
    EXPECT_TRUE(driver.findByText("优惠券"));
    EXPECT_TRUE(driver.findByText("赠品"));
    screenshot("goods-coupon-panel");

    // Row 0 of section 0 is the first coupon. The cell is fetched again after collecting, so the
    // checks see it as currently configured.
    auto first = std::dynamic_pointer_cast<HPDiscountCell>(panel->cellForRowAtIndexPath(NSIndexPath{0, 0}));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->titleLabel()->text(), "全场通用券");
    tap(first->buttonLabel());
    ASSERT_TRUE(waitForOverlay("领取成功"));
    EXPECT_TRUE(panel->discountArray()[0]->isReceived);
    first = std::dynamic_pointer_cast<HPDiscountCell>(panel->cellForRowAtIndexPath(NSIndexPath{0, 0}));
    EXPECT_EQ(first->buttonLabel()->titleForState(UIControlStateNormal), "已领取");
    EXPECT_FALSE(first->takenImageView()->isHidden());
    // Exactly one ticket is stored for the customer, and it came from rule 1.
    ASSERT_EQ(server->state().tickets.list(kCustomer).size(), 1u);
    EXPECT_EQ(server->state().tickets.list(kCustomer)[0].ruleId, "1");
    afterMessage();

    // Collecting it again is the shop's to refuse.
    tap(first->buttonLabel());
    ASSERT_TRUE(waitForOverlay("您已领取过该优惠券"));
    afterMessage();
    // Confirming closes the panel, which leaves its backing control at alpha 0.
    tapText("确定");
    host.advance(1);
    EXPECT_EQ(board->discountViewButton()->alpha(), 0);

    // The panel waits in the window for the page's next opening, and goes with the page.
    std::weak_ptr<UIControl> layer = board->discountViewButton();
    EXPECT_TRUE(layer.lock()->superview());
    board.reset();
    ASSERT_TRUE(driver.tapAccessibilityLabel("返回"));
    host.advance(1);
    EXPECT_TRUE(layer.expired()) << "a left page's panel stays in the window";
}

// With nobody signed in, the rule list is requested with customer number 0. Tapping collect shows
// a sign-in prompt and sends no GetTicket request.
TEST_F(GoodsPanelTest, WithNobodySignedInThePanelListsTheCouponsButCollectsNothing) {
    signOut();
    auto board = openGoods("1023");
    tapText("点击领取优惠券");
    auto panel = board->discountView();
    ASSERT_TRUE(waitFor([&] { return panel->discountArray().size() == shopRules(); }));
    host.advance(1);
    EXPECT_EQ(lastRequestTo("/Activity/TicketRuleList")->field("CusNo"), "0");
    auto first = std::dynamic_pointer_cast<HPDiscountCell>(panel->cellForRowAtIndexPath(NSIndexPath{0, 0}));
    tap(first->buttonLabel());
    EXPECT_EQ(overlayText(), "请登录后再领取");
    EXPECT_EQ(requestsTo("/Activity/GetTicket"), 0);
}

// Goods 1001 is expected to have 13 reviews. The first request asks for 10 and is unsigned, and
// the last three come from page 2.
TEST_F(GoodsBrowsingTest, AllReviewsPageAndAPictureOpensTheBrowser) {
    auto board = openGoods("1001");
    ASSERT_TRUE(driver.scrollToText(board->tableView(), "查看全部评论"));
    tapText("查看全部评论");
    host.advance(1);
    auto list = top<VLCommentListBoard>();
    ASSERT_TRUE(list);
    ASSERT_TRUE(waitFor([&] { return list->commentArray().size() == 10; }));
    EXPECT_TRUE(driver.findByText("评论列表"));
    auto first = lastRequestTo("/Product/ProductReviewList");
    EXPECT_EQ(first->field("Num"), "10");
    EXPECT_EQ(first->signature, testshop::SignatureStatus::Unsigned);

    // The sixth review has five pictures: three thumbnails, and the browser knows all five.
    auto& table = *list->tableView();
    // Row 5, the sixth review, is scrolled to the top so that its cell exists to be inspected.
    table.scrollToRowAtIndexPath(NSIndexPath{0, 5}, UITableViewScrollPosition::Top, false);
    host.advance(0.5);
    auto cell = std::dynamic_pointer_cast<VLCommentCell>(table.cellForRowAtIndexPath(NSIndexPath{0, 5}));
    ASSERT_TRUE(cell && cell->pictureStrip());
    EXPECT_EQ(cell->pictureStrip()->subviews().size(), 3u);
    auto thumbnail = std::dynamic_pointer_cast<UIButton>(cell->pictureStrip()->subviews()[0]);
    // Waits for the first thumbnail's image to load, so the screenshot shows pictures.
    EXPECT_TRUE(waitFor([&] { return thumbnail->imageForState(UIControlStateNormal) != nullptr; }));
    host.advance(0.5);
    screenshot("goods-reviews");
    // Tapping the second thumbnail opens the browser at index 1, hence the label "2/5".
    tap(cell->pictureStrip()->subviews()[1]);
    host.advance(1);
    auto browser = cell->photoBrowser();
    ASSERT_TRUE(browser && browser->superview());
    EXPECT_EQ(browser->imageCount(), 5);
    EXPECT_EQ(browser->indexLabel()->text(), "2/5");
    EXPECT_EQ(browser->imageURLAtIndex(1), list->commentArray()[5]->pictureURL(1));
    auto shown = browser->imageViewAtIndex(1);
    EXPECT_TRUE(waitFor([&] { return shown->image() != nullptr; }));
    host.advance(0.5);
    screenshot("goods-photo-browser");
    // A double tap zooms in, another zooms out; a single tap closes.
    for (bool zoomed : {true, false}) {
        ASSERT_TRUE(driver.tap(browser));
        host.advance(0.1);
        ASSERT_TRUE(driver.tap(browser));
        host.advance(0.5);
        EXPECT_EQ(browser->isZoomed(), zoomed);
    }
    tap(browser);
    host.advance(1);
    EXPECT_FALSE(browser->superview()) << "a tap closes the browser";

    // Scrolling to the end loads the last three and ends the paging.
    for (int i = 0; i < 10 && list->commentArray().size() < 13; ++i) {
        driver.drag(CGPointMake(180, 600), CGPointMake(180, 100), 0.3, 10, 0.2);
        waitFor([&] { return list->commentArray().size() == 13; });
    }
    EXPECT_EQ(list->commentArray().size(), 13u);
    EXPECT_EQ(lastRequestTo("/Product/ProductReviewList")->field("PageNo"), "2");
}

TEST_F(GoodsBrowsingTest, SharingTheGoodsThroughATarget) {
    // Resetting before and after leaves shareRecords holding only this test's shares.
    ShareLibrary::reset();
    auto board = openGoods("1023");
    tap(board->rightImageView());
    host.advance(1);
    tapText("分享");
    host.advance(1);
    ASSERT_TRUE(waitFor([&] { return !driver.findAllOfType<ShareActionSheet>().empty(); })) << driver.viewTree();
    host.advance(1);
    const auto before = ShareLibrary::shared().shareRecords().size();
    tapText("QQ");
    host.advance(1);
    ASSERT_TRUE(waitFor([&] { return ShareLibrary::shared().shareRecords().size() == before + 1; }));
    const auto& shared = ShareLibrary::shared().shareRecords().back();
    // The shared text is the price, the title is the goods name, the URL is the download page on
    // the static host, and the one image is the carousel's first.
    EXPECT_EQ(shared.text, "￥323.90");
    EXPECT_EQ(shared.title, "小禾苗 热卖儿童成长奶粉");
    EXPECT_EQ(shared.url, VLAppConfig::sharedInstance().staticPageHost() + "download.html");
    ASSERT_EQ(shared.images.size(), 1u);
    EXPECT_EQ(shared.images[0], board->imageArray().front());
    ShareLibrary::reset();
}

TEST_F(GoodsActionsTest, TheUnreadDotFollowsTheMessageCentre) {
    VLNewsBoard::sharedInstance()->setHasUnread(false);
    auto board = openGoods("1023");
    // The dot is found by its tag under the right image view. It follows setHasUnread at once,
    // with no clock advance in between.
    auto dot = board->rightImageView()->viewWithTag(VLGoodsPageBoard::kUnreadDotTag);
    EXPECT_TRUE(dot->isHidden());
    VLNewsBoard::sharedInstance()->setHasUnread(true);
    EXPECT_FALSE(dot->isHidden());
    VLNewsBoard::sharedInstance()->setHasUnread(false);
    EXPECT_TRUE(dot->isHidden());
}

TEST_F(GoodsActionsTest, TheCartButtonOpensTheCartOrGoesBackToTheCartItCameFrom) {
    for (bool fromCart : {false, true}) {
        SCOPED_TRACE(fromCart);
        // The page is built directly rather than through openGoods, so that setDetail can mark it
        // as opened from the cart.
        auto goods = std::make_shared<VLShopping>();
        goods->product_ID = "1023";
        auto board = std::make_shared<VLShopDetailsBoard>();
        board->setShop(goods);
        board->setDetail(fromCart);
        nav->pushViewController(board, false);
        host.advance(0.5);
        tap(board->barButton(2));
        host.advance(1);
        // Opened from the cart, the cart button pops back to root. Otherwise it pushes a
        // VLShopBoard whose isFirst is true.
        if (fromCart) {
            EXPECT_EQ(nav->topViewController(), root);
        } else {
            auto cart = top<VLShopBoard>();
            ASSERT_TRUE(cart);
            EXPECT_TRUE(cart->isFirst());
        }
        // Returning to root between cases lets the next push start from the same stack.
        nav->popToRootViewControllerAnimated(false);
        host.runPending();
    }
    // The back button leaves the page.
    auto board = openGoods("1023");
    ASSERT_TRUE(driver.tapAccessibilityLabel("返回"));
    host.advance(1);
    EXPECT_EQ(nav->topViewController(), root);
}

TEST_F(GoodsActionsTest, ScrollingMovesTheTopInsetUpToTheBarAndTheTopButtonReturns) {
    auto board = openGoods("1023");
    auto& table = *board->tableView();
    struct Case {
        CGFloat offset, inset;
    } cases[] = {{30, -30}, {64, -64}, {200, -64}, {-20, -64}};
    for (auto& c : cases) {
        table.setContentOffset(CGPointMake(0, c.offset), false);
        EXPECT_EQ(table.contentInset().top, c.inset) << c.offset;
    }
    // From far down the list, the top button scrolls the table back to offset 0.
    table.setContentOffset(CGPointMake(0, 900), false);
    tap(board->topButton());
    host.advance(1);
    EXPECT_EQ(table.contentOffset().y, 0);
}

TEST_F(GoodsBrowsingTest, ADescriptionPictureOpensAloneInTheBrowser) {
    auto board = openGoods("1023");
    // Selecting row 1 of section 4 opens that description picture alone in the browser. Its URL is
    // the content of the second web image.
    board->tableViewDidSelectRowAtIndexPath(*board->tableView(), NSIndexPath{4, 1});
    host.advance(1);
    auto browser = board->photoBrowser();
    ASSERT_TRUE(browser && browser->superview());
    EXPECT_EQ(browser->imageCount(), 1);
    EXPECT_EQ(browser->imageURLAtIndex(0), board->webImageArray()[1]->content.value_or(""));
    board->tableViewDidSelectRowAtIndexPath(*board->tableView(), NSIndexPath{0, 0});
}

TEST_F(GoodsBrowsingTest, TwoFingersZoomACarouselPictureAboutThemAndAZoomedPictureFollowsOneFinger) {
    auto board = openGoods("1023");
    auto pages = board->scroller()->scrollView()->subviews();
    ASSERT_GT(pages.size(), 1u);
    tap(pages[1]);
    host.advance(1);
    auto browser = board->photoBrowser();
    ASSERT_TRUE(browser && browser->superview());
    long index = browser->currentImageIndex();
    auto picture = browser->imageViewAtIndex(index);
    ASSERT_TRUE(waitFor([&] { return picture->image() != nullptr; }));
    auto pager = browser->scrollView();
    // fingers is in window coordinates. underFingers maps it into the picture and shownAt maps it
    // back, so the test can check that a point held under the fingers stays there after zooming.
    const CGPoint fingers{250, 300};
    auto underFingers = [&] { return picture->convertPointFromView(fingers, nullptr); };
    auto shownAt = [&](CGPoint inPicture) { return picture->convertPointToView(inPicture, nullptr); };

    // Spread: the picture grows about the point between the fingers.
    CGPoint held = underFingers();
    ASSERT_TRUE(pinchAt(driver, fingers, 2));
    host.advance(0.5);
    EXPECT_TRUE(browser->isZoomed());
    EXPECT_NEAR(browser->zoomScale(), 2, 1e-9);
    EXPECT_NEAR(shownAt(held).x, fingers.x, 0.5);
    EXPECT_NEAR(shownAt(held).y, fingers.y, 0.5);
    screenshot("goods-photo-browser-pinched");

    // One finger moves the zoomed picture, not the pages.
    CGPoint offset = pager->contentOffset();
    CGPoint before = browser->zoomTranslation();
    ASSERT_TRUE(driver.drag({200, 300}, {260, 330}, 0.3, 10, 0.1));
    host.advance(0.5);
    // A drag of 60 by 30 points moves the zoom translation by the same amounts, while the pager's
    // offset and current page stay put.
    EXPECT_NEAR(browser->zoomTranslation().x - before.x, 60, 0.5);
    EXPECT_NEAR(browser->zoomTranslation().y - before.y, 30, 0.5);
    EXPECT_EQ(pager->contentOffset(), offset);
    EXPECT_EQ(browser->currentImageIndex(), index);
    // ... and never shows past the picture's edge.
    ASSERT_TRUE(driver.drag({60, 300}, {360, 300}, 0.3, 10, 0.1));
    host.advance(0.5);
    // A 300-point drag overshoots, so the translation is clamped to (scale - 1) * 375 / 2, half
    // the extra width at scale over a 375-point width. At scale 2 that is 187.5.
    EXPECT_NEAR(browser->zoomTranslation().x, (browser->zoomScale() - 1) * 375 / 2, 0.01);

    // Spread far: no larger than four times the picture.
    ASSERT_TRUE(pinchAt(driver, fingers, 6));
    host.advance(0.5);
    EXPECT_DOUBLE_EQ(browser->zoomScale(), PhotoBrowser::kMaximumZoomScale);

    // Drawn together past the picture's own size: it springs back, and the pages move again.
    ASSERT_TRUE(pinchAt(driver, fingers, 0.1));
    host.advance(0.5);
    EXPECT_DOUBLE_EQ(browser->zoomScale(), 1);
    EXPECT_EQ(browser->zoomTranslation(), CGPointZero);
    EXPECT_FALSE(browser->isZoomed());
    EXPECT_TRUE(picture->transform().isIdentity());
    // Swipes forward unless the picture is the last, in which case it swipes backward, so a page
    // change is possible either way.
    bool forward = index + 1 < browser->imageCount();
    ASSERT_TRUE(driver.swipe(pager, forward ? -250 : 250, 0));
    host.advance(1);
    EXPECT_EQ(browser->currentImageIndex(), forward ? index + 1 : index - 1);
    tap(browser);
    host.advance(1);
    EXPECT_FALSE(browser->superview());
}

}  // namespace
