/*
 * Tests the bar button item and button helpers in a window-free way and, where taps matter,
 * through a headless host and UI driver. Item frames are checked against image size or title, tap
 * handlers against the button passed to them, and image-position insets against a measured title
 * width. Each image-position case resets both insets first, so a case that leaves them alone shows
 * the preset values.
 */
#include <gtest/gtest.h>

#include "QXControls/Categories/UIBarButtonItem/UIBarButtonItem+Expand.h"
#include "QXControls/Categories/UIButton/UIButton+Block.h"
#include "QXControls/Categories/UIButton/UIButton+IMGPosition.h"
#include "QXControls/Categories/UIImage/UIImage+Color.h"
#include "host/HeadlessHost.h"
#include "testing/UIDriver.h"
#include "uikit/UIBarButtonItem.h"
#include "uikit/UIButton.h"
#include "uikit/UILabel.h"
#include "uikit/UIWindow.h"
#include "uikit/graphics/NSStringDrawing.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIGraphics.h"
#include "uikit/graphics/UIImage.h"

namespace {

// Draws an empty image at scale 1, so its point size equals its pixel size and only the size can
// affect the item frame.
std::shared_ptr<UIImage> imageOfSize(CGFloat w, CGFloat h) {
    UIGraphicsBeginImageContextWithOptions(CGSizeMake(w, h), false, 1);
    auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return image;
}

using namespace UIBarButtonItemExpand;

// The cases expect a 40-point width for a small image or none, a wider image (60) setting the
// width itself, and a height of 44 in every case.
TEST(BarButtonItemTest, ItemFramesFollowTheImageOrText) {
    struct Case {
        std::shared_ptr<UIImage> image;
        CGFloat width;
    } cases[] = {{imageOfSize(24, 24), 40}, {imageOfSize(60, 30), 60}, {nullptr, 40}};
    for (auto& c : cases) {
        auto item = itemWithImage(c.image, {});
        EXPECT_EQ(item->customView()->frame(), CGRectMake(0, 0, c.width, 44));
    }
    // An empty title measures zero wide, while any real title gives a positive width.
    EXPECT_EQ(buttonFrameWithText("").size.width, 0);
    EXPECT_GT(buttonFrameWithText("编辑").size.width, 0);
    EXPECT_EQ(fixedSpaceItemWithWidth(-8)->width(), -8);
    EXPECT_EQ(flexibleSpaceItem()->systemItem(), UIBarButtonSystemItem::FlexibleSpace);
}

TEST(BarButtonItemTest, TapsReachTheHandlerWithTheButton) {
    HeadlessHost host;
    UIDriver driver{host};
    std::vector<std::string> tapped;
    // The handler gets the button itself, so reading currentTitle proves the tapped button is the
    // one built for this item.
    auto item = itemWithTitle("编辑", UIColor::redColor(), [&](UIButton& button) { tapped.push_back(button.currentTitle()); });
    auto button = std::dynamic_pointer_cast<UIButton>(item->customView());
    ASSERT_TRUE(button);
    host.window()->addSubview(button);
    ASSERT_TRUE(driver.tapText("编辑"));
    EXPECT_EQ(tapped, std::vector<std::string>{"编辑"});

    // A second handler replaces the first; a nil one leaves taps doing nothing.
    addTouchUpInsideEventHandler(*button, [&](UIButton&) { tapped.push_back("second"); });
    ASSERT_TRUE(driver.tapText("编辑"));
    EXPECT_EQ(tapped, (std::vector<std::string>{"编辑", "second"}));
    // An item built with an empty handler must still take the tap; tap returning true is all that
    // is checked.
    auto silent = itemWithImage(imageWithColor(UIColor::blueColor()), {});
    host.window()->addSubview(silent->customView());
    EXPECT_TRUE(driver.tap(silent->customView()));
}

// Insets are {top, left, bottom, right}. With spacing 8 and position 0, the image moves 4 left and
// the title 4 right, half the spacing each; position 7 is not handled and leaves the preset insets
// in place.
TEST(ImagePositionTest, InsetsPlaceTheImageAroundTheTitle) {
    auto button = std::make_shared<UIButton>(CGRectMake(0, 0, 120, 44));
    button->setImage(imageOfSize(8, 16));
    button->setTitle("Title");
    UIEdgeInsets before{1, 2, 3, 4};
    struct Case {
        long position;
        CGFloat spacing;
        CGFloat titleWidth;  // 0: measured
        UIEdgeInsets image, title;
    } cases[] = {
        {0, 0, 0, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {0, 8, 0, {0, -4, 0, 4}, {0, 4, 0, -4}},
        {7, 8, 0, before, before},
    };
    for (auto& c : cases) {
        // Resetting to `before` on every pass lets the unhandled position show that nothing was
        // written.
        button->setImageEdgeInsets(before);
        button->setTitleEdgeInsets(before);
        setImagePosition(*button, c.position, c.spacing);
        EXPECT_EQ(button->imageEdgeInsets(), c.image) << c.position;
        EXPECT_EQ(button->titleEdgeInsets(), c.title) << c.position;
    }
    // Image right of the title, 8 apart: past the title's measured width.
    setImagePosition(*button, 1, 8);
    // The width is measured with the label's own font, the same way the helper must measure it for
    // the insets to match.
    CGFloat tw = sizeWithFont("Title", button->titleLabel()->font()).width;
    ASSERT_GT(tw, 0);
    EXPECT_EQ(button->imageEdgeInsets(), (UIEdgeInsets{0, tw + 4, 0, -(tw + 4)}));
    EXPECT_EQ(button->titleEdgeInsets(), (UIEdgeInsets{0, -12, 0, 12}));
}

}  // namespace
