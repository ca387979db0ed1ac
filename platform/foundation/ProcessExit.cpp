#include "foundation/ProcessExit.h"

#include <openssl/crypto.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <utility>
#include <vector>

namespace {

struct ExitWorkers {
    std::mutex mutex;
    std::vector<std::function<bool(ProcessExit::Deadline)>> stops;
    bool finished = false;
};

// Never destroyed: the exit's own handler reads it while static objects go away.
ExitWorkers& exitWorkers() {
    static auto* workers = new ExitWorkers();
    return *workers;
}

ProcessExit::Deadline exitDeadline() {
    return std::chrono::steady_clock::now() +
           std::chrono::duration_cast<std::chrono::steady_clock::duration>(
               std::chrono::duration<double>(ProcessExit::kWorkWaitSeconds));
}

// For an exit that did not begin with finish(): exit() and a return from a main that does
// not call it. on_exit hands over the status.
void finishAtExit(int status, void*) { ProcessExit::finish(status); }

}  // namespace

void ProcessExit::addWorkers(std::function<bool(Deadline)> stop) {
    if (!stop) return;
    ExitWorkers& workers = exitWorkers();
    {
        std::lock_guard lock(workers.mutex);
        if (!workers.finished) {
            if (workers.stops.empty()) {
                // The crypto library registers its cleanup as it first sets up: set up now, so
                // that cleanup is older than this handler and runs after it.
                OPENSSL_init_crypto(0, nullptr);
                on_exit(finishAtExit, nullptr);
            }
            workers.stops.push_back(std::move(stop));
            return;
        }
    }
    stop(exitDeadline());
}

int ProcessExit::finish(int status) {
    ExitWorkers& workers = exitWorkers();
    std::vector<std::function<bool(Deadline)>> stops;
    {
        std::lock_guard lock(workers.mutex);
        if (workers.finished) return status;
        workers.finished = true;
        stops.swap(workers.stops);
    }
    Deadline deadline = exitDeadline();
    bool stopped = true;
    for (auto& stop : stops) stopped = stop(deadline) && stopped;
    if (!stopped) {
        std::fprintf(stderr, "exit: work still under way after %g s; the process ends without tearing down\n",
                     kWorkWaitSeconds);
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}
