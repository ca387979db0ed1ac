// A long text typed into a field stops before the field's clear button or right view,
// also when the field's own text rectangle reaches under them (as a search field moves its
// text right of an icon without narrowing it).

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "host/HeadlessHost.h"
#include "testing/UIDriver.h"
#include "../support/ImagePixels.h"
#include "../support/Screenshots.h"
#include "uikit/UIViewController.h"
#include "uikit/UIWindow.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIFont.h"
#include "uikit/keyboard/UIKeyboard.h"
#include "uikit/text/UITextField.h"

namespace {

// Moves the text and editing rectangles 40 points right without narrowing them, so they reach 40
// points past the field's right edge.
class MovedTextField : public UITextField {
public:
    using UITextField::UITextField;
    CGRect textRectForBounds(CGRect bounds) const override {
        bounds.origin.x += 40;
        return bounds;
    }
    // Editing uses the same rectangle, so the shift also applies while the user types.
    CGRect editingRectForBounds(CGRect bounds) const override { return textRectForBounds(bounds); }
};

struct RoomCase {
    const char* name;
    bool moved;      // the text rectangle reaches 40 points past the right edge
    bool rightView;  // a right view instead of the clear button
    friend void PrintTo(const RoomCase& c, std::ostream* out) { *out << c.name; }
};

class TextFieldRoomTest : public ::testing::TestWithParam<RoomCase> {};

TEST_P(TextFieldRoomTest, LongTextStopsBeforeTheSideView) {
    const RoomCase& c = GetParam();
    HeadlessHost host;
    UIDriver driver(host);
    auto board = std::make_shared<UIViewController>();
    host.window()->setRootViewController(board);
    board->view()->setBackgroundColor(UIColor::whiteColor());
    auto field = c.moved ? std::make_shared<MovedTextField>(CGRectMake(20, 100, 300, 35))
                         : std::make_shared<UITextField>(CGRectMake(20, 100, 300, 35));
    field->setFont(UIFont::systemFontOfSize(14));
    // Red text stands apart from the grey field, the white board and the blue mark, so red pixels
    // can only come from the text.
    field->setTextColor(UIColor::redColor());
    field->setBackgroundColor(UIColor::colorWithRed(238 / 255.0, 239 / 255.0, 240 / 255.0, 1));
    field->setClipsToBounds(true);
    std::shared_ptr<UIView> side;
    if (c.rightView) {
        // Mostly clear, as an icon is: what is drawn under it would show.
        side = std::make_shared<UIView>(CGRectMake(0, 0, 30, 30));
        side->setBackgroundColor(UIColor::clearColor());
        auto mark = std::make_shared<UIView>(CGRectMake(10, 10, 10, 10));
        mark->setBackgroundColor(UIColor::blueColor());
        side->addSubview(mark);
        field->setRightView(side);
        field->setRightViewMode(UITextFieldViewMode::Always);
    } else {
        // The clear button appears only while the field is editing, which it is when the
        // screenshot is taken.
        field->setClearButtonMode(UITextFieldViewMode::WhileEditing);
    }
    board->view()->addSubview(field);
    host.runPending();

    ASSERT_TRUE(driver.tap(field));
    // This sentence is far wider than the 300-point field, so the text must be cut off somewhere.
    ASSERT_TRUE(driver.type("the words typed run on well past the end of this field"));
    host.advance(UIKeyboard::kAnimationDuration);
    // With no right view, the clear button is fetched after typing, once editing has made it
    // appear.
    if (!side) side = field->clearButton();
    ASSERT_TRUE(side);
    auto shot = host.screenshot();
    driver.writeScreenshot(screenshotPath(std::string("field_room_") + (c.moved ? "moved_" : "") +
                                          (c.rightView ? "right_view" : "clear_button") + ".png"));

    const double scale = shot->scale();
    const CGRect box = field->convertRectToView(field->bounds(), host.window().get());
    const CGRect sideBox = side->convertRectToView(side->bounds(), host.window().get());
    auto red = [&](int x, int y) {
        RGBA p = pixel(*shot, x, y);
        // A pixel counts as red when its red channel beats both green and blue by more than 60;
        // the grey background and the blue mark fail this test.
        return p.r - p.g > 60 && p.r - p.b > 60;
    };
    // Counts red pixels over the field's rows between two x positions given in points and scaled
    // to pixels.
    auto redIn = [&](CGFloat from, CGFloat to) {
        int count = 0;
        for (int y = int(box.minY() * scale); y < int(box.maxY() * scale); ++y)
            for (int x = int(from * scale); x < int(to * scale); ++x) count += red(x, y);
        return count;
    };
    // The 30-point strip just left of the side view must hold some red, so the text runs right up
    // to it.
    EXPECT_GT(redIn(sideBox.minX() - 30, sideBox.minX()), 0) << "the text reaches up to the side view";
    // From the side view's left edge to the field's right edge there must be no red at all.
    EXPECT_EQ(redIn(sideBox.minX(), box.maxX()), 0) << "the text runs under the side view";
}

INSTANTIATE_TEST_SUITE_P(Fields, TextFieldRoomTest,
                         ::testing::Values(RoomCase{"ClearButton", false, false}, RoomCase{"RightView", false, true},
                                           RoomCase{"MovedTextClearButton", true, false},
                                           RoomCase{"MovedTextRightView", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
