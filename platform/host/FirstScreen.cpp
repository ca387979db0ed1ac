#include "host/FirstScreen.h"

#include <cstdio>

#include "foundation/RunLoop.h"
#include "host/FrameTimes.h"
#include "render/Renderer.h"
#include "uikit/UIWindow.h"
#include "uikit/graphics/ImageCodec.h"

namespace {

// Real seconds the run waits at most for replies before it goes on without them.
constexpr double kReplyWait = 3;

cairo_surface_t* drawScreen(Renderer& renderer, CGSize size) {
    std::vector<UIView*> shown;
    for (auto& window : UIWindow::allWindows()) {
        if (!window) continue;
        window->layoutIfNeeded();
        if (!window->isHidden()) shown.push_back(window.get());
    }
    return renderer.renderScreen(size, shown);
}

}  // namespace

int writeFirstScreen(const std::string& why, const WindowHostOptions& options, Renderer& renderer) {
    std::printf("No display (%s): rendering the first screen to %s\n", why.empty() ? "none found" : why.c_str(),
                options.screenshotPath.c_str());
    std::fflush(stdout);
    RunLoop& loop = RunLoop::main();
    auto settled = [&] { return loop.pendingCount() == 0 && (!options.idle || options.idle()); };
    if (loop.usesManualClock()) {
        // One turn of the event sources without waiting: requests the launch made go out
        // now (once the network library is in), so the shop answers them while the first
        // frame is drawn.
        loop.runOnce(0);
        if (drawScreen(renderer, options.size)) FrameTimes::note("first_frame");
        loop.runUntil(settled, kReplyWait);
        loop.advance(options.settleSeconds);
        loop.runUntil(settled, kReplyWait);
    } else {
        loop.runUntil([] { return false; }, options.settleSeconds);
    }
    cairo_surface_t* frame = drawScreen(renderer, options.size);
    if (frame) FrameTimes::note("settled_frame");
    // Written to be looked at on this machine: compressed for speed.
    if (!frame || !writeBytesToFile(ImageCodec::encodePNG(frame, true), options.screenshotPath)) {
        std::fprintf(stderr, "Could not write %s\n", options.screenshotPath.c_str());
        return 1;
    }
    return 0;
}
