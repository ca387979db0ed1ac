#pragma once
// The wall clock in whole seconds since 1970: the time a signed request states (T), which the
// shop checks against its own clock.

#include <chrono>
#include <cstdint>

inline std::int64_t wallSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}
