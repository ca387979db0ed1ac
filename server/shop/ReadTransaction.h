#pragma once
// A run of many reads (a whole home feed) in one read transaction: SQLite then takes and
// checks the file's lock once instead of once per query. The database's lock is held
// meanwhile, so no other thread's statements join the transaction.

#include <mutex>

#include "ShopDatabase.h"

namespace testshop {

class ReadTransaction {
public:
    explicit ReadTransaction(ShopDatabase& database);
    ~ReadTransaction();
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

private:
    ShopDatabase& database_;
    std::lock_guard<std::recursive_mutex> lock_;
    bool open_ = false;  // false inside a transaction begun elsewhere, which stays its own
};

}  // namespace testshop
