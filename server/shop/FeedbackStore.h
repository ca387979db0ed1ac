#pragma once
// What users wrote in the feedback form, with the system and app versions they used.

#include <cstdint>
#include <string>
#include <vector>

#include "ShopDatabase.h"

namespace testshop {

struct FeedbackRecord {
    std::int64_t cusNo = 0;  // 0: sent without a sign-in
    std::string osType, osVersion, appVersion, info;
    std::int64_t time = 0;
};

class FeedbackStore {
public:
    explicit FeedbackStore(ShopDatabase& database);

    void add(const FeedbackRecord& feedback);
    // Oldest first.
    std::vector<FeedbackRecord> all();

private:
    ShopDatabase& database_;
};

}  // namespace testshop
