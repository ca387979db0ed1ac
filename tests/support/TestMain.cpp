// Every test binary's main: GoogleTest's, then the start of the process's end, so that no
// worker of the platform is still at work while exit tears libraries down.

#include <gtest/gtest.h>

#include "foundation/ProcessExit.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    return ProcessExit::finish(RUN_ALL_TESTS());
}
