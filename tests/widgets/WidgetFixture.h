#pragma once
// A headless window with the UI driver, and screenshots kept when asked
// (VELMORA_SCREENSHOT_DIR), else in the host's data folder.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "host/HeadlessHost.h"
#include "testing/UIDriver.h"
#include "uikit/UIWindow.h"

class WidgetTest : public ::testing::Test {
protected:
    void keepScreenshot(const std::string& name) {
        const char* folder = std::getenv("VELMORA_SCREENSHOT_DIR");
        EXPECT_TRUE(driver.writeScreenshot((folder ? std::string(folder) : host.dataFolder()) + "/" + name + ".png"));
    }
    HeadlessHost host;
    UIDriver driver{host};
};
