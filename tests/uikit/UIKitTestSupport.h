#pragma once
// A visible window on a manual clock, and a log that controllers and actions write to.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/RunLoop.h"
#include "uikit/UIWindow.h"

class WindowTest : public ::testing::Test {
public:
    void SetUp() override {
        RunLoop::main().setClock(std::make_shared<ManualClock>());
        window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        window->touchCancelled();
        RunLoop::main().advance(5);  // lets pending completions run before the next test
    }
    void tap(CGPoint p) {
        window->touchBegan(p);
        window->touchEnded(p);
    }
    void drag(CGPoint from, CGPoint to, int steps = 5) {
        window->touchBegan(from);
        for (int i = 1; i <= steps; ++i) {
            RunLoop::main().advance(0.01);
            double t = double(i) / steps;
            window->touchMoved({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
        }
        window->touchEnded(to);
    }
    std::shared_ptr<UIWindow> window;
    std::vector<std::string> log;
};
