#pragma once
// The start of a process's end. The platform's workers (the dispatch queues, the camera's
// frame reader, the network library's load) are threads nobody joins. Left alone they go on
// while exit tears libraries down under them: the crypto library's cleanup, registered when
// it first set up, frees what a digest on a picture queue is reading. So an exit begins with
// finish(): each kind of worker starts nothing new and the work under way ends before any
// exit handler or static destructor runs.
//
// The app's main and the tests' main call finish() as they return. Any other exit calls it
// from a handler registered after the crypto library's own (handlers run newest first).

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <chrono>
#include <functional>

namespace ProcessExit {

// The longest an exit waits for work under way: the few seconds a phone gives an app that
// ends, within which even the largest picture the platform decodes (40 million pixels, about
// 2 s) is done. A worker still busy then is stuck (a camera or a disk that does not answer)
// or starved: the process ends at once with its status, output flushed and nothing torn
// down, so it neither hangs nor crashes.
constexpr double kWorkWaitSeconds = 5;

using Deadline = std::chrono::steady_clock::time_point;

// Adds how one kind of worker stops for the exit: it starts no new work, waits until the
// deadline for what is under way and answers whether nothing still runs. Called once, on the
// thread that ends the process; added after the exit began, it is called at once.
void addWorkers(std::function<bool(Deadline)> stop);

// Stops every kind of worker (the first call only) and answers status. When work is still
// under way at the deadline, ends the process with status instead of returning.
int finish(int status);

}  // namespace ProcessExit

VELMORA_PLATFORM_EXPORT_END
