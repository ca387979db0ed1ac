// The memory of signed changes that keeps replays out: it holds only changes their sender
// may make, each for its window only, and in shares, so that whoever floods it is refused
// and every other customer and client goes on.

#include <string>

#include "AttemptLimits.h"
#include "tests/support/LoopbackPost.h"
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
    // An address's rate as high as its share, so that the share is what refuses.
    SignatureLimits atOnce;
    atOnce.clientBurst = atOnce.perClient;
    AttemptLimits limits(atOnce);
    int n = 0;
    auto use = [&](const Signer& signer, std::int64_t now = kNow) {
        return limits.useSignature("/Account/CartAdd " + std::to_string(n++), signer, now + kWindow, now);
    };
    struct Case {
        const char* what;
        Signer flooder, other;
        std::size_t share;
    } cases[] = {
        {"customers", Signer::customer(1), Signer::customer(2), SignatureLimits().perCustomer},
        {"addresses", Signer::client("10.0.0.1"), Signer::client("10.0.0.2"), SignatureLimits().perClient},
        {"IPv6 subscribers", Signer::client("2001:db8:1:2::1"), Signer::client("2001:db8:1:3::1"),
         SignatureLimits().perClient},
        {"a mapped IPv4 address", Signer::client("::ffff:10.0.0.3"), Signer::client("10.0.0.4"),
         SignatureLimits().perClient},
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
    EXPECT_LE(most, SignatureLimits().perCustomer + SignatureLimits().perClient + 2 * kWindow + 1);
    EXPECT_GT(refused, 900'000u);
}

// What one address may add to the pool of changes made before a sign-in: people at their
// pace are never refused, a client sending as fast as it can is held to a burst and then
// the rate, and so holds a small part of the pool however long it goes on.
TEST(ReplayMemory, AnAddressAddsToThePoolAtItsRateAndPeopleAtTheirPaceAreNeverRefused) {
    const SignatureLimits defaults;
    struct Case {
        const char* what;
        int everySeconds, perTurn, turns;
    } people[] = {
        {"signing in every 2 s for ten minutes", 2, 1, 300},
        {"asking for a code, registering and signing in each minute for an hour", 60, 3, 60},
        {"a family of twenty behind one address, each signing in at once, every minute", 60, 20, 30},
        {"an office of sixty signing in at nine", 600, 60, 1},
    };
    for (auto& person : people) {
        AttemptLimits limits;
        auto signer = Signer::client("10.0.0.1");
        int n = 0;
        for (int turn = 0; turn < person.turns; ++turn)
            for (int i = 0; i < person.perTurn; ++i) {
                auto now = kNow + std::int64_t(turn) * person.everySeconds;
                ASSERT_EQ(limits.useSignature("/Account/Login " + std::to_string(n++), signer, now + kWindow, now),
                          Use::First)
                    << person.what << ", turn " << turn;
            }
    }
    // A flood of 1,000 a second for five minutes, each signed to be remembered longest.
    AttemptLimits limits;
    auto flooder = Signer::client("10.0.0.2");
    std::size_t taken = 0, most = 0, n = 0;
    for (std::int64_t second = 0; second < 300; ++second) {
        auto now = kNow + second;
        for (int i = 0; i < 1000; ++i)
            taken += limits.useSignature("flood " + std::to_string(n++), flooder, now + 2 * kWindow, now) == Use::First;
        most = std::max(most, limits.rememberedSignatures());
        if (second == 0) {
            EXPECT_EQ(taken, defaults.clientBurst);
        }
    }
    EXPECT_EQ(taken, defaults.clientBurst + 299 * defaults.clientPerMinute / 60);
    // A burst and two minutes' worth at most, so the pool takes over a thousand such addresses.
    EXPECT_LE(most, defaults.clientBurst + (2 * kWindow + 1) * defaults.clientPerMinute / 60 + 1);
    EXPECT_GT(defaults.clientPool / most, 1000u);
}

// An address that spent its burst stays held to its rate until the burst is whole again,
// though every signature it sent has aged out meanwhile (each at T + 60 s).
TEST(ReplayMemory, AnAddressKeepsItsRateUntilItsBurstHasRefilledNotOnlyWhileItsChangesAreRemembered) {
    const SignatureLimits defaults;
    AttemptLimits limits;
    auto address = Signer::client("10.0.0.1");
    int n = 0;
    auto takenAt = [&](std::int64_t now) {
        std::size_t taken = 0;
        for (std::size_t i = 0; i < 2 * defaults.clientBurst; ++i)
            taken += limits.useSignature("/Account/Login " + std::to_string(n++), address, now + kWindow, now) ==
                     Use::First;
        return taken;
    };
    EXPECT_EQ(takenAt(kNow), defaults.clientBurst);
    // A second after the burst's signatures aged out, the address has 61 s of its rate back.
    const auto later = kNow + kWindow + 1;
    EXPECT_EQ(takenAt(later), std::size_t(kWindow + 1) * defaults.clientPerMinute / 60);
    EXPECT_EQ(limits.rememberedSignatures(), std::size_t(kWindow + 1) * defaults.clientPerMinute / 60);
    // Once the burst is whole again, all of it.
    const auto refilled = later + std::int64_t(defaults.clientBurst * 60 / defaults.clientPerMinute);
    EXPECT_EQ(takenAt(refilled), defaults.clientBurst);
}

class ReplayMemoryShop : public ShopServerFixture {};

// A shop whose pool of changes made before a sign-in holds 1,000, and an address's share
// 100: twelve addresses sending signed sign-ins from the first second on would fill it at
// their shares' sizes.
class SmallPoolShop : public ShopServerFixture {
protected:
    void configure(ServerOptions& options) override {
        options.signatureLimits.perClient = 100;
        options.signatureLimits.clientPool = 1000;
        options.signatureLimits.clientBurst = 10;
    }
};

TEST_F(SmallPoolShop, AddressesFloodingSignedSignInsDoNotLockOutAnotherAddresssSignIn) {
    const auto& limits = server->state().limits.signatureLimits();
    constexpr int kFlooders = 12;
    ASSERT_GE(kFlooders * limits.perClient, limits.clientPool);
    int n = 0;
    std::size_t most = 0;
    // Two and a half minutes, each address sending two silent sign-ins a second, each
    // signed as far ahead as the shop takes; another address signs in every 5 s.
    for (int second = 0; second < 150; ++second) {
        for (int address = 0; address < kFlooders; ++address)
            for (int i = 0; i < 2; ++i) {
                auto body = signedCopy({{"Openid", "flood-" + std::to_string(n++)}}, "/Account/JointLogin",
                                       server->signing(), clock + 60);
                auto reply = nlohmann::json::parse(
                    postFrom("127.0.0." + std::to_string(10 + address), server->webPort(), "/Account/JointLogin",
                             body.dump()),
                    nullptr, false);
                ASSERT_TRUE(reply.is_object()) << "no reply at " << second << " s";
            }
        if (second % 5 == 0) {
            auto body = signedBody({{"Loginname", kDemoPhone}, {"Pwd", kDemoPassword}}, "/Account/Login");
            auto reply = postJson("/Account/Login", body, false);
            EXPECT_EQ(reply["Code"], 200) << "at " << second << " s: " << reply.dump();
        }
        most = std::max(most, server->state().limits.rememberedSignatures());
        clock += 1;
    }
    EXPECT_LT(most, limits.clientPool);
}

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
    for (std::size_t n = 0; n < SignatureLimits().perCustomer; ++n)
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
