#pragma once
// A run of reads (a whole home feed, a goods page) from one committed state of the shop,
// on one reader connection: SQLite takes its snapshot once instead of once per query, and
// a change committed meanwhile is seen by none or all of them. Inside a change (the
// writer held) or another read transaction it joins that one.

#include <optional>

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
    std::optional<ShopDatabase::ReaderLease> lease_;  // empty when joined to another
};

}  // namespace testshop
