#pragma once
// The listeners' workers: a connection is served by one worker for as long as it is kept
// alive, so there are many of them at most, but they are started as connections come
// (and then kept) rather than all at start-up, which would cost a shop's start more than
// its database does.

#include <httplib.h>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace testshop {

class WorkerPool : public httplib::TaskQueue {
public:
    explicit WorkerPool(std::size_t most) : most_(most) {}
    ~WorkerPool() override { shutdown(); }
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void enqueue(std::function<void()> job) override;
    void shutdown() override;

private:
    void work();

    const std::size_t most_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> threads_;
    std::size_t idle_ = 0;
    bool stopping_ = false;
};

}  // namespace testshop
