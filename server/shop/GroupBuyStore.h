#pragma once
// The shop's group buys: each offers one goods at a group price, opens at a set time,
// collects assists until it has the participants it needs, and closes at its end time.
// What a group buy shows (its state and the seconds to its next change) follows from the
// clock and its assists, never from a stored state.

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "ShopDatabase.h"

namespace testshop {

struct GroupBuy {
    std::string id;
    std::int64_t goodsId = 0;
    std::string groupPrice;
    std::int64_t needNum = 0;
    std::int64_t earlierJoins = 0;  // assists made before the shop kept its own
    std::int64_t beginTime = 0, endTime = 0;  // seconds since 1970
};

// The state a record reports: whether the group buy has opened and whether its group has
// formed. An ended one keeps the state it reached, with no seconds left, so a group that
// never formed never reads as formed.
enum class GroupBuyState { NotOpen = 0, Collecting = 1, Formed = 2 };

struct GroupBuyStatus {
    GroupBuyState state = GroupBuyState::NotOpen;
    std::int64_t joinNum = 0;
    std::int64_t seconds = 0;  // to the opening while not open, to the end otherwise; 0 once ended
    bool ended = false;
};

enum class JoinOutcome { Joined, Unknown, NotOpen, Formed, Ended, AlreadyJoined };

class GroupBuyStore {
public:
    explicit GroupBuyStore(ShopDatabase& database);

    // Reads a list of group buys whose times are given as "OpensAfter" and "Lasts" seconds
    // from now, so a demo shop always has group buys in every state. Throws naming the file
    // when it is malformed.
    void load(const std::filesystem::path& file, std::int64_t now);
    void add(GroupBuy groupBuy);

    // The group buys not yet ended: those waiting to open, soonest first, then the open
    // ones, latest opened first.
    std::vector<GroupBuy> current(std::int64_t now);
    std::optional<GroupBuy> find(const std::string& id);
    GroupBuyStatus status(const GroupBuy& groupBuy, std::int64_t now);
    // One assist per customer, only while the group buy collects them.
    JoinOutcome join(const std::string& id, std::int64_t cusNo, std::int64_t now);

private:
    std::int64_t joinsOf(const GroupBuy& groupBuy);

    ShopDatabase& database_;
    std::mutex mutex_;
    std::vector<GroupBuy> groupBuys_;
};

// A time in seconds since 1970 as China time "yyyy-MM-dd HH:mm:ss".
std::string chinaDateTime(std::int64_t seconds);

}  // namespace testshop
