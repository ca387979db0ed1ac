// Every test process starts in a sandbox of its own, so that tests running side by side
// never share user defaults or files, and nothing lands in the developer's real home.
// The sandbox is removed when the process ends.

#include "foundation/Sandbox.h"

namespace {
const bool kFreshSandbox = [] {
    Sandbox::useTemporaryHome();
    return true;
}();
}  // namespace
