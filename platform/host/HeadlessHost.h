#pragma once
// A window with no display: a chosen size (375 x 667 points at scale 2 by default), a
// data folder of its own, the manual clock, and frames rendered on request.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <memory>
#include <string>

#include "render/Renderer.h"
#include "uikit/CGGeometry.h"

class ManualClock;
class UIImage;
class UIWindow;

struct HeadlessHostOptions {
    CGSize size{375, 667};  // a size of zero, negative or not a number falls back to the default
    std::string dataFolder{};    // empty: a fresh folder under the system's temporary folder
    std::string resourceFolder{};  // empty: the app's resource folder as the sandbox finds it
};

class HeadlessHost {
public:
    explicit HeadlessHost(HeadlessHostOptions options = {});
    ~HeadlessHost();
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;

    CGSize size() const { return size_; }
    const std::shared_ptr<UIWindow>& window() const { return window_; }
    const std::string& dataFolder() const { return dataFolder_; }
    ManualClock& clock() const { return *clock_; }

    // Serves pending main-queue work, timers that are due and layout.
    void runPending();
    // Moves the clock on, firing what falls due, then serves layout.
    void advance(double seconds);

    // The screen as shown now: every visible window, back to front.
    std::shared_ptr<UIImage> screenshot();
    // The same at another number of pixels per point (the window host's 1, 2 or 0.84).
    std::shared_ptr<UIImage> screenshotAtScale(CGFloat scale);
    bool writeScreenshot(const std::string& path);
    Renderer& renderer() { return renderer_; }

private:
    void layoutWindows();

    CGSize size_;
    std::string dataFolder_;
    std::shared_ptr<ManualClock> clock_;
    std::shared_ptr<UIWindow> window_;
    Renderer renderer_;
};

VELMORA_PLATFORM_EXPORT_END
