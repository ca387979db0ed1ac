#pragma once
// A shown window on the manual clock, with touches and typing as a user makes them:
// taps land on a view's middle through the front-most window, keys go to whatever is
// first responder.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/NotificationCenter.h"
#include "foundation/RunLoop.h"
#include "uikit/UIButton.h"
#include "uikit/UIWindow.h"
#include "uikit/keyboard/UIKeyboard.h"
#include "uikit/text/TextEditing.h"
#include "uikit/text/UIKeyInput.h"
#include "uikit/values/NSValue.h"

class InputTest : public ::testing::Test {
public:
    void SetUp() override {
        RunLoop::main().setClock(std::make_shared<ManualClock>());
        UIKeyboard::shared().reset();
        window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        UIResponder::forceResignFirstResponder();
        UIKeyboard::shared().reset();
        RunLoop::main().advance(5);
    }

    // A tap in the middle of the view, delivered to whichever shown window is in front there.
    void tap(const std::shared_ptr<UIView>& view) {
        ASSERT_TRUE(view && view->window()) << "the view is not on screen";
        view->window()->layoutIfNeeded();
        CGRect b = view->bounds();
        CGPoint inWindow = view->convertPointToView({b.minX() + b.size.width / 2, b.minY() + b.size.height / 2}, nullptr);
        CGPoint onScreen{inWindow.x + view->window()->frame().origin.x, inWindow.y + view->window()->frame().origin.y};
        tapScreen(onScreen);
    }
    void tapScreen(CGPoint point) {
        auto windows = UIWindow::allWindows();
        for (auto& w : windows) w->layoutIfNeeded();
        for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
            auto& w = *it;
            if (w->isHidden()) continue;
            CGPoint local{point.x - w->frame().origin.x, point.y - w->frame().origin.y};
            if (!w->hitTest(local, nullptr)) continue;
            w->touchBegan(local);
            w->touchEnded(local);
            return;
        }
    }
    // Keys one character at a time, as the keyboard sends them.
    void type(const std::string& text) {
        for (auto& c : TextEditing::characters(text)) {
            UIKeyInput* input = UIKeyboard::shared().input();
            ASSERT_NE(input, nullptr) << "no text input is taking keys";
            input->insertText(c);
        }
    }
    void pressReturn() { type("\n"); }
    // The front-most shown button with the title, as a user looks for it.
    static std::shared_ptr<UIButton> button(const std::string& title) {
        auto windows = UIWindow::allWindows();
        for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
            if ((*it)->isHidden()) continue;
            if (auto found = findButton(*it, title)) return found;
        }
        return nullptr;
    }
    void tapButton(const std::string& title) {
        auto found = button(title);
        ASSERT_NE(found, nullptr) << "no button \"" << title << "\" on screen";
        tap(found);
    }
    void advance(double seconds) { RunLoop::main().advance(seconds); }

    std::shared_ptr<UIWindow> window;

private:
    static std::shared_ptr<UIButton> findButton(const std::shared_ptr<UIView>& view, const std::string& title) {
        if (view->isHidden()) return nullptr;
        if (auto b = std::dynamic_pointer_cast<UIButton>(view); b && b->currentTitle() == title) return b;
        for (auto& sub : view->subviews())
            if (auto found = findButton(sub, title)) return found;
        return nullptr;
    }
};

// Records the keyboard notifications: name, end frame and duration.
struct KeyboardLog {
    struct Entry {
        std::string name;
        CGRect end;
        double duration;
    };
    std::vector<Entry> entries;
    std::vector<std::shared_ptr<NSObject>> tokens;

    KeyboardLog() {
        for (auto& name : {UIKeyboardWillShowNotification, UIKeyboardDidShowNotification,
                           UIKeyboardWillHideNotification, UIKeyboardDidHideNotification})
            tokens.push_back(NotificationCenter::defaultCenter().addObserverForName(name, {}, [this](const NSNotification& n) {
                entries.push_back({n.name(), CGRectFromValue(n.userInfo()[UIKeyboardFrameEndUserInfoKey]),
                                   n.userInfo()[UIKeyboardAnimationDurationUserInfoKey].doubleValue()});
            }));
    }
    std::vector<std::string> names() const {
        std::vector<std::string> result;
        for (auto& e : entries) result.push_back(e.name);
        return result;
    }
};
