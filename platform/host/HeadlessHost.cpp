/*
 * Sets up a screen with no display for the app and drives it by hand. The constructor installs a
 * fresh manual clock on the main run loop, points the sandbox at a data folder, clears any
 * keyboard or alert left on screen, sizes the main screen and makes a key window. runPending and
 * advance turn the run loop and lay out the windows; the screenshot methods then render the
 * visible windows and copy the frame into an image. The clock, screen and sandbox are
 * process-wide, so each new host resets what the one before it set.
 */
#include "host/HeadlessHost.h"

#include <cairo.h>

#include <cmath>
#include <filesystem>

#include "foundation/RunLoop.h"
#include "foundation/Sandbox.h"
#include "uikit/UIScreen.h"
#include "uikit/UIWindow.h"
#include "uikit/alerts/AlertWindows.h"
#include "uikit/keyboard/UIKeyboard.h"
#include "uikit/graphics/UIGraphics.h"
#include "uikit/graphics/UIImage.h"

namespace {

// Both sides must be finite and above zero, or the default is used: {0, 500} or {NaN, 667} both
// give 375 x 667.
CGSize saneHostSize(CGSize size) {
    bool ok = std::isfinite(size.width) && std::isfinite(size.height) && size.width > 0 && size.height > 0;
    return ok ? size : CGSize{375, 667};
}

// Hidden windows and empty slots are left out, so only what the screen shows is rendered.
std::vector<UIView*> visibleWindows() {
    std::vector<UIView*> windows;
    for (auto& window : UIWindow::allWindows())
        if (window && !window->isHidden()) windows.push_back(window.get());
    return windows;
}

}  // namespace

HeadlessHost::HeadlessHost(HeadlessHostOptions options) : size_(saneHostSize(options.size)), renderer_(kUIMainScreenScale) {
    // It replaces whatever clock the run loop had, so time moves only through advance.
    clock_ = std::make_shared<ManualClock>();
    RunLoop::main().setClock(clock_);
    if (options.dataFolder.empty()) {
        // useTemporaryHome answers the folder it made, which is kept so callers can find the app's
        // files.
        dataFolder_ = Sandbox::useTemporaryHome();
    } else {
        std::error_code error;
        // A failure to create the folder is kept in the error code and does not throw; the path
        // still becomes the home.
        std::filesystem::create_directories(options.dataFolder, error);
        Sandbox::setHomeDirectory(options.dataFolder);
        dataFolder_ = options.dataFolder;
    }
    if (!options.resourceFolder.empty()) Sandbox::setResourcePath(options.resourceFolder);

    // No keyboard or alert of an earlier host stays on this one's screen.
    UIKeyboard::shared().reset();
    AlertWindows::closeAll();
    UIScreen::mainScreen()->setBounds({{0, 0}, size_});
    UIScreen::mainScreen()->setScale(kUIMainScreenScale);
    window_ = std::make_shared<UIWindow>(CGRect{{0, 0}, size_});
    window_->makeKeyAndVisible();
}

// The window is hidden, so later renders that walk allWindows skip it.
HeadlessHost::~HeadlessHost() {
    if (window_) window_->setHidden(true);
}

void HeadlessHost::layoutWindows() {
    for (auto& window : UIWindow::allWindows())
        if (window) window->layoutIfNeeded();
}

// At most eight rounds. The loop ends after the first round in which the run loop ran nothing, and
// that round still lays out once.
void HeadlessHost::runPending() {
    // Work may queue more work (a layout pass that dispatches); a few rounds settle it.
    for (int round = 0; round < 8; ++round) {
        bool ran = RunLoop::main().runPending();
        layoutWindows();
        if (!ran) break;
    }
}

void HeadlessHost::advance(double seconds) {
    // Seconds that are not finite, or not above zero, become 0, so the clock never goes back;
    // runPending then serves what fell due.
    RunLoop::main().advance(std::isfinite(seconds) && seconds > 0 ? seconds : 0);
    runPending();
}

// Scale 0 fails the check in screenshotAtScale, so the host's own renderer is used.
std::shared_ptr<UIImage> HeadlessHost::screenshot() { return screenshotAtScale(0); }

std::shared_ptr<UIImage> HeadlessHost::screenshotAtScale(CGFloat scale) {
    runPending();
    // Another density gets a renderer of its own, so the host's frame caches stay as they are.
    std::unique_ptr<Renderer> other;
    // An invalid scale, or one equal to the host's, uses renderer_. For example 1 against a host
    // at 2 gets a temporary renderer that is dropped on return.
    if (std::isfinite(scale) && scale > 0 && scale != renderer_.scale()) other = std::make_unique<Renderer>(scale);
    Renderer& renderer = other ? *other : renderer_;
    cairo_surface_t* frame = renderer.renderScreen(size_, visibleWindows());
    if (!frame) return nullptr;
    // The frame is the renderer's and is not destroyed here; it is painted into a new ARGB32
    // surface of the same pixel size so the image never shares it.
    cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(frame),
                                                       cairo_image_surface_get_height(frame));
    cairo_t* cr = cairo_create(copy);
    cairo_set_source_surface(cr, frame, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    auto image = UIImage::imageWithSurface(copy, renderer.scale());
    // This drops only the local reference taken by cairo_image_surface_create.
    cairo_surface_destroy(copy);
    return image;
}

bool HeadlessHost::writeScreenshot(const std::string& path) {
    // It goes through screenshot, so pending work and layout run before the frame is drawn.
    return writeBytesToFile(UIImagePNGRepresentation(screenshot()), path);
}
