#pragma once
// The app's views on a headless 375 × 667 window with a manual clock at today's time (so
// that signed requests are fresh for the shop), and the steps tests take on it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <string>

#include "foundation/RunLoop.h"
#include "host/HeadlessHost.h"
#include "kits/hud/ProgressHUD.h"
#include "testing/UIDriver.h"
#include "uikit/UIView.h"
#include "tests/support/Screenshots.h"

class AppOnScreenTest : public ::testing::Test {
protected:
    AppOnScreenTest() {
        host.clock().set(static_cast<double>(std::time(nullptr)));
    }

    // Runs the loop until the condition holds (network replies included).
    bool waitFor(const std::function<bool()>& condition) {
        bool ok = driver.runUntil(condition, 20);
        host.runPending();
        return ok;
    }
    // Taps a view by its text, then lets the clock run on (animations end).
    void tapText(const std::string& text, double settle = 0.5) {
        auto result = driver.tapText(text);
        ASSERT_TRUE(result) << text << ": " << result.message;
        host.advance(settle);
    }
    // Taps the view through hit-testing, then lets the clock run on.
    void tap(const std::shared_ptr<UIView>& view, double settle = 0.5) {
        auto result = driver.tap(view);
        ASSERT_TRUE(result) << result.message;
        host.advance(settle);
    }
    // The text of the overlay on screen, or empty.
    static std::string overlayText() { return ProgressHUD::isVisible() ? ProgressHUD::status() : std::string(); }
    // Keeps the screen as <name>.png under the build folder when VELMORA_KEEP_SCREENSHOTS is set.
    void screenshot(const char* name) {
        if (std::getenv("VELMORA_KEEP_SCREENSHOTS")) driver.writeScreenshot(screenshotPath(std::string(name) + ".png"));
    }

    HeadlessHost host;
    UIDriver driver{host};
};
