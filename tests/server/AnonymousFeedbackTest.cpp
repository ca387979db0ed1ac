// Feedback sent without a sign-in: anyone can sign it, so one client address is held to a
// burst and then a rate, and all such feedback together to a number of rows and bytes.
// Whoever floods it is refused; another address, a signed-in customer and everything kept
// go on as before.

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ClientRate.h"
#include "FeedbackLimits.h"
#include "FeedbackPaces.h"
#include "ShopServerFixture.h"
#include "ShopState.h"
#include "tests/support/LoopbackPost.h"

namespace testshop {
namespace {

constexpr const char* kTooOften = "反馈提交过于频繁，请稍后再试";
constexpr const char* kFull = "未登录用户的反馈已达上限，请登录后再提交";

class AnonymousFeedback : public ShopServerFixture {
protected:
    // A fresh shop with these limits in place of the fixture's; on runDir when given.
    void restart(const FeedbackLimits& limits, const std::string& runDir = "") {
        server->stop();
        server.reset();
        ServerOptions options;
        options.dataDir = ServerOptions::demoDataDir();
        options.passwordHashIterations = 1000;
        options.clock = [this] { return clock.load(); };
        options.feedbackLimits = limits;
        options.runDir = runDir;
        server = std::make_unique<TestShopServer>(options);
        server->start();
        web = std::make_unique<httplib::Client>("127.0.0.1", server->webPort());
    }

    nlohmann::json form(const std::string& info) {
        return {{"OSType", 1}, {"OSVersion", "8.0"}, {"AppVersion", "2.3.1"}, {"Info", info}};
    }

    // Signed feedback from a loopback address of its own, without a sign-in.
    nlohmann::json sendFrom(const std::string& address, const std::string& info) {
        auto body = signedBody(form(info), "/Common/Feedback");
        auto reply = postFrom(address, server->webPort(), "/Common/Feedback", body.dump());
        auto parsed = nlohmann::json::parse(reply, nullptr, false);
        EXPECT_TRUE(parsed.is_object()) << "no envelope from " << address << ": " << reply;
        return parsed;
    }

    // The beginning of each text kept, oldest first: enough to tell them apart.
    std::vector<std::string> keptTexts() {
        std::vector<std::string> texts;
        for (auto& record : server->state().feedback.all()) texts.push_back(record.info.substr(0, kShown));
        return texts;
    }
    static constexpr std::size_t kShown = 64;
};

// People at their pace are never refused; an address sending as fast as it can gets its
// burst and then the rate, whatever it sends.
TEST_F(AnonymousFeedback, AnAddressIsHeldToItsBurstAndThenItsRate) {
    int address = 10;
    std::vector<std::string> expected;
    for (auto& pace : feedbackPaces(FeedbackLimits().perClient)) {
        const auto from = "127.0.0." + std::to_string(address++);
        auto taken = sendAtPace(pace, clock, [&](const std::string& info) { return sendFrom(from, info); }, kTooOften);
        expected.insert(expected.end(), taken.begin(), taken.end());
    }
    EXPECT_EQ(keptTexts(), expected);
}

TEST_F(AnonymousFeedback, AFloodFromOneAddressLeavesOthersAndSignedInCustomersAlone) {
    const auto rate = FeedbackLimits().perClient;
    std::size_t flooded = 0;
    for (int i = 0; i < 200; ++i)
        flooded += postJson("/Common/Feedback", form("flood " + std::to_string(i)))["Code"] == 200;
    EXPECT_EQ(flooded, rate.burst);
    // Another address's honest feedback lands, and so does a signed-in customer's from the
    // flooding address.
    auto honest = sendFrom("127.0.0.2", "结算页打不开");
    EXPECT_EQ(honest["Code"], 200) << honest.dump();
    EXPECT_EQ(honest["Message"], "您的意见已经提交，感谢支持！");
    signIn(kDemoPhone, kDemoPassword);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(postJson("/Common/Feedback", form("希望多一些进口奶粉"))["Code"], 200) << i;

    auto kept = server->state().feedback.all();
    ASSERT_EQ(kept.size(), rate.burst + 4);
    EXPECT_EQ(kept[0].info, "flood 0");
    EXPECT_EQ(kept[rate.burst].info, "结算页打不开");
    EXPECT_EQ(kept[rate.burst].cusNo, 0);
    EXPECT_EQ(kept.back().cusNo, kDemoCusNo);
    EXPECT_EQ(server->state().feedback.anonymous().rows, rate.burst + 1);
}

// Addresses each within their rate fill what feedback without a sign-in may keep: beyond it
// such feedback is refused, for good, and what was kept stays; a signed-in customer's still
// lands.
TEST_F(AnonymousFeedback, ManyAddressesStopAtTheTotalAndNothingKeptIsDropped) {
    struct Case {
        const char* what;
        std::size_t rows, bytes;
        std::size_t infoBytes;
        std::size_t kept;
    } cases[] = {
        {"rows", 12, 1024 * 1024, 100, 12},
        // Each row holds 4,009 bytes of text: its Info and "1", "8.0", "2.3.1".
        {"bytes", 1000, 10'000, 4000, 2},
    };
    for (auto& c : cases) {
        FeedbackLimits limits;
        limits.anonymousRows = c.rows;
        limits.anonymousBytes = c.bytes;
        restart(limits);
        std::vector<std::string> taken;
        for (int address = 0; address < 20; ++address)
            for (std::size_t i = 0; i < limits.perClient.burst; ++i) {
                auto info = std::to_string(address) + " " + std::to_string(i);
                info.resize(c.infoBytes, 'x');
                auto reply = sendFrom("127.0.0." + std::to_string(10 + address), info);
                if (reply["Code"] == 200) {
                    taken.push_back(info.substr(0, kShown));
                } else {
                    EXPECT_EQ(reply["Code"], 503) << c.what << ": " << reply.dump();
                    EXPECT_EQ(reply["Message"], kFull) << c.what;
                }
            }
        EXPECT_EQ(taken.size(), c.kept) << c.what;
        // A day on, a new address is still refused, and nothing kept has gone.
        clock += 24 * 3600;
        std::string later = "later";
        later.resize(c.infoBytes, 'x');
        EXPECT_EQ(sendFrom("127.0.0.99", later)["Code"], 503) << c.what;
        signIn(kDemoPhone, kDemoPassword);
        EXPECT_EQ(postJson("/Common/Feedback", form("登录后的反馈"))["Code"], 200) << c.what;
        sessionToken.clear();
        taken.push_back("登录后的反馈");
        EXPECT_EQ(keptTexts(), taken) << c.what;
        EXPECT_LE(server->state().feedback.anonymous().rows, c.rows) << c.what;
        EXPECT_LE(server->state().feedback.anonymous().bytes, c.bytes) << c.what;
    }
}

TEST_F(AnonymousFeedback, TheTotalCountsWhatTheDatabaseHeldBeforeTheStart) {
    auto runDir = std::filesystem::temp_directory_path() / ("velmora-feedback-" + std::to_string(getpid()));
    FeedbackLimits limits;
    limits.anonymousRows = 3;
    restart(limits, runDir.string());
    for (int address = 0; address < 3; ++address)
        ASSERT_EQ(sendFrom("127.0.0." + std::to_string(10 + address), "kept")["Code"], 200);
    restart(limits, runDir.string());
    EXPECT_EQ(server->state().feedback.anonymous().rows, 3u);
    EXPECT_EQ(sendFrom("127.0.0.20", "after the start")["Code"], 503);
    EXPECT_EQ(server->state().feedback.all().size(), 3u);
    restart(limits);  // lets go of the folder
    std::error_code ignored;
    std::filesystem::remove_all(runDir, ignored);
}

// An IPv6 subscriber's /64 is one client, a mapped IPv4 address the address itself, and
// the memory of addresses keeps its size and forgets an address once its burst is whole.
TEST(ClientRateMemory, ClientsCountByTheirShareAndTheMemoryKeepsItsSize) {
    constexpr std::int64_t kNow = 1'800'000'000;
    struct Case {
        const char* what;
        std::string first, second;
        bool sameClient;
    } cases[] = {
        {"two IPv4 addresses", "192.0.2.1", "192.0.2.2", false},
        {"addresses of one /64", "2001:db8:1:2::1", "2001:db8:1:2:ffff::9", true},
        {"neighbouring /64s", "2001:db8:1:2::1", "2001:db8:1:3::1", false},
        {"a mapped IPv4 address and itself", "::ffff:192.0.2.3", "192.0.2.3", true},
    };
    for (auto& c : cases) {
        ClientRate rate({2, 1, 100});
        EXPECT_TRUE(rate.take(c.first, kNow)) << c.what;
        EXPECT_TRUE(rate.take(c.first, kNow)) << c.what;
        EXPECT_FALSE(rate.take(c.first, kNow)) << c.what;
        EXPECT_EQ(rate.take(c.second, kNow), !c.sameClient) << c.what;
        EXPECT_EQ(rate.remembered(), c.sameClient ? 1u : 2u) << c.what;
        // A minute gives one back; two more give back the burst, and the address is forgotten.
        EXPECT_TRUE(rate.take(c.first, kNow + 60)) << c.what;
        EXPECT_FALSE(rate.take(c.first, kNow + 60)) << c.what;
        EXPECT_TRUE(rate.take("198.51.100.1", kNow + 180)) << c.what;
        EXPECT_EQ(rate.remembered(), 1u) << c.what;
    }
    ClientRate rate({5, 2, 10});
    for (int i = 0; i < 1000; ++i)
        ASSERT_TRUE(rate.take("10.0." + std::to_string(i / 256) + "." + std::to_string(i % 256), kNow)) << i;
    EXPECT_EQ(rate.remembered(), 10u);
}

}  // namespace
}  // namespace testshop
