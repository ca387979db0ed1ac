/*
 * Checks the launch overlay's timing, its choice of launch image and how an advert picture shows
 * through. The fixture fixes a 375 × 667 screen and an info dictionary with two launch images of
 * that size, one landscape and one portrait. show places a new overlay on the host's window and
 * counts calls of its dismissed and completed callbacks. Host time only moves when advanced by
 * hand, so every wait below is exact.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "AppCore/Base/VLScreen.h"
#include "AppCore/Launch/QNLaunchScreen.h"
#include "TestShopServer.h"
#include "../support/ImagePixels.h"
#include "foundation/NSBundle.h"
#include "foundation/RunLoop.h"
#include "tests/support/ShopUntilExit.h"
#include "kits/imagecache/ImageDownloadCache.h"
#include "host/HeadlessHost.h"
#include "uikit/UIButton.h"
#include "uikit/UIImageView.h"
#include "uikit/UIWindow.h"

namespace {

class LaunchOverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        VLScreen::share().setWidth(375);
        VLScreen::share().setHeight(667);
        NSBundle::mainBundle()->setInfoDictionary(Value::dictionary(
            {{"UILaunchImages",
              Value::array({Value::dictionary({{"UILaunchImageSize", Value("{375, 667}")},
                                               {"UILaunchImageOrientation", Value("Landscape")},
                                               {"UILaunchImageName", Value("wrong")}}),
                            Value::dictionary({{"UILaunchImageSize", Value("{375, 667}")},
                                               {"UILaunchImageOrientation", Value("Portrait")},
                                               {"UILaunchImageName", Value("LaunchImage-667h")}})})}}));
    }
    std::shared_ptr<QNLaunchScreen> show() {
        auto overlay = QNLaunchScreen::create(host.window()->bounds(), [this] { ++dismissed; }, [this] { ++completed; });
        host.window()->addSubview(overlay);
        return overlay;
    }
    HeadlessHost host;
    int dismissed = 0;
    int completed = 0;
};

TEST_F(LaunchOverlayTest, StaysThreeSecondsThenFadesOutAndIsRemoved) {
    auto overlay = show();
    host.advance(2.9);
    EXPECT_EQ(dismissed, 0);
    EXPECT_EQ(overlay->alpha(), 1);
    // At 3.1 s the dismissed callback has run but the fade is still going, so the overlay is still
    // in the window. By 3.9 s, completed has run and the overlay has been removed.
    host.advance(0.2);
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(overlay->superview());
    host.advance(0.8);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(overlay->superview());
}

TEST_F(LaunchOverlayTest, AnAdvertRestartsTheThreeSecondsEvenAfterTheFade) {
    auto overlay = show();
    host.advance(2);
    // An advert set at 2 s starts the three seconds over: still shown at 4.9 s, then dismissed and
    // completed by 5.9 s.
    overlay->setADVUrl("http://127.0.0.1/startup.png");
    host.advance(2.9);
    EXPECT_EQ(dismissed, 0);
    host.advance(0.2 + 0.8);
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(completed, 1);

    // Set again after the overlay has completed, the advert runs a whole second cycle, and 3.9 s
    // later both counters reach 2.
    overlay->setADVUrl("http://127.0.0.1/startup.png");
    host.advance(3.9);
    EXPECT_EQ(dismissed, 2);
    EXPECT_EQ(completed, 2);
}

TEST_F(LaunchOverlayTest, PicksThePortraitLaunchImageForTheScreenSize) {
    // Only the portrait entry of the matching size is taken, so the landscape one is passed over.
    // No entry is 414 × 736, which gives an empty name.
    EXPECT_EQ(QNLaunchScreen::launchImageName(CGSizeMake(375, 667)), "LaunchImage-667h");
    EXPECT_EQ(QNLaunchScreen::launchImageName(CGSizeMake(414, 736)), "");
    auto overlay = show();
    EXPECT_TRUE(overlay->launchImageView()->image());
    EXPECT_EQ(overlay->advImage()->frame(), CGRectMake(0, 0, 375, 667));
}

TEST_F(LaunchOverlayTest, TheAdvertPictureShowsThroughWhereNoLaunchImageMatches) {
    testshop::ServerOptions options;
    options.dataDir = testshop::ServerOptions::demoDataDir();
    // The server is built once per test binary and stopped only at exit, not when this case ends.
    static testshop::TestShopServer* server =
        stoppedAtExit(new testshop::TestShopServer(options));  // lives until the binary ends
    server->start();
    // An empty info dictionary leaves no launch image, so nothing lies over the advert.
    NSBundle::mainBundle()->setInfoDictionary(Value::dictionary({}));
    auto overlay = show();
    overlay->setADVUrl(server->imageBaseURL() + "startup.jpg");
    // The loop runs until the downloaded picture is set as the advert button's normal image.
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return overlay->advImage()->imageForState(UIControlStateNormal) != nullptr; }));
    host.runPending();
    EXPECT_TRUE(ImageDownloadCache::shared().imageFromMemory(server->imageBaseURL() + "startup.jpg"));
    auto shot = host.screenshot();
    if (const char* folder = std::getenv("VELMORA_SCREENSHOT_DIR")) host.writeScreenshot(std::string(folder) + "/launch-advert.png");
    // The advert's red, not the overlay's grey.
    auto middle = pixel(*shot, shot->pixelWidth() / 2, shot->pixelHeight() / 4);
    EXPECT_GT(middle.r, 180);
    EXPECT_LT(middle.g, 80);
}

}  // namespace
