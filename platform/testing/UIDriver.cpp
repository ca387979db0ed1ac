/*
 * Drives the UI for tests through the HeadlessHost. Views are found by walking shown windows front
 * to back, with visible matches ordered before the rest. Gestures go to the window whose hit test
 * takes the screen point, after checks that name why a view cannot be touched. The host's clock
 * and pending work run after each gesture, so recognisers and animations see time pass. Typing
 * goes to the keyboard's current input, and text searches scroll until a match is visible.
 */
#include "testing/UIDriver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "foundation/RunLoop.h"
#include "host/HeadlessHost.h"
#include "testing/ViewDescription.h"
#include "uikit/UIControl.h"
#include "uikit/UIView.h"
#include "uikit/UIWindow.h"
#include "uikit/alerts/AlertPanel.h"
#include "uikit/keyboard/UIKeyboard.h"
#include "uikit/text/TextEditing.h"
#include "uikit/text/UIKeyInput.h"
#include "uikit/scroll/UIScrollView.h"

namespace {

// Front windows first.
std::vector<std::shared_ptr<UIWindow>> shownWindowsFrontToBack() {
    // allWindows is reversed, so its last window is taken as front-most.
    auto windows = UIWindow::allWindows();
    std::vector<std::shared_ptr<UIWindow>> shown;
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if (*it && !(*it)->isHidden()) shown.push_back(*it);
    return shown;
}

// Depth first, each view before its subviews; the subview list is copied, so the walk goes over
// the list as it was when the view was reached.
void collect(const std::shared_ptr<UIView>& view, const std::function<bool(const UIView&)>& match,
             std::vector<std::shared_ptr<UIView>>& out) {
    if (match(*view)) out.push_back(view);
    auto children = view->subviews();
    for (auto& child : children) collect(child, match, out);
}

// The view's bounds in screen coordinates (windows stand at their frames).
CGRect screenRect(const UIView& view, CGRect rect) {
    // Converting to nullptr gives window coordinates, which the window's frame origin then moves
    // onto the screen.
    CGRect inWindow = view.convertRectToView(rect, nullptr);
    if (auto window = view.window()) return CGRectOffset(inWindow, window->frame().origin.x, window->frame().origin.y);
    return inWindow;
}

// The part of the view not cut away by the window or a clipping ancestor.
CGRect visibleRect(const UIView& view) {
    // The window (the ancestor with no superview) always clips. For example, a 400-point-wide row
    // in a clipping 320-point scroll view keeps only the 320 points inside it.
    CGRect rect = screenRect(view, view.bounds());
    for (auto ancestor = view.superview(); ancestor; ancestor = ancestor->superview()) {
        if (ancestor->clipsToBounds() || !ancestor->superview())
            rect = CGRectIntersection(rect, screenRect(*ancestor, ancestor->bounds()));
    }
    return rect;
}

}  // namespace

UIDriver::UIDriver(HeadlessHost& host) : host_(host) {}

std::vector<std::shared_ptr<UIView>> UIDriver::findAll(const std::function<bool(const UIView&)>& match) const {
    std::vector<std::shared_ptr<UIView>> found;
    for (auto& window : shownWindowsFrontToBack()) collect(window, match, found);
    // stable_partition keeps tree order within the visible group and within the hidden group, so
    // front windows' matches still come first among the visible ones.
    std::stable_partition(found.begin(), found.end(), [this](auto& v) { return isVisible(*v); });
    return found;
}

std::vector<std::shared_ptr<UIView>> UIDriver::findAllByText(const std::string& text) const {
    return findAll([&](const UIView& v) { return textOf(v) == text; });
}

std::shared_ptr<UIView> UIDriver::findByText(const std::string& text) const {
    auto all = findAllByText(text);
    return all.empty() ? nullptr : all.front();
}

std::shared_ptr<UIView> UIDriver::findByTextContaining(const std::string& part) const {
    auto all = findAll([&](const UIView& v) {
        std::string shown = textOf(v);
        // Views showing no text never match, even for an empty part.
        return !shown.empty() && shown.find(part) != std::string::npos;
    });
    return all.empty() ? nullptr : all.front();
}

std::shared_ptr<UIView> UIDriver::findByAccessibilityLabel(const std::string& label) const {
    auto all = findAll([&](const UIView& v) { return v.accessibilityLabel() == label; });
    return all.empty() ? nullptr : all.front();
}

std::shared_ptr<UIView> UIDriver::findByAccessibilityIdentifier(const std::string& identifier) const {
    auto all = findAll([&](const UIView& v) { return v.accessibilityIdentifier() == identifier; });
    return all.empty() ? nullptr : all.front();
}

std::vector<std::shared_ptr<UIView>> UIDriver::findAllByClass(const std::string& className) const {
    return findAll([&](const UIView& v) { return v.className() == className; });
}

bool UIDriver::isVisible(const UIView& view) const {
    auto window = view.window();
    if (!window || window->isHidden()) return false;
    for (const UIView* v = &view; v; v = v->superview().get())
        if (v->isHidden() || v->alpha() < 0.01) return false;
    CGRect rect = visibleRect(view);
    return rect.size.width > 0 && rect.size.height > 0;
}

std::string UIDriver::textOf(const UIView& view) { return shownText(view); }

// Returns the first hit among shown windows, front first, and the window it came from.
std::shared_ptr<UIView> UIDriver::hitAt(CGPoint point, std::shared_ptr<UIWindow>* hitWindow) const {
    for (auto& window : shownWindowsFrontToBack()) {
        CGPoint local{point.x - window->frame().origin.x, point.y - window->frame().origin.y};
        if (auto hit = window->hitTest(local, nullptr)) {
            if (hitWindow) *hitWindow = window;
            return hit;
        }
    }
    return nullptr;
}

// The checks run in this order, so a failure names the first reason found: no window, hidden
// window, a hidden or transparent view on the way up, disabled, then off screen.
DriverResult UIDriver::tapPointFor(const UIView& view, CGPoint* point) const {
    std::string name = describeView(view);
    auto window = view.window();
    if (!window) return {false, name + " is not in a window"};
    if (window->isHidden()) return {false, name + " is in a hidden window"};
    for (const UIView* v = &view; v; v = v->superview().get()) {
        if (v->isHidden()) return {false, name + (v == &view ? " is hidden" : " is inside hidden " + describeView(*v))};
        if (v->alpha() < 0.01)
            return {false, name + (v == &view ? " is transparent" : " is inside transparent " + describeView(*v))};
    }
    if (auto control = dynamic_cast<const UIControl*>(&view); control && !control->isEnabled())
        return {false, name + " is disabled"};
    CGRect rect = visibleRect(view);
    if (!(rect.size.width > 0 && rect.size.height > 0)) return {false, name + " is off screen"};
    *point = {rect.midX(), rect.midY()};
    return {true, {}};
}

DriverResult UIDriver::tap(const std::shared_ptr<UIView>& view) {
    if (!view) return {false, "no view to tap"};
    CGPoint point;
    if (auto where = tapPointFor(*view, &point); !where) return where;
    std::shared_ptr<UIWindow> window;
    auto hit = hitAt(point, &window);
    char at[64];
    std::snprintf(at, sizeof at, " at (%g, %g)", point.x, point.y);
    if (!hit) return {false, describeView(*view) + " takes no touches" + at};
    // A hit on the view or on a view inside it reaches the view.
    bool reaches = hit == view || hit->isDescendantOfView(view.get());
    // A view that takes no touches itself passes them to the ancestor that does.
    if (!reaches && view->isDescendantOfView(hit.get())) {
        bool refuses = false;
        for (const UIView* v = view.get(); v && v != hit.get(); v = v->superview().get())
            if (!v->isUserInteractionEnabled()) refuses = true;
        reaches = refuses && !dynamic_cast<const UIControl*>(view.get());
        if (!reaches) return {false, describeView(*view) + " takes no touches" + at + "; " + describeView(*hit) + " gets them"};
    }
    if (!reaches) return {false, describeView(*view) + " is covered by " + describeView(*hit) + at};
    CGPoint local{point.x - window->frame().origin.x, point.y - window->frame().origin.y};
    // A tap is a touch begun and ended at the same point with no time between, then pending work
    // is run.
    window->touchBegan(local);
    window->touchEnded(local);
    host_.runPending();
    return {true, {}};
}

DriverResult UIDriver::tapText(const std::string& text) {
    auto view = findByText(text);
    if (!view) return {false, "no view shows \"" + text + "\""};
    return tap(view);
}

DriverResult UIDriver::tapAccessibilityLabel(const std::string& label) {
    auto view = findByAccessibilityLabel(label);
    if (!view) return {false, "no view is labelled \"" + label + "\""};
    return tap(view);
}

DriverResult UIDriver::tapPoint(CGPoint point) {
    std::shared_ptr<UIWindow> window;
    // Any view that takes touches will do here; there is no check against a particular view.
    if (!std::isfinite(point.x) || !std::isfinite(point.y) || !hitAt(point, &window))
        return {false, "nothing takes touches there"};
    CGPoint local{point.x - window->frame().origin.x, point.y - window->frame().origin.y};
    window->touchBegan(local);
    window->touchEnded(local);
    host_.runPending();
    return {true, {}};
}

DriverResult UIDriver::longPress(const std::shared_ptr<UIView>& view, double seconds) {
    if (!view) return {false, "no view to press"};
    CGPoint point;
    if (auto where = tapPointFor(*view, &point); !where) return where;
    std::shared_ptr<UIWindow> window;
    auto hit = hitAt(point, &window);
    // Unlike tap, an ancestor that takes the touch counts as reaching the view without checking
    // why.
    if (!hit || !(hit == view || hit->isDescendantOfView(view.get()) || view->isDescendantOfView(hit.get())))
        return {false, describeView(*view) + " is covered by " + (hit ? describeView(*hit) : std::string("nothing"))};
    CGPoint local{point.x - window->frame().origin.x, point.y - window->frame().origin.y};
    window->touchBegan(local);
    // The clock runs while the finger stays down, so timed recognisers can fire; a bad duration
    // falls back to 1 s.
    advance(std::isfinite(seconds) && seconds > 0 ? seconds : 1.0);
    // The touch is ended only if still down, since something may have ended it during the wait.
    if (window->isTouchDown()) window->touchEnded(local);
    host_.runPending();
    return {true, {}};
}

DriverResult UIDriver::drag(CGPoint from, CGPoint to, double seconds, int steps, double holdSeconds) {
    std::shared_ptr<UIWindow> window;
    if (!hitAt(from, &window)) return {false, "nothing takes touches where the drag starts"};
    steps = std::clamp(steps, 1, 1000);
    // For example, 0.3 s over 10 steps moves the finger every 0.03 s, on the host's clock.
    double step = (std::isfinite(seconds) && seconds > 0 ? seconds : 0.3) / steps;
    CGPoint origin = window->frame().origin;
    window->touchBegan({from.x - origin.x, from.y - origin.y});
    for (int i = 1; i <= steps; ++i) {
        advance(step);
        // Once the touch is no longer down, the rest of the moves and the lift are skipped.
        if (!window->isTouchDown()) break;
        double f = double(i) / steps;
        window->touchMoved({from.x + (to.x - from.x) * f - origin.x, from.y + (to.y - from.y) * f - origin.y});
    }
    // Holding still before the lift lets velocity settle, so a scroll view stops rather than
    // glides.
    if (holdSeconds > 0 && std::isfinite(holdSeconds)) advance(holdSeconds);
    if (window->isTouchDown()) window->touchEnded({to.x - origin.x, to.y - origin.y});
    host_.runPending();
    return {true, {}};
}

// 0.1 s in 5 steps is a move every 0.02 s, fast enough that the lift comes while the finger is
// still moving.
DriverResult UIDriver::fling(CGPoint from, CGPoint to) { return drag(from, to, 0.1, 5); }

DriverResult UIDriver::swipe(const std::shared_ptr<UIView>& view, CGFloat dx, CGFloat dy) {
    if (!view) return {false, "no view to swipe"};
    if (!std::isfinite(dx) || !std::isfinite(dy)) return {false, "a swipe needs a finite distance"};
    CGPoint middle;
    if (auto where = tapPointFor(*view, &middle); !where) return where;
    // The stroke is centred on the view's tap point. For example, dx=0 and dy=-200 run from
    // middle.y+100 to middle.y-100.
    CGPoint from{middle.x - dx / 2, middle.y - dy / 2}, to{middle.x + dx / 2, middle.y + dy / 2};
    auto hit = hitAt(from, nullptr);
    char at[64];
    std::snprintf(at, sizeof at, " at (%g, %g)", from.x, from.y);
    if (!hit) return {false, describeView(*view) + " takes no touches" + at};
    // The start point must hit the view or something inside it; an ancestor taking it counts as
    // covering.
    if (hit != view && !hit->isDescendantOfView(view.get()))
        return {false, describeView(*view) + " is covered by " + describeView(*hit) + at};
    return fling(from, to);
}

DriverResult UIDriver::scrollTo(const std::shared_ptr<UIView>& view) {
    if (!view) return {false, "no view to scroll to"};
    if (!view->window()) return {false, "the view is in no window: " + describeView(*view)};
    // Innermost scroll view first, so each outer one then shows the part that holds it.
    for (auto v = view->superview(); v; v = v->superview())
        if (auto scroll = std::dynamic_pointer_cast<UIScrollView>(v)) {
            // The view's bounds are expressed in each scroll view's own coordinates, and scrolling
            // happens without animation, so the layout is final before the visibility check.
            scroll->scrollRectToVisible(view->convertRectToView(view->bounds(), scroll.get()), false);
        }
    host_.runPending();
    if (!isVisible(*view)) return {false, "still not on screen after scrolling: " + describeView(*view)};
    return {true, {}};
}

DriverResult UIDriver::scrollToText(const std::shared_ptr<UIScrollView>& scrollView, const std::string& text,
                                    bool towardsEnd, int maxScreens) {
    if (!scrollView || !scrollView->window()) return {false, "no scroll view on screen to search for \"" + text + "\""};
    // Text matches count only inside this scroll view and only while visible.
    auto shown = [&] {
        for (auto& v : findAllByText(text))
            if (v->isDescendantOfView(scrollView.get()) && isVisible(*v)) return true;
        return false;
    };
    // At most maxScreens drags, with the text checked before each one and once more after the
    // loop.
    for (int screen = 0; screen <= maxScreens; ++screen) {
        if (shown()) return {true, {}};
        CGPoint before = scrollView->contentOffset();
        // A drag of most of the visible height through the middle, resting before the lift.
        CGRect visible = scrollView->convertRectToView(scrollView->bounds(), nullptr);
        CGPoint origin = scrollView->window()->frame().origin;
        // Example: a 600-point-high view gives reach 240, so the drag covers 480 points. Towards
        // the end the finger moves up, carrying the content towards its end.
        CGFloat x = visible.midX() + origin.x, reach = visible.size.height * 0.4;
        CGFloat mid = visible.midY() + origin.y;
        CGPoint from{x, towardsEnd ? mid + reach : mid - reach}, to{x, towardsEnd ? mid - reach : mid + reach};
        drag(from, to, 0.3, 10, 0.2);
        advance(2);  // any spring back settles
        // An unchanged offset means the scroll view could go no further, so searching stops.
        if (scrollView->contentOffset() == before) break;
    }
    if (shown()) return {true, {}};
    return {false, "\"" + text + "\" did not come into view in " + describeView(*scrollView)};
}

void UIDriver::advance(double seconds) { host_.advance(seconds); }

void UIDriver::runPending() { host_.runPending(); }

// Pending host work runs before every check; an empty condition counts as false.
bool UIDriver::runUntil(const std::function<bool()>& condition, double realTimeLimit) {
    bool result = RunLoop::main().runUntil(
        [&] {
            host_.runPending();
            return condition && condition();
        },
        realTimeLimit);
    // Work queued by the last check runs before returning.
    host_.runPending();
    return result;
}

std::string UIDriver::viewTree() const {
    std::ostringstream out;
    for (auto& window : shownWindowsFrontToBack()) out << describeTree(*window);
    return out.str();
}

void UIDriver::printViewTree() const { std::fputs(viewTree().c_str(), stdout); }

std::shared_ptr<UIImage> UIDriver::screenshot() { return host_.screenshot(); }

bool UIDriver::writeScreenshot(const std::string& path) { return host_.writeScreenshot(path); }

DriverResult UIDriver::type(const std::string& text) {
    // The input is looked up again for every character, because a key such as return may move or
    // drop keyboard focus.
    for (auto& key : TextEditing::characters(text)) {
        UIKeyInput* input = UIKeyboard::shared().input();
        if (!input) return {false, "no text input has the keyboard to type \"" + key + "\" into"};
        input->insertText(key);
    }
    host_.runPending();
    return {true, {}};
}

DriverResult UIDriver::pressReturn() { return type("\n"); }

DriverResult UIDriver::answerAlert(const std::string& buttonTitle) {
    // A match is a control showing the title and having an AlertPanel among its ancestors. Since
    // findAll orders front windows and visible views first, the front-most alert's button comes
    // first.
    auto buttons = findAll([&](const UIView& view) {
        if (shownText(view) != buttonTitle || !dynamic_cast<const UIControl*>(&view)) return false;
        for (auto up = view.superview(); up; up = up->superview())
            if (dynamic_cast<const AlertPanel*>(up.get())) return true;
        return false;
    });
    if (buttons.empty()) return {false, "no alert or sheet shows a button \"" + buttonTitle + "\""};
    return tap(buttons.front());
}
