/*
 * Keeps two process-wide stacks: frames opened by begin/commit, which hold settings and a
 * completion, and animation blocks pushed for UIView. actionForChange reads both stacks to pick a
 * change's timing. noteAnimation raises the recorded latest end time on every open frame and
 * block. commit and popAnimationBlock fold the popped entry's latest end into the entry around it.
 * commit then schedules the popped frame's completion on the main run loop for that end time.
 */
#include "uikit/CATransaction.h"

#include <algorithm>
#include <vector>

#include "foundation/RunLoop.h"

namespace {
// latestEnd is a run-loop clock time; 0 means no animation was noted, which makes commit dispatch
// the completion on the next turn.
struct Frame {
    bool disableActions = false;
    double duration = 0.25;
    CAMediaTimingFunction curve = CAMediaTimingFunction::Default;
    std::function<void()> completion;
    double latestEnd = 0;
};
struct Block {
    std::optional<CAAnimationTiming> timing;  // empty: animations off
    double latestEnd = 0;
};
std::vector<Frame>& frames() {
    static std::vector<Frame> stack;
    return stack;
}
std::vector<Block>& blocks() {
    static std::vector<Block> stack;
    return stack;
}
// Settings outside any begin/commit pair apply to the implicit transaction of this turn.
Frame& top() {
    // Nothing here resets the implicit frame, so a setting made outside any pair stays in force
    // for later changes outside pairs.
    static Frame implicit;
    return frames().empty() ? implicit : frames().back();
}
}  // namespace

void CATransaction::begin() {
    Frame f;
    // Only disableActions is inherited; duration, curve and completion start from their defaults
    // (0.25 s, Default, none) in each new frame.
    f.disableActions = top().disableActions;
    frames().push_back(std::move(f));
}

void CATransaction::commit() {
    if (frames().empty()) return;
    Frame f = std::move(frames().back());
    frames().pop_back();
    // Example: an inner frame ending at 3.0 inside an outer one at 2.0 raises the outer to 3.0, so
    // the outer completion waits for it too.
    if (!frames().empty()) frames().back().latestEnd = std::max(frames().back().latestEnd, f.latestEnd);
    if (!f.completion) return;
    auto& loop = RunLoop::main();
    // Example: latestEnd 5.2 at now 5.0 waits 0.2 s; a past or zero end runs the completion on a
    // later turn, never inside commit.
    double wait = f.latestEnd - loop.now();
    if (wait > 0) loop.dispatchAfter(wait, std::move(f.completion));
    else loop.dispatchAsync(std::move(f.completion));
}

bool CATransaction::disableActions() { return top().disableActions; }
void CATransaction::setDisableActions(bool disable) { top().disableActions = disable; }
double CATransaction::animationDuration() { return top().duration; }
void CATransaction::setAnimationDuration(double seconds) { top().duration = std::max(0.0, seconds); }
CAMediaTimingFunction CATransaction::animationTimingFunction() { return top().curve; }
void CATransaction::setAnimationTimingFunction(CAMediaTimingFunction function) { top().curve = function; }
void CATransaction::setCompletionBlock(std::function<void()> block) {
    if (frames().empty()) return;  // the implicit transaction has no end to wait for here
    frames().back().completion = std::move(block);
}

std::optional<CAAnimationTiming> CATransaction::actionForChange(bool viewBackedLayer) {
    // Order matters: disabled actions beat any block, and the innermost block's timing (empty
    // after pushNoAnimation) beats the implicit animation.
    if (top().disableActions) return std::nullopt;
    if (!blocks().empty()) return blocks().back().timing;
    // A view's own layer never animates outside an animation block.
    if (viewBackedLayer) return std::nullopt;
    if (top().duration <= 0) return std::nullopt;
    return CAAnimationTiming{RunLoop::main().now(), top().duration, top().curve};
}

void CATransaction::noteAnimation(const CAAnimationTiming& timing) {
    double end = timing.beginTime + timing.duration;
    // Each open block and frame is raised, not only the innermost, so every enclosing completion
    // waits for this animation.
    for (auto& b : blocks()) b.latestEnd = std::max(b.latestEnd, end);
    for (auto& f : frames()) f.latestEnd = std::max(f.latestEnd, end);
}

void CATransaction::pushAnimationBlock(const CAAnimationTiming& timing) { blocks().push_back({timing, 0}); }
void CATransaction::pushNoAnimation() { blocks().push_back({std::nullopt, 0}); }
void CATransaction::setAnimationBlockTiming(const CAAnimationTiming& timing) {
    if (!blocks().empty()) blocks().back().timing = timing;
}

void CATransaction::popAnimationBlock() {
    if (blocks().empty()) return;
    double end = blocks().back().latestEnd;
    blocks().pop_back();
    if (!blocks().empty()) blocks().back().latestEnd = std::max(blocks().back().latestEnd, end);
}
double CATransaction::animationBlockLatestEnd() { return blocks().empty() ? 0 : blocks().back().latestEnd; }
