#pragma once
// The page a list request asks for, read the same way by every paged endpoint: PageNo
// (from 1) with Num, or Skip (from 0) with Take. Every number is bounded before any
// arithmetic, so no page number can reach past the end of a list or overflow; a field
// out of its bounds is refused with Code 400 and a message naming it.
//
//     auto page = readPage(request, {PageStyle::PageNumber});
//     if (!page) return *page.refusal;
//     ... page.skip, page.take ...

#include <cstdint>
#include <optional>

#include "ShopReply.h"
#include "ShopRequest.h"

namespace testshop {

enum class PageStyle { PageNumber, SkipTake };

struct PageRules {
    PageStyle style = PageStyle::PageNumber;
    bool fieldsRequired = true;       // otherwise an absent field is page 1 (skip 0) of defaultSize
    std::int64_t largestSize = 50;    // Num or Take
    std::int64_t defaultSize = 10;
};

// No list of the shop comes near these.
inline constexpr std::int64_t kLargestPageNo = 100000;
inline constexpr std::int64_t kLargestSkip = 1000000;

struct RequestedPage {
    std::int64_t skip = 0;
    std::int64_t take = 0;
    std::optional<ShopReply> refusal;

    explicit operator bool() const { return !refusal; }
};

RequestedPage readPage(const ShopRequest& request, const PageRules& rules);

}  // namespace testshop
