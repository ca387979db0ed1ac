/*
 * Resolves a request's CusNo field to a known customer: BadRequest when it yields no customer
 * number, UnknownCustomer when the state has no such customer.
 */
#include "RequestCustomer.h"

#include "FieldRules.h"

namespace testshop {

RequestCustomer requestCustomer(const ShopRequest& request, ShopState& state) {
    auto cusNo = customerNumber(request.fields.text("CusNo"));
    if (!cusNo) return {0, ShopReply::refusal(ShopCode::BadRequest)};
    if (!state.customers.byCusNo(*cusNo)) return {0, ShopReply::refusal(ShopCode::UnknownCustomer)};
    return {*cusNo, std::nullopt};
}

}  // namespace testshop
