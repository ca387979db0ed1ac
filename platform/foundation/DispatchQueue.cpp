/*
 * Runs each queue's blocks on its own detached thread, and stops every queue when the process
 * ends. make records each queue in a global list and, with the first one, registers stopAll with
 * ProcessExit. async appends under the queue's mutex and wakes run, which takes one block at a
 * time and marks running_ around it. At exit, stopAll sets every queue's ending_, which refuses
 * later blocks and, for DropWaiting, empties the backlog. It then waits on idle_ for each queue
 * until the deadline.
 */
#include "foundation/DispatchQueue.h"

#include <pthread.h>

#include <cstdio>
#include <future>
#include <memory>
#include <vector>

#include "foundation/ProcessExit.h"

namespace {

struct AllQueues {
    std::mutex mutex;
    std::vector<DispatchQueue*> queues;
    bool ending = false;
};

// Never destroyed, as the queues themselves.
AllQueues& allQueues() {
    static auto* all = new AllQueues();
    return *all;
}

}  // namespace

DispatchQueue& DispatchQueue::make(const std::string& name, AtExit atExit) {
    // Never destroyed: its thread may still be waiting when static objects go away.
    auto* queue = new DispatchQueue(name, atExit);
    AllQueues& all = allQueues();
    bool first = false;
    {
        std::lock_guard lock(all.mutex);
        first = all.queues.empty();
        all.queues.push_back(queue);
        // A queue made after the exit began refuses blocks from the start.
        if (all.ending) queue->stopTakingBlocks();
    }
    // Only the first queue registers stopAll, which then covers every queue in the list.
    if (first) ProcessExit::addWorkers(stopAll);
    return *queue;
}

DispatchQueue::DispatchQueue(const std::string& name, AtExit atExit)
    : name_(name), atExit_(atExit), thread_([this] { run(); }) {
    threadId_ = thread_.get_id();
    // Linux limits a thread name to 15 characters plus the terminator.
    pthread_setname_np(thread_.native_handle(), name.substr(0, 15).c_str());
    // The thread is detached: the object is never destroyed, so run may use this for the whole
    // process.
    thread_.detach();
}

void DispatchQueue::async(std::function<void()> block) {
    if (!block) return;
    {
        std::lock_guard lock(mutex_);
        if (ending_) return;
        blocks_.push_back(std::move(block));
    }
    ready_.notify_one();
}

void DispatchQueue::sync(const std::function<void()>& block) {
    // The promise goes with the block, so a block the exit drops ends the wait too.
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    // block is captured by reference because sync does not return until the block has run or been
    // dropped.
    async([&block, done = std::move(done)] {
        block();
        done->set_value();
    });
    finished.wait();
}

void DispatchQueue::run() {
    for (;;) {
        std::function<void()> block;
        {
            std::unique_lock lock(mutex_);
            ready_.wait(lock, [this] { return !blocks_.empty(); });
            block = std::move(blocks_.front());
            blocks_.pop_front();
            // running_ is set under the same lock as the pop, so an exit never sees an empty queue
            // while a block is about to run.
            running_ = true;
        }
        block();
        block = nullptr;  // what it holds goes before the exit's wait ends, too
        {
            std::lock_guard lock(mutex_);
            running_ = false;
        }
        idle_.notify_all();
    }
}

bool DispatchQueue::stopAll(ProcessExit::Deadline deadline) {
    std::vector<DispatchQueue*> queues;
    {
        AllQueues& all = allQueues();
        std::lock_guard lock(all.mutex);
        all.ending = true;
        queues = all.queues;
    }
    // Every queue stops taking blocks before any is waited for.
    for (DispatchQueue* queue : queues) queue->stopTakingBlocks();
    bool idle = true;
    // The wait comes first in the expression, so every queue is waited for even after one is late.
    for (DispatchQueue* queue : queues) idle = queue->waitUntilIdle(deadline) && idle;
    return idle;
}

void DispatchQueue::stopTakingBlocks() {
    // Declared before the lock, so dropped blocks are destroyed after mutex_ is released; their
    // destruction ends the waits of sync calls.
    std::deque<std::function<void()>> dropped;
    std::lock_guard lock(mutex_);
    ending_ = true;
    if (atExit_ == AtExit::DropWaiting) dropped.swap(blocks_);
}

bool DispatchQueue::waitUntilIdle(ProcessExit::Deadline deadline) {
    // The exit began inside one of this queue's blocks: nothing of it can run meanwhile.
    if (std::this_thread::get_id() == threadId_) return true;
    std::unique_lock lock(mutex_);
    // With FinishWaiting the backlog is still there, so this also waits for it to drain.
    if (idle_.wait_until(lock, deadline, [this] { return !running_ && blocks_.empty(); })) return true;
    std::fprintf(stderr, "exit: the queue %s is still at work\n", name_.c_str());
    return false;
}
