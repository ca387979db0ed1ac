#pragma once
// The main run loop: main-queue dispatch, delayed calls, timers and the clock they run on.
//
// All app code runs on the thread that drives the main loop. Other threads (an
// in-process test server, a library's worker) hand work over with dispatchAsync(),
// which is the one thread-safe entry point.
//
// Time comes from an injectable Clock. The system clock follows real time; tests
// install a ManualClock and move it with advance(), which fires everything that
// falls due in order, so nothing ever sleeps.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <poll.h>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "foundation/Value.h"

// Seconds since 1970 (UTC), the time base of dates and timers.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double now() const = 0;
    virtual bool isManual() const { return false; }
};

class SystemClock final : public Clock {
public:
    double now() const override;
};

// A clock that moves only when told to. It starts at a fixed instant so that dates
// shown on screen are the same on every run.
class ManualClock final : public Clock {
public:
    explicit ManualClock(double start = 1765584000.0 /* 2025-12-13 00:00:00 UTC */) : now_(start) {}
    double now() const override { return now_; }
    bool isManual() const override { return true; }
    void set(double secondsSince1970) { now_ = secondsSince1970; }

private:
    double now_;
};

enum class RunLoopMode {
    Default,   // stands still while a scroll view is tracking a drag
    Tracking,  // only while a drag is tracked
    Common,    // both
};

class RunLoop;

// A timer on the main loop. Repeating timers keep their period from the previous
// fire date; a fire date can be moved while the timer is valid.
class NSTimer : public NSObject {
public:
    using Block = std::function<void(NSTimer&)>;

    // Made and scheduled in the default mode (like scheduledTimerWithTimeInterval).
    static std::shared_ptr<NSTimer> scheduledTimer(double interval, bool repeats, Block block);
    // Made unscheduled; add it with RunLoop::addTimer.
    static std::shared_ptr<NSTimer> timer(double interval, bool repeats, Block block);

    void invalidate();
    bool isValid() const { return valid_; }
    void fire();  // runs the block now; a one-shot timer is then invalidated
    double fireDate() const { return fireDate_; }
    void setFireDate(double secondsSince1970);
    double timeInterval() const { return interval_; }
    bool repeats() const { return repeats_; }
    Value userInfo() const { return userInfo_; }
    void setUserInfo(Value info) { userInfo_ = std::move(info); }

private:
    friend class RunLoop;
    double interval_ = 0;
    bool repeats_ = false;
    bool valid_ = true;
    bool scheduled_ = false;
    double fireDate_ = 0;
    RunLoopMode mode_ = RunLoopMode::Default;
    std::uint64_t sequence_ = 0;
    Block block_;
    Value userInfo_;
};

class RunLoop {
public:
    static RunLoop& main();

    // The clock. Installing one replaces the previous clock for every later call.
    void setClock(std::shared_ptr<Clock> clock);
    const Clock& clock() const { return *clock_; }
    double now() const { return clock_->now(); }
    bool usesManualClock() const { return clock_->isManual(); }

    // The main queue: blocks run in order on a later turn of the loop. Thread-safe.
    void dispatchAsync(std::function<void()> block);
    // A block run once after a delay (dispatch_after). Runs in the common modes.
    std::shared_ptr<NSTimer> dispatchAfter(double delay, std::function<void()> block);
    // A delayed call bound to a target (performSelector:withObject:afterDelay:), which
    // cancelPerforms(target) cancels in one go. Default mode only, as on the platform.
    void perform(const void* target, double delay, std::function<void()> block);
    void cancelPerforms(const void* target);

    void addTimer(const std::shared_ptr<NSTimer>& timer, RunLoopMode mode);

    // Tracking mode is on while a scroll view follows a drag.
    RunLoopMode currentMode() const { return mode_; }
    void setTracking(bool tracking) { mode_ = tracking ? RunLoopMode::Tracking : RunLoopMode::Default; }

    // Runs what is due now: main-queue blocks, then timers whose fire date has passed.
    // Answers whether anything ran.
    bool runPending();
    // Moves a manual clock forward, firing everything that falls due on the way in
    // fire-date order with the clock set to each fire date. With the system clock it
    // only runs what is due.
    void advance(double seconds);
    // Runs the loop until the condition holds or the real-time limit passes, waiting on
    // the registered event sources in between (network, window events). Answers the
    // condition's last value. This also serves as the nested loop of a synchronous
    // confirm panel.
    bool runUntil(const std::function<bool()>& condition, double realTimeLimit = 10.0);
    // One turn: what is due, then a wait of at most maxWait real seconds on the sources.
    void runOnce(double maxWait);

    // Event sources (the HTTP client, the window host) register a waiter that blocks
    // for at most the given real seconds, or until wakeUp(), and delivers what arrived.
    // The optional waker interrupts that wait from another thread.
    // Once removeWaiter returns, its waker is running on no other thread and is never
    // called again, so the source may tear down what the waker touches (a window).
    // Called from inside any waker, it waits for nothing, since two wakers removing each
    // other's waiters would wait for each other: the removed waker's calls already running
    // finish, and none starts after. The removed functions are destroyed outside the loop's
    // lock, so what they hold may dispatch to the loop as it goes.
    using Waiter = std::function<void(double maxWait)>;
    int addWaiter(Waiter waiter, std::function<void()> waker = {});
    void removeWaiter(int id);
    // Sources that wait on file descriptors (the HTTP client, the push listener) are polled
    // together with the loop's own wake-up in one wait, so that one source's idle wait never
    // holds back another's events. Before the wait, prepare() appends the descriptors to
    // watch and may shorten the wait (real seconds); after it, dispatch() gets those entries
    // back with what happened on them, and handles it. wakeUp() ends the wait.
    struct DescriptorSource {
        std::function<void(std::vector<pollfd>& fds, double& maxWait)> prepare;
        std::function<void(const pollfd* fds, std::size_t count)> dispatch;
    };
    int addDescriptorSource(DescriptorSource source);
    // Destroys the source's functions outside the loop's lock, as removeWaiter does.
    void removeDescriptorSource(int id);
    void wakeUp();

    // Seconds until the next timer in the current mode is due (a large number when none).
    double timeUntilNextTimer() const;
    std::size_t pendingCount() const;

private:
    RunLoop();
    bool fireDueTimers(double upTo);
    std::shared_ptr<NSTimer> nextDueTimer(double upTo) const;
    void pruneTimers();

    std::shared_ptr<Clock> clock_;
    RunLoopMode mode_ = RunLoopMode::Default;
    std::vector<std::shared_ptr<NSTimer>> timers_;
    std::uint64_t nextSequence_ = 0;
    struct Perform {
        const void* target;
        std::shared_ptr<NSTimer> timer;
    };
    std::vector<Perform> performs_;

    mutable std::mutex queueMutex_;
    std::vector<std::function<void()>> queue_;

    // A waker lives apart from its entry so that removeWaiter can still wait for the
    // calls of it running on other threads once the entry is gone.
    struct Waker {
        std::function<void()> call;
        int running = 0;       // calls under way; guarded by queueMutex_
        bool removed = false;  // guarded by queueMutex_
    };
    void callWaker(Waker& waker);
    struct WaiterEntry {
        int id;
        Waiter waiter;
        std::shared_ptr<Waker> waker;
    };
    std::vector<WaiterEntry> waiters_;
    std::condition_variable wakerFinished_;
    struct SourceEntry {
        int id;
        DescriptorSource source;
    };
    std::vector<SourceEntry> sources_;
    void pollSources(const std::vector<SourceEntry>& sources, double maxWait);
    int nextWaiterId_ = 1;
    struct WakePipe;
    std::unique_ptr<WakePipe> wake_;
};

VELMORA_PLATFORM_EXPORT_END
