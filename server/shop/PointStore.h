#pragma once
// The customers' points bills: one line per points movement. Adding a line also moves the
// customer's points total, so the total the sign-in reply carries matches the bill.

#include <cstdint>
#include <string>
#include <vector>

#include "ShopDatabase.h"

namespace testshop {

struct PointLine {
    std::string createTime;  // "yyyy.MM.dd", China time
    std::int64_t point = 0;  // gained when positive, spent when negative
    std::string memo;
};

class PointStore {
public:
    explicit PointStore(ShopDatabase& database);

    void add(std::int64_t cusNo, const PointLine& line);
    // A line of what the total already holds: the total stays.
    void addHistory(std::int64_t cusNo, const PointLine& line);
    // The customer's bill, newest first.
    std::vector<PointLine> page(std::int64_t cusNo, std::int64_t skip, std::int64_t take);

private:
    ShopDatabase& database_;
};

}  // namespace testshop
