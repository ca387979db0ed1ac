#include "foundation/DispatchQueue.h"

#include <pthread.h>

#include <future>

DispatchQueue& DispatchQueue::make(const std::string& name) {
    // Never destroyed: its thread may still be waiting when static objects go away.
    return *new DispatchQueue(name);
}

DispatchQueue::DispatchQueue(const std::string& name) : thread_([this] { run(); }) {
    pthread_setname_np(thread_.native_handle(), name.substr(0, 15).c_str());
    thread_.detach();
}

void DispatchQueue::async(std::function<void()> block) {
    if (!block) return;
    {
        std::lock_guard lock(mutex_);
        blocks_.push_back(std::move(block));
    }
    ready_.notify_one();
}

void DispatchQueue::sync(const std::function<void()>& block) {
    std::promise<void> done;
    async([&] {
        block();
        done.set_value();
    });
    done.get_future().wait();
}

void DispatchQueue::run() {
    for (;;) {
        std::function<void()> block;
        {
            std::unique_lock lock(mutex_);
            ready_.wait(lock, [this] { return !blocks_.empty(); });
            block = std::move(blocks_.front());
            blocks_.pop_front();
        }
        block();
    }
}
