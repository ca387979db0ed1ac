// What the providers keep of their trades: one open trade an order, and room made only from
// trades nobody can still be paying, so a flood of trades never takes a waiting person's.

#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "ProviderTrades.h"

namespace testpay {
namespace {

constexpr std::int64_t kWait = 30 * 60;

// Each order a buyer of its own unless named.
Trade tradeFor(const std::string& order, const std::string& attempt = "a1", const std::string& buyer = "") {
    Trade trade;
    trade.provider = "alipay";
    trade.outTradeNo = order;
    trade.attemptId = attempt;
    trade.buyer = buyer.empty() ? "buyer of " + order : buyer;
    trade.amount = "176.90";
    return trade;
}

TEST(ProviderTrades, AnOrderHasOneOpenTradeAndAChargedOneStays) {
    ProviderTrades trades([] { return std::int64_t(1'800'000'000); }, kWait);
    auto first = trades.open(tradeFor("O1")).value();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(trades.open(tradeFor("O1")).value().tradeNo, first.tradeNo);
    EXPECT_EQ(trades.size(), 1u);
    // A later attempt of the order replaces its unpaid trade.
    auto later = trades.open(tradeFor("O1", "a2")).value();
    EXPECT_NE(later.tradeNo, first.tradeNo);
    EXPECT_FALSE(trades.find(first.tradeNo));
    EXPECT_EQ(trades.size(), 1u);
    // A charged one stays beside the next, so its notice can be sent again.
    trades.markCharged(later.tradeNo);
    auto third = trades.open(tradeFor("O1", "a3")).value();
    EXPECT_TRUE(trades.find(later.tradeNo));
    EXPECT_TRUE(trades.find(third.tradeNo));
    // The same order at the other provider is a trade of its own.
    auto weChat = tradeFor("O1");
    weChat.provider = "wxpay";
    EXPECT_NE(trades.open(weChat).value().tradeNo, third.tradeNo);
}

TEST(ProviderTrades, NewTradesNeverTakeTheRoomOfOneWaitingForItsPerson) {
    std::atomic<std::int64_t> now{1'800'000'000};
    ProviderTrades trades([&] { return now.load(); }, kWait);
    auto waiting = trades.open(tradeFor("hers")).value();
    now += 60;
    for (std::size_t i = 1; i < ProviderTrades::kMostKept; ++i) ASSERT_TRUE(trades.open(tradeFor("flood" + std::to_string(i))));
    // Full of trades still waiting: a new one is refused and hers is still there.
    EXPECT_FALSE(trades.open(tradeFor("one more")));
    EXPECT_EQ(trades.open(tradeFor("one more")).refusal, OpenedTrade::Refusal::ServiceFull);
    EXPECT_TRUE(trades.find(waiting.tradeNo));
    // Once hers is older than anyone takes to pay, it is the first to go; the flood's stay.
    now += kWait - 60;
    auto next = trades.open(tradeFor("next"));
    ASSERT_TRUE(next);
    EXPECT_FALSE(trades.find(waiting.tradeNo));
    EXPECT_FALSE(trades.open(tradeFor("after")));
    EXPECT_EQ(trades.size(), ProviderTrades::kMostKept);
}

TEST(ProviderTrades, OneBuyerHoldsAShareOfTheTradesAndOthersStillOpenTheirs) {
    std::atomic<std::int64_t> now{1'800'000'000};
    ProviderTrades trades([&] { return now.load(); }, kWait);
    auto first = trades.open(tradeFor("his0", "a1", "him")).value();
    now += 60;
    for (std::size_t i = 1; i < ProviderTrades::kMostKeptPerBuyer; ++i)
        ASSERT_TRUE(trades.open(tradeFor("his" + std::to_string(i), "a1", "him"))) << i;
    // At his share while all of his still wait: his next is refused, and nothing of his goes.
    EXPECT_FALSE(trades.open(tradeFor("his more", "a1", "him")));
    EXPECT_EQ(trades.open(tradeFor("his more", "a1", "him")).refusal, OpenedTrade::Refusal::BuyerAtShare);
    EXPECT_TRUE(trades.find(first.tradeNo));
    // His own order shown again is still the same trade, and others open theirs.
    EXPECT_EQ(trades.open(tradeFor("his0", "a1", "him")).value().tradeNo, first.tradeNo);
    EXPECT_TRUE(trades.open(tradeFor("hers", "a1", "her")));
    // A later attempt of one of his orders replaces its trade within his share.
    EXPECT_TRUE(trades.open(tradeFor("his1", "a2", "him")));
    // Once his oldest is older than anyone takes to pay, his next takes its place.
    now += kWait - 60;
    auto next = trades.open(tradeFor("his next", "a1", "him"));
    ASSERT_TRUE(next);
    EXPECT_FALSE(trades.find(first.tradeNo));
    EXPECT_FALSE(trades.open(tradeFor("his last", "a1", "him")));
    EXPECT_EQ(trades.size(), ProviderTrades::kMostKeptPerBuyer + 1);
}

// Only trades awaiting payment hold room: a buyer who paid every earlier order opens the
// next, and a service full of paid trades forgets the first paid to open a new one.
TEST(ProviderTrades, PaidTradesHoldNoRoom) {
    std::atomic<std::int64_t> now{1'800'000'000};
    ProviderTrades trades([&] { return now.load(); }, kWait);
    auto openPaid = [&](const std::string& order, const std::string& buyer) {
        auto trade = trades.open(tradeFor(order, "a1", buyer)).value();
        trades.markCharged(trade.tradeNo);
        return trade;
    };
    auto firstPaid = openPaid("his0", "him");
    for (std::size_t i = 1; i < ProviderTrades::kMostKeptPerBuyer; ++i) openPaid("his" + std::to_string(i), "him");
    now += 60;
    ASSERT_TRUE(trades.open(tradeFor("his next", "a1", "him")));
    while (trades.size() < ProviderTrades::kMostKept) openPaid("other" + std::to_string(trades.size()), "");
    auto hers = trades.open(tradeFor("hers"));
    ASSERT_TRUE(hers);
    EXPECT_EQ(trades.size(), ProviderTrades::kMostKept);
    EXPECT_FALSE(trades.find(firstPaid.tradeNo));
    EXPECT_TRUE(trades.find(hers.value().tradeNo));
}

}  // namespace
}  // namespace testpay
