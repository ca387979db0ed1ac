#pragma once
// The transfer engine under every HTTP client: one libcurl multi handle driven by the
// main run loop. Transfers progress while the loop waits on its event sources, and each
// completion runs on a later turn of the main loop, so no caller code runs on another
// thread and nothing runs inside start().
//
// libcurl is not linked but loaded in the background (CurlLibrary), starting when the
// engine is first asked for. Transfers started before the load has ended are handed to
// curl on the first turn after it; until then the loop's wait is a wait for the load.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <cstddef>
#include <functional>
#include <memory>

#include "net/HTTPTransfer.h"

class HTTPEngine {
public:
    static HTTPEngine& shared();

    // Starts a transfer; the completion runs once, on the main loop.
    void start(HTTPRequest request, HTTPCompletion completion);
    std::size_t activeCount() const;

    // Told whenever the number of running transfers changes (the activity indicator).
    void setActivityObserver(std::function<void(std::size_t)> observer);

private:
    HTTPEngine();
    struct State;
    std::unique_ptr<State> state_;
};

VELMORA_PLATFORM_EXPORT_END
