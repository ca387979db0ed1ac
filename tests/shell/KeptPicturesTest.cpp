// A start draws the pictures an earlier start drew (the launch picture, the tabs' and the
// bars' icons) from the pixels that start kept, without parsing or drawing an SVG.

#include "ShellFixture.h"

#include <cairo.h>

#include <filesystem>

#include "foundation/Sandbox.h"
#include "uikit/graphics/UIImage.h"
#include "uikit/graphics/VectorPicture.h"
#include "uikit/graphics/VectorPictureCache.h"

namespace {

namespace fs = std::filesystem;

class KeptPicturesTest : public ShellTest {
protected:
    // The first screen, then the home tab with its feed once the launch overlay has gone;
    // answers the tab bar's pixels.
    std::vector<std::uint32_t> launchAndDraw() {
        launch();
        driver.screenshot();
        passLaunchOverlay();
        driver.runUntil([] { return HTTPEngine::shared().activeCount() == 0; });
        auto shot = driver.screenshot();
        VectorPictureCache::finishWrites();
        cairo_surface_t* surface = shot->surface();
        cairo_surface_flush(surface);
        int width = shot->pixelWidth(), height = shot->pixelHeight(), bar = int(49 * shot->scale());
        std::vector<std::uint32_t> pixels;
        for (int y = height - bar; y < height; ++y) {
            auto* row = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface) +
                                                               y * cairo_image_surface_get_stride(surface));
            pixels.insert(pixels.end(), row, row + width);
        }
        return pixels;
    }

    // No named picture in memory, as a new process starts (earlier tests in this process
    // may have drawn the same icons already).
    static void forgetNamedPictures() {
        std::string resources = Sandbox::resourcePath();
        fs::path empty = fs::temp_directory_path() / ("velmora-no-pictures-" + std::to_string(::getpid()));
        fs::create_directories(empty);
        Sandbox::setResourcePath(empty.string());
        testing::internal::CaptureStderr();
        UIImage::imageNamed("home");  // the named pictures' index moves to the empty folder
        testing::internal::GetCapturedStderr();
        Sandbox::setResourcePath(resources);
        fs::remove_all(empty);
    }

    // As a new process finds it: no named picture in memory, a new delegate and tabs.
    void startAfresh() {
        forgetNamedPictures();
        app->reset();
        delegate = std::make_shared<AppDelegate>();
        delegate->setWindow(host.window());
        MainStoryboard::instantiateInitialWindow(*delegate);
        app->setDelegate(delegate);
    }
};

TEST_F(KeptPicturesTest, ASecondStartDrawsItsPicturesFromThoseTheFirstKept) {
    fs::remove_all(VectorPictureCache::folder());
    forgetNamedPictures();
    int before = VectorPicture::librsvgUses();
    auto first = launchAndDraw();
    EXPECT_GT(VectorPicture::librsvgUses(), before);

    startAfresh();
    before = VectorPicture::librsvgUses();
    auto second = launchAndDraw();
    EXPECT_EQ(VectorPicture::librsvgUses(), before) << "an SVG was parsed or drawn again";
    EXPECT_EQ(second, first) << "the tab bar looks otherwise";
}

}  // namespace
