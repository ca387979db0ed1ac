/*
 * Stores feedback rows in SQLite and bounds how many are kept. Rows sent without a sign-in (cus_no
 * 0) are limited in total rows and text bytes by two atomic counters. The constructor seeds those
 * counters from the table, and add raises them after each insert. A signed-in customer's rows are
 * instead counted in the table on each add. add checks its bound and inserts under the database
 * mutex, so no two adds can both pass a check that only one of them fits. all returns every row in
 * id order.
 */
#include "FeedbackStore.h"

#include <sqlite3.h>

namespace testshop {

namespace {

const char* const kFeedbackSchema = R"SQL(
CREATE TABLE IF NOT EXISTS feedback (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    cus_no INTEGER NOT NULL,
    os_type TEXT NOT NULL,
    os_version TEXT NOT NULL,
    app_version TEXT NOT NULL,
    info TEXT NOT NULL,
    time INTEGER NOT NULL
);
-- A customer's rows are counted before each of theirs is added.
CREATE INDEX IF NOT EXISTS feedback_by_customer ON feedback (cus_no);
)SQL";

// The bytes of the four texts as held in memory, the same measure the constructor sums from stored
// rows with CAST AS BLOB.
std::size_t textBytes(const FeedbackRecord& feedback) {
    return feedback.osType.size() + feedback.osVersion.size() + feedback.appVersion.size() + feedback.info.size();
}

}  // namespace

FeedbackStore::FeedbackStore(ShopDatabase& database, const FeedbackLimits& limits, std::size_t rowsPerCustomer)
    : database_(database),
      mostRows_(limits.anonymousRows),
      mostBytes_(limits.anonymousBytes),
      mostPerCustomer_(rowsPerCustomer) {
    std::lock_guard lock(database_.mutex());
    char* error = nullptr;
    if (sqlite3_exec(database_.handle(), kFeedbackSchema, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw DatabaseError("cannot create the feedback table: " + message);
    }
    // Bytes as stored, whatever the texts' characters.
    Statement held(database_,
                   "SELECT COUNT(*), COALESCE(SUM(length(CAST(os_type AS BLOB)) + length(CAST(os_version AS BLOB)) + "
                   "length(CAST(app_version AS BLOB)) + length(CAST(info AS BLOB))), 0) "
                   "FROM feedback WHERE cus_no = 0");
    // A COUNT query yields one row even on an empty table, where COALESCE turns the missing sum
    // into 0.
    if (held.step()) {
        anonymousRows_ = static_cast<std::size_t>(held.integer(0));
        anonymousBytes_ = static_cast<std::size_t>(held.integer(1));
    }
}

bool FeedbackStore::add(const FeedbackRecord& feedback) {
    const bool anonymous = feedback.cusNo == 0;
    const auto bytes = textBytes(feedback);
    std::lock_guard lock(database_.mutex());
    // Example: with mostBytes_ at 16 MiB and 100 bytes short of it already held, a 100-byte
    // feedback fits exactly, while a 150-byte one is refused. The row bound refuses once the count
    // has reached it.
    if (anonymous && (anonymousRows_ >= mostRows_ || anonymousBytes_ + bytes > mostBytes_)) return false;
    if (!anonymous && customerRows(feedback.cusNo) >= mostPerCustomer_) return false;
    Statement(database_,
              "INSERT INTO feedback (cus_no, os_type, os_version, app_version, info, time) VALUES (?1, ?2, ?3, ?4, ?5, ?6)")
        .bind(1, feedback.cusNo)
        .bind(2, feedback.osType)
        .bind(3, feedback.osVersion)
        .bind(4, feedback.appVersion)
        .bind(5, feedback.info)
        .bind(6, feedback.time)
        .run();
    // The counters rise only after the insert has run, still under the lock that covered the
    // check.
    if (anonymous) {
        ++anonymousRows_;
        anonymousBytes_ += bytes;
    }
    return true;
}

std::size_t FeedbackStore::customerRows(std::int64_t cusNo) {
    // Counted no further than the bound, whatever a file from before it holds.
    Statement count(database_, "SELECT COUNT(*) FROM (SELECT 1 FROM feedback WHERE cus_no = ? LIMIT ?)");
    // With a bound of 3 and 10 stored rows for the customer, the inner select yields 3 rows, and
    // add refuses because 3 >= 3.
    count.bind(1, cusNo).bind(2, static_cast<std::int64_t>(mostPerCustomer_));  // a bound past int64 turns -1: none
    // No result row counts as 0 rows.
    return count.step() ? static_cast<std::size_t>(count.integer(0)) : 0;
}

std::vector<FeedbackRecord> FeedbackStore::all() {
    Statement query(database_, "SELECT cus_no, os_type, os_version, app_version, info, time FROM feedback ORDER BY id");
    std::vector<FeedbackRecord> list;
    while (query.step())
        list.push_back({query.integer(0), query.text(1), query.text(2), query.text(3), query.text(4), query.integer(5)});
    return list;
}

}  // namespace testshop
