#include "foundation/RunLoop.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <optional>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

double SystemClock::now() const {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

namespace {
double realSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
constexpr double kFarFuture = std::numeric_limits<double>::max();

// How many waker calls this thread is inside (a waker may wake the loop, and so call
// wakers, in turn). A plain count: keeping it can neither allocate nor fail.
thread_local int wakerCallsHere = 0;

bool modeMatches(RunLoopMode timerMode, RunLoopMode current) {
    return timerMode == RunLoopMode::Common || timerMode == current;
}
}  // namespace

// An eventfd that other threads write to so that an idle loop wakes at once.
struct RunLoop::WakePipe {
    int fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    ~WakePipe() {
        if (fd >= 0) close(fd);
    }
    void signal() const {
        if (fd < 0) return;
        std::uint64_t one = 1;
        [[maybe_unused]] auto n = write(fd, &one, sizeof one);
    }
    void wait(double seconds) const {
        if (fd < 0) return;
        pollfd p{fd, POLLIN, 0};
        int ms = seconds <= 0 ? 0 : static_cast<int>(std::min(seconds, 3600.0) * 1000.0);
        if (poll(&p, 1, ms) > 0) drain();
    }
    void drain() const {
        std::uint64_t count;
        [[maybe_unused]] auto n = read(fd, &count, sizeof count);
    }
};

// ---------------------------------------------------------------------------
// NSTimer

std::shared_ptr<NSTimer> NSTimer::timer(double interval, bool repeats, Block block) {
    auto t = std::make_shared<NSTimer>();
    // A repeating timer with no period would fire forever in one turn; the platform
    // treats such intervals as 0.1 ms, which is as good as a tiny positive period.
    t->interval_ = repeats ? std::max(interval, 0.0001) : std::max(interval, 0.0);
    t->repeats_ = repeats;
    t->block_ = std::move(block);
    t->fireDate_ = RunLoop::main().now() + t->interval_;
    return t;
}

std::shared_ptr<NSTimer> NSTimer::scheduledTimer(double interval, bool repeats, Block block) {
    auto t = timer(interval, repeats, std::move(block));
    RunLoop::main().addTimer(t, RunLoopMode::Default);
    return t;
}

void NSTimer::invalidate() {
    valid_ = false;
    block_ = nullptr;  // drop what the block holds, as the platform releases its target
}

void NSTimer::fire() {
    if (!valid_) return;
    auto keep = block_;  // the block may invalidate this timer
    if (keep) keep(*this);
    if (!repeats_) invalidate();
}

void NSTimer::setFireDate(double secondsSince1970) { fireDate_ = secondsSince1970; }

// ---------------------------------------------------------------------------
// RunLoop

RunLoop::RunLoop() : clock_(std::make_shared<SystemClock>()), wake_(std::make_unique<WakePipe>()) {}

RunLoop& RunLoop::main() {
    static RunLoop* loop = new RunLoop();  // lives until the process ends
    return *loop;
}

void RunLoop::setClock(std::shared_ptr<Clock> clock) {
    if (clock) clock_ = std::move(clock);
}

void RunLoop::dispatchAsync(std::function<void()> block) {
    if (!block) return;
    {
        std::lock_guard lock(queueMutex_);
        queue_.push_back(std::move(block));
    }
    wakeUp();
}

std::shared_ptr<NSTimer> RunLoop::dispatchAfter(double delay, std::function<void()> block) {
    auto t = NSTimer::timer(delay, false, [block = std::move(block)](NSTimer&) {
        if (block) block();
    });
    addTimer(t, RunLoopMode::Common);
    return t;
}

void RunLoop::perform(const void* target, double delay, std::function<void()> block) {
    auto t = NSTimer::timer(delay, false, [block = std::move(block)](NSTimer&) {
        if (block) block();
    });
    addTimer(t, RunLoopMode::Default);
    performs_.push_back({target, t});
}

void RunLoop::cancelPerforms(const void* target) {
    for (auto& p : performs_)
        if (p.target == target) p.timer->invalidate();
    std::erase_if(performs_, [&](const Perform& p) { return p.target == target || !p.timer->isValid(); });
}

void RunLoop::addTimer(const std::shared_ptr<NSTimer>& timer, RunLoopMode mode) {
    if (!timer || !timer->isValid()) return;
    timer->mode_ = mode;
    timer->sequence_ = nextSequence_++;
    if (!timer->scheduled_) {
        timer->scheduled_ = true;
        timers_.push_back(timer);
    }
}

void RunLoop::pruneTimers() {
    std::erase_if(timers_, [](const std::shared_ptr<NSTimer>& t) {
        if (t->isValid()) return false;
        t->scheduled_ = false;
        return true;
    });
    std::erase_if(performs_, [](const Perform& p) { return !p.timer->isValid(); });
}

std::shared_ptr<NSTimer> RunLoop::nextDueTimer(double upTo) const {
    std::shared_ptr<NSTimer> best;
    for (auto& t : timers_) {
        if (!t->isValid() || !modeMatches(t->mode_, mode_) || t->fireDate_ > upTo) continue;
        if (!best || t->fireDate_ < best->fireDate_ ||
            (t->fireDate_ == best->fireDate_ && t->sequence_ < best->sequence_))
            best = t;
    }
    return best;
}

bool RunLoop::fireDueTimers(double upTo) {
    bool ran = false;
    // Each timer fires at most once per pass so that a repeating timer whose period is
    // shorter than the gap does not starve the rest; a repeating timer that fell far
    // behind skips the periods it missed, as on the platform.
    std::vector<std::shared_ptr<NSTimer>> fired;
    while (auto t = nextDueTimer(upTo)) {
        if (std::find(fired.begin(), fired.end(), t) != fired.end()) break;
        fired.push_back(t);
        double due = t->fireDate_;
        if (t->repeats_) {
            double next = due + t->interval_;
            double current = now();
            if (next <= current) next = current + t->interval_ - std::fmod(current - due, t->interval_);
            t->fireDate_ = next;
        }
        t->fire();
        ran = true;
    }
    pruneTimers();
    return ran;
}

bool RunLoop::runPending() {
    std::vector<std::function<void()>> blocks;
    {
        std::lock_guard lock(queueMutex_);
        blocks.swap(queue_);
    }
    for (auto& block : blocks) block();
    bool timersRan = fireDueTimers(now());
    return !blocks.empty() || timersRan;
}

void RunLoop::advance(double seconds) {
    auto* manual = dynamic_cast<ManualClock*>(clock_.get());
    if (!manual) {
        runPending();
        return;
    }
    double end = manual->now() + std::max(seconds, 0.0);
    runPending();
    // Step from one fire date to the next so that every block sees the clock at the
    // moment it was due, and work scheduled on the way is honoured in order.
    for (int guard = 0; guard < 1000000; ++guard) {
        auto t = nextDueTimer(end);
        if (!t) break;
        if (t->fireDate_ > manual->now()) manual->set(t->fireDate_);
        runPending();
    }
    manual->set(end);
    runPending();
}

void RunLoop::runOnce(double maxWait) {
    if (runPending()) maxWait = 0;
    {
        std::lock_guard lock(queueMutex_);
        if (!queue_.empty()) maxWait = 0;
    }
    if (!usesManualClock()) maxWait = std::min(maxWait, timeUntilNextTimer());
    maxWait = std::max(maxWait, 0.0);
    std::vector<WaiterEntry> waiters;
    std::vector<SourceEntry> sources;
    {
        std::lock_guard lock(queueMutex_);
        waiters = waiters_;
        sources = sources_;
    }
    if (waiters.empty()) {
        if (sources.empty())
            wake_->wait(maxWait);
        else
            pollSources(sources, maxWait);
    } else {
        // Waiters that cannot be polled together share the wait in short slices, the
        // descriptor sources taking one slice between them; one taker gets all of it.
        std::size_t takers = waiters.size() + (sources.empty() ? 0 : 1);
        double slice = takers == 1 ? maxWait : std::min(maxWait, 0.005);
        if (!sources.empty()) pollSources(sources, slice);
        for (auto& w : waiters) w.waiter(slice);
        wake_->drain();
    }
    runPending();
}

void RunLoop::pollSources(const std::vector<SourceEntry>& sources, double maxWait) {
    std::vector<pollfd> fds;
    if (wake_->fd >= 0) fds.push_back({wake_->fd, POLLIN, 0});
    std::vector<std::size_t> starts;
    for (auto& s : sources) {
        starts.push_back(fds.size());
        if (s.source.prepare) s.source.prepare(fds, maxWait);
    }
    starts.push_back(fds.size());
    // Rounded up: a wait shorter than a millisecond would otherwise spin until it is due.
    int ms = maxWait <= 0 ? 0 : static_cast<int>(std::ceil(std::min(maxWait, 3600.0) * 1000.0));
    if (poll(fds.data(), fds.size(), ms) < 0)
        for (auto& p : fds) p.revents = 0;  // interrupted: nothing to say about any of them
    if (wake_->fd >= 0 && fds.front().revents) wake_->drain();
    for (std::size_t i = 0; i < sources.size(); ++i)
        if (sources[i].source.dispatch) sources[i].source.dispatch(fds.data() + starts[i], starts[i + 1] - starts[i]);
}

bool RunLoop::runUntil(const std::function<bool()>& condition, double realTimeLimit) {
    double deadline = realSeconds() + realTimeLimit;
    while (true) {
        runPending();
        if (condition()) return true;
        double left = deadline - realSeconds();
        if (left <= 0) return condition();
        runOnce(std::min(left, 0.05));
    }
}

int RunLoop::addWaiter(Waiter waiter, std::function<void()> waker) {
    std::shared_ptr<Waker> calls;
    if (waker) calls = std::make_shared<Waker>(Waker{std::move(waker)});
    std::lock_guard lock(queueMutex_);
    int id = nextWaiterId_++;
    waiters_.push_back({id, std::move(waiter), std::move(calls)});
    return id;
}

void RunLoop::removeWaiter(int id) {
    // Declared before the lock, so that what is removed dies after the lock is let go: the
    // state its functions captured may dispatch to this loop as it is destroyed.
    WaiterEntry removed{};
    std::unique_lock lock(queueMutex_);
    auto entry = std::find_if(waiters_.begin(), waiters_.end(), [id](const WaiterEntry& w) { return w.id == id; });
    if (entry == waiters_.end()) return;
    removed = std::move(*entry);
    waiters_.erase(entry);
    if (!removed.waker) return;
    removed.waker->removed = true;
    // Inside a waker, waiting might never end: for the call the caller is in, or for a waker
    // on another thread that is removing this thread's waker in turn.
    if (wakerCallsHere > 0) return;
    // The wait lets go of the lock, so other threads' wake-ups and dispatches go on.
    wakerFinished_.wait(lock, [&] { return removed.waker->running == 0; });
}

int RunLoop::addDescriptorSource(DescriptorSource source) {
    std::lock_guard lock(queueMutex_);
    int id = nextWaiterId_++;
    sources_.push_back({id, std::move(source)});
    return id;
}

void RunLoop::removeDescriptorSource(int id) {
    std::optional<DescriptorSource> removed;  // dies after the lock is let go, as in removeWaiter
    std::lock_guard lock(queueMutex_);
    auto entry = std::find_if(sources_.begin(), sources_.end(), [id](const SourceEntry& s) { return s.id == id; });
    if (entry == sources_.end()) return;
    removed = std::move(entry->source);
    sources_.erase(entry);
}

void RunLoop::wakeUp() {
    wake_->signal();
    std::vector<std::shared_ptr<Waker>> wakers;
    {
        std::lock_guard lock(queueMutex_);
        for (auto& w : waiters_)
            if (w.waker) wakers.push_back(w.waker);
    }
    for (auto& waker : wakers) callWaker(*waker);
}

// Outside the lock, so that a slow waker holds back no one but a removeWaiter of its own
// waiter; an earlier waker may have removed this one since the list was read.
void RunLoop::callWaker(Waker& waker) {
    // Counts the call in as its last step, so that once counted in, it is always counted out.
    struct Running {
        RunLoop& loop;
        Waker& waker;
        bool counted = false;
        Running(RunLoop& loop, Waker& waker) : loop(loop), waker(waker) {
            std::lock_guard lock(loop.queueMutex_);
            if (waker.removed) return;
            ++waker.running;
            ++wakerCallsHere;
            counted = true;
        }
        ~Running() {
            if (!counted) return;
            --wakerCallsHere;
            std::lock_guard lock(loop.queueMutex_);
            if (--waker.running == 0 && waker.removed) loop.wakerFinished_.notify_all();
        }
    };
    Running call(*this, waker);
    if (call.counted) waker.call();
}

double RunLoop::timeUntilNextTimer() const {
    double next = kFarFuture;
    for (auto& t : timers_)
        if (t->isValid() && modeMatches(t->mode_, mode_)) next = std::min(next, t->fireDate_);
    return next == kFarFuture ? kFarFuture : std::max(0.0, next - now());
}

std::size_t RunLoop::pendingCount() const {
    std::lock_guard lock(queueMutex_);
    return queue_.size();
}
