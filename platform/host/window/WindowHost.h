#pragma once
// The app in a desktop window (SDL2): a 375 x 667-point screen scaled to fit the
// display, mouse clicks and drags as touches, the wheel scrolling what is under the
// pointer, keys and text input (IME composition included) going to the first
// responder, and frames drawn only when something changed.
//
// Without a display the run says so and renders the first screen to a PNG instead.

#include <functional>
#include <memory>
#include <string>

#include "render/Renderer.h"
#include "uikit/CGGeometry.h"

class UIApplicationDelegate;
class UIView;
class UIWindow;
union SDL_Event;
struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

struct WindowHostOptions {
    CGSize size{375, 667};
    std::string title{"Velmora"};
    // Without a display: where the first screen goes, and how long (real seconds) the app
    // may run first (replies, a launch overlay) before it is drawn.
    std::string screenshotPath{"velmora-first-screen.png"};
    double settleSeconds = 2;
    // Pixels per point; 0 picks 2 or 1 (or less) by what the display holds.
    double scale = 0;
};

class WindowHost {
public:
    explicit WindowHost(WindowHostOptions options = {});
    ~WindowHost();
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    // Whether a display window is open (else the host renders to a PNG).
    bool isOpen() const { return window_ != nullptr; }
    const std::string& failure() const { return failure_; }
    double pixelScale() const { return scale_; }

    // Serves events and draws until the window closes or the application terminates.
    int run();
    // Without a display: lets the app settle, then writes the first screen.
    int renderFirstScreen();

    // What the host does with each kind of input, in points.
    void touchDown(CGPoint point);
    void touchMove(CGPoint point);
    void touchUp(CGPoint point);
    bool scrollAt(CGPoint point, CGPoint delta);
    // Draws a new frame when anything changed; answers whether one was drawn.
    bool drawIfChanged();
    // What the window shows now, read back from SDL, as a PNG file.
    bool writeWindowPNG(const std::string& path);

private:
    void handle(const SDL_Event& event);
    void updateTextInput();
    std::shared_ptr<UIWindow> windowAt(CGPoint point, CGPoint* local) const;

    WindowHostOptions options_;
    std::string failure_;
    double scale_ = 1;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    std::weak_ptr<UIWindow> touchWindow_;
    CGPoint touchOrigin_{};
    bool mouseDown_ = false;
    bool quit_ = false;
    bool textInputOn_ = false;
    bool exposed_ = true;
    int waiterId_ = 0;
};

// The run command's main: the application with the delegate the factory makes, in a
// window, or on a machine without a display, its first screen in a PNG.
int runInWindow(int argc, char** argv, const std::function<std::shared_ptr<UIApplicationDelegate>()>& makeDelegate,
                WindowHostOptions options = {});
