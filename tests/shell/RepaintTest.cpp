// Painting only the rectangles that changed leaves the very pixels a full repaint paints,
// on the app's own screens: the launch overlay and its fade, the tabs, a pushed board with
// its slide, typing with the caret, and the progress overlay.

#include "ShellFixture.h"

#include <cairo.h>

#include "AppCore/Account/QNLoginBoard.h"
#include "render/Renderer.h"

namespace {

class RepaintTest : public ShellTest {
protected:
    // Draws the screen with the host's renderer, which paints only what changed, and with a
    // second one that paints every frame in full; both must agree to the pixel.
    void expectSameAsFullRepaint(const std::string& step) {
        host.runPending();
        std::vector<UIView*> windows;
        for (auto& window : UIWindow::allWindows())
            if (window && !window->isHidden()) windows.push_back(window.get());
        cairo_surface_t* damaged = host.renderer().renderScreen(host.size(), windows);
        cairo_surface_t* full = fullRenderer.renderScreen(host.size(), windows);
        ASSERT_TRUE(damaged && full) << step;
        if (!host.renderer().lastFrameReused()) ++drawn;
        int width = cairo_image_surface_get_width(full), height = cairo_image_surface_get_height(full);
        int differing = 0, firstX = -1, firstY = -1;
        for (int y = 0; y < height; ++y) {
            auto* a = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(damaged) + y * cairo_image_surface_get_stride(damaged));
            auto* b = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(full) + y * cairo_image_surface_get_stride(full));
            for (int x = 0; x < width; ++x) {
                if (a[x] == b[x]) continue;
                if (!differing++) firstX = x, firstY = y;
            }
        }
        EXPECT_EQ(differing, 0) << step << ": first at pixel (" << firstX << ", " << firstY << ")";
    }

    Renderer fullRenderer{2};
    int drawn = 0;
};

TEST_F(RepaintTest, PaintingWhatChangedMatchesFullRepaintsThroughAUsersFirstSteps) {
    fullRenderer.setFullRepaint(true);
    launch();
    expectSameAsFullRepaint("launch overlay");
    host.advance(3.3);
    expectSameAsFullRepaint("overlay fading");
    host.advance(0.6);
    expectSameAsFullRepaint("tabs");
    for (const char* title : {"找好货", "直播", "我的", "首页"}) {
        ASSERT_TRUE(driver.tapText(title));
        expectSameAsFullRepaint(std::string("tab ") + title);
    }

    ASSERT_TRUE(driver.tapText("购物车"));  // signed out: the login board slides in
    host.advance(0.1);
    expectSameAsFullRepaint("login board sliding in");
    host.advance(1);
    expectSameAsFullRepaint("login board");
    auto login = std::dynamic_pointer_cast<QNLoginBoard>(tab(0)->topViewController());
    ASSERT_TRUE(login);
    ASSERT_TRUE(driver.tap(login->userName()));
    host.advance(0.4);
    expectSameAsFullRepaint("keyboard up");
    ASSERT_TRUE(driver.type("1380013"));
    expectSameAsFullRepaint("typed");
    host.advance(0.5);
    expectSameAsFullRepaint("caret blinked");
    ASSERT_TRUE(driver.tapText("提  交"));  // no password: the error overlay
    host.advance(0.2);
    expectSameAsFullRepaint("error overlay");
    host.advance(5);
    expectSameAsFullRepaint("overlay gone");
    login->popBoard();
    host.advance(0.15);
    expectSameAsFullRepaint("sliding back");
    host.advance(1);
    expectSameAsFullRepaint("home again");
    EXPECT_GT(drawn, 10);
}

}  // namespace
