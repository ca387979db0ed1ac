#pragma once
// What users wrote in the feedback form, with the system and app versions they used.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FeedbackLimits.h"
#include "ShopDatabase.h"

namespace testshop {

struct FeedbackRecord {
    std::int64_t cusNo = 0;  // 0: sent without a sign-in
    std::string osType, osVersion, appVersion, info;
    std::int64_t time = 0;
};

class FeedbackStore {
public:
    FeedbackStore(ShopDatabase& database, const FeedbackLimits& limits, std::size_t rowsPerCustomer);

    // Feedback sent without a sign-in is kept only while what such feedback holds stays
    // within its rows and bytes, a customer's only while the customer has fewer rows than
    // rowsPerCustomer; false when it would not be. Nothing kept is ever dropped.
    bool add(const FeedbackRecord& feedback);
    // Oldest first.
    std::vector<FeedbackRecord> all();

    struct Held {
        std::size_t rows = 0, bytes = 0;
    };
    // What feedback sent without a sign-in holds now.
    Held anonymous() const { return {anonymousRows_.load(), anonymousBytes_.load()}; }

private:
    std::size_t customerRows(std::int64_t cusNo);

    ShopDatabase& database_;
    const std::size_t mostRows_, mostBytes_, mostPerCustomer_;
    // Counted at the start from the table, then as rows are written under the writer (one
    // whose change is rolled back leaves the count high until the next start: it errs on
    // the side of refusing).
    std::atomic<std::size_t> anonymousRows_{0}, anonymousBytes_{0};
};

}  // namespace testshop
