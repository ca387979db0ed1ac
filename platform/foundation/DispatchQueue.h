#pragma once
// A serial queue on a thread of its own: blocks run one at a time, in the order given.
// Work that must not hold up the main loop (decoding pictures, file reads and writes)
// goes here; results go back with RunLoop::main().dispatchAsync().
//
// A queue lives for the whole process once made, so blocks never outlive their thread. When
// the process begins to end (ProcessExit::finish), each queue takes no new block, drops the
// blocks it has not begun (or, made with AtExit::FinishWaiting, runs them first), and the
// exit waits for the block under way, within ProcessExit::kWorkWaitSeconds. Results that a
// block then posts to the main loop are never run: the loop does not turn again.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

class DispatchQueue {
public:
    // What becomes of blocks not yet begun when the process ends.
    enum class AtExit {
        DropWaiting,    // dropped: of no use to a process that ends
        FinishWaiting,  // run before the exit goes on (files the next start reads)
    };

    // A new queue that is never destroyed; the name shows in debuggers.
    static DispatchQueue& make(const std::string& name, AtExit atExit = AtExit::DropWaiting);

    // Thread-safe. Once the process ends, the block is dropped.
    void async(std::function<void()> block);
    // Runs the block on the queue and waits for it (never from the queue itself). Once the
    // process ends, returns without running it.
    void sync(const std::function<void()>& block);

    DispatchQueue(const DispatchQueue&) = delete;
    DispatchQueue& operator=(const DispatchQueue&) = delete;

private:
    DispatchQueue(const std::string& name, AtExit atExit);
    void run();
    // The exit's part: every queue stops, then each is waited for until the deadline.
    static bool stopAll(std::chrono::steady_clock::time_point deadline);
    void stopTakingBlocks();
    bool waitUntilIdle(std::chrono::steady_clock::time_point deadline);

    const std::string name_;
    const AtExit atExit_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> blocks_;
    bool running_ = false;
    bool ending_ = false;
    std::thread thread_;
    std::thread::id threadId_;
};

VELMORA_PLATFORM_EXPORT_END
