// The network library is loaded while the program runs. Where it cannot be (here a
// broken file first on the library path, in a fresh process of this test binary), every
// request fails with an error that says so, the reason is logged once, and nothing crashes.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "LocalServer.h"
#include "foundation/RunLoop.h"
#include "foundation/Sandbox.h"
#include "net/HTTPClient.h"
#include "net/NSHTTPCookieStorage.h"
#include "tests/support/ChildProcess.h"

namespace {

constexpr const char* kChildFlag = "VELMORA_TEST_BROKEN_NETWORK_LIBRARY";

TEST(NetworkLibraryMissing, RequestsFailWithASayingErrorAndTheReasonIsLoggedOnce) {
    namespace fs = std::filesystem;
    fs::path folder = fs::path(Sandbox::temporaryDirectory()) / "broken-library";
    fs::create_directories(folder);
    std::ofstream(folder / "libcurl.so.4") << "not a library\n";
    fs::path output = fs::path(Sandbox::temporaryDirectory()) / "child-output.txt";

    std::string self = fs::read_symlink("/proc/self/exe").string();
    int status = childprocess::runToEnd({self, "--gtest_filter=NetworkLibraryMissingChild.*"},
                                        {{"LD_LIBRARY_PATH", folder.string()}, {kChildFlag, "1"}}, {}, output);
    ASSERT_NE(status, -1) << "the child did not start";
    std::string log = childprocess::readAll(output);
    ASSERT_TRUE(WIFEXITED(status)) << log;
    EXPECT_EQ(WEXITSTATUS(status), 0) << log;
    EXPECT_NE(log.find("[  PASSED  ] 1 test"), std::string::npos) << log;
    int said = 0;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("HTTP: the network library could not be loaded: ", 0) == 0) {
            ++said;
            EXPECT_NE(line.find("libcurl.so.4"), std::string::npos) << line;
        }
    EXPECT_EQ(said, 1) << log;
}

// Run by the test above, in a process where the library cannot be loaded.
TEST(NetworkLibraryMissingChild, EveryRequestFails) {
    if (!std::getenv(kChildFlag)) GTEST_SKIP() << "started by NetworkLibraryMissing";
    RunLoop::main().setClock(std::make_shared<SystemClock>());
    auto client = HTTPClient::client();
    std::string url = "http://127.0.0.1:" + std::to_string(closedPort()) + "/echo";
    int failures = 0;
    auto failed = [&](const HTTPResponse& response, const std::shared_ptr<NSError>& error) {
        ++failures;
        ASSERT_TRUE(error);
        EXPECT_EQ(error->domain(), NSURLErrorDomain);
        EXPECT_EQ(error->localizedDescription().rfind("The network library could not be loaded: ", 0), 0u)
            << error->localizedDescription();
        EXPECT_EQ(response.statusCode, 0);
    };
    auto succeeded = [](const HTTPResponse&, const Value&) { ADD_FAILURE() << "a request succeeded"; };
    Value parameters = Value::dictionary({{"Word", Value("红 色")}});
    client->GET(url, parameters, succeeded, failed);
    client->POST(url, parameters, succeeded, failed);
    client->POST(
        url, parameters, [](MultipartFormData& form) { form.appendPartWithFileData(std::string("x"), "f", "a.png", "image/png"); },
        succeeded, failed);
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return failures == 3; }, 20));
    // A request made after the failure is answered the same way.
    client->GET(url, Value(), succeeded, failed);
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return failures == 4; }, 20));

    // The cookie store, on curl too, keeps nothing and does not crash.
    NSHTTPCookie cookie;
    cookie.name = "session";
    cookie.value = "1";
    cookie.domain = "127.0.0.1";
    NSHTTPCookieStorage::sharedHTTPCookieStorage().setCookie(cookie);
    EXPECT_TRUE(NSHTTPCookieStorage::sharedHTTPCookieStorage().cookies().empty());
}

}  // namespace
