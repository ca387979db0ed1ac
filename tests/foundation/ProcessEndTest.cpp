// A test binary that ends while a queue's block is at work in the crypto library (as the
// picture cache's digests are), run as a child process: the block runs to its end before
// exit tears libraries down, a block still waiting never runs, and the process ends with
// status 0, not a signal.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <future>
#include <string>

#include "../support/ChildProcess.h"
#include "foundation/DispatchQueue.h"
#include "foundation/MD5.h"
#include "foundation/Sandbox.h"

namespace {

constexpr const char* kChildVariable = "VELMORA_PROCESS_END_CHILD";
// Long enough that an exit which does not wait for the block overtakes it.
constexpr int kDigests = 50000;

// Unbuffered, so the lines keep the order they happened in.
void say(const char* line) { [[maybe_unused]] auto written = ::write(STDOUT_FILENO, line, std::strlen(line)); }

// The child: its test body returns while the block digests, and the binary ends.
TEST(ProcessEnd, EndsWhileABlockDigests) {
    if (!std::getenv(kChildVariable)) GTEST_SKIP() << "run as a child by the test below";
    md5Hex("the crypto library sets up, and registers its cleanup, before the handler below");
    static DispatchQueue& queue = DispatchQueue::make("process-end");
    std::atexit([] { say("exit handlers began\n"); });
    std::promise<void> began;
    queue.async([&began] {
        say("block began\n");
        began.set_value();
        std::string digest;
        for (int i = 0; i < kDigests; ++i) digest = md5Hex(digest);
        say("block ended\n");
    });
    queue.async([] { say("waiting block ran\n"); });
    began.get_future().wait();
}

TEST(ProcessEnd, ABlockUnderWayEndsBeforeTheExitTearsLibrariesDown) {
    namespace fs = std::filesystem;
    fs::path folder = fs::path(Sandbox::temporaryDirectory()) / "process-end";
    fs::create_directories(folder);
    fs::path output = folder / "output.txt";
    int status = childprocess::runToEnd(
        {fs::read_symlink("/proc/self/exe").string(), "--gtest_filter=ProcessEnd.EndsWhileABlockDigests"},
        {{kChildVariable, "1"}, {"ASAN_OPTIONS", "detect_leaks=0"}}, folder, output);
    ASSERT_NE(status, -1) << "the child did not start";
    std::string text = childprocess::readAll(output);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status) << "\n" << text;
    EXPECT_EQ(WEXITSTATUS(status), 0) << text;
    ASSERT_NE(text.find("block began"), std::string::npos) << text;
    // Without the exit handlers only when the block outlasted the exit's wait: then the
    // process ended without tearing anything down.
    auto ended = text.find("block ended"), exiting = text.find("exit handlers began");
    if (exiting != std::string::npos) {
        ASSERT_NE(ended, std::string::npos) << text;
        EXPECT_LT(ended, exiting) << text;
    }
    EXPECT_EQ(text.find("waiting block ran"), std::string::npos) << text;
    fs::remove_all(folder);
}

}  // namespace
