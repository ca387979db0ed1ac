// The coupon centre against the demo shop, signed in as the member 10003, who holds coupons
// of rules 1 and 3 (not used), 2 (used), 4 and 6 (expired) and may still collect rule 5.

#include "../orders/SignedInFixture.h"

#include <algorithm>

#include "Promotions/Coupon/HPDiscountCell.h"
#include "Promotions/Coupon/VLDiscountBoard.h"
#include "Promotions/Coupon/VLDiscountListBoard.h"
#include "Promotions/Coupon/VLDiscountModel.h"
#include "AppCore/Widgets/Segment/KPSegmentControl.h"
#include "uikit/scroll/UIScrollView.h"

namespace {

constexpr std::int64_t kMember = 10003;
constexpr std::int64_t kDay = 24 * 3600;

class CouponCentreTest : public SignedInTest {
protected:
    void SetUp() override {
        SignedInTest::SetUp();
        if (HasFatalFailure()) return;
        server->setClock([this] { return shopNow.load(); });
        auto settings = QNSettingModel::sharedInstance();
        settings->setUserName("13500135000");
        settings->setUserPass("coupon2026");
        FKUser::sharedInstance()->resetForTesting();
        bool signedIn = false;
        FKUserHelper::sharedInstance()->getUserInfo(Value(), [&] { signedIn = true; });
        ASSERT_TRUE(waitFor([&] { return signedIn; }));
        ASSERT_EQ(FKUser::sharedInstance()->userid(), kMember);
        server->clearRequests();
    }

    // Opens the centre and waits until all four lists have their first answer.
    void openCentre() {
        nav->pushViewController(centre, false);
        host.advance(0.5);
        ASSERT_TRUE(waitFor([&] {
            return centre->childViewControllers().size() == 4 && !list(0)->discountArray().empty() &&
                   !list(2)->discountArray().empty() && !list(3)->discountArray().empty() && !ProgressHUD::isVisible();
        }));
        host.advance(0.5);
    }
    std::shared_ptr<VLDiscountListBoard> list(std::size_t tab) const {
        return std::dynamic_pointer_cast<VLDiscountListBoard>(centre->childViewControllers().at(tab));
    }
    static std::vector<std::string> rules(const VLDiscountListBoard& list) {
        std::vector<std::string> ids;
        for (auto& coupon : list.discountArray()) ids.push_back(coupon->ticketRuleID.value_or("?"));
        return ids;
    }
    // Taps a tab and waits for that list's fresh answer.
    void tapTab(long tab, const std::string& path) {
        // The shop takes a signed request once a second; a person is not faster than that.
        host.advance(1);
        auto before = requestsTo(path);
        auto strip = centre->segmentControl();
        ASSERT_TRUE(driver.tapPoint(strip->convertPointToView({(tab + 0.5) * 375 / 4, 22}, nullptr)));
        host.advance(0.5);
        ASSERT_TRUE(waitFor([&] { return requestsTo(path) > before && !ProgressHUD::isVisible(); })) << tab;
        host.advance(0.5);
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
    EXPECT_EQ(rules(*list(1)), Rules{"5"});  // the rules held already are left out
    EXPECT_EQ(rules(*list(2)), Rules{"2"});
    EXPECT_EQ(rules(*list(3)), (Rules{"4", "6"}));
    EXPECT_TRUE(driver.findByText("全场通用券"));
    EXPECT_EQ(centre->segmentIndex(), 0);
    EXPECT_TRUE(driver.writeScreenshot("coupon-centre-not-used.png"));
}

TEST_F(CouponCentreTest, CollectingACouponMarksItAndItIsListedAsNotUsedNext) {
    openCentre();
    tapTab(1, "/Activity/TicketRuleList");
    EXPECT_EQ(centre->segmentIndex(), 1);
    EXPECT_EQ(centre->scrollerViews()->contentOffset().x, 375);
    ASSERT_TRUE(driver.findByText("点击领取"));
    tapText("点击领取");
    ASSERT_TRUE(waitFor([&] { return requestsTo("/Activity/GetTicket") == 1 && !list(1)->discountArray().empty() &&
               list(1)->discountArray()[0]->isReceived;
    }));
    host.advance(0.5);
    auto sent = lastRequestTo("/Activity/GetTicket");
    EXPECT_EQ(sent->field("TicketRuleID"), "5");
    EXPECT_TRUE(sent->hasField("val"));
    EXPECT_EQ(rules(*list(1)), Rules{"5"});  // the row stays, marked, until the list loads again
    EXPECT_TRUE(list(1)->discountArray()[0]->isReceived);
    EXPECT_TRUE(driver.findByText("已领取"));
    EXPECT_TRUE(driver.writeScreenshot("coupon-centre-collected.png"));
    host.advance(3);  // the success overlay goes

    tapTab(0, "/Account/CusTicketList");
    EXPECT_EQ(rules(*list(0)), (Rules{"1", "3", "5"}));
    tapTab(1, "/Activity/TicketRuleList");
    EXPECT_EQ(rules(*list(1)), Rules{});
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
    EXPECT_TRUE(driver.writeScreenshot("coupon-centre-expired.png"));
    tapTab(0, "/Account/CusTicketList");
    EXPECT_EQ(rules(*list(0)), Rules{"1"});
}

TEST_F(CouponCentreTest, ARefusedCollectShowsTheShopsReasonAndLeavesTheRuleUnmarked) {
    openCentre();
    tapTab(1, "/Activity/TicketRuleList");
    server->state().tickets.add(kMember, "5", shopNow, 7);  // collected meanwhile on another device
    tapText("点击领取");
    ASSERT_TRUE(waitFor([&] { return requestsTo("/Activity/GetTicket") == 1 && overlayText() == "您已领取过该优惠券"; }));
    ASSERT_EQ(list(1)->discountArray().size(), 1u);
    EXPECT_FALSE(list(1)->discountArray()[0]->isReceived);
    EXPECT_FALSE(driver.findByText("已领取"));
}

}  // namespace
