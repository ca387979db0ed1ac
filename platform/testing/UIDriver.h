#pragma once
// Drives the app's screens as a person would, for tests and scripted runs: find views by
// what they show, touch them through real hit-testing, move the clock, look at the result.
//
// Finding answers visible views before hidden or off-screen ones. Touches go to the
// window, so a hidden, disabled or covered control cannot be tapped, and the failure
// says why.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "uikit/CGGeometry.h"

class HeadlessHost;
class UIImage;
class UIScrollView;
class UIView;
class UIWindow;

struct DriverResult {
    bool ok = false;
    std::string message;  // what went wrong, for a failed step
    explicit operator bool() const { return ok; }
};

class UIDriver {
public:
    explicit UIDriver(HeadlessHost& host);

    // Finding, across every window, front windows first.
    std::vector<std::shared_ptr<UIView>> findAll(const std::function<bool(const UIView&)>& match) const;
    // The text a view shows: a label's text, a button's current title, a field's text or
    // else its placeholder.
    std::vector<std::shared_ptr<UIView>> findAllByText(const std::string& text) const;
    std::shared_ptr<UIView> findByText(const std::string& text) const;
    // Views whose shown text contains the part.
    std::shared_ptr<UIView> findByTextContaining(const std::string& part) const;
    std::shared_ptr<UIView> findByAccessibilityLabel(const std::string& label) const;
    std::shared_ptr<UIView> findByAccessibilityIdentifier(const std::string& identifier) const;
    std::vector<std::shared_ptr<UIView>> findAllByClass(const std::string& className) const;
    template <class T>
    std::vector<std::shared_ptr<T>> findAllOfType() const {
        std::vector<std::shared_ptr<T>> views;
        for (auto& view : findAll([](const UIView& v) { return dynamic_cast<const T*>(&v) != nullptr; }))
            views.push_back(std::dynamic_pointer_cast<T>(view));
        return views;
    }

    // On screen: in a shown window, nothing up the tree hidden or transparent, and some of
    // it inside the window and every clipping ancestor.
    bool isVisible(const UIView& view) const;
    static std::string textOf(const UIView& view);

    // Touching. A tap lands on the middle of the visible part of the view.
    DriverResult tap(const std::shared_ptr<UIView>& view);
    DriverResult tapText(const std::string& text);
    DriverResult tapAccessibilityLabel(const std::string& label);
    // A point in screen coordinates, whatever is there.
    DriverResult tapPoint(CGPoint point);
    DriverResult longPress(const std::shared_ptr<UIView>& view, double seconds = 1.0);
    // A finger moved from one screen point to another over the given time; with a hold it
    // rests there before lifting, so a list stops under it instead of gliding on.
    DriverResult drag(CGPoint from, CGPoint to, double seconds = 0.3, int steps = 10, double holdSeconds = 0);
    // A quick flick that lifts while still moving; the list glides on as the clock runs.
    DriverResult fling(CGPoint from, CGPoint to);
    // A fling by (dx, dy) across the middle of the view's visible part, as a person swipes
    // it; fails, naming what is in the way, when the touch would not reach the view (a
    // touch-blocking overlay over it, say).
    DriverResult swipe(const std::shared_ptr<UIView>& view, CGFloat dx, CGFloat dy);
    // Scrolls every scroll view around the view just far enough to bring it on screen.
    DriverResult scrollTo(const std::shared_ptr<UIView>& view);
    // Drags the scroll view a screen at a time (towards its end, or its start) until a
    // visible view shows the text; rows that do not exist yet come into being on the way.
    DriverResult scrollToText(const std::shared_ptr<UIScrollView>& scrollView, const std::string& text,
                              bool towardsEnd = true, int maxScreens = 200);

    // Keys into the first responder, one character at a time ("\n" is the return key);
    // fails when no text input has the keyboard.
    DriverResult type(const std::string& text);
    DriverResult pressReturn();
    // Taps the button with the title on the front-most alert or action sheet.
    DriverResult answerAlert(const std::string& buttonTitle);

    // Time and the loop.
    void advance(double seconds);
    void runPending();
    // Runs the loop (network replies, main-queue work) until the condition holds or the
    // real-time limit passes; answers the condition's last value.
    bool runUntil(const std::function<bool()>& condition, double realTimeLimit = 10);

    // Looking: the view tree with classes, frames, texts and flags, one view a line.
    std::string viewTree() const;
    void printViewTree() const;
    std::shared_ptr<UIImage> screenshot();
    bool writeScreenshot(const std::string& path);

private:
    // Where a tap on the view should land (screen coordinates), or why there is none.
    DriverResult tapPointFor(const UIView& view, CGPoint* point) const;
    std::shared_ptr<UIView> hitAt(CGPoint point, std::shared_ptr<UIWindow>* window) const;

    HeadlessHost& host_;
};
