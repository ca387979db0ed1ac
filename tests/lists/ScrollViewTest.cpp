/*
 * Tests UIScrollView on ListTest's manual clock. The fixture puts a 320 by 480 scroller over 2000
 * points of content with a Recorder as its delegate. Each test drives it with drags, flings, taps
 * or offsets set in code, advances the clock, and then reads the offset, the dragging and
 * decelerating flags and the order of delegate calls. Other tests cover the run-loop mode during
 * tracking, rubber banding, paging, insets, scroll-bar fading, offsets reset inside didScroll, a
 * view dropped mid-drag, and observers beside the delegate.
 */
#include <cmath>

#include "ListTestSupport.h"
#include "render/Renderer.h"
#include "tests/support/ImagePixels.h"
#include "uikit/scroll/UIScrollView.h"

namespace {
// Writes each delegate call as a word, and optionally acts inside didScroll.
class Recorder : public UIScrollViewDelegate {
public:
    // Delegate calls as words in arrival order, with runs of didScroll collapsed by note, so a
    // test compares whole sequences.
    std::vector<std::string> calls;
    // The run-loop mode at each didScroll: one entry per call, even where note collapses the word.
    std::vector<RunLoopMode> modesWhileScrolling;
    // Optional action run inside didScroll, letting a test set the offset or drop the view from
    // within the callback.
    std::function<void(UIScrollView&)> onScroll;
    // Last velocity passed to willEndDragging; the target-offset pointer is left untouched.
    CGPoint velocity;

    void scrollViewDidScroll(UIScrollView& v) override {
        note("scroll");
        modesWhileScrolling.push_back(RunLoop::main().currentMode());
        if (onScroll) onScroll(v);
    }
    void scrollViewWillBeginDragging(UIScrollView&) override { note("willBeginDragging"); }
    void scrollViewWillEndDragging(UIScrollView&, CGPoint v, CGPoint*) override {
        velocity = v;
        note("willEndDragging");
    }
    void scrollViewDidEndDragging(UIScrollView&, bool decelerate) override {
        note(decelerate ? "didEndDragging(decelerate)" : "didEndDragging");
    }
    void scrollViewWillBeginDecelerating(UIScrollView&) override { note("willBeginDecelerating"); }
    void scrollViewDidEndDecelerating(UIScrollView&) override { note("didEndDecelerating"); }
    void scrollViewDidEndScrollingAnimation(UIScrollView&) override { note("didEndScrollingAnimation"); }

private:
    // Runs of didScroll collapse into one word, so orders read plainly.
    void note(const std::string& call) {
        // For example scroll, scroll, scroll, willEndDragging is kept as scroll, willEndDragging.
        if (call == "scroll" && !calls.empty() && calls.back() == "scroll") return;
        calls.push_back(call);
    }
};

using Calls = std::vector<std::string>;
}  // namespace

class ScrollViewTest : public ListTest {
protected:
    // A fresh scroller for each test on ListTest's window and clock: 2000 points of content in a
    // 480-point frame leave 1520 points of vertical travel.
    void SetUp() override {
        ListTest::SetUp();
        scroll = std::make_shared<UIScrollView>(CGRectMake(0, 0, 320, 480));
        scroll->setContentSize({320, 2000});
        scroll->setDelegate(recorder);
        show(scroll);
    }
    std::shared_ptr<UIScrollView> scroll;
    // Owned by the fixture; the fade test hands this same recorder to each new scroller it builds.
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};

TEST_F(ScrollViewTest, DragThatStopsBeforeLiftingEndsWithoutDeceleration) {
    // A 200-point drag up followed by 0.2 s of rest lets the velocity fall, so the offset equals
    // the finger's travel and nothing decelerates.
    drag({160, 400}, {160, 200});
    EXPECT_EQ(recorder->calls, (Calls{"willBeginDragging", "scroll", "willEndDragging", "didEndDragging"}));
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y, 200);
    EXPECT_FALSE(scroll->isDragging());
    EXPECT_FALSE(scroll->isDecelerating());
}

TEST_F(ScrollViewTest, FlingDeceleratesPastTheFingerAndReportsTheEnd) {
    // The fling moves 150 points in 0.1 s, which is 1.5 points per millisecond, above the velocity
    // bound checked below.
    fling({160, 400}, {160, 250});
    EXPECT_EQ(recorder->calls, (Calls{"willBeginDragging", "scroll", "willEndDragging", "didEndDragging(decelerate)",
                                      "willBeginDecelerating"}));
    EXPECT_GT(recorder->velocity.y, 1);  // points per millisecond, in the direction of the offset
    EXPECT_TRUE(scroll->isDecelerating());
    // Ten seconds on the clock is long enough for the deceleration to finish.
    RunLoop::main().advance(10);
    EXPECT_EQ(recorder->calls.back(), "didEndDecelerating");
    EXPECT_FALSE(scroll->isDecelerating());
    // The content coasts past the 150 points the finger moved, but never beyond the bottom limit.
    EXPECT_GT(scroll->contentOffset().y, 300);
    EXPECT_LE(scroll->contentOffset().y, scroll->maximumContentOffset().y);
}

TEST_F(ScrollViewTest, DragTracksInTrackingModeAndHoldsDefaultTimers) {
    int fired = 0;
    // A 0.05 s one-shot timer in the default mode.
    auto timer = NSTimer::scheduledTimer(0.05, false, [&](NSTimer&) { ++fired; });
    window->touchBegan({160, 400});
    window->touchMoved({160, 380});
    // The clock passes the timer's 0.05 s while the touch is tracking, yet the timer must not
    // fire.
    RunLoop::main().advance(0.2);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(RunLoop::main().currentMode(), RunLoopMode::Tracking);
    window->touchEnded({160, 380});
    EXPECT_EQ(RunLoop::main().currentMode(), RunLoopMode::Default);
    // The overdue timer fires at the first advance after the mode returns to Default.
    RunLoop::main().advance(0.01);
    EXPECT_EQ(fired, 1);
    ASSERT_FALSE(recorder->modesWhileScrolling.empty());
    // The first didScroll already arrived in Tracking mode.
    EXPECT_EQ(recorder->modesWhileScrolling.front(), RunLoopMode::Tracking);
}

TEST_F(ScrollViewTest, PullPastTheTopRubberBandsAndSpringsBack) {
    // A 200-point pull down from the top drives the offset negative.
    drag({160, 100}, {160, 300});
    EXPECT_LT(scroll->contentOffset().y, -50);
    EXPECT_GT(scroll->contentOffset().y, -200);  // the content follows the finger only part of the way
    EXPECT_EQ(recorder->calls.back(), "willBeginDecelerating");
    RunLoop::main().advance(3);
    // The spring back returns exactly to the top edge.
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y, 0);
    EXPECT_EQ(recorder->calls.back(), "didEndDecelerating");
}

TEST_F(ScrollViewTest, WithoutBouncingTheOffsetStopsAtTheEdges) {
    scroll->setBounces(false);
    drag({160, 100}, {160, 300});
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y, 0);
    // A 400-point fling up must not carry the offset past the bottom limit of 1520.
    fling({160, 450}, {160, 50});
    RunLoop::main().advance(10);
    EXPECT_LE(scroll->contentOffset().y, 2000 - 480);
}

TEST_F(ScrollViewTest, PagingSnapsToWholePages) {
    // Three pages of 320 points across; each case starts where the previous one ended.
    scroll->setContentSize({960, 480});
    scroll->setPagingEnabled(true);
    struct Case {
        CGFloat from, to;
        bool quick;
        CGFloat page;
    };
    // Slow drags settle on the nearest page; a quick flick turns one page in its direction.
    for (Case c : {Case{300, 200, false, 0}, Case{300, 100, false, 320}, Case{250, 190, true, 640},
                   Case{100, 250, true, 320}}) {
        recorder->calls.clear();
        // Traced from page 0: a slow 100-point drag leaves offset 100, nearest page 0. A slow
        // 200-point drag leaves 200, which is nearer 320. From 320, a quick 60-point flick left
        // turns to 640, though 60 points alone would settle back. From 640, a quick flick right
        // turns one page back to 320.
        if (c.quick) fling({c.from, 240}, {c.to, 240});
        else drag({c.from, 240}, {c.to, 240});
        // Two seconds let each snap finish, so the last call is the end of deceleration.
        RunLoop::main().advance(2);
        EXPECT_DOUBLE_EQ(scroll->contentOffset().x, c.page) << c.from << " -> " << c.to;
        EXPECT_EQ(recorder->calls.back(), "didEndDecelerating");
    }
}

namespace {
// Whether the vertical bar is drawn: some row of the strip at the right edge where it runs
// differs from the ground beside it.
bool verticalBarShown(Renderer& renderer, UIWindow& window) {
    // The window is drawn at scale 1, so pixel coordinates equal the points of the 320 by 480
    // window.
    auto shot = renderer.imageOfFrame(window);
    if (!shot) return false;
    // For each row, pixels at x 316 and 317 are compared with x 319 beside them; any difference
    // counts as a drawn bar.
    for (int y = 0; y < 480; ++y) {
        RGBA ground = pixel(*shot, 319, y);
        for (int x : {316, 317})
            if (pixel(*shot, x, y) != ground) return true;
    }
    return false;
}
}  // namespace

// However content comes to rest, its bars stay while it settles and then fade, as they do
// when a finger lets go of it.
TEST_F(ScrollViewTest, TheBarsFadeAfterEveryKindOfScrollEnd) {
    // Scale 1, matching the coordinates verticalBarShown reads.
    Renderer renderer(1);
    auto runUntil = [](const std::function<bool()>& ended) {
        // At most 2000 steps of 1/120 s, about 16.7 s of clock, so a scroll that never ends fails
        // the checks instead of hanging.
        for (int step = 0; step < 2000 && !ended(); ++step) RunLoop::main().advance(1.0 / 120);
    };
    auto animationEnded = [this] {
        return !recorder->calls.empty() && recorder->calls.back() == "didEndScrollingAnimation";
    };
    auto glide = [this] {
        // Starts an animated scroll to 600 and lets 0.1 s pass, so the animation is under way
        // before the case interrupts it.
        scroll->setContentOffset({0, 600}, true);
        RunLoop::main().advance(0.1);
    };
    auto flingOn = [this] {
        fling({160, 450}, {160, 150});
        RunLoop::main().advance(0.1);
        // A failed ASSERT here returns only from this lambda; the case still runs its later
        // checks.
        ASSERT_TRUE(scroll->isDecelerating());
    };
    struct Case {
        const char* name;
        std::function<void()> scrollAndStop;
    };
    const Case cases[] = {
        {"a drag that stops before lifting", [&] { drag({160, 400}, {160, 200}); }},
        {"a fling that decelerates to rest", [&] {
             fling({160, 450}, {160, 150});
             runUntil([&] { return !scroll->isDecelerating(); });
         }},
        {"an animated scroll", [&] {
             scroll->setContentOffset({0, 600}, true);
             runUntil(animationEnded);
         }},
        {"an animated scroll sent elsewhere by a new animated offset", [&] {
             glide();
             scroll->setContentOffset({0, 200}, true);
             runUntil(animationEnded);
         }},
        {"an animated scroll stopped by a new animated offset where it stands", [&] {
             glide();
             // The new target is the current offset, so the animation stops with no further
             // motion.
             scroll->setContentOffset(scroll->contentOffset(), true);
         }},
        {"an animated scroll stopped by an offset set without animation", [&] {
             glide();
             scroll->setContentOffset({0, 300}, false);
         }},
        {"an animated scroll stopped by a plain offset", [&] {
             glide();
             // The plain setter, with no animation argument at all.
             scroll->setContentOffset({0, 300});
         }},
        {"a fling stopped by an offset set without animation", [&] {
             flingOn();
             scroll->setContentOffset({0, 500}, false);
         }},
        {"a fling caught by a finger", [&] {
             flingOn();
             // A touch down and up at one point catches the fling where it is.
             window->touchBegan({160, 240});
             window->touchEnded({160, 240});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new scroller so the bars and any animation of the previous case cannot
        // carry over; the recorder is reused and cleared.
        scroll->removeFromSuperview();
        scroll = std::make_shared<UIScrollView>(CGRectMake(0, 0, 320, 480));
        scroll->setContentSize({320, 2000});
        scroll->setDelegate(recorder);
        show(scroll);
        recorder->calls.clear();
        c.scrollAndStop();
        // Whatever the case, all motion must be over by this point.
        EXPECT_FALSE(scroll->isDragging() || scroll->isDecelerating());
        EXPECT_TRUE(verticalBarShown(renderer, *window)) << "the bar should still show as the content comes to rest";
        RunLoop::main().advance(1);  // past the fade, which starts half a second after the end
        EXPECT_FALSE(verticalBarShown(renderer, *window)) << "the bar should have faded";
    }
}

TEST_F(ScrollViewTest, ProgrammaticScrolls) {
    // A plain offset reports one didScroll and no end call.
    scroll->setContentOffset({0, 100});
    EXPECT_EQ(recorder->calls, (Calls{"scroll"}));
    recorder->calls.clear();
    scroll->setContentOffset({0, 600}, true);
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y, 100);  // moves only as the clock runs
    // Partway after 0.15 s, and at 600 after 0.45 s in all, with a single end call.
    RunLoop::main().advance(0.15);
    EXPECT_GT(scroll->contentOffset().y, 100);
    RunLoop::main().advance(0.3);
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y, 600);
    EXPECT_EQ(recorder->calls, (Calls{"scroll", "didEndScrollingAnimation"}));
}

TEST_F(ScrollViewTest, DidScrollMaySetTheOffsetAgain) {
    // A list that will not go below 150, whichever way it is moved.
    recorder->onScroll = [](UIScrollView& v) {
        // Resetting here calls didScroll again at 150; the condition is then false, so the nesting
        // stops after one level.
        if (v.contentOffset().y > 150) v.setContentOffset({0, 150});
    };
    drag({160, 450}, {160, 150});
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y, 150);
    // During 5 s of deceleration, each step past 150 is pulled back to 150.
    fling({160, 450}, {160, 150});
    RunLoop::main().advance(5);
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y, 150);
    // An animated scroll toward 900 also ends at 150.
    scroll->setContentOffset({0, 900}, true);
    RunLoop::main().advance(1);
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y, 150);
    bool sentBack = false;
    recorder->onScroll = [&](UIScrollView& v) {
        // sentBack makes the animated scroll start once, rather than restart on every frame above
        // 300 as the content heads back.
        if (v.contentOffset().y > 300 && !sentBack) {
            sentBack = true;
            v.setContentOffset({0, 50}, true);
        }
    };
    // A plain jump to 400 fires didScroll, which sends the content back to 50 with animation.
    scroll->setContentOffset({0, 400});
    RunLoop::main().advance(1);
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y, 50);
}

TEST_F(ScrollViewTest, AFingerStopsMovingContent) {
    fling({160, 450}, {160, 150});
    RunLoop::main().advance(0.1);
    ASSERT_TRUE(scroll->isDecelerating());
    window->touchBegan({160, 240});
    // Read just after the finger lands; the offset must then hold for a full second.
    CGFloat held = scroll->contentOffset().y;
    RunLoop::main().advance(1);
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y, held);
    EXPECT_FALSE(scroll->isDecelerating());
    // Lifting the finger ends the touch the test began.
    window->touchEnded({160, 240});
}

TEST_F(ScrollViewTest, ShortContentDoesNotScrollUnlessItAlwaysBounces) {
    // 300 points is shorter than the 480-point frame, so there is nothing to scroll: the drag
    // moves nothing and no delegate call is made.
    scroll->setContentSize({320, 300});
    drag({160, 400}, {160, 200});
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y, 0);
    EXPECT_TRUE(recorder->calls.empty());
    scroll->setAlwaysBounceVertical(true);
    // With alwaysBounceVertical set, a 100-point drag up rubber-bands the offset above 0, and it
    // springs back within 3 s.
    drag({160, 400}, {160, 300});
    EXPECT_GT(scroll->contentOffset().y, 0);
    RunLoop::main().advance(3);
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y, 0);
}

TEST_F(ScrollViewTest, InsetsWidenTheRestingRange) {
    // A top inset of 64 and a bottom inset of 49 widen the resting range to run from -64 to
    // 2000-480+49 = 1569.
    scroll->setContentInset({64, 0, 49, 0});
    scroll->setContentOffset({0, -64});
    // A 50-point pull down from -64 goes past the top edge and springs back to -64, not to 0.
    drag({160, 400}, {160, 450});
    RunLoop::main().advance(3);
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y, -64);
    // The last 10 points of content, at 1990, bring the offset to the bottom of the range, 1569.
    scroll->scrollRectToVisible({{0, 1990}, {10, 10}}, false);
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y, 2000 - 480 + 49);
}

TEST_F(ScrollViewTest, AViewDroppedDuringADragLetsTheFingerGoOnSafely) {
    // The callback clears itself before dropping the scroller, so it acts once; scroll.reset drops
    // the fixture's own reference.
    recorder->onScroll = [this](UIScrollView& v) {
        if (v.contentOffset().y > 50) {
            recorder->onScroll = nullptr;
            scroll->removeFromSuperview();
            scroll.reset();
        }
    };
    // The rest of the drag's moves, and its lift, happen after the scroller is gone.
    drag({160, 400}, {160, 200});
    EXPECT_FALSE(scroll);
    // Tracking mode ended even though the scroller went away mid-drag.
    EXPECT_EQ(RunLoop::main().currentMode(), RunLoopMode::Default);
}

namespace {
// What a pull-to-refresh control watches: how far the list is pulled and when the finger
// lets go.
class PullWatcher : public UIScrollViewObserver {
public:
    // Most negative offset seen; it stays 0 until the list is pulled past the top.
    CGFloat deepest = 0;
    // Pan states with consecutive repeats dropped, so a run of Changed reads as one.
    std::vector<UIGestureRecognizerState> panStates;
    int sizeChanges = 0;
    void scrollViewContentOffsetDidChange(UIScrollView& v) override { deepest = std::min(deepest, v.contentOffset().y); }
    void scrollViewContentSizeDidChange(UIScrollView&) override { ++sizeChanges; }
    void scrollViewPanStateDidChange(UIScrollView&, UIGestureRecognizerState state) override {
        if (panStates.empty() || panStates.back() != state) panStates.push_back(state);
    }
};
}  // namespace

TEST_F(ScrollViewTest, ObserversFollowOffsetSizeAndPanBesideTheDelegate) {
    auto watcher = std::make_shared<PullWatcher>();
    scroll->addObserver(watcher);
    drag({160, 100}, {160, 300});
    // The observer saw the pull past -50, as a pull-to-refresh control would.
    EXPECT_LT(watcher->deepest, -50);
    using S = UIGestureRecognizerState;
    EXPECT_EQ(watcher->panStates, (std::vector<S>{S::Began, S::Changed, S::Ended}));
    EXPECT_EQ(recorder->calls.front(), "willBeginDragging");  // the delegate still hears everything
    scroll->setContentSize({320, 3000});
    // Setting the same size again sends no notice, so the count stays 1.
    scroll->setContentSize({320, 3000});
    EXPECT_EQ(watcher->sizeChanges, 1);
    scroll->removeObserver(watcher.get());
    // Changes after removal reach no observer.
    scroll->setContentOffset({0, 400});
    // Released after removal, so the next offset change happens with no watcher alive.
    watcher.reset();
    scroll->setContentOffset({0, 500});  // a watcher that is gone is skipped
}
