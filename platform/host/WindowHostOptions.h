#pragma once
// How the app is shown: the screen in points, the window's title and scale, and without a
// display where its first screen goes.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <functional>
#include <string>

#include "uikit/CGGeometry.h"

struct WindowHostOptions {
    CGSize size{375, 667};
    std::string title{"Velmora"};
    // Without a display: where the first screen goes, and how long the app runs first
    // (replies, a launch overlay) before it is drawn. Those seconds pass on a manual clock,
    // at once, when the app was launched for the headless run.
    std::string screenshotPath{"velmora-first-screen.png"};
    double settleSeconds = 2;
    // Pixels per point; 0 picks 2 or 1 (or less) by what the display holds.
    double scale = 0;
    // Whether the app has nothing in flight (replies it waits for); the headless run waits
    // for it, within a few real seconds, before it moves the clock and draws.
    std::function<bool()> idle{};
    // Run once as the start begins, before the delegate is made: work that can go on beside
    // the start (loading a library on another thread) begins here. With a window, once it
    // is open: the host's own libraries load until then, and two loads at once wait for
    // each other.
    std::function<void()> starting{};
};

VELMORA_PLATFORM_EXPORT_END
