/*
 * Keeps customers' messages in a SQLite table of the shop database: the constructor creates the
 * table and its customer index when missing, add() inserts one message, and list() reads a page of
 * one customer's messages, newest first. Action is stored as JSON text and parsed back on reading.
 */
#include "MessageStore.h"

#include <sqlite3.h>

namespace testshop {

namespace {

constexpr const char* kMessageSchema = R"SQL(
CREATE TABLE IF NOT EXISTS messages (
    id INTEGER PRIMARY KEY,
    cus_no INTEGER NOT NULL,
    title TEXT NOT NULL,
    content TEXT NOT NULL,
    create_time TEXT NOT NULL,
    msg_type TEXT NOT NULL,
    url TEXT NOT NULL,
    action TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS messages_by_customer ON messages (cus_no, id);
)SQL";

}  // namespace

MessageStore::MessageStore(ShopDatabase& database) : database_(database) {
    std::lock_guard lock(database_.mutex());
    char* error = nullptr;
    // Runs under the database mutex; SQLite's error text, when given, goes into the thrown
    // DatabaseError.
    if (sqlite3_exec(database_.handle(), kMessageSchema, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw DatabaseError("cannot create the message table: " + message);
    }
}

std::int64_t MessageStore::add(const MessageRecord& message) {
    std::lock_guard lock(database_.mutex());
    Statement insert(database_, "INSERT OR IGNORE INTO messages (id, cus_no, title, content, create_time, msg_type, "
                                "url, action) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    // An id of 0 or less binds NULL so SQLite picks the next id; a given id that already exists is
    // dropped by OR IGNORE.
    if (message.id > 0) insert.bind(1, message.id);
    else insert.bindNull(1);
    insert.bind(2, message.cusNo).bind(3, message.title).bind(4, message.content).bind(5, message.createTime);
    insert.bind(6, message.msgType).bind(7, message.url).bind(8, message.action.dump());
    // 0 when the statement fails or the row was ignored; otherwise the new row's id, read while
    // the lock is still held.
    if (!insert.run() || sqlite3_changes(database_.handle()) == 0) return 0;
    return database_.lastInsertId();
}

std::vector<MessageRecord> MessageStore::list(std::int64_t cusNo, std::int64_t skip, std::int64_t take) {
    Statement query(database_, "SELECT id, cus_no, title, content, create_time, msg_type, url, action FROM messages "
                               "WHERE cus_no = ? ORDER BY create_time DESC, id DESC LIMIT ? OFFSET ?");
    // take binds to LIMIT and skip to OFFSET; in SQLite a negative LIMIT means no limit.
    query.bind(1, cusNo).bind(2, take).bind(3, skip);
    std::vector<MessageRecord> messages;
    while (query.step()) {
        MessageRecord message;
        message.id = query.integer(0);
        message.cusNo = query.integer(1);
        message.title = query.text(2);
        message.content = query.text(3);
        message.createTime = query.text(4);
        message.msgType = query.text(5);
        message.url = query.text(6);
        message.action = nlohmann::json::parse(query.text(7), nullptr, false);
        // Action text that does not parse becomes null rather than a discarded value.
        if (message.action.is_discarded()) message.action = nullptr;
        messages.push_back(std::move(message));
    }
    return messages;
}

}  // namespace testshop
