#include "ReadTransaction.h"

#include <sqlite3.h>

namespace testshop {

ReadTransaction::ReadTransaction(ShopDatabase& database) : database_(database), lock_(database.mutex()) {
    sqlite3* db = database_.handle();
    open_ = sqlite3_get_autocommit(db) && sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
}

ReadTransaction::~ReadTransaction() {
    if (!open_) return;
    sqlite3* db = database_.handle();
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
}

}  // namespace testshop
