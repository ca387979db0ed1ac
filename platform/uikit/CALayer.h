#pragma once
// The layer behind every view, and free-standing layers such as hairlines: geometry and
// everything the compositor draws around a view's content (background, corners, border,
// shadow, opacity, clipping, transform).
//
// Changes take effect at once in the model (layout and hit-testing read it). When a change
// animates, the layer keeps the animation and presentation() answers the values to draw
// at the run-loop clock's current time.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "foundation/Value.h"
#include "uikit/CAMediaTiming.h"
#include "uikit/CATransaction.h"
#include "uikit/CGGeometry.h"

class CATransition;
class UIColor;
class UIImage;
class UIView;

// What the compositor draws for a layer.
struct CALayerState {
    CGRect bounds;
    CGPoint position;
    CGPoint anchorPoint{0.5, 0.5};
    CATransform3D transform;
    double zPosition = 0;  // depth: orders siblings and moves the layer towards or from the eye
    CATransform3D sublayerTransform;  // applied to the sublayers about the anchor point (perspective)
    double opacity = 1;
    bool hidden = false;
    bool masksToBounds = false;
    std::shared_ptr<UIColor> backgroundColor;
    double cornerRadius = 0;
    double borderWidth = 0;
    std::shared_ptr<UIColor> borderColor;  // black when not set
    std::shared_ptr<UIColor> shadowColor;  // black when not set
    double shadowOpacity = 0;
    CGSize shadowOffset{0, -3};
    double shadowRadius = 3;
    std::shared_ptr<UIImage> contents;

    // frame in the superlayer's coordinates
    CGRect frame() const;
};

class CALayer : public NSObject {
public:
    CALayer() = default;
    ~CALayer() override;
    static std::shared_ptr<CALayer> layer() { return std::make_shared<CALayer>(); }
    std::string className() const override { return "CALayer"; }

    const CALayerState& model() const { return state_; }
    // The values to draw now: the model with running animations applied.
    CALayerState presentation() const;
    bool hasRunningAnimations() const;
    void removeAllAnimations();

    CGRect frame() const { return state_.frame(); }
    void setFrame(CGRect frame);
    CGRect bounds() const { return state_.bounds; }
    void setBounds(CGRect bounds);
    CGPoint position() const { return state_.position; }
    void setPosition(CGPoint position);
    CGPoint anchorPoint() const { return state_.anchorPoint; }
    void setAnchorPoint(CGPoint anchor);
    CATransform3D transform() const { return state_.transform; }
    void setTransform(const CATransform3D& transform);
    CGAffineTransform affineTransform() const { return CATransform3DGetAffineTransform(state_.transform); }
    void setAffineTransform(CGAffineTransform t);
    double zPosition() const { return state_.zPosition; }
    void setZPosition(double z);
    CATransform3D sublayerTransform() const { return state_.sublayerTransform; }
    void setSublayerTransform(const CATransform3D& transform);
    double opacity() const { return state_.opacity; }
    void setOpacity(double opacity);
    bool isHidden() const { return state_.hidden; }
    void setHidden(bool hidden);
    bool masksToBounds() const { return state_.masksToBounds; }
    void setMasksToBounds(bool masks);
    std::shared_ptr<UIColor> backgroundColor() const { return state_.backgroundColor; }
    void setBackgroundColor(std::shared_ptr<UIColor> color);
    double cornerRadius() const { return state_.cornerRadius; }
    void setCornerRadius(double radius);
    double borderWidth() const { return state_.borderWidth; }
    void setBorderWidth(double width);
    std::shared_ptr<UIColor> borderColor() const { return state_.borderColor; }
    void setBorderColor(std::shared_ptr<UIColor> color);
    std::shared_ptr<UIColor> shadowColor() const { return state_.shadowColor; }
    void setShadowColor(std::shared_ptr<UIColor> color);
    double shadowOpacity() const { return state_.shadowOpacity; }
    void setShadowOpacity(double opacity);
    CGSize shadowOffset() const { return state_.shadowOffset; }
    void setShadowOffset(CGSize offset);
    double shadowRadius() const { return state_.shadowRadius; }
    void setShadowRadius(double radius);
    std::shared_ptr<UIImage> contents() const { return state_.contents; }
    void setContents(std::shared_ptr<UIImage> image);

    // A transition under a key (one at a time: a later one replaces it); it starts now.
    void addAnimation(std::shared_ptr<CATransition> transition, const std::string& key);
    std::shared_ptr<CATransition> animationForKey(const std::string& key) const;
    // The transition still running at the clock's time, if any.
    std::shared_ptr<CATransition> runningTransition() const;
    // Layers with a transition added and not yet ended, process-wide.
    static bool anyTransitionRunning();

    // A layer whose alpha would cut this one's; kept and sized with the layer, not drawn.
    const std::shared_ptr<CALayer>& mask() const { return mask_; }
    void setMask(std::shared_ptr<CALayer> mask) { mask_ = std::move(mask); }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    // The layer tree. A view's layer holds its subviews' layers and any free-standing
    // sublayers, in drawing order (back to front).
    const std::vector<std::shared_ptr<CALayer>>& sublayers() const { return sublayers_; }
    std::shared_ptr<CALayer> superlayer() const { return superlayer_.lock(); }
    void addSublayer(const std::shared_ptr<CALayer>& layer);
    void insertSublayer(const std::shared_ptr<CALayer>& layer, std::size_t index);
    void insertSublayerBelow(const std::shared_ptr<CALayer>& layer, const CALayer* sibling);
    void insertSublayerAbove(const std::shared_ptr<CALayer>& layer, const CALayer* sibling);
    void removeFromSuperlayer();
    // The first sublayer with that name, if any.
    std::shared_ptr<CALayer> sublayerNamed(std::string_view name) const;

    // The view whose layer this is; nothing for a free-standing layer.
    UIView* view() const { return view_; }

    // Content: a view's drawRect output is cached by the compositor until this changes.
    void setNeedsDisplay();
    std::uint64_t displayGeneration() const { return displayGeneration_; }

    // Bumped on every change of any layer, so a host can tell that nothing changed since its
    // last frame.
    static std::uint64_t changeCount();
    // The change count at the last change of this layer or of any layer under it (a sublayer
    // added or removed included): a subtree whose count is as it was has nothing new to draw.
    std::uint64_t subtreeChangeCount() const { return subtreeChangeCount_; }
    // Clock time until which some animation runs (0 when none ever ran).
    static double animationsEndTime();

    CGPoint convertPointToSuperlayer(CGPoint p) const;
    CGPoint convertPointFromSuperlayer(CGPoint p) const;

private:
    friend class UIView;
    using AnimatedValue = std::variant<double, CGRect, CGPoint, CATransform3D, std::shared_ptr<UIColor>>;
    enum class Key { Bounds, Position, Transform, Opacity, BackgroundColor, CornerRadius, BorderWidth, ShadowOpacity, ZPosition };
    struct Animation {
        Key key;
        AnimatedValue from, to;
        CAAnimationTiming timing;
    };
    void changed();
    void animate(Key key, AnimatedValue modelBefore, AnimatedValue shownBefore, AnimatedValue to);
    AnimatedValue presentationValue(Key key) const;
    static void apply(CALayerState& state, Key key, const AnimatedValue& value);
    static AnimatedValue read(const CALayerState& state, Key key);
    void removeSublayer(const CALayer* layer);

    CALayerState state_;
    std::string name_;
    std::shared_ptr<CALayer> mask_;
    std::string transitionKey_;
    std::shared_ptr<CATransition> transition_;
    std::vector<std::shared_ptr<CALayer>> sublayers_;
    std::weak_ptr<CALayer> superlayer_;
    // The same, for the walk up on every change; cleared with it.
    CALayer* superlayerInTree_ = nullptr;
    UIView* view_ = nullptr;
    std::uint64_t displayGeneration_ = 0;
    std::uint64_t subtreeChangeCount_ = 0;
    std::vector<Animation> animations_;
};

VELMORA_PLATFORM_EXPORT_END
