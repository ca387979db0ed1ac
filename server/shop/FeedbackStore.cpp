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
)SQL";

}  // namespace

FeedbackStore::FeedbackStore(ShopDatabase& database) : database_(database) {
    std::lock_guard lock(database_.mutex());
    char* error = nullptr;
    if (sqlite3_exec(database_.handle(), kFeedbackSchema, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw DatabaseError("cannot create the feedback table: " + message);
    }
}

void FeedbackStore::add(const FeedbackRecord& feedback) {
    std::lock_guard lock(database_.mutex());
    Statement(database_,
              "INSERT INTO feedback (cus_no, os_type, os_version, app_version, info, time) VALUES (?1, ?2, ?3, ?4, ?5, ?6)")
        .bind(1, feedback.cusNo)
        .bind(2, feedback.osType)
        .bind(3, feedback.osVersion)
        .bind(4, feedback.appVersion)
        .bind(5, feedback.info)
        .bind(6, feedback.time)
        .run();
}

std::vector<FeedbackRecord> FeedbackStore::all() {
    Statement query(database_, "SELECT cus_no, os_type, os_version, app_version, info, time FROM feedback ORDER BY id");
    std::vector<FeedbackRecord> list;
    while (query.step())
        list.push_back({query.integer(0), query.text(1), query.text(2), query.text(3), query.text(4), query.integer(5)});
    return list;
}

}  // namespace testshop
