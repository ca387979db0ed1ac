// A change the shop has answered is on disk: the shop runs in a process of its own (this
// test binary again, in the child case below), is killed outright after the answer, and a
// new shop on the same database file finds the change.

#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "RequestSignature.h"
#include "ShopState.h"
#include "TestShopServer.h"
#include "foundation/Sandbox.h"

extern char** environ;

namespace testshop {
namespace {

constexpr const char* kChildDatabase = "VELMORA_DURABILITY_CHILD_DB";
constexpr std::int64_t kClock = 1'800'000'000;

ServerOptions shopOptions(const std::string& database) {
    ServerOptions options;
    options.dataDir = ServerOptions::demoDataDir();
    options.databasePath = database;
    options.passwordHashIterations = 1000;
    options.clock = [] { return kClock; };
    return options;
}

// Runs only as the child: serves a shop on the file it is given, tells its web port on
// stdout, and ends when its parent closes stdin (or kills it).
TEST(ShopProcessChild, ServesUntilItsParentLetsGo) {
    const char* database = std::getenv(kChildDatabase);
    if (!database) GTEST_SKIP() << "runs as the child of ShopDurability only";
    TestShopServer shop(shopOptions(database));
    shop.start();
    std::printf("port %d\n", shop.webPort());
    std::fflush(stdout);
    char byte;
    while (::read(0, &byte, 1) > 0) {
    }
    std::_Exit(0);
}

class ShopProcess {
public:
    explicit ShopProcess(const std::string& database) {
        int toChild[2], fromChild[2];
        if (::pipe(toChild) != 0 || ::pipe(fromChild) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
        posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
        posix_spawn_file_actions_addclose(&actions, toChild[1]);
        posix_spawn_file_actions_addclose(&actions, fromChild[0]);
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) env.emplace_back(*e);
        env.push_back(std::string(kChildDatabase) + "=" + database);
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
        std::string filter = "--gtest_filter=ShopProcessChild.*";
        char* argv[] = {self.data(), filter.data(), nullptr};
        if (posix_spawn(&pid_, self.c_str(), &actions, nullptr, argv, envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(toChild[0]);
        ::close(fromChild[1]);
        stdin_ = toChild[1];
        // The child's first line of its own names the port; gtest's banner lines come before.
        FILE* out = ::fdopen(fromChild[0], "r");
        char line[512];
        while (pid_ > 0 && out && std::fgets(line, sizeof line, out))
            if (std::sscanf(line, "port %d", &port_) == 1) break;
        if (out) std::fclose(out);
    }
    ~ShopProcess() {
        if (stdin_ >= 0) ::close(stdin_);
        kill();
    }
    int port() const { return port_; }
    void kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int stdin_ = -1;
    int port_ = 0;
};

TEST(ShopDurability, AnAnsweredChangeSurvivesTheShopProcessBeingKilled) {
    auto database = (std::filesystem::path(Sandbox::temporaryDirectory()) / "durable-shop.sqlite").string();
    auto signing = SigningSettings::fromEnvironment();
    {
        ShopProcess shop(database);
        ASSERT_GT(shop.port(), 0) << "the shop process did not start";
        httplib::Client web("127.0.0.1", shop.port());
        auto login = web.Post("/Account/Login", nlohmann::json{{"Loginname", "13800138000"}, {"Pwd", "velmora123"}}.dump(),
                              "application/json");
        ASSERT_TRUE(login);
        auto token = nlohmann::json::parse(login->body)["Data"]["Token"].get<std::string>();
        nlohmann::json add{{"Product_ID", "1001"}, {"Num", "4"}, {"CusNo", "10001"}, {"Color_ID", "1"}, {"Style_ID", "2"}};
        auto added = web.Post("/Account/CartAdd", {{"Authorization", "Bearer " + token}},
                              signedCopy(add, "/Account/CartAdd", signing, kClock).dump(), "application/json");
        ASSERT_TRUE(added);
        ASSERT_EQ(nlohmann::json::parse(added->body)["Code"], 200) << added->body;
        shop.kill();
    }
    TestShopServer reopened(shopOptions(database));
    EXPECT_EQ(reopened.state().carts.countOfLine(10001, 1001, "1", "2"), 4);
}

}  // namespace
}  // namespace testshop
