/*
 * Tests the settings board that the "my" tab opens: clearing the picture cache, the push switch,
 * signing out, and sending feedback to the test shop. Each test reaches the board through
 * openSettings(), drives it with taps and typing, and then checks what is on screen, the shared
 * setting and user singletons, and the requests and records the local shop server kept.
 * host.advance moves time forward so that animations, overlays and banners can appear and go away.
 */
#include "MyTabFixture.h"

#include <httplib.h>

#include "AppCore/Settings/QNUserReportBoard.h"
#include "AppCore/Settings/QSSettingBoard.h"
#include "kits/imagecache/ImageDownloadCache.h"
#include "kits/placeholder/PlaceholderTextView.h"
#include "uikit/UISwitch.h"
#include "FeedbackLimits.h"
#include "RequestSignature.h"
#include "ShopState.h"
#include "tests/support/Screenshots.h"

namespace {

// Fixture with helpers that open the settings board, read its cache-size label and fill the disk
// picture cache to a known size.
class SettingsBoardsTest : public MyTabTest {
protected:
    // Taps the settings row and returns the board on top, or null when it did not open; callers
    // assert on that.
    std::shared_ptr<QSSettingBoard> openSettings() {
        tapRow("设置");
        return top<QSSettingBoard>();
    }
    std::string cacheSizeShown() {
        // Only a shown view with the cache-size tag counts; front() assumes at least one exists,
        // and a match that is not a UILabel gives "".
        auto label = std::dynamic_pointer_cast<UILabel>(driver.findAll([](const UIView& view) {
            return view.tag() == QSSettingBoard::kCacheSizeTag && !view.isHidden();
        }).front());
        return label ? label->text() : "";
    }
    static void fillPictureCache(std::size_t bytes) {
        auto folder = std::filesystem::path(ImageDownloadCache::diskDirectory());
        std::filesystem::create_directories(folder);
        // One file of `bytes` 'x' characters, written after its folder is made, so the cache's
        // disk size grows by exactly that much.
        std::ofstream(folder / "cached-picture", std::ios::binary) << std::string(bytes, 'x');
    }
};

TEST_F(SettingsBoardsTest, ClearingTheCacheEmptiesItTellsSoAndShowsTheNewSize) {
    // The header's avatar is on disk first.
    ASSERT_TRUE(waitFor([] { return ImageDownloadCache::shared().diskFileCount() > 0; }));
    // 3 MiB + 200 KiB = 3,355,648 bytes, about 3.195 MB, which the label shows with one decimal as
    // 3.2MB.
    fillPictureCache(3 * 1024 * 1024 + 200 * 1024);
    auto settings = openSettings();
    ASSERT_TRUE(settings);
    // Gives the board time to measure the cache before the label is read.
    host.advance(0.5);
    EXPECT_EQ(cacheSizeShown(), "3.2MB");
    EXPECT_TRUE(driver.findByText("韦尔莫 V1.0"));
    EXPECT_TRUE(driver.writeScreenshot(screenshotPath("settings.png")));

    tapText("清理缓存");
    ASSERT_TRUE(waitFor([] { return MessageBanner::isVisible(); }));
    EXPECT_EQ(MessageBanner::message(), "缓存清理完成");
    host.advance(0.5);
    EXPECT_TRUE(driver.writeScreenshot(screenshotPath("settings_cache_cleared.png")));
    EXPECT_EQ(cacheSizeShown(), "0.0MB");
    EXPECT_EQ(ImageDownloadCache::shared().diskSize(), 0u);
    // Three more seconds and the banner has hidden itself.
    host.advance(3);
    EXPECT_FALSE(MessageBanner::isVisible());
}

TEST_F(SettingsBoardsTest, ThePushSwitchWritesTheSetting) {
    // Set before the board opens, so the switch starts on and one tap must turn the stored setting
    // off.
    QNSettingModel::sharedInstance()->setIsPushMode(true);
    openSettings();
    std::vector<std::shared_ptr<UISwitch>> toggle;
    // Only visible switches count, and there must be exactly one.
    for (auto& shown : driver.findAllOfType<UISwitch>())
        if (driver.isVisible(*shown)) toggle.push_back(shown);
    ASSERT_EQ(toggle.size(), 1u);
    EXPECT_TRUE(toggle[0]->isOn());
    ASSERT_TRUE(driver.tap(toggle[0]));
    host.advance(0.5);
    EXPECT_FALSE(QNSettingModel::sharedInstance()->isPushMode());
}

TEST_F(SettingsBoardsTest, SigningOutForgetsThePasswordAndReturnsTheTabToItsSignedOutState) {
    // A stored token that signing out must remove, as the last check before the silent sign-in
    // shows.
    NSUserDefaults::standardUserDefaults().setObject(Value("open-id-1"), kUserDefaultsToken);
    auto settings = openSettings();
    ASSERT_TRUE(settings);
    // Signed in, the board has four rows; signed out (below) it has three, and the sign-out row is
    // gone.
    EXPECT_EQ(settings->tableView()->numberOfRowsInSection(0), 4);
    tapText("退出登录");
    host.advance(1);
    EXPECT_EQ(nav->topViewController(), my);
    EXPECT_EQ(headerName(), "点击登录");
    EXPECT_EQ(FKUser::sharedInstance()->userid(), 0);
    auto stored = QNSettingModel::sharedInstance();
    EXPECT_EQ(stored->consumer(), 0);
    EXPECT_EQ(stored->userPass(), std::nullopt);
    // The user name is kept for the next sign-in, while the password is cleared.
    EXPECT_EQ(stored->userName(), "13800138000");
    EXPECT_FALSE(NSUserDefaults::standardUserDefaults().objectForKey(kUserDefaultsToken));
    // No silent sign-in is left to run.
    bool signedIn = false;
    // Nothing may sign in afterwards: the callback must not run and no login request may reach the
    // shop.
    FKUserHelper::sharedInstance()->getUserInfo(Value(), [&] { signedIn = true; });
    host.advance(1);
    EXPECT_FALSE(signedIn);
    EXPECT_EQ(requestsTo("/Account/Login"), 0);

    settings = openSettings();
    EXPECT_EQ(settings->tableView()->numberOfRowsInSection(0), 3);
    EXPECT_FALSE(driver.findByText("退出登录"));
}

TEST_F(SettingsBoardsTest, FeedbackIsSentWithTheVersionsAndTheShopsRefusalIsShown) {
    openSettings();
    tapText("用户反馈");
    auto form = top<QNUserReportBoard>();
    ASSERT_TRUE(form);
    auto text = form->contentTextView();
    EXPECT_TRUE(driver.isVisible(*text->placeholderLabel()));

    // An empty form is refused on the device, with no request sent.
    tapText("提交");
    EXPECT_EQ(overlayText(), "请输入反馈意见");
    EXPECT_EQ(requestsTo("/Common/Feedback"), 0);
    host.advance(2);  // the overlay goes

    // Spaces are text to the form; the shop refuses them and says why.
    ASSERT_TRUE(driver.tap(text));
    ASSERT_TRUE(driver.type("   "));
    tapText("提交");
    // The spaces pass the form's own check, so exactly one request goes out; the shop refuses it
    // and the same prompt is shown while the form stays open.
    ASSERT_TRUE(waitFor([&] { return overlayText() == "请输入反馈意见" && requestsTo("/Common/Feedback") == 1; }))
        << overlayText();
    EXPECT_EQ(top<QNUserReportBoard>(), form);
    host.advance(2);

    // Clears the spaces so that only the real text is sent.
    text->setText("");
    ASSERT_TRUE(driver.tap(text));
    ASSERT_TRUE(driver.type("结算页打不开"));
    EXPECT_FALSE(driver.isVisible(*text->placeholderLabel()));
    // The return key ends editing instead of breaking the line.
    ASSERT_TRUE(driver.pressReturn());
    EXPECT_FALSE(text->isFirstResponder());
    EXPECT_EQ(text->text(), "结算页打不开");
    EXPECT_TRUE(driver.writeScreenshot(screenshotPath("feedback.png")));

    tapText("提交");
    ASSERT_TRUE(waitFor([&] { return overlayText() == "您的意见已经提交，感谢支持！"; })) << overlayText();
    // The shop keeps one record holding the text, the signed-in customer, OS type "1" and an app
    // version.
    auto kept = server->state().feedback.all();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].info, "结算页打不开");
    EXPECT_EQ(kept[0].cusNo, kCustomer);
    EXPECT_EQ(kept[0].osType, "1");
    EXPECT_FALSE(kept[0].appVersion.empty());
    // After the thanks, the form closes itself.
    host.advance(1.5);
    EXPECT_FALSE(top<QNUserReportBoard>());
}

// Signed out, the phone's address has sent as much feedback as the shop takes from it for
// now: the form says so and keeps the text to send later.
TEST_F(SettingsBoardsTest, FeedbackTheShopRefusesWithoutASignInShowsTheReasonAndKeepsTheText) {
    signedOut();
    // Uses up the per-client burst with signed posts made straight to the shop, so the app's next
    // post from the same address is over the limit.
    const auto burst = testshop::FeedbackLimits().perClient.burst;
    httplib::Client shop("127.0.0.1", server->webPort());
    for (std::size_t i = 0; i < burst; ++i) {
        auto body = testshop::signedCopy({{"Info", "之前的反馈"}}, "/Common/Feedback", server->signing(), server->now());
        auto reply = shop.Post("/Common/Feedback", body.dump(), "application/json");
        ASSERT_TRUE(reply && nlohmann::json::parse(reply->body)["Code"] == 200) << i;
    }
    openSettings();
    tapText("用户反馈");
    auto form = top<QNUserReportBoard>();
    ASSERT_TRUE(form);
    ASSERT_TRUE(driver.tap(form->contentTextView()));
    ASSERT_TRUE(driver.type("结算页打不开"));
    tapText("提交");
    // The shop's reason is shown, the form stays open and the typed text is kept.
    ASSERT_TRUE(waitFor([&] { return overlayText() == "反馈提交过于频繁，请稍后再试"; })) << overlayText();
    host.advance(2.5);
    EXPECT_EQ(top<QNUserReportBoard>(), form);
    EXPECT_EQ(form->contentTextView()->text(), "结算页打不开");
    // The refused post added no record, so the count is still the burst.
    EXPECT_EQ(server->state().feedback.all().size(), burst);
}

}  // namespace
