#include <gtest/gtest.h>

#include "UIKitTestSupport.h"
#include "uikit/UIButton.h"
#include "uikit/UILongPressGestureRecognizer.h"
#include "uikit/UIPageControl.h"
#include "uikit/UISwitch.h"
#include "uikit/UIPanGestureRecognizer.h"
#include "uikit/UISwipeGestureRecognizer.h"
#include "uikit/UITapGestureRecognizer.h"

namespace {

class Controls : public WindowTest {
public:
    std::shared_ptr<UIButton> addButton() {
        auto button = std::make_shared<UIButton>(CGRectMake(100, 100, 100, 40));
        window->addSubview(button);
        const std::pair<UIControlEvents, const char*> names[] = {
            {UIControlEventTouchDown, "down"},         {UIControlEventTouchDownRepeat, "repeat"},
            {UIControlEventTouchUpInside, "up-in"},    {UIControlEventTouchUpOutside, "up-out"},
            {UIControlEventTouchDragExit, "exit"},     {UIControlEventTouchDragEnter, "enter"},
            {UIControlEventTouchCancel, "cancel"},
        };
        for (auto& [event, name] : names)
            button->addTarget(this, [this, name = std::string(name)](UIControl&) { log.push_back(name); }, event);
        return button;
    }
};

TEST_F(Controls, TouchEventsFollowTheFinger) {
    struct Case {
        const char* name;
        std::function<void(Controls&)> gesture;
        std::vector<std::string> expected;
    } cases[] = {
        {"tap", [](Controls& t) { t.tap({150, 120}); }, {"down", "up-in"}},
        {"slight stray stays inside", [](Controls& t) { t.drag({150, 120}, {150, 180}); }, {"down", "up-in"}},
        {"drag far out", [](Controls& t) { t.drag({150, 120}, {150, 400}, 1); }, {"down", "exit", "up-out"}},
        {"double tap", [](Controls& t) { t.tap({150, 120}); t.tap({150, 120}); }, {"down", "up-in", "down", "repeat", "up-in"}},
        {"cancelled", [](Controls& t) { t.window->touchBegan({150, 120}); t.window->touchCancelled(); }, {"down", "cancel"}},
    };
    for (auto& c : cases) {
        auto button = addButton();
        log.clear();
        c.gesture(*this);
        EXPECT_EQ(log, c.expected) << c.name;
        EXPECT_FALSE(button->isHighlighted()) << c.name;
        button->removeFromSuperview();
        RunLoop::main().advance(1);  // no double tap across cases
    }
}

TEST_F(Controls, HighlightWhileDownAndRemovingTargets) {
    auto button = addButton();
    window->touchBegan({150, 120});
    EXPECT_TRUE(button->isHighlighted());
    EXPECT_EQ(button->state(), UIControlStateHighlighted);
    window->touchEnded({150, 120});
    button->removeTarget(this, UIControlEventAllEvents);
    log.clear();
    RunLoop::main().advance(1);
    tap({150, 120});
    EXPECT_TRUE(log.empty());
}

TEST_F(Controls, ButtonShowsTheNormalStateUnlessAStateHasItsOwn) {
    auto button = UIButton::buttonWithType(UIButtonType::Custom);
    button->setTitle("买");
    button->setTitle("已选", UIControlStateSelected);
    EXPECT_EQ(button->currentTitle(), "买");
    button->setHighlighted(true);
    EXPECT_EQ(button->currentTitle(), "买");
    button->setSelected(true);
    EXPECT_EQ(button->currentTitle(), "已选");  // selected and highlighted falls back to selected
    EXPECT_EQ(button->titleLabel()->text(), "已选");
}

TEST_F(Controls, SwitchFlipsAndPageControlStepsTowardTheTap) {
    auto toggle = std::make_shared<UISwitch>(CGRectMake(20, 100, 10, 10));
    EXPECT_EQ(toggle->frame().size, CGSizeMake(51, 31));  // its own size whatever the frame says
    auto dots = std::make_shared<UIPageControl>(CGRectMake(0, 200, 375, 37));
    dots->setNumberOfPages(3);
    window->addSubview(toggle);
    window->addSubview(dots);
    toggle->addTarget(this, [this](UIControl& c) { log.push_back(static_cast<UISwitch&>(c).isOn() ? "on" : "off"); },
                      UIControlEventValueChanged);
    dots->addTarget(this, [this](UIControl& c) { log.push_back(std::to_string(static_cast<UIPageControl&>(c).currentPage())); },
                    UIControlEventValueChanged);
    tap({40, 115});
    RunLoop::main().advance(1);
    tap({40, 115});
    RunLoop::main().advance(1);
    tap({300, 218});
    RunLoop::main().advance(1);
    tap({300, 218});
    RunLoop::main().advance(1);
    tap({300, 218});  // already on the last page
    RunLoop::main().advance(1);
    tap({20, 218});
    EXPECT_EQ(log, (std::vector<std::string>{"on", "off", "1", "2", "1"}));
    dots->setCurrentPage(99);
    EXPECT_EQ(dots->currentPage(), 2);
    dots->setNumberOfPages(-1);
    EXPECT_EQ(dots->currentPage(), 0);
}

class Gestures : public WindowTest {
public:
    void SetUp() override {
        WindowTest::SetUp();
        target = std::make_shared<UIView>(CGRectMake(0, 100, 375, 300));
        window->addSubview(target);
    }
    template <class T>
    std::shared_ptr<T> add(const std::string& name) {
        auto gr = std::make_shared<T>([this, name](UIGestureRecognizer& g) {
            static const char* states[] = {"possible", "began", "changed", "ended", "cancelled", "failed"};
            log.push_back(name + ":" + states[static_cast<int>(g.state())]);
        });
        target->addGestureRecognizer(gr);
        return gr;
    }
    std::shared_ptr<UIView> target;
};

TEST_F(Gestures, TapLongPressPanAndSwipe) {
    struct Case {
        const char* name;
        std::function<void(Gestures&)> setup;
        std::function<void(Gestures&)> gesture;
        std::vector<std::string> expected;
    } cases[] = {
        {"tap", [](Gestures& t) { t.add<UITapGestureRecognizer>("tap"); }, [](Gestures& t) { t.tap({50, 150}); },
         {"tap:ended"}},
        {"tap that moves is no tap", [](Gestures& t) { t.add<UITapGestureRecognizer>("tap"); },
         [](Gestures& t) { t.drag({50, 150}, {90, 150}); }, {}},
        {"long press on the clock",
         [](Gestures& t) { t.add<UILongPressGestureRecognizer>("press"); },
         [](Gestures& t) {
             t.window->touchBegan({50, 150});
             RunLoop::main().advance(0.4);
             t.log.push_back("0.4s");
             RunLoop::main().advance(0.2);
             t.window->touchEnded({50, 150});
         },
         {"0.4s", "press:began", "press:ended"}},
        {"short press is no long press", [](Gestures& t) { t.add<UILongPressGestureRecognizer>("press"); },
         [](Gestures& t) { t.tap({50, 150}); RunLoop::main().advance(1); }, {}},
        {"pan", [](Gestures& t) { t.add<UIPanGestureRecognizer>("pan"); },
         [](Gestures& t) { t.drag({50, 150}, {150, 150}, 2); }, {"pan:began", "pan:changed", "pan:ended"}},
        {"swipe left only",
         [](Gestures& t) { t.add<UISwipeGestureRecognizer>("swipe")->setDirection(UISwipeGestureRecognizerDirectionLeft); },
         [](Gestures& t) {
             t.drag({200, 150}, {100, 150});
             t.drag({100, 150}, {200, 150});
         },
         {"swipe:ended"}},
    };
    for (auto& c : cases) {
        for (auto& g : std::vector(target->gestureRecognizers())) target->removeGestureRecognizer(g.get());
        log.clear();
        c.setup(*this);
        c.gesture(*this);
        RunLoop::main().advance(1);
        EXPECT_EQ(log, c.expected) << c.name;
    }
}

TEST_F(Gestures, SingleTapWaitsForTheDoubleTapToFail) {
    auto single = add<UITapGestureRecognizer>("single");
    auto twice = add<UITapGestureRecognizer>("double");
    twice->setNumberOfTapsRequired(2);
    single->requireGestureRecognizerToFail(twice);
    tap({50, 150});
    EXPECT_TRUE(log.empty());
    RunLoop::main().advance(0.5);
    EXPECT_EQ(log, std::vector<std::string>{"single:ended"});
    log.clear();
    tap({50, 150});
    RunLoop::main().advance(0.1);
    tap({50, 150});
    RunLoop::main().advance(1);
    EXPECT_EQ(log, std::vector<std::string>{"double:ended"});
}

TEST_F(Gestures, RecognisedGestureCancelsTheViewsTouchesButNotAControlsTap) {
    auto button = std::make_shared<UIButton>(CGRectMake(10, 10, 100, 40));
    target->addSubview(button);
    button->addTarget(nullptr, [this](UIControl&) { log.push_back("button"); }, UIControlEventTouchUpInside);
    button->addTarget(nullptr, [this](UIControl&) { log.push_back("button-cancel"); }, UIControlEventTouchCancel);
    add<UITapGestureRecognizer>("tap");
    add<UIPanGestureRecognizer>("pan");
    tap({50, 130});
    EXPECT_EQ(log, std::vector<std::string>{"button"});
    log.clear();
    RunLoop::main().advance(1);
    drag({50, 130}, {250, 130}, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"button-cancel", "pan:began", "pan:changed", "pan:ended"}));
}

}  // namespace
