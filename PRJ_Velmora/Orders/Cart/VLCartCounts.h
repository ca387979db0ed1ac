#pragma once
// The counts a person set with "-" and "+" in the cart. The shop's cart has no request
// that sets a line's count (an addition only ever raises it), so the app keeps what was
// set for the rest of the session and lays it over the shop's lines at every load of the
// cart. An edit holds while the shop still has the line with the count it had when it
// was edited; once that count moves (an order took the line, a goods page added to it)
// the shop's count is the one shown again.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

class VLProduct;

class VLCartCounts {
public:
    static VLCartCounts& shared();

    // The shop's lines of the customer's cart as loaded: kept counts replace theirs.
    void apply(std::int64_t cusNo, const std::vector<std::shared_ptr<VLProduct>>& lines);
    // The person set the line's count.
    void edited(std::int64_t cusNo, const VLProduct& line, std::int64_t count);
    void clear() { kept_.clear(); }

private:
    using Key = std::tuple<std::int64_t, std::string, std::string, std::string>;
    struct Kept {
        std::int64_t shopCount = 0;  // the line's count on the shop when it was edited
        std::int64_t count = 0;      // the count the person set
    };
    static Key keyOf(std::int64_t cusNo, const VLProduct& line);

    std::map<Key, Kept> kept_;
    // The shop's count of every line at its last load.
    std::map<Key, std::int64_t> shopCounts_;
};
