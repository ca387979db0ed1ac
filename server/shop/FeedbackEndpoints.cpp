// The settings board's feedback form.

#include "FieldRules.h"
#include "ShopRouter.h"
#include "SignedInCustomer.h"

namespace testshop {

namespace {

constexpr std::size_t kLongestFeedback = 4000;  // bytes of UTF-8
constexpr std::size_t kLongestVersion = 32;

ShopReply feedback(const ShopRequest& request, ShopState& state) {
    // Anyone may write; a request that carries a session names its customer, and a stale
    // session is told so rather than silently taken as anonymous.
    FeedbackRecord record;
    if (!request.authorization.empty()) {
        auto customer = signedInCustomer(request, state);
        if (!customer) return *customer.refusal;
        record.cusNo = customer.cusNo;
    }
    auto info = request.fields.nonEmptyText("Info");
    if (!info) return ShopReply::refusal(ShopCode::BadRequest, "请输入反馈意见");
    if (info->size() > kLongestFeedback) return ShopReply::refusal(ShopCode::BadRequest, "反馈内容过长");
    record.info = *info;
    record.osType = request.fields.text("OSType").value_or("");
    record.osVersion = request.fields.text("OSVersion").value_or("");
    record.appVersion = request.fields.text("AppVersion").value_or("");
    for (auto* text : {&record.osType, &record.osVersion, &record.appVersion})
        if (text->size() > kLongestVersion) return ShopReply::refusal(ShopCode::BadRequest);
    record.time = state.now();
    // Anyone may send it, and anyone can be a customer: an address without a sign-in, or a
    // customer with one, sends only so many, and what either keeps is bounded; what is kept
    // stays.
    const bool anonymous = record.cusNo == 0;
    const bool inRate = anonymous ? state.anonymousFeedbackRate.take(request.remoteAddress, record.time)
                                  : state.customerFeedbackRate.take(std::to_string(record.cusNo), record.time);
    if (!inRate) return ShopReply::refusal(ShopCode::TooManyTries, "反馈提交过于频繁，请稍后再试");
    if (!state.feedback.add(record))
        return anonymous ? ShopReply::refusal(ShopCode::ServerBusy, "未登录用户的反馈已达上限，请登录后再提交")
                         : ShopReply::refusal(ShopCode::TooManyTries, "您的反馈已达上限，感谢支持");
    return ShopReply::success("", "您的意见已经提交，感谢支持！");
}

}  // namespace

void addFeedbackEndpoints(ShopRouter& router) { router.add("/Common/Feedback", Signing::Required, feedback); }

}  // namespace testshop
