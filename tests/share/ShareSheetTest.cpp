/*
 * Exercises the app's share layer on top of the share library: the share action sheet, ShareCore's
 * posting, index mapping and sign-in helpers. It also covers how results show in the progress HUD.
 * The fixture sets a 375 by 667 screen, which the layout checks depend on, and shareGoods opens
 * the goods share sheet and lets it finish sliding in. A tap on a target posts through ShareCore
 * to ShareLibrary. The HUD message appears after the answer, and a success closes the sheet a
 * moment later while a failure keeps it open. A URL picture is fetched through the image cache
 * before the share is posted, and a picture object is shared straight away.
 */
#include <cmath>
#include <cstdlib>

#include "../net/LocalServer.h"
#include "AppCore/Base/VLScreen.h"
#include "AppCore/Share/ShareActionSheet.h"
#include "AppCore/Share/ShareCore+UI.h"
#include "AppCore/Share/ShareCore.h"
#include "AppCore/Share/ShareItem.h"
#include "AppCore/Share/ShareObj.h"
#include "QXControls/Utils/QXViewBoard/QXViewBoard.h"
#include "ShareTestSupport.h"
#include "kits/imagecache/ImageDownloadCache.h"
#include "uikit/UIButton.h"
#include "uikit/UIControl.h"
#include "uikit/UINavigationController.h"
#include "uikit/UIWindow.h"
#include "uikit/graphics/UIImage.h"

namespace {

// The goods page URL every goods share must carry as its url, and Weibo also in its text.
const char* const kGoodsUrl = "http://shop.example/goods/42";

// Fixture with a fixed 375 by 667 screen, needed for the pixel positions checked in the layout
// test.
class ShareSheetTest : public ShareTest {
protected:
    void SetUp() override {
        ShareTest::SetUp();
        VLScreen::share().setWidth(375);
        VLScreen::share().setHeight(667);
    }
    std::shared_ptr<ShareActionSheet> sheet() const {
        // The first action sheet the driver finds, or null when none is shown.
        auto sheets = driver.findAllOfType<ShareActionSheet>();
        return sheets.empty() ? nullptr : sheets.front();
    }
    // The goods page's share: price text, first picture, page, goods name.
    void shareGoods(const Value& picture = Value::object(UIImage::imageNamed("icon"))) {
        showShareActionSheet("¥128.00", picture, kGoodsUrl, "羊毛围巾");
        // Lets the sheet's 0.4-second slide-in finish before targets are tapped.
        host.advance(0.4);
    }
};

// Each target records a successful share with the goods title, url and picture name. The text
// differs by target: QQ and WeChat friends get the price text, the timeline gets the goods name,
// and Weibo gets the name, a space and the goods URL.
TEST_F(ShareSheetTest, SharingAGoodsThroughEachTarget) {
    struct Case {
        const char* target;
        int platformType;
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {"QQ", SocialPlatformTypeQQ, "¥128.00", "成功分享到QQ好友"},
        {"微信好友", SocialPlatformTypeWechatSession, "¥128.00", "成功分享到微信好友"},
        {"朋友圈", SocialPlatformTypeWechatTimeline, "羊毛围巾", "成功分享到微信朋友圈"},
        {"新浪微博", SocialPlatformTypeSinaWeibo, std::string("羊毛围巾 ") + kGoodsUrl, "成功分享到新浪微博"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        const std::size_t before = ShareLibrary::shared().shareRecords().size();
        shareGoods();
        ASSERT_TRUE(sheet());
        ASSERT_TRUE(driver.tapText(c.target));
        // Turns the work queued by the tap, delivering the share answer and its record.
        host.runPending();
        ASSERT_EQ(ShareLibrary::shared().shareRecords().size(), before + 1);
        const SocialShareRecord& shared = ShareLibrary::shared().shareRecords().back();
        EXPECT_EQ(shared.platformType, c.platformType);
        EXPECT_EQ(shared.state, SocialResponseState::Success);
        EXPECT_EQ(shared.text, c.text);
        EXPECT_EQ(shared.title, "羊毛围巾");
        EXPECT_EQ(shared.url, kGoodsUrl);
        EXPECT_EQ(shared.images, std::vector<std::string>{"icon"});
        // A second turn lets the success message reach the HUD.
        host.runPending();
        EXPECT_EQ(ProgressHUD::status(), c.message);
        EXPECT_EQ(ProgressHUD::exclusion(), ProgressHUD::ExcludeTopAndBottom);
        host.advance(0.4);
        EXPECT_FALSE(sheet()) << "a success closes the sheet";
        // Clears the HUD so the next case's message is read afresh.
        ProgressHUD::dismiss();
    }
}

// The result message is tied to the board that was on top when the share ran. Popping that board
// hides the HUD at once, whether the share succeeded or failed.
TEST_F(ShareSheetTest, TheShareResultLeavesWithTheBoardItWasSharedFrom) {
    struct Case {
        const char* name;
        SocialResponseState state;
        const char* message;
    } cases[] = {
        {"shared", SocialResponseState::Success, "成功分享到QQ好友"},
        {"failed", SocialResponseState::Fail, "分享到QQ好友失败"},
    };
    auto root = std::make_shared<QXViewBoard>();
    auto nav = UINavigationController::initWithRootViewController(root);
    host.window()->setRootViewController(nav);
    host.runPending();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShareLibrary::shared().scriptShare(SocialNetwork::QQ, c.state);
        nav->pushViewController(std::make_shared<QXViewBoard>(), false);
        host.runPending();
        shareGoods();
        ASSERT_TRUE(driver.tapText("QQ"));
        // Two turns are needed before the message shows: one for the share answer and one for the
        // HUD.
        host.runPending();
        host.runPending();
        ASSERT_TRUE(ProgressHUD::isVisible());
        EXPECT_EQ(ProgressHUD::status(), c.message);
        // Closes the sheet without animation if a failure left it open, so the pop is all that is
        // left to hide the message.
        if (auto open = sheet()) open->hidesWithAnimated(false);
        // The person goes back at once, before the message would have gone by itself.
        nav->popViewControllerAnimated(false);
        host.runPending();
        EXPECT_FALSE(ProgressHUD::isVisible());
    }
}

// A failure shows its message and leaves the sheet open, even after a second. A second target on
// the same sheet can then succeed and close it.
TEST_F(ShareSheetTest, AFailedShareSaysSoAndKeepsTheSheetForAnotherTarget) {
    ShareLibrary::shared().scriptShare(SocialNetwork::WeChat, SocialResponseState::Fail);
    shareGoods();
    ASSERT_TRUE(driver.tapText("微信好友"));
    host.runPending();
    host.runPending();
    EXPECT_EQ(ProgressHUD::status(), "分享到微信好友失败");
    host.advance(1);
    ASSERT_TRUE(sheet());

    // The person picks another target on the same sheet.
    ProgressHUD::dismiss();
    ASSERT_TRUE(driver.tapText("新浪微博"));
    host.runPending();
    host.runPending();
    EXPECT_EQ(ProgressHUD::status(), "成功分享到新浪微博");
    host.advance(0.4);
    EXPECT_FALSE(sheet());
}

// The sheet covers the window, and its 200-point panel sits at the bottom (667 - 200 = 467). The
// four targets are sized from a 320-point design scaled to 375. m = 41 * 375 / 320 = 48.046875 and
// n = 68 * 375 / 320 = 79.6875. x0 centres four targets with three 35-point gaps (105): (375 - 105
// - 4m) / 2 = 38.90625. y0 centres the targets in the panel less 20 points: (180 - n) / 2 =
// 50.15625.
TEST_F(ShareSheetTest, TheSheetLaysOutItsFourTargetsAndSlidesUpAndAway) {
    showShareActionSheet("¥128.00", Value(), kGoodsUrl, "羊毛围巾");
    auto shown = sheet();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->frame(), host.window()->bounds());
    host.advance(0.4);
    EXPECT_EQ(shown->actionSheet()->frame(), CGRectMake(0, 467, 375, 200));

    const double m = 41 * 375 / 320.0, n = 68 * 375 / 320.0;
    const double x0 = (375 - 105 - 4 * m) / 2, y0 = (200 - 20 - n) / 2;
    const char* names[] = {"QQ", "微信好友", "朋友圈", "新浪微博"};
    for (int i = 0; i < 4; ++i) {
        // Targets are found by tag kItemTagBase + i. Target i maps to app share index i, in the
        // order QQ, WeChat friends, timeline, Weibo.
        auto target = shown->actionSheet()->viewWithTag(ShareActionSheet::kItemTagBase + i);
        ASSERT_TRUE(target) << i;
        CGRect frame = target->frame();
        EXPECT_NEAR(frame.origin.x, x0 + (m + 35) * i, 1e-3);
        EXPECT_NEAR(frame.origin.y, y0, 1e-3);
        EXPECT_NEAR(frame.size.width, m, 1e-3);
        EXPECT_NEAR(frame.size.height, n, 1e-3);
        EXPECT_EQ(shown->itemObjects()[i]->title(), names[i]);
        EXPECT_EQ(shown->itemObjects()[i]->platform(), i);
    }
    // VELMORA_SCREENSHOT_DIR keeps the picture for a look.
    const char* folder = std::getenv("VELMORA_SCREENSHOT_DIR");
    EXPECT_TRUE(driver.writeScreenshot((folder ? std::string(folder) : host.dataFolder()) + "/share-sheet.png"));

    // Closing slides the sheet away over 0.4 seconds: it is still present at 0.2 and gone at 0.4.
    // Closing shares nothing.
    ASSERT_TRUE(driver.tapAccessibilityLabel("关闭"));
    host.advance(0.2);
    EXPECT_TRUE(sheet()) << "still sliding away";
    host.advance(0.2);
    EXPECT_FALSE(sheet());
    EXPECT_TRUE(ShareLibrary::shared().shareRecords().empty());
}

// A picture given as a URL is fetched before anything is shared. A served PNG lets the share go on
// with the URL as its image, while a 404 means neither an answer nor a record. runUntil waits up
// to 10 seconds when an answer is expected and 1 second otherwise.
TEST_F(ShareSheetTest, ThePictureOfAShareIsFetchedFirstWhenItIsAURL) {
    LocalServer server;
    server.http().Get("/p.png", [](const httplib::Request&, httplib::Response& res) {
        static const unsigned char onePixel[] = {
            0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52,
            0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1f, 0x15, 0xc4,
            0x89, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0,
            0x1f, 0x00, 0x05, 0x00, 0x01, 0xff, 0x89, 0x99, 0x3d, 0x1d, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45,
            0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
        res.set_content(std::string(reinterpret_cast<const char*>(onePixel), sizeof onePixel), "image/png");
    });
    server.http().Get("/missing.png", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    server.start();

    struct Case { std::string path; bool shared; };
    for (const Case& c : {Case{"/p.png", true}, Case{"/missing.png", false}}) {
        SCOPED_TRACE(c.path);
        // Starts each case from a fresh library so its record count starts at zero.
        ShareLibrary::reset();
        auto object = std::make_shared<ShareObj>();
        object->setPlatform(1);
        object->setShareText("¥128.00");
        object->setShareImage(Value(server.url(c.path)));
        int answers = 0;
        ShareCore::postSnsWithObject(object, [&](SocialResponseState, const Value&, const SocialShareContent&,
                                                 std::shared_ptr<NSError>) { ++answers; });
        EXPECT_TRUE(ShareLibrary::shared().shareRecords().empty()) << "waits for the picture";
        driver.runUntil([&] { return answers > 0; }, c.shared ? 10 : 1);
        EXPECT_EQ(answers, c.shared ? 1 : 0);
        ASSERT_EQ(ShareLibrary::shared().shareRecords().size(), c.shared ? 1u : 0u);
        if (c.shared) {
            // The record keeps the picture's URL, not the fetched bytes.
            EXPECT_EQ(ShareLibrary::shared().shareRecords()[0].images[0], server.url(c.path));
            // Fetched through the image cache, like every remote picture of the app.
            EXPECT_TRUE(ImageDownloadCache::shared().imageFromMemory(server.url(c.path)));
        }
    }
}

// With an image object there is nothing to fetch, so the share is recorded at once, before any
// pending turn. Index 0 goes to QQ.
TEST_F(ShareSheetTest, APictureObjectIsSharedWithoutFetching) {
    auto object = std::make_shared<ShareObj>();
    object->setPlatform(0);
    object->setShareText("¥128.00");
    object->setShareImage(Value::object(UIImage::imageNamed("icon")));
    ShareCore::postSnsWithObject(object, nullptr);
    ASSERT_EQ(ShareLibrary::shared().shareRecords().size(), 1u);
    EXPECT_EQ(ShareLibrary::shared().shareRecords()[0].platformType, SocialPlatformTypeQQ);
}

// Indexes outside 0 to 4, such as -1 and 5, map to 0. Index 4 maps to 6 and has no sheet name.
TEST_F(ShareSheetTest, AppShareIndexesMapToLibraryPlatforms) {
    const std::pair<int, int> cases[] = {{-1, 0}, {0, 998}, {1, 22}, {2, 23}, {3, 1}, {4, 6}, {5, 0}};
    for (auto [index, code] : cases) EXPECT_EQ(ShareCore::platformTypeChanged(index), code) << index;
    const std::pair<int, const char*> names[] = {{0, "QQ好友"}, {1, "微信好友"}, {2, "微信朋友圈"}, {3, "新浪微博"}, {4, ""}};
    for (auto [index, name] : names) EXPECT_EQ(ShareActionSheet::platformDescBy(index), name) << index;
}

// The library starts unregistered. The first ShareCore call registers it with platforms 1, 2, 997
// and 998, and each checked configuration has authType "both" and a non-empty key.
TEST_F(ShareSheetTest, TheLibraryIsRegisteredOnceWithTheAppsPlatforms) {
    EXPECT_FALSE(ShareLibrary::shared().isRegistered());
    EXPECT_FALSE(ShareCore::isOauthWithPlatform(0));
    ShareLibrary& library = ShareLibrary::shared();
    EXPECT_TRUE(library.isRegistered());
    EXPECT_EQ(library.activePlatforms(), (std::vector<int>{1, 2, 997, 998}));
    EXPECT_EQ(library.configuration(1)->authType, "both");
    EXPECT_EQ(library.configuration(998)->authType, "both");
    EXPECT_EQ(library.configuration(998)->appKey.size(), 10u);
    EXPECT_FALSE(library.configuration(997)->appKey.empty());
}

// A named single platform is shared directly, with the title as the share text and no sheet.
// "FSocialSnsTypeAll" and any unknown platform string open the sheet instead, with the title as
// its subject.
TEST_F(ShareSheetTest, WebPagesShareDirectlyOrThroughTheSheet) {
    int answers = 0;
    auto count = [&](SocialResponseState, const Value&, const SocialShareContent&, std::shared_ptr<NSError>) { ++answers; };
    ShareCore::postWebSnsWithParameters(
        Value::dictionary({{"platform", Value("FSocialSnsTypeWechatTimeline")}, {"title", Value("活动")},
                           {"content", Value("正文")}, {"webUrl", Value("http://shop.example/a")}}),
        count);
    host.runPending();
    EXPECT_EQ(answers, 1);
    ASSERT_EQ(ShareLibrary::shared().shareRecords().size(), 1u);
    EXPECT_EQ(ShareLibrary::shared().shareRecords()[0].platformType, SocialPlatformTypeWechatTimeline);
    EXPECT_EQ(ShareLibrary::shared().shareRecords()[0].text, "活动");
    EXPECT_FALSE(sheet());

    for (const char* platform : {"FSocialSnsTypeAll", "SomethingElse"}) {
        ShareCore::postWebSnsWithParameters(Value::dictionary({{"platform", Value(platform)}, {"title", Value("活动")}}), count);
        auto shown = sheet();
        ASSERT_TRUE(shown) << platform;
        EXPECT_EQ(shown->shareObj()->shareSubject(), "活动");
        // Closes each sheet without animation before the next request looks for a new one.
        shown->hidesWithAnimated(false);
    }
}

// QQ sign-in by app index 0 goes through the sheet. User info for index 4 answers as platform 6
// with the QQ nickname and no sheet, reusing that grant. unOauthWithPlatform(0) then removes the
// grant.
TEST_F(ShareSheetTest, SocialSignInAsTheLoginBoardAsksForIt) {
    // QQ: authorise, read the QZone user, drop the authorisation.
    std::optional<UserAnswer> qq, info;
    ShareCore::oauthWithPlatform(0, keep(qq));
    ASSERT_TRUE(driver.tapText("授权"));
    host.runPending();
    ASSERT_TRUE(qq);
    EXPECT_EQ(qq->state, SocialResponseState::Success);
    ShareCore::getUserInfo(4, keep(info));
    host.runPending();
    ASSERT_TRUE(info && info->user);
    EXPECT_EQ(info->user->platformType(), 6);
    EXPECT_EQ(info->user->nickname(), "QQ用户");
    ShareCore::unOauthWithPlatform(0);
    EXPECT_FALSE(ShareCore::isOauthWithPlatform(0));

    // WeChat by library code, Weibo by index.
    struct Case { std::function<void(ShareCore::StateBlock)> ask; int platformType; };
    // Library code 997 is passed straight through, while app index 3 maps to library platform 1.
    // Each opens the sheet and needs the grant tap.
    const Case cases[] = {
        {[](ShareCore::StateBlock b) { ShareCore::getUserInfoWithPlatformType(997, std::move(b)); }, 997},
        {[](ShareCore::StateBlock b) { ShareCore::oauthWithPlatform(3, std::move(b)); }, 1},
    };
    for (const Case& c : cases) {
        std::optional<UserAnswer> answer;
        c.ask(keep(answer));
        ASSERT_TRUE(driver.tapText("授权"));
        host.runPending();
        ASSERT_TRUE(answer && answer->user) << c.platformType;
        EXPECT_EQ(answer->user->platformType(), c.platformType);
    }
}

}  // namespace
