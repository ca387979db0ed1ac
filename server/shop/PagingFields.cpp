/*
 * Turns the paging fields of a list request into a skip and take pair. readPage picks the field
 * pair from the rules' style, reads the start field and then the size field through boundedField,
 * and stops at the first that fails, leaving that refusal in the page it returns. When
 * fieldsRequired is false, an absent or empty field takes page 1 (skip 0) or defaultSize instead
 * of being refused.
 */
#include "PagingFields.h"

#include <string>

#include "FieldRules.h"

namespace testshop {

namespace {

// The field as a whole number within [least, most]; absent gives the fallback when there is one.
std::optional<std::int64_t> boundedField(const ShopRequest& request, const char* name, std::int64_t least,
                                         std::int64_t most, std::optional<std::int64_t> fallback,
                                         std::optional<ShopReply>& refusal) {
    auto text = request.fields.text(name);
    // Empty text counts as absent here, so it only gets the fallback; when fields are required it
    // goes on to wholeNumber like any other text.
    if ((!text || text->empty()) && fallback) return fallback;
    auto number = wholeNumber(text);
    if (number && *number >= least && *number <= most) return number;
    // The message names the field and its range, for example "PageNo must be a whole number from 1
    // to 100000".
    refusal = ShopReply::refusal(ShopCode::BadRequest, std::string(refusalMessage(ShopCode::BadRequest)) + ": " +
                                                           name + " must be a whole number from " +
                                                           std::to_string(least) + " to " + std::to_string(most));
    return std::nullopt;
}

}  // namespace

RequestedPage readPage(const ShopRequest& request, const PageRules& rules) {
    RequestedPage page;
    const bool byNumber = rules.style == PageStyle::PageNumber;
    // Required fields get no fallback, so boundedField refuses them when absent.
    auto fallback = [&](std::int64_t value) { return rules.fieldsRequired ? std::nullopt : std::optional(value); };
    auto first = byNumber ? boundedField(request, "PageNo", 1, kLargestPageNo, fallback(1), page.refusal)
                          : boundedField(request, "Skip", 0, kLargestSkip, fallback(0), page.refusal);
    // The size field is not read once the start field has been refused, so the page carries only
    // the first refusal.
    if (!first) return page;
    auto size = boundedField(request, byNumber ? "Num" : "Take", 1, rules.largestSize, fallback(rules.defaultSize),
                             page.refusal);
    if (!size) return page;
    // Both bounded above, so the product stays far inside 64 bits.
    page.skip = byNumber ? (*first - 1) * *size : *first;
    page.take = *size;
    return page;
}

}  // namespace testshop
