#pragma once
// A person's walk through the app, signed in as the demo customer against a fresh demo shop
// (the checkout fixture), with a picture of each step written to the folder named by
// VELMORA_SHOTS, named by the journey and numbered in the order taken.

#include <cstdio>
#include <string>

#include "../checkout/CheckoutFixture.h"
#include "kits/imagecache/RemoteImage.h"
#include "uikit/UIButton.h"
#include "uikit/UIImageView.h"

class JourneyTest : public CheckoutTest {
protected:
    void step(const std::string& name) {
        const char* dir = std::getenv("VELMORA_SHOTS");
        if (!dir) return;
        char number[16];
        std::snprintf(number, sizeof number, "-%02d-", ++steps_);
        std::string suite = ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name();
        driver.writeScreenshot(std::string(dir) + "/" + suite + number + name + ".png");
    }
    // Lets pictures and replies arrive and the screen settle.
    void settle(const std::function<bool()>& until) {
        EXPECT_TRUE(waitFor(until)) << (missing.empty() ? "" : "a picture not shown: " + missing);
        host.advance(0.5);
    }
    bool shows(const std::string& text) const {
        auto view = driver.findByText(text);
        return view && driver.isVisible(*view);
    }
    // Every picture view in sight that was given a picture from the shop shows it, and
    // there are at least that many.
    bool picturesInSight(std::size_t atLeast) {
        std::size_t shown = 0;
        missing.clear();
        for (auto& view : driver.findAllOfType<UIImageView>()) {
            if (!driver.isVisible(*view) || imageURL(*view).empty()) continue;
            if (!view->image()) {
                missing = imageURL(*view);
                return false;
            }
            ++shown;
        }
        for (auto& button : driver.findAllOfType<UIButton>()) {
            if (!driver.isVisible(*button) || imageURL(*button).empty()) continue;
            if (!button->currentImage() && !button->currentBackgroundImage()) {
                missing = imageURL(*button);
                return false;
            }
            ++shown;
        }
        return shown >= atLeast;
    }

    void tapView(const std::shared_ptr<UIView>& view) { tap(view); }

    std::string missing;  // the address of the last picture found not shown

private:
    int steps_ = 0;
};
