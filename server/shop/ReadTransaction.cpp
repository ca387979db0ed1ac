#include "ReadTransaction.h"

#include <sqlite3.h>

namespace testshop {

ReadTransaction::ReadTransaction(ShopDatabase& database) : database_(database) {
    // A connection already bound to this thread means joining the open one, and nothing is owned
    // then.
    if (database_.threadConnection()) return;
    lease_.emplace(database_.borrowReader());
    lease_->connection().execute("BEGIN");
    database_.enter(lease_->connection());
}

ReadTransaction::~ReadTransaction() {
    if (!lease_) return;
    database_.leave(lease_->connection());
    sqlite3* db = lease_->connection().handle();
    // A failed COMMIT is rolled back; lease_ returns the reader after this body.
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
}

}  // namespace testshop
