#include <gtest/gtest.h>

#include "AppCore/Base/VLScreen.h"
#include "AppCore/Launch/QNLaunchScreen.h"
#include "foundation/NSBundle.h"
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
    overlay->setADVUrl("http://127.0.0.1/startup.png");
    host.advance(2.9);
    EXPECT_EQ(dismissed, 0);
    host.advance(0.2 + 0.8);
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(completed, 1);

    overlay->setADVUrl("http://127.0.0.1/startup.png");
    host.advance(3.9);
    EXPECT_EQ(dismissed, 2);
    EXPECT_EQ(completed, 2);
}

TEST_F(LaunchOverlayTest, PicksThePortraitLaunchImageForTheScreenSize) {
    EXPECT_EQ(QNLaunchScreen::launchImageName(CGSizeMake(375, 667)), "LaunchImage-667h");
    EXPECT_EQ(QNLaunchScreen::launchImageName(CGSizeMake(414, 736)), "");
    auto overlay = show();
    EXPECT_TRUE(overlay->launchImageView()->image());
    EXPECT_EQ(overlay->advImage()->frame(), CGRectMake(0, 0, 375, 667));
}

}  // namespace
