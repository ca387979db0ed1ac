// The shell, the login board and the share sheet show every picture from an SVG picture, so
// each stays sharp at whatever density the window has. VELMORA_SHOTS keeps each screen at
// 1, 2 and 0.84 pixels per point for a look.

#include "AppCore/Share/ShareCore+UI.h"
#include "ShellFixture.h"
#include "render/Renderer.h"
#include "uikit/UIImageView.h"
#include "uikit/graphics/UIImage.h"

namespace {

class PicturesOnScreenTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        launch();
        passLaunchOverlay();
    }
    // Every named picture in sight (not the plain colour images behind buttons), by the view
    // that shows it.
    std::vector<std::pair<std::string, std::shared_ptr<UIImage>>> picturesInSight() const {
        std::vector<std::pair<std::string, std::shared_ptr<UIImage>>> pictures;
        for (auto& view : driver.findAllOfType<UIImageView>())
            if (driver.isVisible(*view) && view->image() && !view->image()->name().empty())
                pictures.emplace_back(view->description(), view->image());
        return pictures;
    }
    void expectSharpPictures(const std::string& screen, std::size_t atLeast) {
        auto pictures = picturesInSight();
        EXPECT_GE(pictures.size(), atLeast) << screen;
        for (auto& [view, picture] : pictures) EXPECT_TRUE(picture->isVector()) << screen << ": " << view;
        if (const char* dir = std::getenv("VELMORA_SHOTS"))
            for (double scale : {1.0, 2.0, 0.84})
                writeBytesToFile(UIImagePNGRepresentation(host.screenshotAtScale(scale)),
                                 std::string(dir) + "/" + screen + "@" + std::to_string(scale).substr(0, 4) + ".png");
    }
};

TEST_F(PicturesOnScreenTest, TheShellLoginAndShareScreensDrawOnlySVGPictures) {
    expectSharpPictures("shell", 5);  // the five tab icons

    ASSERT_TRUE(driver.tapText("购物车"));
    host.advance(1);
    expectSharpPictures("login", 6);  // back, two form icons and three social buttons

    showShareActionSheet("¥128.00", Value(), "http://shop.example/goods/42", "羊毛围巾");
    host.advance(0.4);
    expectSharpPictures("share", 5);  // four targets and the close button
}

}  // namespace
