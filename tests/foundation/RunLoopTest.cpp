#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "foundation/RunLoop.h"

namespace {
class RunLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock = std::make_shared<ManualClock>();
        loop.setClock(clock);
        loop.setTracking(false);
    }
    void TearDown() override {
        loop.setTracking(false);
        loop.advance(3600);  // let what a failing test left behind run out
    }
    RunLoop& loop = RunLoop::main();
    std::shared_ptr<ManualClock> clock;
    std::vector<std::string> log;
};
}  // namespace

TEST_F(RunLoopTest, RepeatingTimerFiresOncePerPeriodUntilInvalidated) {
    double start = loop.now();
    std::vector<double> fired;
    auto timer = NSTimer::scheduledTimer(1.0, true, [&](NSTimer& t) {
        fired.push_back(loop.now() - start);
        if (fired.size() == 3) t.invalidate();
    });
    loop.advance(0.5);
    EXPECT_TRUE(fired.empty());
    loop.advance(10);
    EXPECT_EQ(fired, (std::vector<double>{1, 2, 3}));
    EXPECT_FALSE(timer->isValid());
}

TEST_F(RunLoopTest, DefaultModeTimerStandsStillWhileTracking) {
    int defaultFires = 0, commonFires = 0;
    auto countdown = NSTimer::scheduledTimer(1.0, true, [&](NSTimer&) { ++defaultFires; });
    auto common = NSTimer::timer(1.0, true, [&](NSTimer&) { ++commonFires; });
    loop.addTimer(common, RunLoopMode::Common);
    loop.setTracking(true);
    loop.advance(3.5);
    EXPECT_EQ(defaultFires, 0);
    EXPECT_EQ(commonFires, 3);
    loop.setTracking(false);
    loop.advance(0);
    EXPECT_EQ(defaultFires, 1);  // the missed periods are skipped, not caught up
    loop.advance(1);
    EXPECT_EQ(defaultFires, 2);
    countdown->invalidate();
    common->invalidate();
}

TEST_F(RunLoopTest, DelayedCallsRunInDueOrderAndCancelPerformsStopsThem) {
    int target = 0, other = 0;
    loop.perform(&target, 2.0, [&] { log.push_back("perform 2"); });
    loop.perform(&target, 0.5, [&] { log.push_back("perform 0.5"); });
    loop.perform(&other, 1.0, [&] { log.push_back("other 1"); });
    loop.dispatchAfter(1.5, [&] { log.push_back("after 1.5"); });
    loop.dispatchAsync([&] { log.push_back("async"); });
    loop.advance(1.0);
    EXPECT_EQ(log, (std::vector<std::string>{"async", "perform 0.5", "other 1"}));
    loop.cancelPerforms(&target);
    loop.advance(5);
    EXPECT_EQ(log, (std::vector<std::string>{"async", "perform 0.5", "other 1", "after 1.5"}));
}

TEST_F(RunLoopTest, DispatchAfterRunsWhileTrackingButPerformWaits) {
    int target = 0;
    loop.setTracking(true);
    loop.dispatchAfter(1, [&] { log.push_back("after"); });
    loop.perform(&target, 1, [&] { log.push_back("perform"); });
    loop.advance(2);
    EXPECT_EQ(log, (std::vector<std::string>{"after"}));
    loop.setTracking(false);
    loop.advance(0);
    EXPECT_EQ(log, (std::vector<std::string>{"after", "perform"}));
}

TEST_F(RunLoopTest, WorkScheduledByAFiringBlockIsHonouredInOrder) {
    double start = loop.now();
    loop.dispatchAfter(1, [&] {
        log.push_back("first at " + std::to_string(int(loop.now() - start)));
        loop.dispatchAfter(1, [&] { log.push_back("second at " + std::to_string(int(loop.now() - start))); });
    });
    loop.advance(5);
    EXPECT_EQ(log, (std::vector<std::string>{"first at 1", "second at 2"}));
    EXPECT_DOUBLE_EQ(loop.now() - start, 5);
}

TEST_F(RunLoopTest, MovedFireDateAndManualFire) {
    int fires = 0;
    auto timer = NSTimer::scheduledTimer(10, false, [&](NSTimer&) { ++fires; });
    timer->setFireDate(loop.now() + 1);
    loop.advance(1);
    EXPECT_EQ(fires, 1);
    EXPECT_FALSE(timer->isValid());
    auto manual = NSTimer::scheduledTimer(10, true, [&](NSTimer&) { ++fires; });
    manual->fire();
    EXPECT_EQ(fires, 2);
    EXPECT_TRUE(manual->isValid());  // firing by hand leaves a repeating timer scheduled
    manual->invalidate();
    loop.advance(20);
    EXPECT_EQ(fires, 2);
}

// Sources that wait on descriptors share one wait: the network's replies must not sit
// unread while another source (the push listener) sleeps out a slice of its own.
namespace {
struct Pipe {
    int fds[2] = {-1, -1};
    Pipe() { EXPECT_EQ(::pipe2(fds, O_NONBLOCK | O_CLOEXEC), 0); }
    ~Pipe() {
        for (int fd : fds)
            if (fd >= 0) ::close(fd);
    }
    void write() const { EXPECT_EQ(::write(fds[1], "x", 1), 1); }
};

// A source watching one descriptor, noting what each wait found on it.
struct WatchedSource {
    int fd = -1;
    double wait = -1;  // a bound it puts on the wait; none when negative
    std::function<void()> prepared;
    std::vector<short> found;
    int id = 0;

    void add(RunLoop& loop) {
        id = loop.addDescriptorSource({[this](std::vector<pollfd>& fds, double& maxWait) {
                                           if (fd >= 0) fds.push_back({fd, POLLIN, 0});
                                           if (wait >= 0) maxWait = std::min(maxWait, wait);
                                           if (prepared) prepared();
                                       },
                                       [this](const pollfd* fds, std::size_t count) {
                                           found.push_back(count ? fds[0].revents : short(-1));
                                       }});
    }
    ~WatchedSource() {
        if (id) RunLoop::main().removeDescriptorSource(id);
    }
};
}  // namespace

TEST_F(RunLoopTest, ADescriptorReadyDuringTheWaitEndsItForItsOwnSourceAlone) {
    loop.runOnce(0);  // a wake-up left by earlier work would end the wait before the write
    Pipe idle, busy;
    WatchedSource quiet, talking;
    quiet.fd = idle.fds[0];
    talking.fd = busy.fds[0];
    std::promise<void> waiting;
    // The write comes from another thread once the loop is about to wait.
    talking.prepared = [&] { waiting.set_value(); };
    quiet.add(loop);
    talking.add(loop);
    std::thread writer([&] {
        waiting.get_future().wait();
        busy.write();
    });
    loop.runOnce(600);  // would sleep out the bound if the write went unseen
    writer.join();
    ASSERT_EQ(talking.found.size(), 1u);
    EXPECT_TRUE(talking.found[0] & POLLIN);
    EXPECT_EQ(quiet.found, std::vector<short>{0});
}

TEST_F(RunLoopTest, DescriptorWaitEndsOnWakeUpAndAtASourcesOwnBound) {
    loop.runOnce(0);
    Pipe idle;
    WatchedSource source;
    source.fd = idle.fds[0];
    std::promise<void> waiting;
    source.prepared = [&] { waiting.set_value(); };
    source.add(loop);
    std::thread waker([&] {
        waiting.get_future().wait();
        loop.wakeUp();
    });
    loop.runOnce(600);
    waker.join();
    EXPECT_EQ(source.found, std::vector<short>{0});

    // A source with work due bounds the wait to nothing.
    source.prepared = nullptr;
    source.wait = 0;
    loop.runOnce(600);
    EXPECT_EQ(source.found, (std::vector<short>{0, 0}));

    // A removed source is neither asked nor told.
    loop.removeDescriptorSource(source.id);
    source.id = 0;
    loop.dispatchAsync([] {});  // a turn with work pending does not wait
    loop.runOnce(600);
    EXPECT_EQ(source.found.size(), 2u);
}

// A window host's waker pokes the window it is about to destroy: once removeWaiter
// returns, no other thread may still be in that waker, nor enter it later.
namespace {
// A waker that takes its time, noting each call's start and end.
struct SlowWaker {
    std::atomic<int> entered{0};
    std::atomic<int> finished{0};
    std::promise<void> firstCall;
    std::atomic<bool> firstNoted{false};

    void operator()() {
        entered.fetch_add(1);
        if (!firstNoted.exchange(true)) firstCall.set_value();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the slow waker modelled, not a wait
        finished.fetch_add(1);
    }
};
}  // namespace

TEST_F(RunLoopTest, RemovingAWaiterWaitsOutItsRunningWakerAndNoCallStartsAfter) {
    SlowWaker slow;
    std::atomic<int> otherCalls{0};
    int slowId = loop.addWaiter([](double) {}, [&] { slow(); });
    int otherId = loop.addWaiter([](double) {}, [&] { otherCalls.fetch_add(1); });
    std::atomic<bool> stop{false};
    std::thread network([&] {
        while (!stop.load()) loop.wakeUp();
    });

    slow.firstCall.get_future().wait();
    loop.removeWaiter(slowId);
    int enteredAtRemoval = slow.entered.load();
    EXPECT_EQ(slow.finished.load(), enteredAtRemoval) << "a call was still running when removeWaiter returned";

    // Wake-ups go on for the waiter still listed, and none reaches the removed one.
    int othersSeen = otherCalls.load();
    while (otherCalls.load() < othersSeen + 3) std::this_thread::yield();
    stop = true;
    network.join();
    EXPECT_EQ(slow.entered.load(), enteredAtRemoval) << "a call started after removeWaiter returned";
    loop.removeWaiter(otherId);
}

TEST_F(RunLoopTest, AWakerMayRemoveItsOwnWaiter) {
    int calls = 0;
    int id = 0;
    id = loop.addWaiter([](double) {}, [&] {
        ++calls;
        loop.removeWaiter(id);
    });
    // On the main thread and on another one: neither waits on the call it is in.
    loop.wakeUp();
    EXPECT_EQ(calls, 1);
    id = loop.addWaiter([](double) {}, [&] {
        ++calls;
        loop.removeWaiter(id);
    });
    std::thread([&] { loop.wakeUp(); }).join();
    EXPECT_EQ(calls, 2);
    loop.wakeUp();
    EXPECT_EQ(calls, 2);
}

// What a removed waiter or source held may hand work to the loop as it is destroyed (a
// window's last reference going, say): its destruction must not find the loop locked.
TEST_F(RunLoopTest, WhatARemovalDestroysMayDispatchToTheLoop) {
    // Dispatches a block when the last copy of the function holding it goes.
    struct DispatchesWhenDestroyed {
        RunLoop& loop;
        bool& ran;
        ~DispatchesWhenDestroyed() {
            loop.dispatchAsync([&ran = ran] { ran = true; });
        }
    };
    enum class Holder { Waiter, Waker, Source };
    for (auto holder : {Holder::Waiter, Holder::Waker, Holder::Source}) {
        SCOPED_TRACE(static_cast<int>(holder));
        bool ran = false;
        std::shared_ptr<DispatchesWhenDestroyed> held(new DispatchesWhenDestroyed{loop, ran});
        if (holder == Holder::Source) {
            RunLoop::DescriptorSource source;
            source.prepare = [held](std::vector<pollfd>&, double&) {};
            held.reset();
            loop.removeDescriptorSource(loop.addDescriptorSource(std::move(source)));
        } else {
            int id = holder == Holder::Waiter ? loop.addWaiter([held](double) {})
                                              : loop.addWaiter([](double) {}, [held] {});
            held.reset();
            loop.removeWaiter(id);
        }
        loop.runPending();
        EXPECT_TRUE(ran);
    }
}

// Two wakers, each inside on a thread of its own, each removing the other's waiter: neither
// may wait for the other.
TEST_F(RunLoopTest, TwoWakersRemovingEachOthersWaitersBothReturn) {
    std::atomic<std::thread::id> firstThread, secondThread;
    std::atomic<int> inside{0};
    int firstId = 0, secondId = 0;
    std::atomic<bool> idsKnown{false};
    // Each waker acts on its own thread only: it waits until both are inside, then removes
    // the other's waiter.
    auto waker = [&](std::atomic<std::thread::id>& mine, int& other) {
        return [&, mine = &mine, other = &other] {
            if (std::this_thread::get_id() != mine->load() || !idsKnown.load()) return;
            inside.fetch_add(1);
            while (inside.load() < 2) std::this_thread::yield();
            loop.removeWaiter(*other);
        };
    };
    firstId = loop.addWaiter([](double) {}, waker(firstThread, secondId));
    secondId = loop.addWaiter([](double) {}, waker(secondThread, firstId));
    idsKnown = true;
    std::thread first([&] {
        firstThread = std::this_thread::get_id();
        while (secondThread.load() == std::thread::id()) std::this_thread::yield();
        loop.wakeUp();
    });
    std::thread second([&] {
        secondThread = std::this_thread::get_id();
        while (firstThread.load() == std::thread::id()) std::this_thread::yield();
        loop.wakeUp();
    });
    first.join();
    second.join();
    EXPECT_EQ(inside.load(), 2);
    // Both are gone: no waker is called any more.
    inside = 0;
    loop.wakeUp();
    EXPECT_EQ(inside.load(), 0);
}
