#pragma once
// A window on a manual clock with a finger that drags as a person does: a drag that stops
// before lifting, and a quick fling that lifts while still moving.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/Log.h"
#include "foundation/RunLoop.h"
#include "uikit/UIWindow.h"

class ListTest : public ::testing::Test {
protected:
    void SetUp() override {
        RunLoop::main().setClock(std::make_shared<ManualClock>());
        window = std::make_shared<UIWindow>(CGRectMake(0, 0, 320, 480));
        window->makeKeyAndVisible();
        setLogSink([this](const std::string& line) { logged.push_back(line); });
    }
    void TearDown() override {
        window->touchCancelled();
        RunLoop::main().advance(10);
        setLogSink({});
    }
    void show(const std::shared_ptr<UIView>& view) {
        window->addSubview(view);
        window->layoutIfNeeded();
    }
    void tap(CGPoint p) {
        window->touchBegan(p);
        RunLoop::main().advance(0.05);
        window->touchEnded(p);
        RunLoop::main().runPending();
    }
    // The finger moves over `seconds`, then rests for `hold` before lifting.
    void drag(CGPoint from, CGPoint to, double seconds = 0.3, double hold = 0.2, int steps = 10) {
        window->touchBegan(from);
        for (int i = 1; i <= steps; ++i) {
            RunLoop::main().advance(seconds / steps);
            double t = double(i) / steps;
            window->touchMoved({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
        }
        if (hold > 0) RunLoop::main().advance(hold);
        window->touchEnded(to);
    }
    void fling(CGPoint from, CGPoint to) { drag(from, to, 0.1, 0, 5); }
    bool loggedContaining(const std::string& part) const {
        for (auto& line : logged)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    std::shared_ptr<UIWindow> window;
    std::vector<std::string> logged;
};
