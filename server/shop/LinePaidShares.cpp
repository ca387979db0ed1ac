/*
 * Splits what an order's goods were paid across its lines by largest remainder: each line first
 * gets the floor of its goods cents times the paid cents over the goods total, then the missing
 * cents go one each to the lines whose division left most. For lines of 100 and 200 cents with a
 * 100-cent coupon, paid is 200: the floors are 66 (remainder 200) and 133 (remainder 100), so the
 * one cent left goes to the first line, giving 67 and 133.
 */
#include "LinePaidShares.h"

#include <algorithm>
#include <numeric>

#include "Money.h"

namespace testshop {

std::vector<std::int64_t> linePaidCents(const OrderRecord& order) {
    const std::size_t count = order.lines.size();
    std::vector<std::int64_t> goods(count, 0);
    for (std::size_t i = 0; i < count; ++i) {
        const auto& line = order.lines[i];
        // A price that does not read as cents counts as 0, and a negative product is clamped to 0.
        goods[i] = std::max<std::int64_t>(0, centsOf(line.price).value_or(0) * line.count);
    }
    const std::int64_t total = std::accumulate(goods.begin(), goods.end(), std::int64_t{0});
    const std::int64_t coupon = centsOf(order.ticketFee).value_or(0);
    // A coupon larger than the goods makes paid 0 and every share 0; a negative fee cannot raise
    // paid above the total.
    const std::int64_t paid = std::clamp<std::int64_t>(total - coupon, 0, total);

    std::vector<std::int64_t> shares(count, 0);
    // All lines worth nothing: every share is 0, and the division below never sees a zero total.
    if (total == 0) return shares;
    // A line's goods times what was paid can pass 64 bits for large orders.
    std::vector<std::int64_t> remainders(count, 0);
    std::int64_t given = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const __int128 scaled = static_cast<__int128>(goods[i]) * paid;
        shares[i] = static_cast<std::int64_t>(scaled / total);
        remainders[i] = static_cast<std::int64_t>(scaled % total);
        given += shares[i];
    }
    std::vector<std::size_t> byRemainder(count);
    std::iota(byRemainder.begin(), byRemainder.end(), std::size_t{0});
    std::stable_sort(byRemainder.begin(), byRemainder.end(),
                     [&](std::size_t a, std::size_t b) { return remainders[a] > remainders[b]; });
    // Fewer cents are left over than there are lines.
    for (std::int64_t left = paid - given, k = 0; left > 0; --left, ++k) ++shares[byRemainder[std::size_t(k)]];
    return shares;
}

}  // namespace testshop
