/*
 * Checks that linePaidCents splits an order's coupon, held as text in ticketFee, over its lines in
 * proportion to each line's price times count. It returns what each line paid in whole cents, and
 * the shares add up to the goods less the coupon. The cases cover odd cents, a coupon larger than
 * the goods, a coupon that is not a number, empty orders, and an order whose products would
 * overflow 64 bits.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "LinePaidShares.h"

namespace testshop {
namespace {

// Lines are (price text, count) pairs. Prices stay strings, so parsing them into cents is left to
// linePaidCents.
OrderRecord orderOf(const std::vector<std::pair<std::string, std::int64_t>>& lines, const std::string& coupon) {
    OrderRecord order;
    order.ticketFee = coupon;
    for (auto& [price, count] : lines) {
        OrderLine line;
        line.price = price;
        line.count = count;
        order.lines.push_back(line);
    }
    return order;
}

TEST(LinePaidShares, TheCouponIsSharedInProportionAndTheSharesAddUpToWhatWasPaid) {
    struct Case {
        const char* what;
        OrderRecord order;
        std::vector<std::int64_t> shares;
    };
    // Traces: "in proportion" has goods of 40000 cents and pays 36000, giving 36000×100/400 = 9000
    // and 36000×300/400 = 27000. "Largest remainder" has goods of 4 cents and pays 3, giving 2.25
    // and 0.75. These floor to 2 and 0, and the spare cent goes to the 0.75 line.
    const std::vector<Case> cases = {
        {"no coupon", orderOf({{"571.90", 1}, {"715.00", 3}}, "0"), {57190, 214500}},
        {"one line", orderOf({{"333.80", 1}}, "10.00"), {32380}},
        {"in proportion", orderOf({{"100.00", 1}, {"300.00", 1}}, "40.00"), {9000, 27000}},
        {"counts weigh", orderOf({{"10.00", 3}, {"10.00", 1}}, "4.00"), {2700, 900}},
        {"odd cents to the first of equals", orderOf({{"100.00", 1}, {"100.00", 1}, {"100.00", 1}}, "0.01"),
         {10000, 10000, 9999}},
        {"odd cents to the largest remainder", orderOf({{"0.03", 1}, {"0.01", 1}}, "0.01"), {2, 1}},
        {"a coupon above the goods", orderOf({{"5.00", 1}}, "8.00"), {0}},
        {"a coupon that is no amount", orderOf({{"5.00", 1}}, "免单"), {500}},
        {"nothing to pay for", orderOf({{"0", 2}}, "0"), {0}},
        {"no lines", orderOf({}, "0"), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(linePaidCents(c.order), c.shares);
    }
}

TEST(LinePaidShares, LargeOrdersSplitWithoutOverflow) {
    // Each line's goods times the amount paid is far beyond 64 bits.
    auto order = orderOf({{"99999999.99", 99}, {"99999999.97", 99}, {"0.01", 1}}, "123456.78");
    auto shares = linePaidCents(order);
    ASSERT_EQ(shares.size(), 3u);
    // Goods in cents: each price times 100, times its count, plus the one-cent line.
    const std::int64_t goods = 9'999'999'999LL * 99 + 9'999'999'997LL * 99 + 1;
    // 123456.78 is 12,345,678 cents, so the shares must sum to exactly what was paid.
    EXPECT_EQ(std::accumulate(shares.begin(), shares.end(), std::int64_t{0}), goods - 12'345'678);
    EXPECT_GT(shares[0], shares[1]);
    EXPECT_GE(shares[2], 0);
    // The one-cent line's share rounds to 0 or 1, depending on where the odd cents fall.
    EXPECT_LE(shares[2], 1);
}

}  // namespace
}  // namespace testshop
