// The coupon centre against the demo shop, signed in as the member 10003, who holds coupons
// of rules 1 and 3 (not used), 2 (used), 4 and 6 (expired) and may still collect the rest.

#include "../orders/SignedInFixture.h"

#include <algorithm>

#include "Promotions/Coupon/HPDiscountCell.h"
#include "Promotions/Coupon/VLDiscountBoard.h"
#include "Promotions/Coupon/VLDiscountListBoard.h"
#include "Promotions/Coupon/VLDiscountModel.h"
#include "AppCore/Widgets/Segment/KPSegmentControl.h"
#include "kits/refresh/RefreshComponent.h"
#include "kits/refresh/RefreshHeader.h"
#include "uikit/UIButton.h"
#include "kits/refresh/UIScrollView+Refresh.h"
#include "uikit/scroll/UIScrollView.h"
#include "uikit/scroll/UITableView.h"
#include "tests/support/ImagePixels.h"
#include "tests/support/Screenshots.h"

namespace {

constexpr std::int64_t kMember = 10003;
constexpr std::int64_t kDay = 24 * 3600;

class CouponCentreTest : public SignedInTest {
protected:
    void SetUp() override {
        SignedInTest::SetUp();
        if (HasFatalFailure()) return;
        server->setClock([this] { return shopNow.load(); });
        signInAs("13500135000", "coupon2026");
        if (HasFatalFailure()) return;
        ASSERT_EQ(FKUser::sharedInstance()->userid(), kMember);
    }

    // Opens the centre and waits until all four lists have their first answer; the clock
    // stands still meanwhile.
    void openCentre() {
        nav->pushViewController(centre, false);
        host.runPending();
        ASSERT_TRUE(waitFor([&] {
            if (centre->childViewControllers().size() != 4) return false;
            for (std::size_t tab = 0; tab < 4; ++tab)
                if (list(tab)->discountArray().empty()) return false;
            return !ProgressHUD::isVisible();
        }));
    }
    std::shared_ptr<VLDiscountListBoard> list(std::size_t tab) const {
        return std::dynamic_pointer_cast<VLDiscountListBoard>(centre->childViewControllers().at(tab));
    }
    static std::vector<std::string> rules(const VLDiscountListBoard& list) {
        std::vector<std::string> ids;
        for (auto& coupon : list.discountArray()) ids.push_back(coupon->ticketRuleID.value_or("?"));
        return ids;
    }
    // Taps a tab and waits until that list has taken its fresh answer.
    void tapTab(long tab, const std::string& path) {
        auto before = requestsTo(path);
        auto strip = centre->segmentControl();
        ASSERT_TRUE(driver.tapPoint(strip->convertPointToView({(tab + 0.5) * 375 / 4, 22}, nullptr)));
        host.advance(0.25);  // the stripe slides under the tab, then the tab is chosen
        waitForReload(static_cast<std::size_t>(tab));
        EXPECT_GT(requestsTo(path), before) << tab;
    }
    // A tab change pulls its list's header; the header lets go when the answer is in the list.
    void waitForReload(std::size_t tab) {
        auto header = refreshHeader(*list(tab)->tableView());
        ASSERT_TRUE(header);
        ASSERT_TRUE(header->isRefreshing()) << "list " << tab << " is not reloading";
        ASSERT_TRUE(waitFor([&] { return !header->isRefreshing() && !ProgressHUD::isVisible(); })) << tab;
    }
    std::shared_ptr<HPDiscountCell> row(std::size_t tab, long index) const {
        return std::dynamic_pointer_cast<HPDiscountCell>(list(tab)->tableView()->cellForRowAtIndexPath({0, index}));
    }
    // Whether a list's scroll bar is drawn: some row of the strip at x 370–373 where it runs
    // differs from the ground just right of it.
    bool scrollBarShown(std::size_t tab) {
        auto shot = driver.screenshot();
        if (!shot) return false;
        auto table = list(tab)->tableView();
        CGRect shown = table->convertRectToView(table->bounds(), nullptr);
        const CGFloat scale = shot->scale();
        for (int y = int(shown.minY() * scale); y < int(shown.maxY() * scale); ++y) {
            RGBA ground = pixel(*shot, int(374 * scale), y);
            for (CGFloat x : {370.5, 371.5, 372.5})
                if (pixel(*shot, int(x * scale), y) != ground) return true;
        }
        return false;
    }
    std::vector<std::string> ticketStatesAsked() const {
        std::vector<std::string> states;
        for (auto& request : server->requests())
            if (request.path == "/Account/CusTicketList") states.push_back(request.field("TicketState"));
        return states;
    }

    std::atomic<std::int64_t> shopNow{static_cast<std::int64_t>(std::time(nullptr))};
    std::shared_ptr<VLDiscountBoard> centre = std::make_shared<VLDiscountBoard>();
    using Rules = std::vector<std::string>;
    // Every demo rule but those the member holds, in the shop's order.
    const Rules toCollect{"5", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16"};
    static Rules without(Rules rules, const std::string& rule) {
        rules.erase(std::remove(rules.begin(), rules.end(), rule), rules.end());
        return rules;
    }
};

TEST_F(CouponCentreTest, OpeningTheCentreLoadsAllFourListsAtOnce) {
    openCentre();
    auto states = ticketStatesAsked();
    std::sort(states.begin(), states.end());  // the three go out together
    EXPECT_EQ(states, (Rules{"1", "2", "3"}));
    EXPECT_EQ(requestsTo("/Activity/TicketRuleList"), 1);
    // The not-used list and the rules are signed; the used and expired lists are not.
    for (auto& request : server->requests()) {
        bool shouldSign = request.path == "/Activity/TicketRuleList" || request.field("TicketState") == "1";
        EXPECT_EQ(request.hasField("val"), shouldSign) << request.path << " " << request.field("TicketState");
        EXPECT_EQ(request.field("CusNo"), "10003");
        if (request.path == "/Account/CusTicketList") {
            EXPECT_EQ(request.field("PageNo"), "1");
        }
    }
    ASSERT_EQ(centre->childViewControllers().size(), 4u);
    EXPECT_EQ(rules(*list(0)), (Rules{"1", "3"}));
    EXPECT_EQ(rules(*list(1)), toCollect);  // the rules held already are left out
    EXPECT_EQ(rules(*list(2)), Rules{"2"});
    EXPECT_EQ(rules(*list(3)), (Rules{"4", "6"}));
    EXPECT_TRUE(driver.findByText("全场通用券"));
    EXPECT_EQ(centre->segmentIndex(), 0);
    EXPECT_TRUE(driver.writeScreenshot(screenshotPath("coupon-centre-not-used.png")));
}

TEST_F(CouponCentreTest, CollectingACouponMarksItAndItIsListedAsNotUsedNext) {
    openCentre();
    tapTab(1, "/Activity/TicketRuleList");
    EXPECT_EQ(centre->segmentIndex(), 1);
    EXPECT_EQ(centre->scrollerViews()->contentOffset().x, 375);
    auto first = row(1, 0);
    ASSERT_TRUE(first);
    ASSERT_TRUE(driver.tap(std::static_pointer_cast<UIView>(first->buttonLabel())));
    ASSERT_TRUE(waitFor([&] { return requestsTo("/Activity/GetTicket") == 1 && !list(1)->discountArray().empty() &&
               list(1)->discountArray()[0]->isReceived;
    }));
    host.advance(0.5);
    auto sent = lastRequestTo("/Activity/GetTicket");
    EXPECT_EQ(sent->field("TicketRuleID"), "5");
    EXPECT_TRUE(sent->hasField("val"));
    EXPECT_EQ(rules(*list(1)), toCollect);  // the row stays, marked, until the list loads again
    EXPECT_TRUE(list(1)->discountArray()[0]->isReceived);
    EXPECT_EQ(row(1, 0)->buttonLabel()->titleForState(UIControlStateNormal), "已领取");
    EXPECT_TRUE(driver.writeScreenshot(screenshotPath("coupon-centre-collected.png")));
    host.advance(3);  // the success overlay goes

    tapTab(0, "/Account/CusTicketList");
    EXPECT_EQ(rules(*list(0)), (Rules{"1", "3", "5"}));
    tapTab(1, "/Activity/TicketRuleList");
    EXPECT_EQ(rules(*list(1)), without(toCollect, "5"));
}

TEST_F(CouponCentreTest, ACouponMovesToExpiredAsTheShopsClockPassesItsLastDay) {
    openCentre();
    // Rule 3's coupon, collected 10 days ago for 30 days, is past its last day; the phone's
    // clock goes along, as the shop refuses signed requests of another time.
    shopNow += 21 * kDay;
    host.clock().set(host.clock().now() + 21 * kDay);
    tapTab(3, "/Account/CusTicketList");
    EXPECT_EQ(rules(*list(3)), (Rules{"3", "4", "6"}));
    EXPECT_EQ(centre->scrollerViews()->contentOffset().x, 3 * 375);
    EXPECT_TRUE(driver.writeScreenshot(screenshotPath("coupon-centre-expired.png")));
    tapTab(0, "/Account/CusTicketList");
    EXPECT_EQ(rules(*list(0)), Rules{"1"});
}

// The shop answers the reload before the list has begun its glide down to the refreshing
// header, so the list stops where it is; its scroll bar goes all the same.
TEST_F(CouponCentreTest, AnAnswerBeforeTheListMovesLeavesNoScrollBarOnIt) {
    openCentre();
    auto header = refreshHeader(*list(1)->tableView());
    ASSERT_TRUE(header);
    auto strip = centre->segmentControl();
    ASSERT_TRUE(driver.tapPoint(strip->convertPointToView({1.5 * 375 / 4, 22}, nullptr)));
    // In steps shorter than a frame, until the tab is chosen and the list starts reloading.
    for (int step = 0; step < 250 && !header->isRefreshing(); ++step) host.advance(0.004);
    waitForReload(1);
    EXPECT_EQ(centre->segmentIndex(), 1);
    EXPECT_EQ(list(1)->tableView()->contentOffset().y, 0);
    EXPECT_EQ(rules(*list(1)), toCollect);
    EXPECT_TRUE(scrollBarShown(1)) << "the list's bar shows while it settles";
    host.advance(1);  // past the bar's fade
    EXPECT_FALSE(scrollBarShown(1)) << "the list's bar is still on screen";
    host.advance(10);
    EXPECT_FALSE(scrollBarShown(1));
    EXPECT_TRUE(driver.writeScreenshot(screenshotPath("coupon-centre-to-collect.png")));
}

TEST_F(CouponCentreTest, ARefusedCollectShowsTheShopsReasonAndLeavesTheRuleUnmarked) {
    openCentre();
    tapTab(1, "/Activity/TicketRuleList");
    server->state().tickets.add(kMember, "5", shopNow, 7);  // collected meanwhile on another device
    ASSERT_EQ(rules(*list(1)).front(), "5");
    ASSERT_TRUE(driver.tap(std::static_pointer_cast<UIView>(row(1, 0)->buttonLabel())));
    ASSERT_TRUE(waitFor([&] { return requestsTo("/Activity/GetTicket") == 1 && overlayText() == "您已领取过该优惠券"; }));
    EXPECT_FALSE(list(1)->discountArray()[0]->isReceived);
    EXPECT_FALSE(driver.findByText("已领取"));
}

// The clock does not move from the opening to the second tap, so the not-used list asks again
// with the very signature it opened with; the shop lets a read repeat.
TEST_F(CouponCentreTest, TabsTappedWithinTheOpeningSecondStillLoad) {
    openCentre();
    tapTab(1, "/Activity/TicketRuleList");
    tapTab(0, "/Account/CusTicketList");
    std::vector<testshop::ReceivedRequest> notUsed;
    for (auto& request : server->requests())
        if (request.path == "/Account/CusTicketList" && request.field("TicketState") == "1") notUsed.push_back(request);
    ASSERT_EQ(notUsed.size(), 2u);
    EXPECT_EQ(notUsed[0].field("T"), notUsed[1].field("T"));
    EXPECT_EQ(notUsed[0].field("val"), notUsed[1].field("val"));
    EXPECT_EQ(notUsed[1].replyCode, 200);
    EXPECT_EQ(rules(*list(0)), (Rules{"1", "3"}));
    EXPECT_EQ(rules(*list(1)), toCollect);
}

TEST_F(CouponCentreTest, ASwipeToTheNextPageSelectsItsTabAndReloadsItsList) {
    openCentre();
    auto before = requestsTo("/Activity/TicketRuleList");
    auto swiped = driver.swipe(centre->scrollerViews(), -250, 0);
    ASSERT_TRUE(swiped) << swiped.message;
    host.advance(1);  // the page glides into place
    EXPECT_EQ(centre->scrollerViews()->contentOffset().x, 375);
    EXPECT_EQ(centre->segmentIndex(), 1);
    EXPECT_EQ(centre->segmentControl()->selectedIndex(), 1);
    waitForReload(1);
    EXPECT_EQ(requestsTo("/Activity/TicketRuleList"), before + 1);
    EXPECT_EQ(rules(*list(1)), toCollect);
    EXPECT_TRUE(driver.writeScreenshot(screenshotPath("coupon-centre-swiped.png")));

    // Swiping back lands on the not-used tab; a swipe that goes nowhere reloads nothing.
    ASSERT_TRUE(driver.swipe(centre->scrollerViews(), 250, 0));
    host.advance(1);
    EXPECT_EQ(centre->segmentIndex(), 0);
    waitForReload(0);
    auto asked = server->requests().size();
    ASSERT_TRUE(driver.swipe(centre->scrollerViews(), 250, 0));
    host.advance(1);
    EXPECT_EQ(centre->segmentIndex(), 0);
    EXPECT_EQ(centre->scrollerViews()->contentOffset().x, 0);
    EXPECT_EQ(server->requests().size(), asked);
}

TEST_F(CouponCentreTest, AListWithoutAnAnswerSaysLoadFailedAndARefusedOneEmptiesOnlyItself) {
    openCentre();
    struct Case {
        long tab;
        const char* path;
        const char* body;  // the shop's answer to the tab's reload
        const char* overlay;
        Rules after;
    } cases[] = {
        {2, "/Account/CusTicketList", "<html>502 Bad Gateway</html>", "加载失败", Rules{"2"}},
        {1, "/Activity/TicketRuleList", "<html>502 Bad Gateway</html>", "加载失败", toCollect},
        {3, "/Account/CusTicketList", R"({"Code": 500, "Data": null, "Message": "系统繁忙"})", "", Rules{}},
        {0, "/Account/CusTicketList", R"({"Code": "201", "Data": [], "Message": ""})", "", Rules{}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.tab);
        testshop::ScriptedReply reply;
        reply.body = c.body;
        if (c.body[0] == '<') reply.contentType = "text/html";
        server->scriptReply(c.path, reply);
        auto before = requestsTo(c.path);
        auto strip = centre->segmentControl();
        ASSERT_TRUE(driver.tapPoint(strip->convertPointToView({(c.tab + 0.5) * 375 / 4, 22}, nullptr)));
        host.advance(0.25);
        auto header = refreshHeader(*list(std::size_t(c.tab))->tableView());
        ASSERT_TRUE(waitFor([&] { return requestsTo(c.path) > before && !header->isRefreshing(); }));
        EXPECT_EQ(overlayText(), c.overlay);
        EXPECT_EQ(rules(*list(std::size_t(c.tab))), c.after);
        host.advance(3);
    }
    // The other lists keep what they hold.
    EXPECT_EQ(rules(*list(2)), Rules{"2"});
    EXPECT_EQ(rules(*list(1)), toCollect);
    // The refused ones stay empty until they are pulled again.
    EXPECT_TRUE(list(0)->discountArray().empty());
    EXPECT_TRUE(list(3)->discountArray().empty());
}

}  // namespace
