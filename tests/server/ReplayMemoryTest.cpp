// The memory of signed changes that keeps replays out: it holds only changes their sender
// may make, each for its window only, and in shares, so that whoever floods it is refused
// and every other customer and client goes on.

#include <string>

#include "AttemptLimits.h"
#include "ShopCodes.h"
#include "ShopServerFixture.h"
#include "ShopState.h"

namespace testshop {
namespace {

using Use = AttemptLimits::SignatureUse;
using Signer = AttemptLimits::Signer;

constexpr std::int64_t kNow = 1'800'000'000;
constexpr std::int64_t kWindow = 60;

TEST(ReplayMemory, AFullShareRefusesItsOwnerAndNobodyElse) {
    AttemptLimits limits;
    int n = 0;
    auto use = [&](const Signer& signer, std::int64_t now = kNow) {
        return limits.useSignature("/Account/CartAdd " + std::to_string(n++), signer, now + kWindow, now);
    };
    struct Case {
        const char* what;
        Signer flooder, other;
        std::size_t share;
    } cases[] = {
        {"customers", Signer::customer(1), Signer::customer(2), AttemptLimits::kSignaturesPerCustomer},
        {"addresses", Signer::client("10.0.0.1"), Signer::client("10.0.0.2"), AttemptLimits::kSignaturesPerClient},
        {"IPv6 subscribers", Signer::client("2001:db8:1:2::1"), Signer::client("2001:db8:1:3::1"),
         AttemptLimits::kSignaturesPerClient},
        {"a mapped IPv4 address", Signer::client("::ffff:10.0.0.3"), Signer::client("10.0.0.4"),
         AttemptLimits::kSignaturesPerClient},
    };
    auto now = kNow;
    for (auto& c : cases) {
        for (std::size_t i = 0; i < c.share; ++i) ASSERT_EQ(use(c.flooder, now), Use::First) << c.what << " " << i;
        EXPECT_EQ(use(c.flooder, now), Use::TooMany) << c.what;
        EXPECT_EQ(use(c.other, now), Use::First) << c.what;
        // Once its window is over the share is free again.
        now += 2 * kWindow + 1;
        EXPECT_EQ(use(c.flooder, now), Use::First) << c.what;
    }
    // One subscriber's /64 is one share, whichever of its addresses sends.
    EXPECT_EQ(Signer::client("2001:db8:1:2::1").share, Signer::client("2001:db8:1:2:ffff::9").share);
    EXPECT_EQ(Signer::client("::ffff:10.0.0.3").share, Signer::client("10.0.0.3").share);
}

// A client sending signed changes as fast as it can (1,700 a second) for ten minutes, as
// its own customer and as a client that is not signed in: another customer's change each
// second is taken every time, and the memory does not grow past the flooder's shares.
TEST(ReplayMemory, TenMinutesOfFloodLeaveOtherCustomersAloneAndTheMemoryFlat) {
    AttemptLimits limits;
    auto flooder = Signer::customer(1), flooderClient = Signer::client("10.0.0.1"), other = Signer::customer(2);
    std::size_t most = 0, refused = 0, n = 0;
    for (std::int64_t second = 0; second < 600; ++second) {
        auto now = kNow + second;
        for (int i = 0; i < 1700; ++i) {
            // Signed with T as far ahead as the shop takes, to be remembered longest.
            auto use = limits.useSignature("flood " + std::to_string(n++), i % 2 ? flooder : flooderClient,
                                           now + 2 * kWindow, now);
            if (use == Use::TooMany) ++refused;
        }
        ASSERT_EQ(limits.useSignature("other " + std::to_string(second), other, now + kWindow, now), Use::First)
            << "at " << second << " s";
        most = std::max(most, limits.rememberedSignatures());
    }
    EXPECT_LE(most, AttemptLimits::kSignaturesPerCustomer + AttemptLimits::kSignaturesPerClient + 2 * kWindow + 1);
    EXPECT_GT(refused, 900'000u);
}

class ReplayMemoryShop : public ShopServerFixture {};

TEST_F(ReplayMemoryShop, ChangesRefusedForTheirSenderAreNotRemembered) {
    auto add = [&](std::int64_t cusNo) {
        return nlohmann::json{{"Product_ID", "1023"}, {"Num", "1"}, {"CusNo", std::to_string(cusNo)},
                              {"Color_ID", "1"}, {"Style_ID", "1"}, {"ClientType", "0"}};
    };
    auto remembered = [&] { return server->state().limits.rememberedSignatures(); };
    // Not signed in: refused, and nothing taken from anyone's memory.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(postJson("/Account/CartAdd", add(kDemoCusNo))["Code"], 420);
    EXPECT_EQ(remembered(), 0u);
    signIn(kDemoPhone, kDemoPassword);
    auto afterSignIn = remembered();
    // Signed in, but naming another customer.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(postJson("/Account/CartAdd", add(kOtherCusNo))["Code"], 421);
    EXPECT_EQ(remembered(), afterSignIn);
    // A change the customer may make is remembered, and its replay refused.
    auto body = signedBody(add(kDemoCusNo), "/Account/CartAdd");
    EXPECT_EQ(postJson("/Account/CartAdd", body, false)["Code"], 200);
    EXPECT_EQ(remembered(), afterSignIn + 1);
    EXPECT_EQ(postJson("/Account/CartAdd", body, false)["Code"], 419);
}

TEST_F(ReplayMemoryShop, TIsTakenOnlyCloseToTheShopsClockAndRememberedForThatWindow) {
    signIn(kDemoPhone, kDemoPassword);
    auto nickname = [&](std::int64_t t, const char* name) {
        auto body = signedCopy({{"CusNo", kDemoCusNo}, {"NickName", name}}, "/Account/UserInfoSet", server->signing(),
                               t);
        return postJson("/Account/UserInfoSet", body, false);
    };
    EXPECT_EQ(nickname(clock + 300, "Later")["Code"], 403);
    EXPECT_EQ(nickname(clock - 300, "Earlier")["Code"], 403);
    EXPECT_EQ(nickname(clock + 60, "Ahead")["Code"], 200);
    auto remembered = server->state().limits.rememberedSignatures();
    ASSERT_GE(remembered, 1u);
    // Stale from now + 121 s on, and forgotten then.
    clock += 120;
    EXPECT_EQ(nickname(clock - 60, "Ahead")["Code"], 419);
    clock += 1;
    EXPECT_EQ(nickname(clock, "Now")["Code"], 200);
    EXPECT_EQ(server->state().limits.rememberedSignatures(), 1u);
}

TEST_F(ReplayMemoryShop, ACustomerWhoFillsHerShareIsRefusedAndTheNextCustomerIsNot) {
    signIn(kDemoPhone, kDemoPassword);
    // Her own changes, each signed anew: deleting cart lines she does not have is quick and
    // still a change she may ask for.
    auto deleteLine = [&](std::size_t goods) {
        return postJson("/Account/CartDelete", {{"CusNo", kDemoCusNo}, {"Product_ID", std::to_string(900000 + goods)}});
    };
    auto nickname = [&](std::int64_t cusNo, const char* name) {
        return postJson("/Account/UserInfoSet", {{"CusNo", cusNo}, {"NickName", name}});
    };
    for (std::size_t n = 0; n < AttemptLimits::kSignaturesPerCustomer; ++n)
        ASSERT_EQ(deleteLine(n)["Code"], int(ShopCode::CartLineUnknown)) << n;
    auto refused = nickname(kDemoCusNo, "Flood");
    EXPECT_EQ(refused["Code"], 423);
    EXPECT_EQ(refused["Message"], "请求过于频繁，请稍后再试");
    signIn(kOtherPhone, kOtherPassword);
    EXPECT_EQ(nickname(kOtherCusNo, "Calm")["Code"], 200);
    // Hers are taken again once the oldest have aged out.
    signIn(kDemoPhone, kDemoPassword);
    clock += 2 * kWindow + 1;
    EXPECT_EQ(nickname(kDemoCusNo, "Calm too")["Code"], 200);
}

}  // namespace
}  // namespace testshop
