// A group buy's page: opening it from the list, its state buttons, progress and rules step
// in each state, the countdown to the opening and its end on leaving, assisting and the
// shop's replies to it, the shop's state at the end, and buying at a formed group through
// the chooser.

#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <mutex>

#include "AppCore/Widgets/Small/UICustomLineLabel.h"
#include "Catalogue/GoodsDetail/VLChoiceView.h"
#include "GroupDetailFixture.h"
#include "Orders/ConfirmOrder/VLConfirmOrderBoard.h"
#include "Orders/Order/VLProduct.h"
#include "Promotions/GroupBuyDetail/VLGroupBuyDetilsCell.h"
#include "Promotions/GroupBuyDetail/VLGroupRullsCell.h"
#include "Promotions/GroupBuyDetail/VLJionGroupView.h"
#include "ShopState.h"
#include "foundation/NotificationCenter.h"
#include "uikit/UIImageView.h"
#include "uikit/UILabel.h"
#include "uikit/scroll/UITableView.h"
#include "tests/support/Screenshots.h"

namespace {

using Section = VLGoodsPageBoard::Section;

class GroupBuyDetailTest : public GroupDetailTest {
protected:
    // Reads row 0 of section 1, where the Header section sits in the group-buy page's section
    // order.
    std::shared_ptr<VLGroupBuyDetilsCell> header(const std::shared_ptr<VLGroupBuyDetailBoard>& page) {
        return std::dynamic_pointer_cast<VLGroupBuyDetilsCell>(
            page->tableViewCellForRowAtIndexPath(*page->tableView(), NSIndexPath::indexPathForRow(0, 1)));
    }
    // Reads row 0 of section 4, the Rules section, which follows Promotions.
    std::shared_ptr<VLGroupRullsCell> rules(const std::shared_ptr<VLGroupBuyDetailBoard>& page) {
        return std::dynamic_pointer_cast<VLGroupRullsCell>(
            page->tableViewCellForRowAtIndexPath(*page->tableView(), NSIndexPath::indexPathForRow(0, 4)));
    }
    std::string bannerText(const std::shared_ptr<VLGroupBuyDetailBoard>& page) {
        auto banner = std::dynamic_pointer_cast<VLJionGroupView>(page->joinBanner());
        // The banner counts only while it is in the view tree. A missing or detached banner reads
        // as "", which the tests treat as no banner.
        return banner && banner->superview() ? banner->tipsLab()->text() : std::string();
    }
    // Reads the joined count from the test shop's own store at the shop's current clock, apart
    // from anything the page shows.
    std::int64_t joinedOnShop(const std::string& id) {
        auto& store = server->state().groupBuys;
        return store.status(*store.find(id), shopNow).joinNum;
    }
    // Screenshots are written only when the environment variable is set, so ordinary runs leave no
    // files.
    void screenshot(const std::string& name) {
        if (std::getenv("VELMORA_KEEP_SCREENSHOTS")) driver.writeScreenshot(screenshotPath(name + ".png"));
    }
    // Until the assist's reply has been taken: the overlay it put up is gone.
    void waitForJoinReply() {
        // Expects exactly one join request since the last clearRequests, and every caller clears
        // before tapping. The loading overlay must also be gone, and the 0.1 s advance lets the
        // reply's view updates run.
        ASSERT_TRUE(waitFor([&] { return requestsTo("/Activity/GroupByJoin") == 1 && overlayText() != "拼命加载中..."; }))
            << overlayText();
        host.advance(0.1);
    }
};

// The list first loads 10 group buys. The HUD must be gone before the tap because scrolling can
// ask for more. Tapping GB001's progress text makes the detail, goods-detail and review requests,
// the last two for the group's goods 1017.
TEST_F(GroupBuyDetailTest, ATapInTheListOpensTheGroupBuyWithItsGoodsAndProgress) {
    auto list = std::make_shared<VLGroupBuyBoard>();
    nav->pushViewController(list, false);
    host.runPending();
    ASSERT_TRUE(waitFor([&] { return list->groupListModelArr().size() == 10; }));
    host.advance(0.5);
    ASSERT_TRUE(driver.scrollToText(list->tableView(), "已有2人参团"));
    ASSERT_TRUE(waitFor([] { return !ProgressHUD::isVisible(); }));  // a page that scrolling asked for
    tapText("已有2人参团");
    auto page = waitForDetail();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->groupBuy()->groupID, "GB001");
    EXPECT_EQ(lastRequestTo("/Activity/GroupByDetail")->field("GroupID"), "GB001");
    EXPECT_EQ(lastRequestTo("/Product/ProductDetailV2")->field("Product_ID"), "1017");
    EXPECT_EQ(lastRequestTo("/Product/ProductReviewList")->field("Product_ID"), "1017");

    // The goods page's rows, with the group-buy header and the rules after the promotions.
    const Section expected[] = {Section::Pictures,    Section::Header,     Section::Options, Section::Promotions,
                                Section::Rules,       Section::Description, Section::Parameters, Section::Reviews,
                                Section::AllReviews};
    // Nine sections: the goods page's eight, plus Rules inserted after Promotions.
    ASSERT_EQ(page->numberOfSectionsInTableView(*page->tableView()), 9);
    for (long s = 0; s < 9; ++s) EXPECT_EQ(page->sectionKind(s), expected[s]) << s;

    auto cell = header(page);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->presentLabel()->text(), "￥50.90");
    EXPECT_EQ(cell->originalLabel()->text(), "￥89.00");
    EXPECT_EQ(cell->groupNumberLab()->text(), "5人成团");
    EXPECT_EQ(cell->currentNumberLab()->text(), "已有2人参团");
    EXPECT_EQ(cell->followLabel()->text(), "已有801人关注");
    EXPECT_EQ(cell->monthlySalesLabel()->text(), "月售2691笔");
    // 2 joined of 5 gives 40％ on the progress knob. The state buttons read the joined count, then
    // the assist title.
    EXPECT_EQ(title(cell->groupPercentView()), "40％");
    EXPECT_EQ(stateTitles(page), "已有2人参团|助力参团");
    EXPECT_TRUE(driver.findByText("快递：10元"));
    screenshot("groupbuy-detail-collecting");
}

// Each case gives a group's state buttons, group size, percent, rules marker, and whether the
// options row opens the chooser. Only the formed group GB002 opens it and fetches ProductItem. The
// others show the not-enough-members overlay and make no request.
TEST_F(GroupBuyDetailTest, EachStateShowsItsButtonsProgressRulesStepAndOptionRow) {
    struct Case {
        const char* id;
        const char* buttons;
        const char* size;
        const char* percent;
        const char* step;
        bool optionsOpen;
    };
    // The formed group last: its chooser stays in the window.
    for (auto c : std::initializer_list<Case>{
             {"GB010", "暂未开启|敬请期待", "6人成团", "0％", "group_chose", false},
             {"GB001", "已有2人参团|助力参团", "5人成团", "40％", "group_chose", false},
             {"GB002", "组团成功|马上抢!!!", "3人成团", "100％", "group_end", true},
         }) {
        SCOPED_TRACE(c.id);
        auto page = openDetail(c.id);
        ASSERT_TRUE(page);
        EXPECT_EQ(stateTitles(page), c.buttons);
        auto cell = header(page);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->groupNumberLab()->text(), c.size);
        EXPECT_EQ(title(cell->groupPercentView()), c.percent);
        EXPECT_EQ(rules(page)->markerName(), c.step);
        // The chooser carries the same status as the page's record.
        EXPECT_EQ(page->popView()->groupStatus(), page->groupBuy()->TStatus);

        // Cleared so the ProductItem count below counts only this tap.
        server->clearRequests();
        ASSERT_TRUE(driver.scrollToText(page->tableView(), "选择颜色、款式"));
        tapText("选择颜色、款式");
        if (c.optionsOpen) {
            EXPECT_TRUE(waitFor([&] { return page->popView()->superview() != nullptr; }));
            EXPECT_EQ(requestsTo("/Product/ProductItem"), 1);
        } else {
            EXPECT_EQ(overlayText(), "尚未达到团购人数！");
            EXPECT_EQ(requestsTo("/Product/ProductItem"), 0);
        }
        // c.id is a char pointer, so it is compared through std::string.
        if (c.id == std::string("GB010")) screenshot("groupbuy-detail-not-open");
        if (c.id == std::string("GB002")) {
            host.advance(1);
            screenshot("groupbuy-detail-formed-options");
        }
        // The overlay is dismissed and the stack popped so that the next case starts from the root
        // with a clean window.
        ProgressHUD::dismiss();
        nav->popToRootViewControllerAnimated(false);
        host.runPending();
    }
}

// A record the shop might send for GB002 (formed, 3 of 3), with the seconds given.
std::string formedRecord(int seconds) {
    // NeedNum 3, JoinNum 3, TStatus 2 and only Seconds varies. scriptReply makes the shop send it
    // for the next detail request.
    return R"({"Code":200,"Message":"","Data":{"GroupID":"GB002","Product_ID":"1021","Name":"x","NeedNum":3,)"
           R"("JoinNum":3,"TStatus":2,"Seconds":)" +
           std::to_string(seconds) + R"(,"GroupPrice":"283.90","MarketPrice":"399.00"}})";
}

TEST_F(GroupBuyDetailTest, AtTheEndTheStateIsTheShopsAFormedGroupSellsAndAnUnformedOnesAssistIsRefused) {
    // The demo's GB014 ended a day ago with 1 of 3: the shop keeps it collecting, with no
    // seconds left, and refuses an assist; the page shows nothing of that refusal.
    {
        // The shop reports GB014 with Seconds 0 but TStatus 1. The assist tap shows no overlay and
        // no banner, changes neither the shop's count (still 1) nor the buttons, and makes no
        // detail request.
        auto page = openDetail("GB014");
        ASSERT_TRUE(page);
        EXPECT_EQ(page->groupBuy()->Seconds, 0);
        EXPECT_EQ(page->groupBuy()->TStatus, 1);
        EXPECT_EQ(stateTitles(page), "已有1人参团|助力参团");
        server->clearRequests();
        tap(page->barButton(3));
        waitForJoinReply();
        EXPECT_EQ(overlayText(), "");
        EXPECT_EQ(joinedOnShop("GB014"), 1);
        EXPECT_EQ(stateTitles(page), "已有1人参团|助力参团");
        EXPECT_EQ(bannerText(page), "");
        host.advance(1);
        EXPECT_EQ(requestsTo("/Activity/GroupByDetail"), 0);
        screenshot("groupbuy-detail-ended-unformed");
        // The 3 s advance clears any overlay, so the one checked next comes from the options tap.
        // An unformed group refuses the chooser even with no time left.
        host.advance(3);
        ASSERT_TRUE(driver.scrollToText(page->tableView(), "选择颜色、款式"));
        tapText("选择颜色、款式");
        EXPECT_EQ(overlayText(), "尚未达到团购人数！");
        EXPECT_EQ(requestsTo("/Product/ProductItem"), 0);
        ProgressHUD::dismiss();
        nav->popToRootViewControllerAnimated(false);
        host.runPending();
    }
    // A formed group with no seconds left is bought like any formed group.
    server->scriptReply("/Activity/GroupByDetail", {formedRecord(0)});
    // The scripted Seconds 0 record still opens the chooser from bar button 3. Its right purchase
    // button leads to a group-buy confirm order for goods 1021.
    auto page = openDetail("GB002");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->groupBuy()->Seconds, 0);
    EXPECT_EQ(stateTitles(page), "组团成功|马上抢!!!");
    tap(page->barButton(3));
    ASSERT_TRUE(waitFor([&] { return page->popView()->superview() != nullptr; }));
    host.advance(1);
    tap(page->popView()->purchaseButton(1));
    host.advance(1);
    auto confirm = top<VLConfirmOrderBoard>();
    ASSERT_TRUE(confirm);
    EXPECT_TRUE(confirm->isFromGroupBuy());
    ASSERT_EQ(confirm->products().size(), 1u);
    EXPECT_EQ(confirm->products()[0]->goods->product_ID, "1021");
}

TEST_F(GroupBuyDetailTest, AnOpenGroupBuyIsNotCountedToItsEnd) {
    // GB004 collects assists (0 of 4) and ends 1740 s after the shop loaded it.
    moveClocksTo(server->state().groupBuys.find("GB004")->endTime - 5);
    auto page = openDetail("GB004");
    ASSERT_TRUE(page);
    ASSERT_EQ(page->groupBuy()->Seconds, 5);
    EXPECT_EQ(stateTitles(page), "已有0人参团|助力参团");
    server->clearRequests();
    // 10 s later the end has passed, with no detail request and no change to Seconds or the
    // buttons, unlike the countdown to GB010's opening in a later test.
    advance(10);
    // Past the end: the page neither fetches nor changes the state it was given.
    EXPECT_EQ(requestsTo("/Activity/GroupByDetail"), 0);
    EXPECT_EQ(stateTitles(page), "已有0人参团|助力参团");
    EXPECT_EQ(page->groupBuy()->Seconds, 5);
    screenshot("groupbuy-detail-past-its-end");
}

// In each case the shop changes after the page has its record. The assist is then refused with
// 562, 561 or 563, while the page keeps the buttons it opened with and shows neither an overlay
// nor a banner.
TEST_F(GroupBuyDetailTest, AnAssistTheShopRefusesShowsNothingAndKeepsTheButtons) {
    // The shop clock at the test's start, read before any case moves it.
    const auto start = shopNow.load();
    auto& store = server->state().groupBuys;
    struct Case {
        const char* id;
        std::int64_t openedAt;            // shop time when the page opens
        std::function<void()> meanwhile;  // what changes on the shop before the tap
        int code;                         // the shop's refusal
        const char* buttons;              // as the page opened, and still after the refusal
    };
    // In time order: the clocks only move on.
    const Case cases[] = {
        // Another customer takes GB007's last place (1 of 2).
        {"GB007", start, [&] { store.join("GB007", 10002, shopNow); }, 562, "已有1人参团|助力参团"},
        // The shop's clock stands before GB010's opening again.
        {"GB010", start + 95, [&] { shopNow -= 10; }, 561, "已有0人参团|助力参团"},
        // GB004 ends while the page still shows it open.
        // (The shop's clock keeps within the minute of the app's that its signatures may differ by.)
        {"GB004", store.find("GB004")->endTime - 60, [&] { shopNow += 61; }, 563, "已有0人参团|助力参团"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.id);
        // max keeps the clocks from going back. After the GB010 case steps the shop back 10 s,
        // GB004 opens at whichever is later.
        moveClocksTo(std::max(c.openedAt, shopNow.load()));
        auto page = openDetail(c.id);
        ASSERT_TRUE(page);
        ASSERT_EQ(stateTitles(page), c.buttons);
        // Runs after the page has loaded its record, so the page still shows the earlier state
        // when the refusal arrives.
        c.meanwhile();
        server->clearRequests();
        tap(page->barButton(3));
        waitForJoinReply();
        // replyCode is the code the shop actually sent for the join.
        EXPECT_EQ(lastRequestTo("/Activity/GroupByJoin")->replyCode, c.code);
        EXPECT_EQ(overlayText(), "");
        EXPECT_EQ(stateTitles(page), c.buttons);
        EXPECT_FALSE(page->groupBuy()->insertGroupClick) << "no assist to mark";
        EXPECT_EQ(bannerText(page), "");
        host.advance(1);
        EXPECT_EQ(requestsTo("/Activity/GroupByDetail"), 0) << "the record is not fetched again";
        nav->popToRootViewControllerAnimated(false);
        host.runPending();
    }
}

// All cases share one page, in order. A banner appears only for code 200 or 502, whether the code
// is a number or a string. It shows Message when there is one and "您已助力啦，等待开团吧!" when there is
// not. Only 200 raises the count, 2 to 3 to 4. Other codes, a missing code or a non-JSON body
// change nothing.
TEST_F(GroupBuyDetailTest, AJoinReplyShowsTheBannerFor200And502AndNothingForAnyOtherCode) {
    auto page = openDetail("GB001");  // collecting, 2 of 5
    ASSERT_TRUE(page);
    struct Case {
        const char* reply;
        const char* banner;   // "" for none
        const char* joined;   // the count in the record, the header and the first state button
    };
    // A banner marks the assist for good, so the replies without one come first.
    const Case cases[] = {
        {R"({"Code":561,"Data":"","Message":"团购暂未开启"})", "", "2"},
        {R"({"Code":"562","Data":"","Message":"该团已组团成功"})", "", "2"},
        {R"({"Code":563,"Data":"","Message":"团购已结束"})", "", "2"},
        {R"({"Code":560,"Data":null,"Message":"团购活动不存在"})", "", "2"},
        {R"({"Code":500,"Data":"","Message":"服务器繁忙"})", "", "2"},
        {R"({"Data":"","Message":"没有代码"})", "", "2"},
        {"<html>busy</html>", "", "2"},
        {R"({"Code":502,"Data":"","Message":"您已经助力过该团了"})", "您已经助力过该团了", "2"},
        {R"({"Code":"502","Data":""})", "您已助力啦，等待开团吧!", "2"},
        {R"({"Code":"200","Data":"","Message":"助力成功"})", "助力成功", "3"},
        {R"({"Code":200,"Data":null})", "您已助力啦，等待开团吧!", "4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        // True when the case expects banner text.
        const bool banner = *c.banner != '\0';
        server->scriptReply("/Activity/GroupByJoin", {c.reply});
        server->clearRequests();
        tap(page->barButton(3));
        waitForJoinReply();
        EXPECT_EQ(overlayText(), "");
        EXPECT_EQ(bannerText(page), c.banner);
        EXPECT_EQ(page->groupBuy()->joinNum, c.joined);
        EXPECT_EQ(header(page)->currentNumberLab()->text(), std::string("已有") + c.joined + "人参团");
        EXPECT_EQ(stateTitles(page), std::string("已有") + c.joined + "人参团|助力参团");
        // Once a banner has marked the assist, it stays marked. That holds for every later case
        // because all the banner cases come last.
        EXPECT_EQ(page->groupBuy()->insertGroupClick, banner);
        // The rules marker moves to group_midel together with the mark.
        EXPECT_EQ(rules(page)->markerName(), banner ? "group_midel" : "group_chose");
        if (c.reply == std::string(R"({"Code":502,"Data":"","Message":"您已经助力过该团了"})")) {
            screenshot("groupbuy-detail-join-502");
        }
        // After 1 s the banner is gone and the record was not fetched again.
        host.advance(1.0);
        EXPECT_EQ(bannerText(page), "");
        EXPECT_EQ(requestsTo("/Activity/GroupByDetail"), 0);
    }
}

// The shop's worker holds its reply to a path until the test lets it go.
struct HeldReply {
    // Guards arrived and released, which the shop's worker thread and the test thread both read
    // and write.
    std::mutex mutex;
    std::condition_variable changed;
    bool arrived = false, released = false;

    // The rewrite blocks the shop's worker: it sets arrived, waits on changed until released is
    // true, then returns the body unchanged. The lambda holds self, so the struct lives as long as
    // any worker waiting in it.
    testshop::ScriptedReply script(const std::shared_ptr<HeldReply>& self) {
        testshop::ScriptedReply reply;
        reply.rewrite = [self](const std::string& body) {
            std::unique_lock lock(self->mutex);
            self->arrived = true;
            self->changed.wait(lock, [&] { return self->released; });
            return body;
        };
        return reply;
    }
    // Polled from the test thread by waitFor while the worker is blocked.
    bool hasArrived() {
        std::lock_guard lock(mutex);
        return arrived;
    }
    // The flag is set under the lock and notified after it. A release that comes before the worker
    // starts waiting is still seen, through the wait's predicate.
    void release() {
        {
            std::lock_guard lock(mutex);
            released = true;
        }
        changed.notify_all();
    }
};

// GB001's join reply is held while the page fetches its record again and finds it formed, 5 of 5
// with TStatus 2. After release the join succeeds: joinNum and the header go to 6, but the state
// titles keep the "2 joined" they had before the second fetch.
TEST_F(GroupBuyDetailTest, AJoinAnsweredAfterARefetchLeftCollectingCountsButKeepsTheButtonTitle) {
    auto page = openDetail("GB001");  // collecting, 2 of 5
    ASSERT_TRUE(page);
    auto held = std::make_shared<HeldReply>();
    // The deleter releases the held worker however the test ends, including a failed ASSERT, so
    // the shop's thread is not left blocked.
    std::shared_ptr<void> letGo(nullptr, [held](void*) { held->release(); });  // on every way out
    server->scriptReply("/Activity/GroupByJoin", held->script(held));
    tap(page->barButton(3));
    ASSERT_TRUE(waitFor([&] { return held->hasArrived(); }));

    // Meanwhile the page fetches its group buy again and finds the group formed.
    server->scriptReply("/Activity/GroupByDetail",
                        {R"({"Code":200,"Message":"","Data":{"GroupID":"GB001","Product_ID":"1017","NeedNum":5,)"
                         R"("JoinNum":5,"TStatus":2,"Seconds":3000,"GroupPrice":"50.90","MarketPrice":"89.00"}})"});
    // The begin notification makes the page fetch its record, which gets the scripted formed
    // reply.
    NotificationCenter::defaultCenter().postNotificationName(VLGroupBuyDetailBoard::kGroupBuyBegainNotification);
    ASSERT_TRUE(waitFor([&] { return page->groupBuy()->TStatus == 2; }));
    host.advance(0.1);
    EXPECT_EQ(stateTitles(page), "已有2人参团|助力参团") << "a record fetched again leaves the titles";
    EXPECT_EQ(header(page)->currentNumberLab()->text(), "已有5人参团");

    held->release();
    ASSERT_TRUE(waitFor([&] { return !bannerText(page).empty(); }));
    EXPECT_EQ(bannerText(page), "助力成功");
    // 5 + 1 = 6: the successful join adds one to the refetched count, not to the 2 the titles
    // show.
    EXPECT_EQ(page->groupBuy()->joinNum, "6");
    EXPECT_EQ(header(page)->currentNumberLab()->text(), "已有6人参团");
    EXPECT_EQ(stateTitles(page), "已有2人参团|助力参团") << "no longer collecting: the title stays";
    screenshot("groupbuy-detail-joined-after-forming");
}

// Bar button 1 is the favourite. After adding it, a removal the shop refuses with 500 shows the
// shop's message and leaves the button selected. The third tap gets the shop's normal reply and
// removes it. Each 3 s advance lets the overlay go before the next wait.
TEST_F(GroupBuyDetailTest, AFavouriteRemovalTheShopRefusesKeepsTheFavourite) {
    auto page = openDetail("GB001");
    ASSERT_TRUE(page);
    auto favourite = page->barButton(1);
    tap(favourite);
    ASSERT_TRUE(waitFor([&] { return overlayText() == "收藏成功"; })) << overlayText();
    ASSERT_TRUE(favourite->isSelected());
    host.advance(3);

    testshop::ScriptedReply refusal;
    refusal.body = R"({"Code":500,"Data":"","Message":"服务器繁忙"})";
    server->scriptReply("/Account/CusProductFavDelete", refusal);
    tap(favourite);
    ASSERT_TRUE(waitFor([&] { return overlayText() == "服务器繁忙"; })) << overlayText();
    EXPECT_TRUE(favourite->isSelected());
    host.advance(3);

    tap(favourite);
    ASSERT_TRUE(waitFor([&] { return overlayText() == "取消收藏"; })) << overlayText();
    EXPECT_FALSE(favourite->isSelected());
}

TEST_F(GroupBuyDetailTest, AGroupBuyReplyOtherThan200ChangesNothing) {
    // A string code 500, code 560, code 200 with a non-object Data, and a non-JSON body: none of
    // them counts as a good reply.
    const std::string replies[] = {
        R"({"Code":"500","Data":"","Message":"服务器错误"})",
        R"({"Code":560,"Data":null,"Message":"团购活动不存在"})",
        R"({"Code":200,"Data":"GB010","Message":""})",
        "<html>busy</html>",
    };
    // From the list: no page opens.
    auto list = std::make_shared<VLGroupBuyBoard>();
    nav->pushViewController(list, false);
    host.runPending();
    for (auto& body : replies) {
        SCOPED_TRACE(body);
        server->scriptReply("/Activity/GroupByDetail", {body});
        server->clearRequests();
        // Called directly on the list rather than through a tap; the list must stay on top.
        list->getGroupBuyDetailsWith("GB010");
        ASSERT_TRUE(waitFor([&] { return requestsTo("/Activity/GroupByDetail") == 1 && !ProgressHUD::isVisible(); }));
        host.advance(0.5);
        EXPECT_EQ(top<VLGroupBuyBoard>(), list);
    }
    // On the page: the record and its buttons stay.
    auto page = openDetail("GB010");
    ASSERT_TRUE(page);
    auto record = page->groupBuy();
    for (auto& body : replies) {
        SCOPED_TRACE(body);
        server->scriptReply("/Activity/GroupByDetail", {body});
        server->clearRequests();
        page->getGroupBuyDetails();
        ASSERT_TRUE(waitFor([&] { return requestsTo("/Activity/GroupByDetail") == 1 && !ProgressHUD::isVisible(); }));
        // The same pointer: the page's record was not replaced.
        EXPECT_EQ(page->groupBuy(), record);
        EXPECT_EQ(stateTitles(page), "暂未开启|敬请期待");
    }
}

// The cell is tested alone, with track being the slider background's width. 1 of 200 fills 0.005 ×
// track and puts the knob 18 points past the fill. 0 of 10 puts the knob at 25, and 10 of 10 at
// track − 5. 12 of 10 stretches the bar to 1.2 × track but leaves the knob at track − 5 and the
// percent at 100％. A size of 0 or a missing count changes no frame.
TEST_F(GroupBuyDetailTest, TheProgressKnobAndBarFollowTheJoinedShare) {
    VLGroupBuyDetilsCell cell(UITableViewCellStyle::Default, "index_shopNew");
    auto goods = std::make_shared<VLShopping>();
    goods->name = "奶粉";
    const CGFloat track = cell.sliderBackImage()->frame().size.width;
    struct Case {
        std::optional<std::string> joined, needed;
        CGFloat fill, knobX;
        const char* percent;
    };
    // Each case follows the one before, so a knob left in place is where the last one put it.
    const Case cases[] = {
        {"0", "10", 0, 25, "0％"},
        {"1", "200", 0.005f * track, 0.005f * track + 18, "1％"},
        {"10", "10", track, track - 5, "100％"},
        {"12", "10", 1.2f * track, track - 5, "100％"},  // over full: the knob stays, the bar overruns
        {"3", "0", 1.2f * track, track - 5, "100％"},    // no group size: nothing changes, no bad frame
        {std::nullopt, "10", 1.2f * track, track - 5, "100％"},
    };
    for (const auto& c : cases) {
        auto record = std::make_shared<VLGroupListModel>();
        record->joinNum = c.joined;
        record->needNum = c.needed;
        cell.setDataShopNew(goods, record);
        SCOPED_TRACE(c.joined.value_or("nil") + " of " + c.needed.value_or("nil"));
        EXPECT_NEAR(cell.groupImageV()->frame().size.width, c.fill, 0.01);
        EXPECT_NEAR(cell.groupPercentView()->center().x, c.knobX, 0.01);
        EXPECT_EQ(title(cell.groupPercentView()), c.percent);
    }
    // The label still shows 3 from the "3 of 0" case: the count label was updated even though the
    // frames were not, and the missing count left it alone.
    EXPECT_EQ(cell.currentNumberLab()->text(), "已有3人参团") << "a missing count keeps the last one";
}

TEST_F(GroupBuyDetailTest, AtTheOpeningTheButtonsSwitchAndTheGroupBuyIsFetchedAgain) {
    auto page = openDetail("GB010");
    ASSERT_TRUE(page);
    ASSERT_EQ(page->groupBuy()->TStatus, 0);
    server->clearRequests();
    // Not yet open, so bar button 3 sends no join request.
    tap(page->barButton(3));  // "敬请期待" does nothing yet
    EXPECT_EQ(requestsTo("/Activity/GroupByJoin"), 0);
    // The page also fetches its group buy again when told the group buys began.
    NotificationCenter::defaultCenter().postNotificationName(VLGroupBuyDetailBoard::kGroupBuyBegainNotification);
    ASSERT_TRUE(waitFor([&] { return requestsTo("/Activity/GroupByDetail") == 1; }));
    server->clearRequests();

    // 89 s leaves GB010 unopened and unfetched. One more second switches the buttons to collecting
    // and makes the page fetch its record, which the shop then reports as TStatus 1.
    advance(89);
    EXPECT_EQ(stateTitles(page), "暂未开启|敬请期待");
    EXPECT_EQ(requestsTo("/Activity/GroupByDetail"), 0);
    advance(1);
    EXPECT_EQ(stateTitles(page), "已有0人参团|助力参团");
    ASSERT_TRUE(waitFor([&] { return page->groupBuy()->TStatus == 1; }));
    EXPECT_EQ(requestsTo("/Activity/GroupByDetail"), 1);
    EXPECT_EQ(rules(page)->markerName(), "group_chose");

    // Now open, the same button assists.
    tap(page->barButton(3));
    // The same bar button now assists, and the shop's count goes from 0 to 1.
    ASSERT_TRUE(waitFor([&] { return !bannerText(page).empty(); }));
    EXPECT_EQ(bannerText(page), "助力成功");
    EXPECT_EQ(stateTitles(page), "已有1人参团|助力参团");
    EXPECT_EQ(joinedOnShop("GB010"), 1);
}

TEST_F(GroupBuyDetailTest, LeavingThePageEndsItsCountdownForGood) {
    struct Way {
        const char* name;
        bool comesBack;
    };
    // Leaving by the back button, or by pushing another board and popping back. In both, once the
    // page is left, its countdown no longer changes the count, fetches at the opening, or switches
    // the buttons, even after the page is on top again.
    for (auto way : {Way{"back button", false}, Way{"another board on top, then back", true}}) {
        SCOPED_TRACE(way.name);
        auto page = openDetail("GB010");
        ASSERT_TRUE(page);
        advance(10);
        if (way.comesBack) {
            nav->pushViewController(std::make_shared<VLBaseBoard>(), false);
            host.runPending();
        } else {
            ASSERT_TRUE(driver.tapAccessibilityLabel("返回"));
            host.advance(0.5);
            ASSERT_NE(top<VLGroupBuyDetailBoard>(), page);
        }
        // Read after leaving, so any later change would show a countdown still running.
        int counted = page->currentNumber();
        server->clearRequests();
        advance(100);  // well past the opening
        if (way.comesBack) {
            nav->popViewControllerAnimated(false);
            host.runPending();
            ASSERT_EQ(top<VLGroupBuyDetailBoard>(), page);
            advance(5);
        }
        EXPECT_EQ(page->currentNumber(), counted);
        EXPECT_EQ(requestsTo("/Activity/GroupByDetail"), 0);
        EXPECT_EQ(stateTitles(page), "暂未开启|敬请期待");
        nav->popToRootViewControllerAnimated(false);
        host.runPending();
        // After 10 + 100 s the shop's clock is past GB010's opening. Stepping it back 55 s puts it
        // before the opening for the next way, within the minute the signature check allows.
        shopNow -= 55;  // back before the opening for the next way, within the minute signatures allow
    }
}

// The first assist sends GroupID GB001 and customer 10001. The shop's count goes to 3, which shows
// as 60％ (3 of 5) with the rules marker at group_midel. The second assist is refused with the
// shop's message, and the count stays 3 on both the shop and the page.
TEST_F(GroupBuyDetailTest, AnAssistCountsOnceAndASecondShowsTheShopsRefusal) {
    auto page = openDetail("GB001");
    ASSERT_TRUE(page);
    tapText("助力参团");
    ASSERT_TRUE(waitFor([&] { return !bannerText(page).empty(); }));
    EXPECT_EQ(bannerText(page), "助力成功");
    auto join = lastRequestTo("/Activity/GroupByJoin");
    ASSERT_TRUE(join);
    EXPECT_EQ(join->field("GroupID"), "GB001");
    EXPECT_EQ(join->field("CusNo"), "10001");
    EXPECT_EQ(joinedOnShop("GB001"), 3);
    EXPECT_EQ(stateTitles(page), "已有3人参团|助力参团");
    EXPECT_EQ(header(page)->currentNumberLab()->text(), "已有3人参团");
    EXPECT_EQ(title(header(page)->groupPercentView()), "60％");
    EXPECT_EQ(rules(page)->markerName(), "group_midel");
    screenshot("groupbuy-detail-assisted");
    host.advance(1.0);
    // The banner is removed one second after it appeared.
    EXPECT_EQ(bannerText(page), "") << "the banner goes after a second";

    tapText("助力参团");
    ASSERT_TRUE(waitFor([&] { return !bannerText(page).empty(); }));
    EXPECT_EQ(bannerText(page), "您已经助力过该团了");
    EXPECT_EQ(joinedOnShop("GB001"), 3);
    EXPECT_EQ(stateTitles(page), "已有3人参团|助力参团");
    EXPECT_EQ(page->groupBuy()->joinNum, "3");
    host.advance(1.0);
    // The rules text includes a newline, so it is matched exactly as the rules row lays it out.
    ASSERT_TRUE(driver.scrollToText(page->tableView(), "抱团成功\n支付购买"));
    screenshot("groupbuy-detail-rules");
}

TEST_F(GroupBuyDetailTest, AtAFormedGroupTheChooserBuysOneLineAsAGroupBuyOrder) {
    auto page = openDetail("GB002");
    ASSERT_TRUE(page);
    tapText("马上抢!!!");
    ASSERT_TRUE(waitFor([&] { return page->popView()->superview() != nullptr; }));
    host.advance(1);
    auto sheet = page->popView();
    EXPECT_EQ(title(sheet->purchaseButton(0)), "组团成功");
    EXPECT_EQ(title(sheet->purchaseButton(1)), "马上抢!!!");
    // The chooser opens with style "1段" already selected.
    EXPECT_EQ(page->selectedColorModel()->style_Nm, "1段");
    screenshot("groupbuy-detail-chooser");

    // The left purchase button only names the group's state: the tap leaves the page on top and
    // the chooser shown.
    tap(sheet->purchaseButton(0));  // the left one only names the state
    EXPECT_EQ(top<VLGroupBuyDetailBoard>(), page);
    EXPECT_TRUE(sheet->superview());

    // "+" raises the count to 2 before buying.
    tapText("+");
    tap(sheet->purchaseButton(1));
    host.advance(1);
    auto confirm = top<VLConfirmOrderBoard>();
    ASSERT_TRUE(confirm);
    EXPECT_TRUE(confirm->isFromGroupBuy());
    ASSERT_EQ(confirm->products().size(), 1u);
    EXPECT_EQ(confirm->products()[0]->goods->product_ID, "1021");
    EXPECT_EQ(confirm->products()[0]->num, 2);
    // 755.80 is 2 × 377.90.
    EXPECT_EQ(confirm->totalPrice(), "755.80") << "the goods' own price times the count";
}

}  // namespace
