// The window host through SDL's own event path, on SDL's off-screen video driver so no
// display is needed, and the no-display fallback that renders the first screen.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include <cairo.h>

#include <SDL.h>

#include "foundation/RunLoop.h"
#include "foundation/Sandbox.h"
#include "host/AppRunner.h"
#include "host/window/WindowHost.h"
#include "uikit/UIApplication.h"
#include "uikit/UIButton.h"
#include "uikit/UIPinchGestureRecognizer.h"
#include "uikit/UIWindow.h"
#include "uikit/scroll/UIScrollView.h"
#include "uikit/keyboard/UIKeyboard.h"
#include "uikit/keyboard/UIKeyboardView.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIImage.h"
#include "uikit/text/UITextField.h"

namespace {

// Drives real SDL events through WindowHost into a small UIKit screen and counts what reaches the
// controls.
class WindowHostTest : public ::testing::Test {
public:
    // Each test starts with the shared keyboard in its reset state.
    void SetUp() override { UIKeyboard::shared().reset(); }
    // Drops any first responder and the keyboard, and unsets the video driver, so the next test
    // chooses its own.
    void TearDown() override {
        UIResponder::forceResignFirstResponder();
        UIKeyboard::shared().reset();
        unsetenv("SDL_VIDEODRIVER");
    }
    // A screen with a button and a field, in the app's key window.
    void buildScreen() {
        // The window matches the 375 x 667 point screen that the click and finger coordinates
        // below assume.
        window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
        button = std::make_shared<UIButton>(CGRectMake(20, 100, 200, 44));
        button->setTitle("提  交");
        // A tap counts only on touch up inside the button, so a click needs both its down and its
        // up events.
        button->addTarget(this, [this](UIControl&) { ++taps; }, UIControlEventTouchUpInside);
        field = std::make_shared<UITextField>(CGRectMake(20, 200, 300, 40));
        field->setReturnKeyType(UIReturnKeyType::Go);
        // Counts the return key ending the edit. With a Go return key, this also resigns the
        // field, as the first test checks.
        field->addTarget(this, [this](UIControl&) { ++returns; }, UIControlEventEditingDidEndOnExit);
        window->addSubview(button);
        window->addSubview(field);
        window->makeKeyAndVisible();
    }
    // SDL copies the event into its queue, so a stack value is fine here.
    static void push(SDL_Event event) { SDL_PushEvent(&event); }
    // Points become window pixels by the host's scale.
    static void click(double scale, CGPoint p) {
        SDL_Event down{};
        down.type = SDL_MOUSEBUTTONDOWN;
        down.button.button = SDL_BUTTON_LEFT;
        down.button.x = int(p.x * scale);
        down.button.y = int(p.y * scale);
        push(down);
        // Up copies down, so it carries the same button and position and reads as a tap.
        SDL_Event up = down;
        up.type = SDL_MOUSEBUTTONUP;
        push(up);
    }
    // One turn of the loop: the host's waiter takes what SDL queued.
    static void serve() { RunLoop::main().runOnce(0); }

    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UIButton> button;
    std::shared_ptr<UITextField> field;
    int taps = 0;
    int returns = 0;
};

// The driver is chosen when SDL starts, so the variable is set before the host is built.
TEST_F(WindowHostTest, ClicksTouchAndTypedTextReachesTheFirstResponder) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WindowHost host({.scale = 1});
    // failure() holds SDL's reason when the window could not open.
    ASSERT_TRUE(host.isOpen()) << host.failure();
    buildScreen();
    // The first draw happens because the screen is new. The second finds nothing changed and
    // returns false.
    EXPECT_TRUE(host.drawIfChanged());
    EXPECT_FALSE(host.drawIfChanged());  // nothing changed, nothing drawn

    // (120, 122) is the centre of the button, which spans 20 to 220 across and 100 to 144 down.
    click(host.pixelScale(), {120, 122});
    serve();
    EXPECT_EQ(taps, 1);

    // (170, 220) is the centre of the text field.
    click(host.pixelScale(), {170, 220});
    serve();
    ASSERT_TRUE(field->isFirstResponder());
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // The text goes into SDL's fixed-size char array, which snprintf bounds and terminates.
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "你好x");
    push(text);
    SDL_Event backspace{};
    // Sent after the text in the same turn, so it removes the "x" just typed.
    backspace.type = SDL_KEYDOWN;
    backspace.key.keysym.sym = SDLK_BACKSPACE;
    push(backspace);
    serve();
    EXPECT_EQ(field->text(), "你好");
    // Changed text needs a redraw.
    EXPECT_TRUE(host.drawIfChanged());

    SDL_Event composing{};
    // SDL_TEXTEDITING carries the IME's composition, which becomes marked text and not typed text.
    composing.type = SDL_TEXTEDITING;
    std::snprintf(composing.edit.text, sizeof composing.edit.text, "%s", "shi");
    push(composing);
    SDL_Event enter = backspace;
    enter.key.keysym.sym = SDLK_RETURN;
    // A return key during composition belongs to the IME, so returns must stay 0.
    push(enter);  // the IME's own key while it composes
    serve();
    EXPECT_EQ(field->markedText(), "shi");
    EXPECT_EQ(returns, 0);
    // A copy of the text event, carrying the IME's committed choice.
    SDL_Event chosen = text;
    std::snprintf(chosen.text.text, sizeof chosen.text.text, "%s", "世");
    push(chosen);
    // After the commit, return reaches the field: its text grows, returns becomes 1 and the field
    // resigns.
    push(enter);
    serve();
    EXPECT_EQ(field->text(), "你好世");
    EXPECT_EQ(returns, 1);
    EXPECT_FALSE(field->isFirstResponder());
}

// The return key's frame on the screen, in the keyboard's window.
CGRect returnKeyOnScreen(UIReturnKeyType type) {
    // Searches the keyboard's own window, which is separate from the app's window.
    auto window = UIKeyboard::shared().window();
    // Depth-first search for the first button titled as the return key for type.
    std::function<std::shared_ptr<UIView>(const std::shared_ptr<UIView>&)> find = [&](const std::shared_ptr<UIView>& view) {
        auto key = std::dynamic_pointer_cast<UIButton>(view);
        if (key && key->currentTitle() == UIKeyboardView::returnKeyTitle(type)) return view;
        for (auto& sub : view->subviews())
            if (auto found = find(sub)) return found;
        return std::shared_ptr<UIView>();
    };
    // CGRectZero when there is no keyboard window or no such key, which the test rejects with
    // isEmpty.
    auto key = window ? find(window) : nullptr;
    if (!key) return CGRectZero;
    // A null target gives the rect in the key's window. Adding that window's origin puts it in
    // screen coordinates, the same space as UIKeyboard's frame.
    CGRect r = key->convertRectToView(key->bounds(), nullptr);
    return CGRectOffset(r, window->frame().origin.x, window->frame().origin.y);
}

// Going from a number field to a text field changes the keyboard's height while it is up:
// the keys must sit in the new keyboard, where a click reaches them.
TEST_F(WindowHostTest, KeysStayInTheKeyboardWhenItsHeightChangesWhileUp) {
    // The number pad comes up first for phone, then the text keyboard replaces it while still up.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WindowHost host({.scale = 1});
    ASSERT_TRUE(host.isOpen()) << host.failure();
    buildScreen();
    // The phone field spans 20 to 60 down, above the other controls.
    auto phone = std::make_shared<UITextField>(CGRectMake(20, 20, 300, 40));
    phone->setKeyboardType(UIKeyboardType::NumberPad);
    window->addSubview(phone);

    // (170, 40) is the centre of the phone field.
    click(host.pixelScale(), {170, 40});
    serve();
    ASSERT_TRUE(phone->isFirstResponder());
    click(host.pixelScale(), {170, 220});
    serve();
    ASSERT_TRUE(field->isFirstResponder());
    CGRect keyboard = UIKeyboard::shared().frame();
    CGRect key = returnKeyOnScreen(UIReturnKeyType::Go);
    ASSERT_FALSE(key.isEmpty());
    // The key must lie vertically inside the keyboard's frame, or a click aimed at it would miss.
    EXPECT_TRUE(key.minY() >= keyboard.minY() && key.maxY() <= keyboard.maxY())
        << "key at y " << key.minY() << "-" << key.maxY() << ", keyboard at " << keyboard.minY() << "-" << keyboard.maxY();
    // A click at the key's centre raising returns to 1 proves that clicks reach the key.
    click(host.pixelScale(), {key.midX(), key.midY()});
    serve();
    EXPECT_EQ(returns, 1);

    // And back to the shorter number pad: its keys fill the keyboard, none above it.
    click(host.pixelScale(), {170, 40});
    // Back to the number pad, whose keyboard height differs from the text keyboard's.
    serve();
    ASSERT_TRUE(phone->isFirstResponder());
    keyboard = UIKeyboard::shared().frame();
    // The first subview of the keyboard window holds the keys. Its height must equal the
    // keyboard's, with nothing sticking out above.
    auto keys = UIKeyboard::shared().window()->subviews().front();
    CGRect shown = keys->convertRectToView(keys->bounds(), nullptr);
    EXPECT_EQ(shown.size.height, keyboard.size.height);
}

// Every wheel event scrolls the list under the pointer, and the offset is kept between 0 and its
// maximum.
TEST_F(WindowHostTest, TheWheelScrollsWhatIsUnderThePointerWithinItsContent) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WindowHost host({.scale = 1});
    ASSERT_TRUE(host.isOpen()) << host.failure();
    buildScreen();
    // The list spans 300 to 600 down with 400 points of content, so its offset ranges from 0 to
    // 100.
    auto list = std::make_shared<UIScrollView>(CGRectMake(0, 300, 375, 300));
    list->setContentSize({375, 400});
    window->addSubview(list);
    struct Case {
        int notches;
        CGFloat offset;
    };
    // One notch moves 40 points, and negative notches scroll forward. -1 gives 40; -5 would reach
    // 240 but stops at 100; +1 gives 60; +10 would reach -340 but stops at 0.
    for (auto c : {Case{-1, 40}, Case{-5, 100}, Case{1, 60}, Case{10, 0}}) {
        SDL_Event wheel{};
        wheel.type = SDL_MOUSEWHEEL;
        wheel.wheel.y = c.notches;
        wheel.wheel.mouseX = 100;
        // (100, 400) lies inside the list.
        wheel.wheel.mouseY = 400;
        push(wheel);
        serve();
        EXPECT_EQ(list->contentOffset().y, c.offset) << c.notches;
    }
}

TEST_F(WindowHostTest, FingersOfATouchDevicePinchAndCtrlWithTheWheelPinchesUnderThePointer) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WindowHost host({.scale = 1});
    ASSERT_TRUE(host.isOpen()) << host.failure();
    buildScreen();
    std::vector<CGFloat> scales;
    // Records the scale only when a pinch ends, so scales holds one entry per finished pinch.
    auto pinch = std::make_shared<UIPinchGestureRecognizer>([&](UIGestureRecognizer& g) {
        if (g.state() == UIGestureRecognizerState::Ended) scales.push_back(static_cast<UIPinchGestureRecognizer&>(g).scale());
    });
    window->addGestureRecognizer(pinch);
    // SDL gives finger positions as fractions of the window, so points are divided by 375 and 667.
    auto finger = [&](Uint32 type, SDL_FingerID id, CGPoint p) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = float(p.x / 375);
        e.tfinger.y = float(p.y / 667);
        push(e);
    };
    // Two fingers 100 points apart spread to 200.
    finger(SDL_FINGERDOWN, 4, {137.5, 400});
    // Fingers 4 and 5 start 100 points apart.
    finger(SDL_FINGERDOWN, 5, {237.5, 400});
    // Five steps of 10 points outward for each finger add 100 in total, so the fingers end 200
    // apart, a scale of 2.
    for (int i = 1; i <= 5; ++i) {
        finger(SDL_FINGERMOTION, 4, {137.5 - 10 * i, 400});
        finger(SDL_FINGERMOTION, 5, {237.5 + 10 * i, 400});
    }
    finger(SDL_FINGERUP, 4, {87.5, 400});
    finger(SDL_FINGERUP, 5, {287.5, 400});
    // A single turn handles every queued finger event in order.
    serve();
    ASSERT_EQ(scales.size(), 1u);
    EXPECT_NEAR(scales[0], 2, 1e-6);
    EXPECT_FALSE(window->isTouchDown());

    // Ctrl and a notch of the wheel: a pinch by a tenth where the pointer is; no scrolling.
    auto list = std::make_shared<UIScrollView>(CGRectMake(0, 300, 375, 300));
    // 900 points of content in 300 leaves room to scroll, so an offset of 0 afterwards shows the
    // wheel did not scroll.
    list->setContentSize({375, 900});
    window->addSubview(list);
    // SDL reports this modifier state while the wheel event is handled. It is cleared right after,
    // so it does not reach later events or tests.
    SDL_SetModState(KMOD_LCTRL);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 1;
    wheel.wheel.mouseX = 180;
    wheel.wheel.mouseY = 400;
    push(wheel);
    serve();
    SDL_SetModState(KMOD_NONE);
    ASSERT_EQ(scales.size(), 2u);
    // One notch with Ctrl pinches by a tenth: 1.1.
    EXPECT_NEAR(scales[1], 1.1, 1e-6);
    EXPECT_EQ(list->contentOffset().y, 0);
}

TEST_F(WindowHostTest, WithoutADisplayTheFirstScreenGoesToAPNG) {
    // A driver name SDL has no driver for makes the window fail to open, as on a machine without a
    // display.
    setenv("SDL_VIDEODRIVER", "no-such-display", 1);
    std::string path = Sandbox::temporaryDirectory() + "first-screen.png";
    // settleSeconds 0 draws the first screen at once.
    WindowHost host({.screenshotPath = path, .settleSeconds = 0});
    EXPECT_FALSE(host.isOpen());
    EXPECT_FALSE(host.failure().empty());
    buildScreen();
    ::testing::internal::CaptureStdout();
    // run still returns 0 and prints "No display" while writing the PNG.
    EXPECT_EQ(host.run(), 0);
    EXPECT_NE(::testing::internal::GetCapturedStdout().find("No display"), std::string::npos);
    // More than 1000 bytes is taken as a sign that a full screen was drawn, not an empty file.
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
}

}  // namespace

namespace {

// An app whose screen turns red three seconds after launch, as a launch overlay fades.
class ThreeSecondApp : public UIApplicationDelegate {
public:
    // The white window is shown at launch. The timer owns a copy of the window's pointer, so the
    // window lives until the timer turns it red three seconds later.
    bool applicationDidFinishLaunchingWithOptions(UIApplication&, const Value&) override {
        auto shown = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
        shown->setBackgroundColor(UIColor::whiteColor());
        shown->makeKeyAndVisible();
        setWindow(shown);
        RunLoop::main().dispatchAfter(3, [shown] { shown->setBackgroundColor(UIColor::redColor()); });
        return true;
    }
};

// Without a display the run moves its clock past the app's timers instead of waiting for
// them, and the PNG shows the screen after them.
TEST(RunWithoutDisplayTest, TheFirstScreenIsDrawnAfterTheAppsTimersOnItsOwnClock) {
    // With no driver or display variables set, runInWindow finds no display and takes the PNG
    // path.
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    std::string path = Sandbox::temporaryDirectory() + "settled-screen.png";
    std::string times = Sandbox::temporaryDirectory() + "frame-times.txt";
    // runInWindow writes its frame times to this file.
    setenv("VELMORA_FRAME_TIMES", times.c_str(), 1);
    // The shared application is reset before and after, so no earlier test's app or delegate
    // remains.
    UIApplication::sharedApplication()->reset();
    // argv needs writable char arrays, so the name is copied into one.
    char name[] = "Velmora";
    char* argv[] = {name, nullptr};
    ::testing::internal::CaptureStdout();
    int started = 0;
    bool startedBeforeTheApp = false;
    int code = runInWindow(
        1, argv,
        [&] {
            // The factory checks that starting ran exactly once before the app was made.
            startedBeforeTheApp = started == 1;
            return std::make_shared<ThreeSecondApp>();
        },
        {.screenshotPath = path, .settleSeconds = 4.5, .starting = [&] { ++started; }});
    ::testing::internal::GetCapturedStdout();
    unsetenv("VELMORA_FRAME_TIMES");
    EXPECT_EQ(code, 0);
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(startedBeforeTheApp);
    // The run leaves the main loop on a manual clock, which lets a 4.5-second settle pass the
    // 3-second timer without waiting.
    EXPECT_TRUE(RunLoop::main().usesManualClock());
    auto image = UIImage::imageWithContentsOfFile(path);
    ASSERT_TRUE(image);
    cairo_surface_flush(image->surface());
    // The first pixel read as a 32-bit word: 0xffff0000 is opaque red in cairo's ARGB32 layout, so
    // the PNG shows the screen after the timer.
    auto pixel = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(image->surface()))[0];
    EXPECT_EQ(pixel, 0xffff0000u) << std::hex << pixel;
    std::ifstream noted(times);
    std::string first, settled;
    std::getline(noted, first);
    std::getline(noted, settled);
    // The file's first two lines start with the first frame's mark and then the settled frame's
    // mark.
    EXPECT_EQ(first.rfind("first_frame ", 0), 0u) << first;
    EXPECT_EQ(settled.rfind("settled_frame ", 0), 0u) << settled;
    UIApplication::sharedApplication()->reset();
    // Restores the real clock, so later tests wait in real time again.
    RunLoop::main().setClock(std::make_shared<SystemClock>());
}

}  // namespace
