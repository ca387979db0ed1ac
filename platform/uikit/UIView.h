#pragma once
// The view: a rectangle in a tree of views, backed by a layer, drawing its own content in
// drawRect and passing touches along the responder chain.
//
// Views are shared objects: make them with std::make_shared (a superview keeps its
// subviews; a subview keeps its superview weakly). Geometry lives in the layer; frame is
// derived from centre, bounds and transform as on the platform.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "uikit/CALayer.h"
#include "uikit/CGGeometry.h"
#include "uikit/UIResponder.h"

class UIColor;
class UIGestureRecognizer;
class UIScrollView;
class UIViewController;
class UIWindow;

enum class UIViewContentMode {
    ScaleToFill, ScaleAspectFit, ScaleAspectFill, Redraw, Center, Top, Bottom, Left, Right,
    TopLeft, TopRight, BottomLeft, BottomRight,
};

using UIViewAutoresizing = unsigned;
inline constexpr UIViewAutoresizing UIViewAutoresizingNone = 0;
inline constexpr UIViewAutoresizing UIViewAutoresizingFlexibleLeftMargin = 1 << 0;
inline constexpr UIViewAutoresizing UIViewAutoresizingFlexibleWidth = 1 << 1;
inline constexpr UIViewAutoresizing UIViewAutoresizingFlexibleRightMargin = 1 << 2;
inline constexpr UIViewAutoresizing UIViewAutoresizingFlexibleTopMargin = 1 << 3;
inline constexpr UIViewAutoresizing UIViewAutoresizingFlexibleHeight = 1 << 4;
inline constexpr UIViewAutoresizing UIViewAutoresizingFlexibleBottomMargin = 1 << 5;

using UIViewAnimationOptions = unsigned long;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionLayoutSubviews = 1 << 0;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionAllowUserInteraction = 1 << 1;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionBeginFromCurrentState = 1 << 2;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionRepeat = 1 << 3;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionAutoreverse = 1 << 4;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionShowHideTransitionViews = 1 << 8;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionCurveEaseInOut = 0 << 16;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionCurveEaseIn = 1 << 16;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionCurveEaseOut = 2 << 16;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionCurveLinear = 3 << 16;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionTransitionNone = 0 << 20;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionTransitionFlipFromLeft = 1 << 20;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionTransitionFlipFromRight = 2 << 20;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionTransitionCurlUp = 3 << 20;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionTransitionCurlDown = 4 << 20;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionTransitionCrossDissolve = 5 << 20;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionTransitionFlipFromTop = 6 << 20;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionTransitionFlipFromBottom = 7 << 20;

enum class UIViewAnimationCurve { EaseInOut, EaseIn, EaseOut, Linear };
enum class UIViewAnimationTransition { None, FlipFromLeft, FlipFromRight, CurlUp, CurlDown };

class UIView : public UIResponder {
public:
    explicit UIView(CGRect frame = CGRectZero);
    ~UIView() override;
    std::string className() const override { return "UIView"; }
    std::string description() const override;

    const std::shared_ptr<CALayer>& layer() const { return layer_; }

    // Geometry. Negative sizes are stored as their absolute value, with the origin moved.
    CGRect frame() const { return layer_->frame(); }
    virtual void setFrame(CGRect frame);
    CGRect bounds() const { return layer_->bounds(); }
    virtual void setBounds(CGRect bounds);
    CGPoint center() const { return layer_->position(); }
    void setCenter(CGPoint center) { layer_->setPosition(center); }
    CGAffineTransform transform() const { return layer_->affineTransform(); }
    void setTransform(CGAffineTransform t) { layer_->setAffineTransform(t); }

    double alpha() const { return layer_->opacity(); }
    void setAlpha(double alpha) { layer_->setOpacity(alpha); }
    bool isHidden() const { return layer_->isHidden(); }
    virtual void setHidden(bool hidden) { layer_->setHidden(hidden); }
    bool isOpaque() const { return opaque_; }
    void setOpaque(bool opaque) { opaque_ = opaque; }
    std::shared_ptr<UIColor> backgroundColor() const { return layer_->backgroundColor(); }
    virtual void setBackgroundColor(std::shared_ptr<UIColor> color) { layer_->setBackgroundColor(std::move(color)); }
    bool clipsToBounds() const { return layer_->masksToBounds(); }
    void setClipsToBounds(bool clips) { layer_->setMasksToBounds(clips); }
    // Own tint colour, else the superview's; nothing when no view up the tree sets one.
    std::shared_ptr<UIColor> tintColor() const;
    void setTintColor(std::shared_ptr<UIColor> color);
    virtual void tintColorDidChange() {}

    long tag() const { return tag_; }
    void setTag(long tag) { tag_ = tag; }
    bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
    void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }
    bool isMultipleTouchEnabled() const { return multipleTouchEnabled_; }
    void setMultipleTouchEnabled(bool enabled) { multipleTouchEnabled_ = enabled; }
    bool isExclusiveTouch() const { return exclusiveTouch_; }
    void setExclusiveTouch(bool exclusive) { exclusiveTouch_ = exclusive; }
    UIViewContentMode contentMode() const { return contentMode_; }
    void setContentMode(UIViewContentMode mode);
    UIViewAutoresizing autoresizingMask() const { return autoresizingMask_; }
    void setAutoresizingMask(UIViewAutoresizing mask) { autoresizingMask_ = mask; }
    bool autoresizesSubviews() const { return autoresizesSubviews_; }
    void setAutoresizesSubviews(bool autoresizes) { autoresizesSubviews_ = autoresizes; }

    // What a screen reader and the tests' driver find the view by.
    const std::string& accessibilityLabel() const { return accessibilityLabel_; }
    void setAccessibilityLabel(std::string label) { accessibilityLabel_ = std::move(label); }
    const std::string& accessibilityIdentifier() const { return accessibilityIdentifier_; }
    void setAccessibilityIdentifier(std::string identifier) { accessibilityIdentifier_ = std::move(identifier); }
    bool isAccessibilityElement() const { return accessibilityElement_; }
    void setIsAccessibilityElement(bool flag) { accessibilityElement_ = flag; }

    // The tree. Adding a view to itself or to one of its own subviews is refused.
    std::shared_ptr<UIView> superview() const { return superview_ ? superview_->sharedAs<UIView>() : nullptr; }
    // The same without taking a reference (also inside a superview's constructor).
    UIView* superviewPointer() const { return superview_; }
    const std::vector<std::shared_ptr<UIView>>& subviews() const { return subviews_; }
    std::shared_ptr<UIWindow> window() const;
    void addSubview(const std::shared_ptr<UIView>& view);
    void insertSubview(const std::shared_ptr<UIView>& view, std::size_t index);
    void insertSubviewBelow(const std::shared_ptr<UIView>& view, const UIView* sibling);
    void insertSubviewAbove(const std::shared_ptr<UIView>& view, const UIView* sibling);
    void removeFromSuperview();
    void bringSubviewToFront(const UIView* view);
    void sendSubviewToBack(const UIView* view);
    void exchangeSubview(std::size_t index1, std::size_t index2);
    bool isDescendantOfView(const UIView* view) const;
    // This view or the first descendant (depth first) with the tag.
    std::shared_ptr<UIView> viewWithTag(long tag);

    virtual void willMoveToSuperview(UIView* /*newSuperview*/) {}
    virtual void didMoveToSuperview() {}
    virtual void willMoveToWindow(UIWindow* /*newWindow*/) {}
    virtual void didMoveToWindow() {}
    virtual void didAddSubview(UIView* /*subview*/) {}
    virtual void willRemoveSubview(UIView* /*subview*/) {}

    // Layout: a request is served on the next turn of the main loop (or at once by
    // layoutIfNeeded), parents before children.
    void setNeedsLayout();
    bool needsLayout() const { return needsLayout_; }
    void layoutIfNeeded();
    virtual void layoutSubviews() {}
    virtual CGSize sizeThatFits(CGSize size) const;
    // The scroll view that a controller's automatic bar insets reach when this view is the
    // controller's view or its first subview: a scroll view itself, or the one a wrapping
    // view scrolls its content in (a web view's page).
    virtual UIScrollView* contentScrollView() { return nullptr; }
    void sizeToFit();
    virtual CGSize intrinsicContentSize() const { return {-1, -1}; }

    // Content. drawRect draws into the current graphics context (set up by the compositor)
    // in the view's own coordinates. The base draws nothing; a view that draws must not
    // call the base first, so the compositor can tell that a class draws nothing.
    virtual void drawRect(CGRect rect);
    void setNeedsDisplay() { layer_->setNeedsDisplay(); }
    void setNeedsDisplayInRect(CGRect) { layer_->setNeedsDisplay(); }
    // Runs drawRect and answers whether the class drew anything of its own.
    bool drawContent(CGRect rect);
    // Whether the compositor should run drawRect straight into the frame each time the view
    // is painted instead of keeping its drawing in a buffer: for a view whose drawing is
    // itself one copy of kept pixels, the buffer would only add a copy.
    virtual bool drawsStraightIntoFrame() const { return false; }

    // Coordinates. A missing view stands for the window (the root of the tree).
    CGPoint convertPointToView(CGPoint point, const UIView* view) const;
    CGPoint convertPointFromView(CGPoint point, const UIView* view) const;
    CGRect convertRectToView(CGRect rect, const UIView* view) const;
    CGRect convertRectFromView(CGRect rect, const UIView* view) const;

    // Hit-testing: hidden, non-interactive and nearly transparent views and points outside
    // the bounds are never hit; subviews are asked front to back.
    virtual std::shared_ptr<UIView> hitTest(CGPoint point, UIEvent* event);
    virtual bool pointInside(CGPoint point, UIEvent* event) const;

    // Gesture recognisers run before the view sees the touches.
    void addGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& recognizer);
    void removeGestureRecognizer(const UIGestureRecognizer* recognizer);
    const std::vector<std::shared_ptr<UIGestureRecognizer>>& gestureRecognizers() const { return gestureRecognizers_; }
    virtual bool gestureRecognizerShouldBegin(UIGestureRecognizer& recognizer);

    // Ends editing in this view's tree (resigns its first responder).
    bool endEditing(bool force);

    std::shared_ptr<UIResponder> nextResponder() const override;
    // The controller whose root view this is.
    std::shared_ptr<UIViewController> viewController() const { return viewController_.lock(); }

    // Animations on the run-loop clock. The block's changes are set at once; the
    // compositor draws in-between values until the clock passes the end, then the
    // completion runs with true.
    using Animations = std::function<void()>;
    using Completion = std::function<void(bool finished)>;
    static void animateWithDuration(double duration, const Animations& animations, Completion completion = {});
    static void animateWithDuration(double duration, double delay, UIViewAnimationOptions options,
                                    const Animations& animations, Completion completion = {});
    static void transitionWithView(const std::shared_ptr<UIView>& view, double duration, UIViewAnimationOptions options,
                                   const Animations& animations, Completion completion = {});
    // Replaces fromView by toView in its superview (or shows/hides them with
    // UIViewAnimationOptionShowHideTransitionViews).
    static void transitionFromView(const std::shared_ptr<UIView>& fromView, const std::shared_ptr<UIView>& toView,
                                   double duration, UIViewAnimationOptions options, Completion completion = {});
    static void animateKeyframesWithDuration(double duration, double delay, UIViewAnimationOptions options,
                                             const Animations& animations, Completion completion = {});
    // Inside animateKeyframesWithDuration: a part of the whole, as fractions of its duration.
    static void addKeyframeWithRelativeStartTime(double relativeStart, double relativeDuration, const Animations& animations);
    static void performWithoutAnimation(const Animations& actions);

    // The older form: changes between beginAnimations and commitAnimations animate with
    // the duration, delay and curve set before them (0.2 s, ease in-out by default).
    static void beginAnimations(const std::string& animationID = {});
    static void commitAnimations();
    static void setAnimationDuration(double duration);
    static void setAnimationDelay(double delay);
    static void setAnimationCurve(UIViewAnimationCurve curve);
    static void setAnimationBeginsFromCurrentState(bool fromCurrentState);
    // Flips and curls show the end state at once (there is no 3D here); the end of the
    // animation is the same.
    static void setAnimationTransition(UIViewAnimationTransition transition, const std::shared_ptr<UIView>& view, bool cache);
    // Runs when the animations committed in this block have ended.
    static void setAnimationDidStopHandler(std::function<void()> handler);
    static bool areAnimationsEnabled();
    static void setAnimationsEnabled(bool enabled);

protected:
    template <class T>
    std::shared_ptr<T> sharedAs() const {
        return std::dynamic_pointer_cast<T>(std::const_pointer_cast<NSObject>(weak_from_this().lock()));
    }
    // Moves subviews by their autoresizing masks after the bounds changed size.
    void resizeSubviews(CGSize oldSize);

private:
    friend class UIViewController;
    friend class UIWindow;
    void boundsSizeChanged(CGSize oldSize);
    void detachSubview(UIView* view);
    void attachSubview(const std::shared_ptr<UIView>& view, std::size_t index);
    void notifyWindowChange(UIWindow* newWindow, bool did);
    void markSubtreeNeedsLayout();
    CGAffineTransform transformToRoot() const;

    std::shared_ptr<CALayer> layer_;
    UIView* superview_ = nullptr;  // cleared by the superview when it goes
    std::vector<std::shared_ptr<UIView>> subviews_;
    std::vector<std::shared_ptr<UIGestureRecognizer>> gestureRecognizers_;
    std::weak_ptr<UIViewController> viewController_;
    std::shared_ptr<UIColor> tintColor_;
    std::string accessibilityLabel_;
    std::string accessibilityIdentifier_;
    long tag_ = 0;
    UIViewContentMode contentMode_ = UIViewContentMode::ScaleToFill;
    UIViewAutoresizing autoresizingMask_ = UIViewAutoresizingNone;
    bool autoresizesSubviews_ = true;
    bool opaque_ = true;
    bool userInteractionEnabled_ = true;
    bool multipleTouchEnabled_ = false;
    bool exclusiveTouch_ = false;
    bool accessibilityElement_ = false;
    bool needsLayout_ = true;
    bool subtreeNeedsLayout_ = true;
    bool baseDrawRan_ = false;
};

VELMORA_PLATFORM_EXPORT_END
