#pragma once
// The app in a desktop window (SDL2): a 375 x 667-point screen scaled to fit the
// display, mouse clicks and drags as touches, the fingers of a touch screen or pad as
// touches of their own (so two fingers pinch), the wheel scrolling what is under the
// pointer and, with ctrl held, pinching there, keys and text input (IME composition included) going to the first
// responder, and frames drawn only when something changed: the rectangles that changed
// go straight to the window's surface, with no GPU renderer to set up, where SDL offers one.
//
// Without a display the run says so and renders the first screen to a PNG instead.

#include <memory>
#include <string>

#include "host/WindowHostOptions.h"
#include "render/Renderer.h"
#include "uikit/CGGeometry.h"

class UIApplicationDelegate;
class UIView;
class UIWindow;
union SDL_Event;
struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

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
    // A finger of a touch device, by the number it gives: the first one down picks the
    // window, the others join it.
    void fingerDown(long finger, CGPoint point);
    void fingerMove(long finger, CGPoint point);
    void fingerUp(long finger, CGPoint point);
    // Two fingers put down 100 points apart about the point, spread to scale times that
    // and lifted: the wheel's pinch.
    void pinchAt(CGPoint point, CGFloat scale);
    bool scrollAt(CGPoint point, CGPoint delta);
    // Draws a new frame when anything changed; answers whether one was drawn.
    bool drawIfChanged();
    // What the window shows now, read back from SDL, as a PNG file.
    bool writeWindowPNG(const std::string& path);

private:
    void handle(const SDL_Event& event);
    bool present(cairo_surface_t* frame, bool everything);
    bool presentWithRenderer(cairo_surface_t* frame);
    void updateTextInput();
    std::shared_ptr<UIWindow> windowAt(CGPoint point, CGPoint* local) const;

    WindowHostOptions options_;
    std::string failure_;
    double scale_ = 1;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    bool useSurface_ = false;  // the window's own surface, without a renderer
    bool presented_ = false;
    std::unique_ptr<Renderer> renderer_;
    std::weak_ptr<UIWindow> touchWindow_;
    CGPoint touchOrigin_{};
    std::weak_ptr<UIWindow> fingerWindow_;
    CGPoint fingerOrigin_{};
    bool mouseDown_ = false;
    bool quit_ = false;
    bool textInputOn_ = false;
    bool exposed_ = true;
    int waiterId_ = 0;
};

