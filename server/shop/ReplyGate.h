#pragma once
// A gate a test puts on a scripted reply: the shop holds that answer until the test opens
// the gate, so that other replies overtake it without the test counting on real time.

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace testshop {

class ReplyGate {
public:
    void open();
    // Waits until the gate is open or the time is up; answers whether it is open.
    bool waitOpen(std::chrono::milliseconds limit);

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
};

}  // namespace testshop
