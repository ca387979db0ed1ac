// Routes for tests and the demo, answered only on the machine itself: the SMS codes the
// shop "sent", the request log, scripted replies, and a new message for a customer.

#include <ctime>

#include "FieldRules.h"
#include "MessageEndpoints.h"
#include "RequestLog.h"
#include "ShopRouter.h"

namespace testshop {

namespace {

// Answers the newest code sent to the phone, whatever its action, and gives the action as its
// number (0 for register, 1 for password reset).
ShopReply sentSms(const ShopRequest& request, ShopState& state) {
    auto phone = request.fields.nonEmptyText("Phone");
    if (!phone) return ShopReply::refusal(ShopCode::BadRequest);
    auto sms = state.sms.latest(*phone);
    if (!sms) return ShopReply::refusal(ShopCode::PhoneUnknown, "没有发给该号码的验证码");
    return ShopReply::success(
        {{"Phone", sms->phone}, {"SmsCode", sms->code}, {"ActionType", static_cast<int>(sms->action)}});
}

// Repeated names collapse, and the last value for a name wins.
nlohmann::json pairsObject(const std::vector<std::pair<std::string, std::string>>& pairs) {
    auto object = nlohmann::json::object();
    for (auto& [name, value] : pairs) object[name] = value;
    return object;
}

// Lists every entry the request log holds, each with its listener, request parts, signature status
// and reply code; files are given only as a count.
ShopReply receivedRequests(const ShopRequest&, ShopState& state) {
    auto list = nlohmann::json::array();
    for (auto& entry : state.log.entries()) {
        list.push_back({{"Listener", entry.listener == Listener::Web ? "web" : "order"},
                        {"Method", entry.method},
                        {"Path", entry.path},
                        {"Query", pairsObject(entry.query)},
                        {"Fields", pairsObject(entry.fields)},
                        {"Files", entry.files.size()},
                        {"Signature", signatureStatusName(entry.signature)},
                        {"Authorization", entry.hadAuthorization},
                        {"TokenCusNo", entry.tokenCusNo},
                        {"Code", entry.replyCode}});
    }
    return ShopReply::success(list);
}

ShopReply scriptReply(const ShopRequest& request, ShopState& state) {
    auto path = request.fields.nonEmptyText("Path");
    auto* body = request.fields.find("Body");
    if (!path || !body) return ShopReply::refusal(ShopCode::BadRequest);
    ScriptedReply reply;
    // A text body is sent as it is (so it need not be JSON); anything else as JSON.
    reply.body = body->is_string() ? body->get<std::string>() : body->dump();
    auto delayMs = wholeNumber(request.fields.text("DelayMs")).value_or(0);
    auto times = wholeNumber(request.fields.text("Times")).value_or(1);
    // Delays run from 0 to 60 seconds, and times is capped at 1000; when wholeNumber gives
    // nothing, the delay defaults to 0 and times to 1.
    if (delayMs < 0 || delayMs > 60'000 || times > 1000) return ShopReply::refusal(ShopCode::BadRequest);
    reply.delayMs = static_cast<int>(delayMs);
    reply.times = static_cast<int>(times);
    state.scripts.script(*path, reply);
    return ShopReply::success("");
}

// A message for a customer, as the demo file writes one (Action may be a catalogue reference,
// passed as JSON text); answers its ID.
ShopReply addMessage(const ShopRequest& request, ShopState& state) {
    // Refused unless the customer number parses and names a known customer and a title is given.
    auto cusNo = customerNumber(request.fields.text("CusNo"));
    auto title = request.fields.nonEmptyText("Title");
    if (!cusNo || !title || !state.customers.byCusNo(*cusNo)) return ShopReply::refusal(ShopCode::BadRequest);
    nlohmann::json entry = {{"CusNo", *cusNo}, {"Title", *title}};
    // Optional fields that are missing are stored as empty strings.
    for (auto* key : {"MsgContent", "CreateTimeStr", "MsgType", "Url"}) entry[key] = request.fields.text(key).value_or("");
    if (entry["CreateTimeStr"].get<std::string>().empty()) {
        // An empty time is filled from the shop's clock in local time, as year-month-day and
        // hours:minutes; localtime_r writes into local rather than into a shared buffer.
        std::time_t now = state.now();
        std::tm local{};
        localtime_r(&now, &local);
        char shown[32];
        std::strftime(shown, sizeof shown, "%Y-%m-%d %H:%M", &local);
        entry["CreateTimeStr"] = shown;
    }
    if (auto action = request.fields.text("Action")) {
        // Parsed without exceptions: text that is not JSON gives a discarded value, and the
        // message is refused.
        entry["Action"] = nlohmann::json::parse(*action, nullptr, false);
        if (entry["Action"].is_discarded()) return ShopReply::refusal(ShopCode::BadRequest);
    }
    auto id = state.messages.add(readMessage(entry));
    return ShopReply::success({{"ID", id}});
}

}  // namespace

// Every test route takes no signature, answers only loopback callers and is marked as not logged.
void addTestRoutes(ShopRouter& router) {
    auto route = [&](const char* path, ShopReply (*handle)(const ShopRequest&, ShopState&)) {
        Endpoint endpoint;
        endpoint.path = path;
        endpoint.signing = Signing::None;
        endpoint.handle = handle;
        endpoint.reach = Reach::Both;
        endpoint.loopbackOnly = true;
        endpoint.logged = false;
        router.add(std::move(endpoint));
    };
    route("/_test/sms", sentSms);
    route("/_test/requests", receivedRequests);
    route("/_test/script", scriptReply);
    route("/_test/message", addMessage);
}

}  // namespace testshop
