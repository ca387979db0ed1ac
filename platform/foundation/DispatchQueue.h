#pragma once
// A serial queue on a thread of its own: blocks run one at a time, in the order given.
// Work that must not hold up the main loop (decoding pictures, file reads and writes)
// goes here; results go back with RunLoop::main().dispatchAsync().
//
// A queue lives for the whole process once made, so blocks never outlive their thread.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

class DispatchQueue {
public:
    // A new queue that is never destroyed; the name shows in debuggers.
    static DispatchQueue& make(const std::string& name);

    // Thread-safe.
    void async(std::function<void()> block);
    // Runs the block on the queue and waits for it (never from the queue itself).
    void sync(const std::function<void()>& block);

    DispatchQueue(const DispatchQueue&) = delete;
    DispatchQueue& operator=(const DispatchQueue&) = delete;

private:
    explicit DispatchQueue(const std::string& name);
    void run();

    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> blocks_;
    std::thread thread_;
};

VELMORA_PLATFORM_EXPORT_END
