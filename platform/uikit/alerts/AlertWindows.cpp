/*
 * Keeps a list of the windows opened for alert content, pairing each window with the view it
 * holds, so close can find a window by that view alone. open makes, shows and records a window.
 * close forgets the window, hides it and takes each of its subviews out. closeAll repeats close
 * until the list is empty.
 */
#include "uikit/alerts/AlertWindows.h"

#include <algorithm>
#include <vector>

#include "uikit/UIScreen.h"
#include "uikit/UIWindow.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/keyboard/UIKeyboard.h"

namespace AlertWindows {

namespace {
struct Entry {
    std::shared_ptr<UIWindow> window;
    // Used only as an identity in close; the window holds the content as a subview, which keeps it
    // alive.
    const UIView* content;
};
std::vector<Entry>& openWindows() {
    // Never destroyed: open windows must not outlive the window registry at exit.
    static auto* entries = new std::vector<Entry>;
    return *entries;
}
}  // namespace

std::shared_ptr<UIWindow> open(const std::shared_ptr<UIView>& content, double dimAlpha) {
    auto window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
    window->setWindowLevel(UIWindowLevelAlert);
    window->setBackgroundColor(UIColor::colorWithWhite(0, dimAlpha));
    window->setOpaque(false);
    window->addSubview(content);
    window->setHidden(false);
    openWindows().push_back({window, content.get()});
    return window;
}

void close(const UIView& content) {
    auto& entries = openWindows();
    auto it = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.content == &content; });
    if (it == entries.end()) return;
    auto window = it->window;  // outlives the erase, so the content leaves cleanly
    entries.erase(it);
    window->setHidden(true);
    // The subview list is copied first because removing a view changes the list being walked.
    for (auto& view : std::vector(window->subviews())) view->removeFromSuperview();
}

void closeAll() {
    while (!openWindows().empty()) close(*openWindows().back().content);
}

std::size_t openCount() { return openWindows().size(); }

}  // namespace AlertWindows
