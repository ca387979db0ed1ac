/*
 * Sizes a listener's connection room from the open-file limit: raiseOpenFileLimit lifts the soft
 * limit to the hard one once and reports it, connectionsPerListener splits what is left, and
 * shareOfOneClient caps one address.
 */
#include "OpenFileLimit.h"

#include <sys/resource.h>

#include <algorithm>
#include <mutex>

namespace testgate {

namespace {
constexpr std::size_t kKeptForTheProcess = 256;
constexpr std::size_t kMostPerClient = 64;
}  // namespace

std::size_t raiseOpenFileLimit() {
    static std::once_flag raised;
    std::call_once(raised, [] {
        rlimit limit{};
        if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
            limit.rlim_cur = limit.rlim_max;
            setrlimit(RLIMIT_NOFILE, &limit);
        }
    });
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 1 << 20;
    return static_cast<std::size_t>(limit.rlim_cur);
}

std::size_t connectionsPerListener(std::size_t openFiles, std::size_t listeners) {
    // Example: 1024 files and 2 listeners give 1024 - 256 = 768 usable, and 768 / 4 = 192 each;
    // with 256 files, half is kept back instead.
    auto usable = openFiles > 2 * kKeptForTheProcess ? openFiles - kKeptForTheProcess : openFiles / 2;
    return std::max<std::size_t>(16, usable / (2 * std::max<std::size_t>(1, listeners)));
}

std::size_t shareOfOneClient(std::size_t connections) {
    // Example: 192 connections give 12 per client.
    return std::clamp<std::size_t>(connections / 16, 4, kMostPerClient);
}

}  // namespace testgate
