/*
 * Shows the app in a desktop SDL window. The constructor starts SDL video, picks pixels per point
 * and creates a window that draws either through its own surface or through an SDL renderer. It
 * then registers a run-loop waiter that turns SDL events into touches, finger gestures, scrolls,
 * pinches and text. run alternates layout and drawing with one run-loop turn until the user quits
 * or the app ends. drawIfChanged presents only what the renderer repainted. When the window cannot
 * open, failure_ holds the reason and a scale-2 renderer remains, so the first screen can be
 * written to a PNG instead. velmoraRunInWindow is the entry the run command looks up by name.
 */
#include "host/window/WindowHost.h"

#include <SDL.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "foundation/RunLoop.h"
#include "host/AppRunner.h"
#include "host/FirstScreen.h"
#include "host/FrameTimes.h"
#include "uikit/UIApplication.h"
#include "uikit/UIApplicationLaunchOptions.h"
#include "uikit/UIScreen.h"
#include "uikit/UIWindow.h"
#include "uikit/graphics/UIImage.h"
#include "uikit/keyboard/UIKeyboard.h"
#include "uikit/text/UIKeyInput.h"
#if __has_include("uikit/scroll/UIScrollView.h")
#include "uikit/scroll/UIScrollView.h"
// Without the scroll view header, scrollAt compiles to an answer of false and the wheel scrolls
// nothing.
#define VELMORA_HAS_SCROLL_VIEW 1
#endif

namespace {

// With no flip, a notch with wheel.y of -1 moves a scroll view's offset by +40 points.
constexpr CGFloat kWheelStep = 40;  // points per wheel notch

// Only windows that are not hidden are rendered.
std::vector<UIView*> shownWindows() {
    std::vector<UIView*> windows;
    for (auto& window : UIWindow::allWindows())
        if (window && !window->isHidden()) windows.push_back(window.get());
    return windows;
}

// Every window is laid out, hidden ones too.
void layoutWindows() {
    for (auto& window : UIWindow::allWindows())
        if (window) window->layoutIfNeeded();
}

// The largest of 2, 1 or less pixels per point that fits the display's usable height.
double fittingScale(CGSize size) {
    // A failed query or an empty display answers 1. Height 667 with a usable height of 1440 leaves
    // a room of 1400, which gives 2. A usable height of 1080 leaves 1040, which gives 1. A usable
    // height of 600 leaves 560, which gives 560 / 667 ≈ 0.84. Nothing goes below 0.25.
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.h <= 0) return 1;
    double room = usable.h - 40.0;  // the title bar
    if (room >= size.height * 2) return 2;
    if (room >= size.height) return 1;
    return std::max(0.25, room / size.height);
}

// SDL falls back to a driver without a screen where there is no display; only one asked
// for by name (SDL_VIDEODRIVER, as tests do) counts as a window.
bool pickedInvisibleDriver() {
    // A driver named in SDL_VIDEODRIVER counts as a window, so a test's off-screen run still goes
    // through the windowed host.
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (asked && *asked) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

}  // namespace

// The main screen keeps 2 points-to-pixels whatever scale_ the window gets; scale_ only maps
// window pixels to points. The bounds are set before SDL starts, so a failed start still leaves
// the screen sized.
WindowHost::WindowHost(WindowHostOptions options) : options_(std::move(options)) {
    if (!(options_.size.width > 0 && options_.size.height > 0)) options_.size = {375, 667};
    UIScreen::mainScreen()->setBounds({{0, 0}, options_.size});
    UIScreen::mainScreen()->setScale(2);
#ifdef SDL_HINT_IME_SHOW_UI
    // This asks SDL to show the input method's own composition window; it is set only where the
    // SDL headers define the hint.
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
#endif
    // The window's own surface, not one SDL would back with a GPU renderer: with no GPU,
    // setting up software OpenGL costs a second before the first frame.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Each failure path still makes a scale-2 renderer, because renderFirstScreen draws through
    // renderer_.
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        failure_ = SDL_GetError();
        renderer_ = std::make_unique<Renderer>(2);
        return;
    }
    if (pickedInvisibleDriver()) {
        // Nobody would see that window: the run would never end.
        failure_ = std::string("only SDL's ") + SDL_GetCurrentVideoDriver() + " video driver";
        SDL_Quit();
        renderer_ = std::make_unique<Renderer>(2);
        return;
    }
    // A positive scale in the options wins over the display fit.
    scale_ = options_.scale > 0 ? options_.scale : fittingScale(options_.size);
    // 375 x 667 points at scale 2 gives a 750 x 1334 window; at 0.84 it gives 315 x 560.
    int width = int(std::lround(options_.size.width * scale_));
    int height = int(std::lround(options_.size.height * scale_));
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_SHOWN);
    if (window_) {
        // The window's own surface comes first. Without it, an accelerated renderer is tried, then
        // a software one.
        useSurface_ = SDL_GetWindowSurface(window_) != nullptr;
        if (!useSurface_) {
            sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
            if (!sdlRenderer_) sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        }
    }
    // If neither way to draw exists, everything is undone so the host counts as not open.
    if (!window_ || (!useSurface_ && !sdlRenderer_)) {
        failure_ = SDL_GetError();
        if (window_) SDL_DestroyWindow(window_);
        window_ = nullptr;
        SDL_Quit();
        renderer_ = std::make_unique<Renderer>(2);
        return;
    }
    renderer_ = std::make_unique<Renderer>(scale_);
    SDL_StopTextInput();  // on only while a text input is first responder
    // The first callback gets the most the loop may wait, capped here at one second: 0.25 waits
    // 250 ms and 5 waits 1000. The second pushes a user event so a pending wait returns early.
    waiterId_ = RunLoop::main().addWaiter(
        [this](double maxWait) {
            SDL_Event event;
            // Wait for one event, then drain whatever else is queued before going back to the
            // loop.
            if (!SDL_WaitEventTimeout(&event, int(std::clamp(maxWait, 0.0, 1.0) * 1000))) return;
            handle(event);
            while (SDL_PollEvent(&event)) handle(event);
        },
        [] {
            SDL_Event wake{};
            wake.type = SDL_USEREVENT;
            SDL_PushEvent(&wake);
        });
}

WindowHost::~WindowHost() {
    // The waiter is removed first, so the run loop no longer calls into this host once its window
    // is gone. SDL_Quit runs only if a window exists, because the failure paths already quit.
    if (waiterId_) RunLoop::main().removeWaiter(waiterId_);
    if (texture_) SDL_DestroyTexture(texture_);
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (window_) {
        SDL_DestroyWindow(window_);
        SDL_Quit();
    }
}

int WindowHost::run() {
    // A host that is not open writes the first screen instead of running.
    if (!isOpen()) return renderFirstScreen();
    auto app = UIApplication::sharedApplication();
    while (!quit_ && !app->isTerminated()) {
        // Text input is updated before drawing, so the input method follows the current first
        // responder.
        updateTextInput();
        bool drew = drawIfChanged();
        // While something moves, come back for the next frame; otherwise wait for input.
        RunLoop::main().runOnce(drew ? 1.0 / 60 : 0.25);
    }
    return 0;
}

// failure_ is passed as the reason, so the printed line says why no window opened.
int WindowHost::renderFirstScreen() { return writeFirstScreen(failure_, options_, *renderer_); }

// The method answers whether something new reached the window; run uses that answer to choose its
// next wait.
bool WindowHost::drawIfChanged() {
    if (!isOpen()) return false;
    layoutWindows();
    cairo_surface_t* frame = renderer_->renderScreen(options_.size, shownWindows());
    // A reused frame is skipped unless the window was exposed, which forces a full present.
    if (!frame || (renderer_->lastFrameReused() && !exposed_)) return false;
    bool everything = exposed_;
    exposed_ = false;
    cairo_surface_flush(frame);
    if (!(useSurface_ ? present(frame, everything) : presentWithRenderer(frame))) return false;
    // first_frame is noted only once, at the first successful present.
    if (!presented_) FrameTimes::note("first_frame");
    presented_ = true;
    return true;
}

// Only the rectangles the renderer painted go to the window (all of it after an expose).
bool WindowHost::present(cairo_surface_t* frame, bool everything) {
    // The surface is fetched on every present, because SDL may replace it when the window changes
    // size.
    SDL_Surface* target = SDL_GetWindowSurface(window_);
    if (!target) return false;
    int width = cairo_image_surface_get_width(frame), height = cairo_image_surface_get_height(frame);
    std::vector<SDL_Rect> rects;
    // After an expose, or when the frame was reused, the whole frame is copied; otherwise only the
    // renderer's damage rectangles are.
    if (everything || renderer_->lastFrameReused()) {
        rects.push_back({0, 0, width, height});
    } else {
        for (auto& d : renderer_->lastDamage()) rects.push_back({d.x, d.y, d.width, d.height});
    }
    // Cairo's ARGB32 is SDL's ARGB8888 in native byte order.
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(cairo_image_surface_get_data(frame), width, height, 32,
                                                             cairo_image_surface_get_stride(frame), SDL_PIXELFORMAT_ARGB8888);
    // The SDL surface wraps cairo's pixels in place and is freed right after the blits.
    if (!source) return false;
    // With no blending, each pixel, alpha included, replaces what the window had.
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
    for (auto& r : rects) {
        SDL_Rect to = r;
        SDL_BlitSurface(source, &r, target, &to);
    }
    SDL_FreeSurface(source);
    // Only the rectangles copied above are pushed to the screen.
    return SDL_UpdateWindowSurfaceRects(window_, rects.data(), int(rects.size())) == 0;
}

// Always sends the whole frame. The texture is made again only when the frame's pixel size differs
// from it.
bool WindowHost::presentWithRenderer(cairo_surface_t* frame) {
    int width = cairo_image_surface_get_width(frame);
    int height = cairo_image_surface_get_height(frame);
    int textureWidth = 0, textureHeight = 0;
    if (texture_) SDL_QueryTexture(texture_, nullptr, nullptr, &textureWidth, &textureHeight);
    if (!texture_ || textureWidth != width || textureHeight != height) {
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(sdlRenderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
        if (!texture_) return false;
    }
    SDL_UpdateTexture(texture_, nullptr, cairo_image_surface_get_data(frame), cairo_image_surface_get_stride(frame));
    SDL_RenderClear(sdlRenderer_);
    SDL_RenderCopy(sdlRenderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(sdlRenderer_);
    return true;
}

// Reads back what the window shows at its real pixel size, from the surface or from the renderer's
// output.
bool WindowHost::writeWindowPNG(const std::string& path) {
    if (!isOpen()) return false;
    int width = 0, height = 0;
    SDL_Surface* shown = nullptr;
    if (useSurface_) {
        SDL_Surface* target = SDL_GetWindowSurface(window_);
        // Converting to ARGB8888 lets each row be copied straight into cairo's ARGB32 buffer.
        shown = target ? SDL_ConvertSurfaceFormat(target, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
        if (!shown) return false;
        width = shown->w, height = shown->h;
    } else if (SDL_GetRendererOutputSize(sdlRenderer_, &width, &height) != 0) {
        return false;
    }
    // An empty size answers false, and the converted surface is freed first.
    if (width <= 0 || height <= 0) {
        if (shown) SDL_FreeSurface(shown);
        return false;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // The flush comes before writing into cairo's pixels directly, and mark_dirty tells cairo
    // afterwards.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    bool read = true;
    if (shown) {
        for (int y = 0; y < height; ++y)
            std::memcpy(data + y * stride, static_cast<unsigned char*>(shown->pixels) + y * shown->pitch, std::size_t(width) * 4);
        // The window's pixels are opaque whatever its surface keeps in the spare byte.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) data[y * stride + x * 4 + 3] = 0xff;
        SDL_FreeSurface(shown);
    } else {
        // The renderer path reads straight into the cairo buffer at its stride.
        read = SDL_RenderReadPixels(sdlRenderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, data, stride) == 0;
    }
    cairo_surface_mark_dirty(surface);
    bool written = read && cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return written;
}

// Walks the windows in reverse order and answers the first shown one whose hitTest finds a view.
// The point is moved into that window's coordinates.
std::shared_ptr<UIWindow> WindowHost::windowAt(CGPoint point, CGPoint* local) const {
    auto windows = UIWindow::allWindows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        auto& window = *it;
        if (!window || window->isHidden()) continue;
        CGPoint inWindow{point.x - window->frame().origin.x, point.y - window->frame().origin.y};
        if (!window->hitTest(inWindow, nullptr)) continue;
        if (local) *local = inWindow;
        return window;
    }
    return nullptr;
}

// The window and its origin are kept, so moves and the release go to the same window in its own
// coordinates even if the pointer leaves it.
void WindowHost::touchDown(CGPoint point) {
    if (UIApplication::sharedApplication()->isIgnoringInteractionEvents()) return;
    CGPoint local;
    auto window = windowAt(point, &local);
    touchWindow_ = window;
    if (!window) return;
    touchOrigin_ = window->frame().origin;
    window->touchBegan(local);
}

void WindowHost::touchMove(CGPoint point) {
    // The weak pointer drops events for a window that is already gone.
    if (auto window = touchWindow_.lock()) window->touchMoved({point.x - touchOrigin_.x, point.y - touchOrigin_.y});
}

void WindowHost::touchUp(CGPoint point) {
    if (auto window = touchWindow_.lock()) window->touchEnded({point.x - touchOrigin_.x, point.y - touchOrigin_.y});
    touchWindow_.reset();
}

// While the chosen window still has a touch down, more fingers join it. Otherwise a new gesture
// hit-tests again and respects ignored interaction.
void WindowHost::fingerDown(long finger, CGPoint point) {
    auto window = fingerWindow_.lock();
    if (!window || !window->isTouchDown()) {
        if (UIApplication::sharedApplication()->isIgnoringInteractionEvents()) return;
        CGPoint local;
        window = windowAt(point, &local);
        fingerWindow_ = window;
        if (!window) return;
        fingerOrigin_ = window->frame().origin;
    }
    window->fingerDown(finger, {point.x - fingerOrigin_.x, point.y - fingerOrigin_.y});
}

void WindowHost::fingerMove(long finger, CGPoint point) {
    if (auto window = fingerWindow_.lock()) window->fingerMoved(finger, {point.x - fingerOrigin_.x, point.y - fingerOrigin_.y});
}

void WindowHost::fingerUp(long finger, CGPoint point) {
    auto window = fingerWindow_.lock();
    if (!window) return;
    window->fingerUp(finger, {point.x - fingerOrigin_.x, point.y - fingerOrigin_.y});
    // The window is let go only when its last finger is up.
    if (!window->isTouchDown()) fingerWindow_.reset();
}

// Plays a pinch as two fingers starting 100 points apart, moved in four steps. At scale 1.1 the
// half spread goes 51.25, 52.5, 53.75, 55, and the fingers lift at ±55.
void WindowHost::pinchAt(CGPoint point, CGFloat scale) {
    if (!std::isfinite(scale) || scale <= 0) return;
    // Numbers no touch device gives.
    constexpr long kLeft = -2, kRight = -3;
    constexpr CGFloat kHalfSpread = 50;
    constexpr int kSteps = 4;
    fingerDown(kLeft, {point.x - kHalfSpread, point.y});
    fingerDown(kRight, {point.x + kHalfSpread, point.y});
    auto window = fingerWindow_.lock();
    // Stops early if the window did not take both fingers.
    for (int i = 1; i <= kSteps && window && window->touchCount() == 2; ++i) {
        CGFloat half = kHalfSpread * (1 + (scale - 1) * CGFloat(i) / kSteps);
        window->fingersMoved({{kLeft, {point.x - half - fingerOrigin_.x, point.y - fingerOrigin_.y}},
                              {kRight, {point.x + half - fingerOrigin_.x, point.y - fingerOrigin_.y}}});
    }
    fingerUp(kLeft, {point.x - kHalfSpread * scale, point.y});
    fingerUp(kRight, {point.x + kHalfSpread * scale, point.y});
}

// Walks from the hit view up through its superviews. The first enabled scroll view whose clamped
// offset changes takes the delta.
bool WindowHost::scrollAt(CGPoint point, CGPoint delta) {
#ifdef VELMORA_HAS_SCROLL_VIEW
    CGPoint local;
    auto window = windowAt(point, &local);
    if (!window) return false;
    for (auto view = window->hitTest(local, nullptr); view; view = view->superview()) {
        auto scroll = std::dynamic_pointer_cast<UIScrollView>(view);
        if (!scroll || !scroll->isScrollEnabled()) continue;
        UIEdgeInsets inset = scroll->contentInset();
        CGSize content = scroll->contentSize();
        CGSize size = scroll->bounds().size;
        // With content height 1000, bounds 667 and no insets, y stays within 0 to 333.
        CGFloat maxX = std::max(-inset.left, content.width + inset.right - size.width);
        CGFloat maxY = std::max(-inset.top, content.height + inset.bottom - size.height);
        CGPoint offset = scroll->contentOffset();
        CGPoint next{std::clamp(offset.x + delta.x, -inset.left, maxX), std::clamp(offset.y + delta.y, -inset.top, maxY)};
        if (next == offset) continue;  // at its end: the one around it may still move
        scroll->setContentOffset(next, false);
        return true;
    }
#else
    (void)point;
    (void)delta;
#endif
    return false;
}

// SDL text input is switched only when the wish changes, so each change starts or stops it once.
void WindowHost::updateTextInput() {
    UIKeyInput* input = UIKeyboard::shared().input();
    bool want = input != nullptr;
    if (want && !textInputOn_) SDL_StartTextInput();
    if (!want && textInputOn_) SDL_StopTextInput();
    textInputOn_ = want;
    // The input method's rectangle is given in window pixels: the view's rect in window
    // coordinates, plus the window's origin, times scale_.
    if (auto view = dynamic_cast<UIView*>(input); view && view->window()) {
        // The IME's candidate window goes next to the input.
        CGRect r = view->convertRectToView(view->bounds(), nullptr);
        CGPoint origin = view->window()->frame().origin;
        SDL_Rect rect{int((r.origin.x + origin.x) * scale_), int((r.origin.y + origin.y) * scale_),
                      int(r.size.width * scale_), int(r.size.height * scale_)};
        SDL_SetTextInputRect(&rect);
    }
}

void WindowHost::handle(const SDL_Event& event) {
    // Mouse coordinates come in window pixels; dividing by scale_ turns them into points.
    auto point = [this](int x, int y) { return CGPoint{x / scale_, y / scale_}; };
    UIKeyInput* input = UIKeyboard::shared().input();
    switch (event.type) {
    case SDL_QUIT: quit_ = true; break;
    case SDL_WINDOWEVENT:
        // The next draw presents the whole frame.
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            exposed_ = true;
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Places come as parts of the window's width and height.
        int width = 0, height = 0;
        SDL_GetWindowSize(window_, &width, &height);
        // At 0.5 across a 750-pixel window at scale 2, x is 187.5 points.
        CGPoint at{event.tfinger.x * width / scale_, event.tfinger.y * height / scale_};
        auto finger = long(event.tfinger.fingerId);
        if (event.type == SDL_FINGERDOWN) fingerDown(finger, at);
        else if (event.type == SDL_FINGERMOTION) fingerMove(finger, at);
        else fingerUp(finger, at);
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
        // SDL also plays a touch as the mouse; the finger events above carry it.
        if (event.button.which == SDL_TOUCH_MOUSEID) break;
        if (event.button.button != SDL_BUTTON_LEFT) break;
        mouseDown_ = true;
        touchDown(point(event.button.x, event.button.y));
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID) break;
        if (mouseDown_) touchMove(point(event.motion.x, event.motion.y));
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.which == SDL_TOUCH_MOUSEID) break;
        // A release without a matching press is ignored.
        if (event.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
        mouseDown_ = false;
        touchUp(point(event.button.x, event.button.y));
        break;
    case SDL_MOUSEWHEEL: {
        int x = 0, y = 0;
#if SDL_VERSION_ATLEAST(2, 26, 0)
        // The pointer's place travels with the wheel event where SDL has it; otherwise the current
        // mouse state is read.
        x = event.wheel.mouseX;
        y = event.wheel.mouseY;
#else
        SDL_GetMouseState(&x, &y);
#endif
        // A flipped direction turns the deltas around, so content moves the way the platform
        // setting says.
        CGFloat flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
        if (SDL_GetModState() & KMOD_CTRL) {
            // Each notch away from the user spreads two fingers by a tenth.
            pinchAt(point(x, y), std::pow(CGFloat(1.1), flip * event.wheel.y));
            break;
        }
        scrollAt(point(x, y), {flip * event.wheel.x * kWheelStep, -flip * event.wheel.y * kWheelStep});
        break;
    }
    case SDL_TEXTINPUT:
        // Committed text is inserted; text still being composed becomes marked text.
        if (input) input->insertText(event.text.text);
        break;
    case SDL_TEXTEDITING:
        if (input) input->setMarkedText(event.edit.text);
        break;
    case SDL_KEYDOWN:
        // While the IME composes, it takes these keys itself.
        if (!input || input->hasMarkedText()) break;
        if (event.key.keysym.sym == SDLK_BACKSPACE) input->deleteBackward();
        else if (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER) input->insertText("\n");
        break;
    default: break;
    }
}

// The entry the run command finds when it loads this library for a window.
extern "C" __attribute__((visibility("default"))) int velmoraRunInWindow(int argc, char** argv,
                                                                      const MakeApplicationDelegate& makeDelegate,
                                                                      const WindowHostOptions& options, std::string& why) {
    // The window opens before starting runs and before the delegate is made.
    WindowHost host(options);
    if (!host.isOpen()) {
        why = host.failure();
        // The app has not been launched yet, so the caller can fall back to the headless run.
        return kNoWindowOpened;
    }
    if (options.starting) options.starting();
    auto app = UIApplication::sharedApplication();
    if (makeDelegate) app->setDelegate(makeDelegate());
    app->launch(UIApplicationLaunchOptionsFromArguments(argc, argv));
    // run returns only after quit or termination, and answers 0.
    return host.run();
}
