#pragma once
// Groups layer changes: whether they animate, for how long, and what runs when they end.
// UIView's animation blocks push their timing here too, so a layer asks one place how a
// change of one of its properties should animate.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <functional>
#include <optional>

#include "uikit/CAMediaTiming.h"

struct CAAnimationTiming {
    double beginTime = 0;  // run-loop clock seconds
    double duration = 0;
    CAMediaTimingFunction curve = CAMediaTimingFunction::Default;
};

class CATransaction {
public:
    static void begin();
    static void commit();  // unbalanced commits are ignored
    static bool disableActions();
    static void setDisableActions(bool disable);
    static double animationDuration();
    static void setAnimationDuration(double seconds);
    static CAMediaTimingFunction animationTimingFunction();
    static void setAnimationTimingFunction(CAMediaTimingFunction function);
    // Runs once every animation added inside this transaction has ended.
    static void setCompletionBlock(std::function<void()> block);

    // How a change made now animates: inside an animation block with its timing; a layer
    // of its own (not a view's) animates implicitly; nothing animates with actions disabled.
    static std::optional<CAAnimationTiming> actionForChange(bool viewBackedLayer);
    // Called by layers for every animation they start, so completions know when all ended.
    static void noteAnimation(const CAAnimationTiming& timing);

    // Animation blocks of UIView (nested blocks stack).
    static void pushAnimationBlock(const CAAnimationTiming& timing);
    static void popAnimationBlock();
    // Blocks run with animations switched off (performWithoutAnimation).
    static void pushNoAnimation();
    // Changes the timing of the innermost block for the changes made after this call.
    static void setAnimationBlockTiming(const CAAnimationTiming& timing);
    // The latest end among the animations noted since the innermost block was pushed.
    static double animationBlockLatestEnd();
};

VELMORA_PLATFORM_EXPORT_END
