// The delete key of the letter and number keyboards shows the keyboard's delete picture,
// drawn as the picture is, and deletes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>

#include "../support/ImagePixels.h"
#include "../support/Screenshots.h"
#include "foundation/Sandbox.h"
#include "host/HeadlessHost.h"
#include "testing/UIDriver.h"
#include "uikit/UIButton.h"
#include "uikit/UIImageView.h"
#include "uikit/UIViewController.h"
#include "uikit/UIWindow.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIImage.h"
#include "uikit/keyboard/UIKeyboard.h"
#include "uikit/text/UITextField.h"

namespace {

// The name prints the case in test output and also names the instantiated test and its screenshot
// file.
struct KeyboardCase {
    const char* name;
    UIKeyboardType type;
    friend void PrintTo(const KeyboardCase& c, std::ostream* out) { *out << c.name; }
};

class KeyboardDeleteKeyTest : public ::testing::TestWithParam<KeyboardCase> {};

TEST_P(KeyboardDeleteKeyTest, DrawsTheDeletePictureAndDeletes) {
    const KeyboardCase& c = GetParam();
    HeadlessHost host;
    UIDriver driver(host);
    auto board = std::make_shared<UIViewController>();
    host.window()->setRootViewController(board);
    board->view()->setBackgroundColor(UIColor::whiteColor());
    auto field = std::make_shared<UITextField>(CGRectMake(20, 100, 300, 35));
    field->setKeyboardType(c.type);
    board->view()->addSubview(field);
    host.runPending();

    ASSERT_TRUE(driver.tap(field));
    // Typing two characters means one tap on delete should leave "1".
    ASSERT_TRUE(driver.type("12"));
    // Lets the keyboard finish sliding in, so the key is in its final place when measured.
    host.advance(UIKeyboard::kAnimationDuration);
    auto key = std::dynamic_pointer_cast<UIButton>(driver.findByAccessibilityLabel("删除"));
    ASSERT_TRUE(key);
    EXPECT_EQ(key->currentTitle(), "") << "no sign of a face that may lack it";
    ASSERT_TRUE(key->currentImage());
    auto shot = host.screenshot();
    driver.writeScreenshot(screenshotPath(std::string("keyboard_") + c.name + ".png"));

    // The picture's ink where it draws and the key's grey where it does not, a pixel of
    // leeway either way for where the picture lands.
    auto icon = UIImage::imageWithContentsOfFile(Sandbox::resourcePath() + "/UIKit.bundle/keyboard_delete.svg");
    ASSERT_TRUE(icon);
    auto imageView = key->imageView();
    CGRect frame = imageView->convertRectToView(imageView->bounds(), nullptr);
    // Adding the window's origin turns window coordinates into screen coordinates, which the
    // screenshot pixels use.
    frame.origin.x += key->window()->frame().origin.x;
    frame.origin.y += key->window()->frame().origin.y;
    const double scale = shot->scale();
    // The icon's pixel width must equal the image view's width times the screen scale, so each
    // icon pixel lines up with one screenshot pixel.
    ASSERT_EQ(icon->pixelWidth(), int(std::lround(frame.size.width * scale)));
    const int left = int(std::lround(frame.minX() * scale)), top = int(std::lround(frame.minY() * scale));
    // The key's background grey is sampled two pixels up and left of the image view's corner.
    const RGBA keyGrey = pixel(*shot, left - 2, top - 2);
    // A weighted lightness of 0.3 r + 0.6 g + 0.1 b in integer arithmetic: for (200, 100, 0) it
    // gives (600 + 600 + 0) / 10 = 120.
    auto lightness = [](const RGBA& p) { return (p.r * 3 + p.g * 6 + p.b) / 10; };
    const int grey = lightness(keyGrey);
    int ink = 0, bare = 0, wrongInk = 0, wrongBare = 0;
    // Skipping the outer ring of icon pixels keeps each 3×3 neighbourhood inside the icon.
    for (int y = 1; y + 1 < icon->pixelHeight(); ++y)
        for (int x = 1; x + 1 < icon->pixelWidth(); ++x) {
            int iconAround = 0, darkestAround = 255;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    iconAround = std::max(iconAround, pixel(*icon, x + dx, y + dy).a);
                    darkestAround = std::min(darkestAround, lightness(pixel(*shot, left + x + dx, top + y + dy)));
                }
            // A fully opaque icon pixel counts as ink. It is wrong if nothing in its 3×3
            // screenshot neighbourhood is darker than 60, which allows one pixel of drift.
            if (pixel(*icon, x, y).a == 255) ++ink, wrongInk += darkestAround > 60;
            // A pixel counts as bare only when no icon pixel around it has any alpha. It is wrong
            // if its lightness differs from the key's grey by more than 3.
            if (iconAround == 0) ++bare, wrongBare += std::abs(lightness(pixel(*shot, left + x, top + y)) - grey) > 3;
        }
    // These minimum counts make sure the comparison covered enough of the picture to mean
    // something.
    EXPECT_GT(ink, 50);
    EXPECT_GT(bare, 500);
    EXPECT_EQ(wrongInk, 0) << "the picture's strokes are not drawn there";
    EXPECT_EQ(wrongBare, 0) << "something else is drawn on the key";

    ASSERT_TRUE(driver.tap(key));
    EXPECT_EQ(field->text(), "1");
}

// Four keyboard types; the name lambda turns each case's name into its test name.
INSTANTIATE_TEST_SUITE_P(Keyboards, KeyboardDeleteKeyTest,
                         ::testing::Values(KeyboardCase{"letters", UIKeyboardType::Default},
                                           KeyboardCase{"numbers_and_punctuation", UIKeyboardType::NumbersAndPunctuation},
                                           KeyboardCase{"number_pad", UIKeyboardType::NumberPad},
                                           KeyboardCase{"decimal_pad", UIKeyboardType::DecimalPad}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
