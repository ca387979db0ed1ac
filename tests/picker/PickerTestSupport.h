#pragma once
// A headless screen with a plain board at its root, the UI driver, and pictures whose
// halves differ so a crop shows in its pixels.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "host/HeadlessHost.h"
#include "testing/UIDriver.h"
#include "uikit/UIViewController.h"
#include "uikit/UIWindow.h"
#include "uikit/graphics/UIImage.h"

// A picture of the size, red on its left half and blue on its right half.
std::shared_ptr<UIImage> halvesPicture(CGSize size);
// The pixel at (x, y) as 0xAARRGGBB; 0 outside the image.
std::uint32_t pixelAt(const UIImage& image, int x, int y);
inline constexpr std::uint32_t kRed = 0xFFFF0000;
inline constexpr std::uint32_t kBlue = 0xFF0000FF;

class PickerScreenTest : public ::testing::Test {
protected:
    PickerScreenTest() {
        board = std::make_shared<UIViewController>();
        host.window()->setRootViewController(board);
        host.runPending();
    }
    bool shows(const std::string& text) const {
        auto view = driver.findByText(text);
        return view && driver.isVisible(*view);
    }
    // Written when VELMORA_SHOTS names a folder, to look at by eye.
    void shot(const std::string& name) {
        if (const char* dir = std::getenv("VELMORA_SHOTS")) driver.writeScreenshot(std::string(dir) + "/" + name + ".png");
    }

    HeadlessHost host;
    UIDriver driver{host};
    std::shared_ptr<UIViewController> board;
};
