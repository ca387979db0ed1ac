// Feedback with a sign-in: anyone can be a customer, so a customer is held to the burst and
// rate an address is held to without one, wherever the customer sends from, and keeps only
// so many rows. Whoever floods it is refused; another customer, feedback without a sign-in
// and everything kept go on as before.

#include <string>
#include <vector>

#include "FeedbackPaces.h"
#include "ShopServerFixture.h"
#include "ShopState.h"
#include "tests/support/LoopbackPost.h"

namespace testshop {
namespace {

constexpr const char* kSentTooOften = "反馈提交过于频繁，请稍后再试";
constexpr const char* kCustomersFeedbackFull = "您的反馈已达上限，感谢支持";

class CustomerFeedback : public ShopServerFixture {
protected:
    static nlohmann::json form(const std::string& info) {
        return {{"OSType", 1}, {"OSVersion", "8.0"}, {"AppVersion", "2.3.1"}, {"Info", info}};
    }
    nlohmann::json send(const std::string& info) { return postJson("/Common/Feedback", form(info)); }

    // The same from a loopback address of its own, in the current session.
    nlohmann::json sendFrom(const std::string& address, const std::string& info) {
        auto body = signedBody(form(info), "/Common/Feedback");
        auto reply = postFrom(address, server->webPort(), "/Common/Feedback", body.dump(),
                              "Authorization: Bearer " + sessionToken + "\r\n");
        auto parsed = nlohmann::json::parse(reply, nullptr, false);
        EXPECT_TRUE(parsed.is_object()) << "no envelope from " << address << ": " << reply;
        return parsed;
    }

    std::string tokenOf(const std::string& phone, const std::string& password) {
        signIn(phone, password);
        return sessionToken;
    }

    std::vector<std::string> keptTexts() {
        std::vector<std::string> texts;
        for (auto& record : server->state().feedback.all()) texts.push_back(record.info);
        return texts;
    }
};

// People at their pace are never refused; a customer sending as fast as possible gets the
// burst and then the rate, whatever is sent.
TEST_F(CustomerFeedback, ACustomerIsHeldToTheBurstAndRateOfAnAddressWithoutASignIn) {
    signIn(kDemoPhone, kDemoPassword);
    std::vector<std::string> expected;
    for (auto& pace : feedbackPaces(CustomerLimits().feedbackRate)) {
        auto taken = sendAtPace(pace, clock, [&](const std::string& info) { return send(info); }, kSentTooOften);
        expected.insert(expected.end(), taken.begin(), taken.end());
        clock += 3600;  // the next pace starts with the burst whole
    }
    EXPECT_EQ(keptTexts(), expected);
}

// The rate is the customer's: another address does not give it back, while another customer
// and feedback without a sign-in from the same address are served as before.
TEST_F(CustomerFeedback, TheRateFollowsTheCustomerNotTheAddress) {
    const auto burst = CustomerLimits().feedbackRate.burst;
    const auto other = tokenOf(kOtherPhone, kOtherPassword);
    const auto mine = tokenOf(kDemoPhone, kDemoPassword);
    std::size_t taken = 0;
    for (int i = 0; i < 20; ++i) taken += send("flood " + std::to_string(i))["Code"] == 200;
    EXPECT_EQ(taken, burst);
    auto elsewhere = sendFrom("127.0.0.7", "from another address");
    EXPECT_EQ(elsewhere["Code"], 423) << elsewhere.dump();
    EXPECT_EQ(elsewhere["Message"], kSentTooOften);

    sessionToken = other;
    for (std::size_t i = 0; i < burst; ++i) EXPECT_EQ(send("结算页打不开")["Code"], 200) << i;
    sessionToken.clear();
    EXPECT_EQ(send("未登录的反馈")["Code"], 200);

    // Half a minute gives the flooding customer one back, from wherever.
    clock += 30;
    sessionToken = mine;
    EXPECT_EQ(sendFrom("127.0.0.8", "a minute later")["Code"], 200);
    EXPECT_EQ(send("and at once")["Code"], 423);

    auto kept = server->state().feedback.all();
    ASSERT_EQ(kept.size(), 2 * burst + 2);
    EXPECT_EQ(kept.front().cusNo, kDemoCusNo);
    EXPECT_EQ(kept[burst].cusNo, kOtherCusNo);
    EXPECT_EQ(kept[2 * burst].cusNo, 0);
    EXPECT_EQ(kept.back().info, "a minute later");
}

class CustomerFeedbackRows : public CustomerFeedback {
protected:
    static constexpr std::size_t kRows = 7;
    void configure(ServerOptions& options) override {
        options.customerLimits.feedbackRowsPerCustomer = kRows;
        options.customerLimits.feedbackRate = {1000, 1000, 100};  // the rows, not the rate, refuse here
    }
};

// Beyond the rows a customer may keep, the customer's feedback is refused for good and what
// was kept stays; another customer's and feedback without a sign-in still land.
TEST_F(CustomerFeedbackRows, ACustomerKeepsOnlySoManyRowsAndAnotherStillLands) {
    const auto other = tokenOf(kOtherPhone, kOtherPassword);
    const auto mine = tokenOf(kDemoPhone, kDemoPassword);
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < kRows + 3; ++i) {
        auto info = "第" + std::to_string(i) + "条";
        auto reply = send(info);
        if (i < kRows) {
            EXPECT_EQ(reply["Code"], 200) << i << ": " << reply.dump();
            expected.push_back(info);
        } else {
            EXPECT_EQ(reply["Code"], 423) << i << ": " << reply.dump();
            EXPECT_EQ(reply["Message"], kCustomersFeedbackFull) << i;
        }
    }
    sessionToken = other;
    EXPECT_EQ(send("另一位顾客")["Code"], 200);
    sessionToken.clear();
    EXPECT_EQ(send("未登录的反馈")["Code"], 200);
    expected.insert(expected.end(), {"另一位顾客", "未登录的反馈"});

    // A day on, the customer is still refused, and nothing kept has gone.
    clock += 24 * 3600;
    sessionToken = mine;
    EXPECT_EQ(send("第二天")["Code"], 423);
    EXPECT_EQ(keptTexts(), expected);
}

}  // namespace
}  // namespace testshop
