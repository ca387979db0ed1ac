// After-sale applications and reviews of bought goods, for the signed-in customer's own
// paid orders: one open application a line, one review a goods of an order. Pictures must
// be uploads of this shop; texts and picture counts are bounded.

#include <algorithm>

#include "ChinaTime.h"
#include "FieldRules.h"
#include "LinePaidShares.h"
#include "Money.h"
#include "ShopRouter.h"
#include "SignedInCustomer.h"
#include "UploadedPictures.h"

namespace testshop {

namespace {

constexpr std::int32_t kLongestText = 500;  // characters of a question or a review
constexpr std::size_t kApplicationPictures = 9;
constexpr std::size_t kReviewPictures = 3;

// The signed-in customer's paid order named by OrderNo, or the refusal.
struct PaidOrder {
    std::int64_t cusNo = 0;
    OrderRecord order;
    std::optional<ShopReply> refusal;
};

PaidOrder paidOrderOf(const ShopRequest& request, ShopState& state) {
    auto customer = signedInCustomer(request, state);
    if (!customer) return {0, {}, customer.refusal};
    auto orderNo = request.fields.nonEmptyText("OrderNo");
    if (!orderNo) return {0, {}, ShopReply::refusal(ShopCode::BadRequest)};
    auto order = state.orders.find(*orderNo);
    if (!order || order->cusNo != customer.cusNo) return {0, {}, ShopReply::refusal(ShopCode::OrderUnknown)};
    if (order->state != OrderPaid) return {0, {}, ShopReply::refusal(ShopCode::OrderNotPaid)};
    return {customer.cusNo, *order, std::nullopt};
}

std::optional<ShopReply> checkText(const std::string& text, const std::string& what) {
    auto length = utf16Length(text);
    if (!length) return ShopReply::refusal(ShopCode::BadRequest);
    if (*length > kLongestText)
        return ShopReply::refusal(ShopCode::TextTooLong, what + "不能超过" + std::to_string(kLongestText) + "字");
    return std::nullopt;
}

// The stored paths of Imgs, a list of {ImgUrl} records of this shop's uploads.
std::optional<ShopReply> readPictures(const ShopRequest& request, ShopState& state, std::size_t most,
                                      std::vector<std::string>& paths) {
    const auto* list = request.fields.find("Imgs");
    if (!list || !list->is_array()) return ShopReply::refusal(ShopCode::BadRequest);
    if (list->size() > most)
        return ShopReply::refusal(ShopCode::TooManyPictures, "最多上传" + std::to_string(most) + "张图片");
    for (const auto& record : *list) {
        const auto* url = record.is_object() && record.size() == 1 && record.contains("ImgUrl") ? &record["ImgUrl"] : nullptr;
        auto path = url && url->is_string() ? uploadedPicturePath(url->get<std::string>(), state) : std::nullopt;
        if (!path) return ShopReply::refusal(ShopCode::PictureUnknown);
        paths.push_back(*path);
    }
    return std::nullopt;
}

// The order line an application is for, named as the order line record names it. An
// order that lists the same goods option twice has the two lines taken together.
struct AppliedLine {
    std::string productId, colorId, styleId;
    std::int64_t count = 0;      // its goods
    std::int64_t paidCents = 0;  // what was paid for them
    std::optional<ShopReply> refusal;
};

AppliedLine appliedLineOf(const ShopRequest& request, const OrderRecord& order) {
    AppliedLine line;
    auto productId = request.fields.nonEmptyText("Product_ID");
    if (!productId) {
        line.refusal = ShopReply::refusal(ShopCode::BadRequest);
        return line;
    }
    line.productId = *productId;
    line.colorId = request.fields.text("Color_id").value_or("");
    line.styleId = request.fields.text("Style_id").value_or("");
    const auto paid = linePaidCents(order);
    bool found = false;
    for (std::size_t i = 0; i < order.lines.size(); ++i) {
        const auto& ordered = order.lines[i];
        if (ordered.productId != line.productId || ordered.colorId != line.colorId || ordered.styleId != line.styleId)
            continue;
        found = true;
        line.count += ordered.count;
        line.paidCents += paid[i];
    }
    if (!found) line.refusal = ShopReply::refusal(ShopCode::OrderLineUnknown);
    return line;
}

// A count between 1 and the line's goods, a refund up to what was paid for the line less
// what earlier applications for it asked; either may be left empty.
std::optional<ShopReply> checkAmounts(const std::string& num, const std::string& fee, const AppliedLine& line,
                                      const std::vector<AfterSaleRecord>& earlier) {
    if (!num.empty()) {
        auto count = wholeNumber(num);
        if (!count || *count < 1 || *count > line.count) return ShopReply::refusal(ShopCode::AfterSaleAmountWrong);
    }
    if (!fee.empty()) {
        std::int64_t left = line.paidCents;
        for (const auto& application : earlier) left -= centsOf(application.orderFee).value_or(0);
        left = std::max<std::int64_t>(left, 0);
        auto refund = centsOf(fee);
        if (!refund) return ShopReply::refusal(ShopCode::AfterSaleAmountWrong);
        if (*refund > left)
            return ShopReply::refusal(ShopCode::AfterSaleAmountWrong, "退款金额不能超过" + moneyText(left) + "元");
    }
    return std::nullopt;
}

ShopReply orderAfterSale(const ShopRequest& request, ShopState& state) {
    auto paid = paidOrderOf(request, state);
    if (paid.refusal) return *paid.refusal;
    auto type = request.fields.text("ActionType");
    if (type != "0" && type != "1") return ShopReply::refusal(ShopCode::AfterSaleTypeUnknown);
    auto line = appliedLineOf(request, paid.order);
    if (line.refusal) return *line.refusal;
    auto earlier = state.afterSales.applications(paid.order.orderNo, line.productId, line.colorId, line.styleId);
    for (const auto& application : earlier)
        if (!application.finishedAt) return ShopReply::refusal(ShopCode::AfterSaleTaken);
    AfterSaleRecord application;
    application.orderNo = paid.order.orderNo;
    application.productId = line.productId;
    application.colorId = line.colorId;
    application.styleId = line.styleId;
    application.cusNo = paid.cusNo;
    application.actionType = *type;
    application.num = request.fields.text("Num").value_or("");
    application.orderFee = request.fields.text("OrderFee").value_or("");
    application.question = request.fields.text("Qustion").value_or("");
    application.createdAt = state.now();
    if (auto refusal = checkAmounts(application.num, application.orderFee, line, earlier)) return *refusal;
    if (auto refusal = checkText(application.question, "问题描述")) return *refusal;
    if (auto refusal = readPictures(request, state, kApplicationPictures, application.pictures)) return *refusal;
    if (!state.afterSales.addApplication(application)) return ShopReply::refusal(ShopCode::AfterSaleTaken);
    return ShopReply::success("", "申请成功");
}

ShopReply productReviewSubmit(const ShopRequest& request, ShopState& state) {
    auto paid = paidOrderOf(request, state);
    if (paid.refusal) return *paid.refusal;
    auto productId = request.fields.nonEmptyText("Product_ID");
    if (!productId) return ShopReply::refusal(ShopCode::BadRequest);
    bool ordered = false;
    for (const auto& line : paid.order.lines) ordered = ordered || line.productId == *productId;
    if (!ordered) return ShopReply::refusal(ShopCode::OrderLineUnknown);
    auto text = request.fields.nonEmptyText("ReviewText");
    if (!text) return ShopReply::refusal(ShopCode::ReviewTextMissing);
    if (auto refusal = checkText(*request.fields.text("ReviewText"), "评价内容")) return *refusal;
    CustomerReview review;
    review.orderNo = paid.order.orderNo;
    review.productId = *productId;
    review.cusNo = paid.cusNo;
    review.text = *request.fields.text("ReviewText");
    review.createTime = chinaTimeText(state.now(), "%Y-%m-%d");
    if (auto customer = state.customers.byCusNo(paid.cusNo)) {
        review.nickName = customer->nickName;
        review.headUrl = customer->headUrl;
    }
    if (auto refusal = readPictures(request, state, kReviewPictures, review.pictures)) return *refusal;
    if (!state.afterSales.addReview(review)) return ShopReply::refusal(ShopCode::ReviewNotOpen);
    return ShopReply::success("", "评价成功");
}

}  // namespace

void addAfterSaleEndpoints(ShopRouter& router) {
    router.add("/Order/OrderAfterSale", Signing::Required, orderAfterSale, Effect::Changes);
    router.add("/Product/ProductReviewSubmit", Signing::Required, productReviewSubmit, Effect::Changes);
}

// The shop has dealt with an order's open applications, so that its lines may be applied
// for again (OrderNo); answers how many there were.
void addAfterSaleTestRoutes(ShopRouter& router) {
    Endpoint route;
    route.path = "/_test/aftersale/finish";
    route.signing = Signing::None;
    route.handle = [](const ShopRequest& request, ShopState& state) {
        auto orderNo = request.fields.nonEmptyText("OrderNo");
        if (!orderNo) return ShopReply::refusal(ShopCode::BadRequest);
        if (!state.orders.find(*orderNo)) return ShopReply::refusal(ShopCode::OrderUnknown);
        return ShopReply::success({{"Finished", state.afterSales.finishApplications(*orderNo, state.now())}});
    };
    route.reach = Reach::Both;
    route.effect = Effect::Changes;
    route.loopbackOnly = true;
    route.logged = false;
    router.add(std::move(route));
}

}  // namespace testshop
