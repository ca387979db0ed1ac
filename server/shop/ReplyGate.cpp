/*
 * A one-way latch: once open() runs nothing closes it again, and every thread in waitOpen wakes.
 */
#include "ReplyGate.h"

namespace testshop {

void ReplyGate::open() {
    {
        std::lock_guard lock(mutex_);
        open_ = true;
    }
    opened_.notify_all();
}

bool ReplyGate::waitOpen(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    // The predicate returns at once when the gate is already open and guards against spurious
    // wakeups.
    return opened_.wait_for(lock, limit, [this] { return open_; });
}

}  // namespace testshop
