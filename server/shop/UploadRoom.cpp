#include "UploadRoom.h"

namespace testshop {

bool UploadRoom::take(std::uint64_t bytes) {
    auto held = held_.load();
    do {
        if (held > limit_ || bytes > limit_ - held) return false;
    } while (!held_.compare_exchange_weak(held, held + bytes));
    return true;
}

}  // namespace testshop
