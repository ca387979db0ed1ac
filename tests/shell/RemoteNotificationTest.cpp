// Remote notifications: a launch by notification opens its content after the launch
// overlay; one arriving while the app runs asks first with the "来自韦尔莫" alert.

#include "ShellFixture.h"

#include <chrono>
#include <future>

#include <nlohmann/json.hpp>

#include "Catalogue/Goods/VLShopping.h"
#include "Catalogue/GoodsDetail/VLShopDetailsBoard.h"
#include "foundation/JSON.h"
#include "kits/push/LocalPushService.h"
#include "kits/push/PushSender.h"
#include "uikit/alerts/UIAlertView.h"

namespace {

// A payload whose data is a goods record as JSON text.
Value payload(const std::string& alert, const std::string& goodsName) {
    // ActionType 40 with a goods ID and product ID is the record that opens a goods page; it is
    // dumped to JSON text because the data field is expected to carry text.
    nlohmann::json record = {{"ActionData", {{"ActionType", 40}, {"GoodsID", "88"}, {"ProductID", 1234}}},
                             {"ShowData", {{"Title", goodsName}}}};
    // Every payload carries badge 1, yet the running-app test expects 1 and then 2, so the app's
    // count grows by one per notification rather than taking the payload's number.
    return Value::dictionary({{"aps", Value::dictionary({{"alert", Value(alert)}, {"badge", Value(1)}})},
                              {"data", Value(record.dump())}});
}

// The goods the page on top shows; empty when the top board is no goods page.
std::string goodsShown(const std::shared_ptr<UIViewController>& top) {
    // The cast gives null for any other board type, and a page without a shop also gives an empty
    // string.
    auto page = std::dynamic_pointer_cast<VLShopDetailsBoard>(top);
    return page && page->shop() ? page->shop()->name : "";
}

// This wraps the payload under the remote-notification key, the way a launch by notification
// delivers it.
Value launchOptions(const Value& userInfo) {
    return Value::dictionary({{UIApplicationLaunchOptionsRemoteNotificationKey, userInfo}});
}

TEST_F(ShellTest, ALaunchByNotificationOpensItsContentOneSecondAfterTheOverlay) {
    launch(launchOptions(payload("新品上架", "羊毛围巾")));
    EXPECT_TRUE(delegate->pushUserInfo().isDictionary());
    EXPECT_TRUE(PushClient::shared().launchNotification().isDictionary());
    passLaunchOverlay();
    // At 0.99 s after the overlay nothing has been pushed yet; the next 0.01 s reaches the
    // one-second mark.
    host.advance(0.99);
    EXPECT_EQ(tab(0)->viewControllers().size(), 1u);
    host.advance(0.01);
    host.advance(0.5);  // the push's slide
    ASSERT_EQ(tab(0)->viewControllers().size(), 2u);
    EXPECT_EQ(goodsShown(tab(0)->topViewController()), "羊毛围巾");
    EXPECT_TRUE(driver.findByText("羊毛围巾"));
    // No alert for the notification that launched the app.
    EXPECT_TRUE(driver.findAllOfType<UIAlertView>().empty());
}

TEST_F(ShellTest, ALaunchWithoutNotificationOpensNothingAfterTheOverlay) {
    launch();
    // A plain launch leaves no notification stored on the delegate.
    EXPECT_FALSE(delegate->pushUserInfo());
    passLaunchOverlay();
    host.advance(2);
    EXPECT_EQ(tab(0)->viewControllers().size(), 1u);
}

TEST_F(ShellTest, ANotificationWhileRunningAsksFirstWithItsAlert) {
    launch();
    passLaunchOverlay();
    ASSERT_TRUE(driver.tapText("我的"));
    // The notification arrives while tab 4 is selected, so any goods page it opens goes onto tab
    // 4's stack.
    app->receiveRemoteNotification(payload("您的订单已发货", "羊毛围巾"));
    host.runPending();
    EXPECT_EQ(app->applicationIconBadgeNumber(), 1);
    EXPECT_EQ(PushClient::shared().handledCount(), 1u);
    EXPECT_TRUE(driver.findByText("来自韦尔莫"));
    EXPECT_TRUE(driver.findByText("您的订单已发货"));
    shoot("shell-alert.png");

    // Cancel dismisses the alert without opening anything; tab 4 stays at its root.
    ASSERT_TRUE(driver.answerAlert("取消"));
    host.advance(2);
    EXPECT_FALSE(driver.findByText("来自韦尔莫"));
    EXPECT_EQ(tab(4)->viewControllers().size(), 1u);

    // The next one is opened on the selected tab's root board.
    app->receiveRemoteNotification(payload("限时特价", "真丝衬衫"));
    host.runPending();
    EXPECT_EQ(app->applicationIconBadgeNumber(), 2);
    ASSERT_TRUE(driver.answerAlert("确定"));
    host.advance(1);
    ASSERT_EQ(tab(4)->viewControllers().size(), 2u);
    EXPECT_EQ(goodsShown(tab(4)->topViewController()), "真丝衬衫");

    // Becoming active again clears the badge.
    app->enterBackground();
    app->enterForeground();
    EXPECT_EQ(app->applicationIconBadgeNumber(), 0);
}

TEST_F(ShellTest, APushSentToTheRunningAppShowsItsAlert) {
    launch();
    passLaunchOverlay();
    // Registration hands the push client this install's token.
    EXPECT_EQ(PushClient::shared().deviceToken(), LocalPushService::deviceToken());
    nlohmann::json push = {{"aps", {{"alert", "您关注的商品降价了"}}}, {"data", "{}"}};
    // The send runs on its own thread so that driver.runUntil can keep the app's loop turning
    // while the send waits for its answer; wait_for with zero seconds polls the future without
    // blocking.
    auto answer = std::async(std::launch::async, [text = push.dump()] {
        return sendPushPayload(LocalPushService::socketPath(), text);
    });
    ASSERT_TRUE(driver.runUntil([&] { return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    EXPECT_TRUE(answer.get().delivered);
    host.runPending();
    EXPECT_TRUE(driver.findByText("来自韦尔莫"));
    EXPECT_TRUE(driver.findByText("您关注的商品降价了"));
    ASSERT_TRUE(driver.answerAlert("取消"));
}

TEST_F(ShellTest, APayloadWithoutUsableContentOpensNothing) {
    launch();
    passLaunchOverlay();
    // Each payload still raises an alert, which is answered with OK, yet no board may be pushed:
    // there is no data, the JSON is broken, the JSON is an array, the action type is unknown, the
    // data is a dictionary instead of text, or the payload is not a dictionary.
    const std::vector<Value> payloads{
        Value::dictionary({{"aps", Value::dictionary({{"alert", Value("没有内容")}})}}),
        Value::dictionary({{"data", Value("{not json")}}),
        Value::dictionary({{"data", Value("[1, 2]")}}),
        Value::dictionary({{"data", Value(R"({"ActionData": {"ActionType": 70}})")}}),
        Value::dictionary({{"data", Value::dictionary({{"ActionData", Value::dictionary({{"ActionType", Value(40)}})}})}}),
        Value("not a dictionary"),
    };
    for (const auto& userInfo : payloads) {
        SCOPED_TRACE(userInfo.description());
        app->receiveRemoteNotification(userInfo);
        host.runPending();
        ASSERT_TRUE(driver.answerAlert("确定"));
        host.advance(1);
        EXPECT_EQ(tab(0)->viewControllers().size(), 1u);
    }
}

}  // namespace
