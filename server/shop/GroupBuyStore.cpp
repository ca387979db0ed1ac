/*
 * Keeps group buys in memory and each customer's assist in the group_joins table of the shop
 * database. load reads the buys from a JSON list, with open and end times given relative to the
 * time of loading. add keeps the list unique by id and sorted by opening time, under the store's
 * own mutex. status combines the joins recorded in the data file with the rows in group_joins to
 * decide whether a buy is waiting, collecting or formed. join checks and inserts while holding the
 * database's mutex.
 */
#include "GroupBuyStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "ChinaTime.h"

namespace testshop {

namespace {

const char* const kGroupBuySchema = R"SQL(
CREATE TABLE IF NOT EXISTS group_joins (
    group_id TEXT NOT NULL,
    cus_no INTEGER NOT NULL,
    PRIMARY KEY (group_id, cus_no)
);
)SQL";

// Throws when the key is missing or its value is not a whole number. The message names the file
// and the group buy.
std::int64_t integerOf(const nlohmann::json& entry, const char* key, const std::string& where) {
    auto found = entry.find(key);
    if (found == entry.end() || !found->is_number_integer())
        throw std::runtime_error("demo data: " + where + ": " + key + " must be a whole number");
    return found->get<std::int64_t>();
}

// An empty string fails just like a missing key or a value of another type.
std::string entryText(const nlohmann::json& entry, const char* key, const std::string& where) {
    auto found = entry.find(key);
    if (found == entry.end() || !found->is_string() || found->get<std::string>().empty())
        throw std::runtime_error("demo data: " + where + ": " + key + " must be a text");
    return found->get<std::string>();
}

}  // namespace

std::string chinaDateTime(std::int64_t seconds) { return chinaTimeText(seconds, "%Y-%m-%d %H:%M:%S"); }

// Creates group_joins if it is missing. A failure throws DatabaseError carrying SQLite's message,
// and that message is freed first.
GroupBuyStore::GroupBuyStore(ShopDatabase& database) : database_(database) {
    std::lock_guard lock(database_.mutex());
    char* error = nullptr;
    if (sqlite3_exec(database_.handle(), kGroupBuySchema, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw DatabaseError("cannot create the group joins table: " + message);
    }
}

void GroupBuyStore::load(const std::filesystem::path& file, std::int64_t now) {
    // A missing file loads nothing and is not treated as an error.
    if (!std::filesystem::exists(file)) return;
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    auto list = nlohmann::json::parse(text.str(), nullptr, false);
    if (list.is_discarded() || !list.is_array())
        throw std::runtime_error("demo data: " + file.string() + " must hold a list of group buys");
    for (auto& entry : list) {
        if (!entry.is_object()) throw std::runtime_error("demo data: " + file.string() + ": every group buy is an object");
        GroupBuy groupBuy;
        groupBuy.id = entryText(entry, "GroupID", file.string());
        auto where = file.string() + " " + groupBuy.id;
        groupBuy.goodsId = integerOf(entry, "Product_ID", where);
        groupBuy.groupPrice = entryText(entry, "GroupPrice", where);
        groupBuy.needNum = integerOf(entry, "NeedNum", where);
        groupBuy.earlierJoins = integerOf(entry, "JoinNum", where);
        // Times are offsets from now. For example, with now at 1000, OpensAfter 60 and Lasts 3600,
        // the buy opens at 1060 and ends at 4660.
        groupBuy.beginTime = now + integerOf(entry, "OpensAfter", where);
        groupBuy.endTime = groupBuy.beginTime + integerOf(entry, "Lasts", where);
        // Lasts must be positive, NeedNum at least 1 and JoinNum not negative. Otherwise loading
        // stops with an exception.
        if (groupBuy.needNum <= 0 || groupBuy.earlierJoins < 0 || groupBuy.endTime <= groupBuy.beginTime)
            throw std::runtime_error("demo data: " + where + ": needs participants and a time to last");
        add(std::move(groupBuy));
    }
}

void GroupBuyStore::add(GroupBuy groupBuy) {
    std::lock_guard lock(mutex_);
    // A buy with an id already stored replaces the earlier one. The stable sort then keeps buys
    // with equal opening times in their insertion order.
    groupBuys_.erase(std::remove_if(groupBuys_.begin(), groupBuys_.end(),
                                    [&](const GroupBuy& kept) { return kept.id == groupBuy.id; }),
                     groupBuys_.end());
    groupBuys_.push_back(std::move(groupBuy));
    std::stable_sort(groupBuys_.begin(), groupBuys_.end(),
                     [](const GroupBuy& a, const GroupBuy& b) { return a.beginTime < b.beginTime; });
}

std::vector<GroupBuy> GroupBuyStore::current(std::int64_t now) {
    std::lock_guard lock(mutex_);
    std::vector<GroupBuy> open;
    // Ended buys are left out. A buy that has not opened yet is kept.
    for (auto& groupBuy : groupBuys_)
        if (now < groupBuy.endTime) open.push_back(groupBuy);
    // The next to open leads, so the list's head counts down to it; then the open ones,
    // the latest opened first.
    std::stable_sort(open.begin(), open.end(), [now](const GroupBuy& a, const GroupBuy& b) {
        const bool aWaits = now < a.beginTime, bWaits = now < b.beginTime;
        if (aWaits != bWaits) return aWaits;
        // For example, with now at 100 and buys opening at 150, 120, 50 and 80, the order is 120
        // and 150 (still waiting), then 80 and 50.
        return aWaits ? a.beginTime < b.beginTime : a.beginTime > b.beginTime;
    });
    return open;
}

std::optional<GroupBuy> GroupBuyStore::find(const std::string& id) {
    std::lock_guard lock(mutex_);
    for (auto& groupBuy : groupBuys_)
        if (groupBuy.id == id) return groupBuy;
    return std::nullopt;
}

std::int64_t GroupBuyStore::joinsOf(const GroupBuy& groupBuy) {
    Statement count(database_, "SELECT COUNT(*) FROM group_joins WHERE group_id = ?1");
    count.bind(1, groupBuy.id);
    // The joins from the data file are added to the recorded assists, so JoinNum counts both.
    return groupBuy.earlierJoins + (count.step() ? count.integer(0) : 0);
}

GroupBuyStatus GroupBuyStore::status(const GroupBuy& groupBuy, std::int64_t now) {
    GroupBuyStatus status;
    status.joinNum = joinsOf(groupBuy);
    if (now < groupBuy.beginTime) {
        status.state = GroupBuyState::NotOpen;
        status.seconds = groupBuy.beginTime - now;
    } else {
        // Formed once the joins reach NeedNum, even before the end. ended and a zero countdown
        // apply only after endTime. A buy that has not opened is never marked ended.
        status.state = status.joinNum >= groupBuy.needNum ? GroupBuyState::Formed : GroupBuyState::Collecting;
        status.ended = now >= groupBuy.endTime;
        status.seconds = status.ended ? 0 : groupBuy.endTime - now;
    }
    return status;
}

JoinOutcome GroupBuyStore::join(const std::string& id, std::int64_t cusNo, std::int64_t now) {
    // The check and the insert under one lock, so two assists cannot both take the last place.
    std::lock_guard lock(database_.mutex());
    auto groupBuy = find(id);
    if (!groupBuy) return JoinOutcome::Unknown;
    Statement joined(database_, "SELECT 1 FROM group_joins WHERE group_id = ?1 AND cus_no = ?2");
    joined.bind(1, id).bind(2, cusNo);
    // A customer's earlier assist is reported before the buy's state, even when the buy has ended.
    if (joined.step()) return JoinOutcome::AlreadyJoined;
    auto reached = status(*groupBuy, now);
    if (reached.ended) return JoinOutcome::Ended;
    switch (reached.state) {
        case GroupBuyState::NotOpen: return JoinOutcome::NotOpen;
        case GroupBuyState::Formed: return JoinOutcome::Formed;
        case GroupBuyState::Collecting: break;
    }
    Statement insert(database_, "INSERT INTO group_joins (group_id, cus_no) VALUES (?1, ?2)");
    insert.bind(1, id).bind(2, cusNo);
    // Any failed insert is reported as AlreadyJoined. The primary key on group_id and cus_no
    // rejects a second row for the same pair.
    if (!insert.run()) return JoinOutcome::AlreadyJoined;
    return JoinOutcome::Joined;
}

}  // namespace testshop
