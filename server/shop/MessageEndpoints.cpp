// The message centre: a signed-in customer's messages, newest first, paged with Skip/Take.

#include "MessageEndpoints.h"
#include "PagingFields.h"
#include "ShopRouter.h"
#include "SignedInCustomer.h"

namespace testshop {

namespace {

ShopReply messageCenter(const ShopRequest& request, ShopState& state) {
    auto customer = signedInCustomer(request, state);
    if (!customer) return *customer.refusal;
    auto page = readPage(request, {PageStyle::SkipTake});
    if (!page) return *page.refusal;
    auto list = nlohmann::json::array();
    for (auto& message : state.messages.list(customer.cusNo, page.skip, page.take)) list.push_back(messageJson(message, state));
    return ShopReply::success(list);
}

// Kept as "yyyy-MM-dd HH:mm" so that messages sort; shown without the year, which a
// message-centre row has no room for.
std::string shownMessageTime(const std::string& stored) {
    return stored.size() == 16 && stored[4] == '-' && stored[10] == ' ' ? stored.substr(5) : stored;
}

}  // namespace

nlohmann::json messageJson(const MessageRecord& message, ShopState& state) {
    // References are written out when asked for, so goods show today's prices and pages
    // the shop's own address.
    nlohmann::json action = message.action;
    if (action.is_object() && !action.contains("ActionData")) action = contentRecord(action, state);
    return {{"ID", message.id},
            {"Title", message.title},
            {"MsgContent", message.content},
            {"CreateTimeStr", shownMessageTime(message.createTime)},
            {"MsgType", message.msgType},
            {"Url", message.url.empty() ? message.url : state.link(message.url)},
            {"Action", action}};
}

MessageRecord readMessage(const nlohmann::json& object) {
    auto text = [&](const char* key) {
        auto found = object.find(key);
        if (found == object.end()) return std::string();
        return found->is_string() ? found->get<std::string>() : found->is_number() ? found->dump() : std::string();
    };
    MessageRecord message;
    auto id = object.find("ID");
    if (id != object.end() && id->is_number_integer()) message.id = id->get<std::int64_t>();
    auto cusNo = object.find("CusNo");
    if (cusNo != object.end() && cusNo->is_number_integer()) message.cusNo = cusNo->get<std::int64_t>();
    message.title = text("Title");
    message.content = text("MsgContent");
    message.createTime = text("CreateTimeStr");
    message.msgType = text("MsgType");
    message.url = text("Url");
    // A reference into the catalogue ({"Goods": 1001}, {"Web": {...}}) or a whole record.
    auto action = object.find("Action");
    if (action != object.end() && action->is_object()) message.action = *action;
    return message;
}

void addMessageEndpoints(ShopRouter& router) {
    router.add("/Account/MessageCenter", Signing::Required, messageCenter);
}

}  // namespace testshop
