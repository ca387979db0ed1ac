#pragma once
// What the app's main storyboard gives the delegate before start-up: the window, with a
// tab-bar controller as its root, shown.

class UIApplicationDelegate;

class MainStoryboard {
public:
    // Keeps a window the delegate already has (a host's) and gives it the root.
    static void instantiateInitialWindow(UIApplicationDelegate& delegate);
};
