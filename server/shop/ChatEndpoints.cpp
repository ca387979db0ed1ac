// The customer-service chat service the chat library talks to, played by the demo shop on
// the machine itself: a chat opens with the agent's greeting, and each visitor message
// (a text or a goods link) is answered by the scripted agent. Nothing is stored: the
// conversation lives in the chat library.

#include "FieldRules.h"
#include "ShopRouter.h"

namespace testshop {

namespace {

constexpr std::int32_t kMaxTextLength = 500;

ShopReply agentSays(const ShopState& state, const std::string& text) {
    return ShopReply::success(nlohmann::json::array({{{"From", "agent"}, {"Name", state.chatAgent.name()}, {"Text", text}}}));
}

ShopReply openChat(const ShopRequest& request, ShopState& state) {
    if (!request.fields.nonEmptyText("SettingId")) return ShopReply::refusal(ShopCode::BadRequest);
    return agentSays(state, state.chatAgent.greeting());
}

ShopReply sendToAgent(const ShopRequest& request, ShopState& state) {
    if (!request.fields.nonEmptyText("SettingId")) return ShopReply::refusal(ShopCode::BadRequest);
    if (auto goods = request.fields.nonEmptyText("GoodsTitle")) {
        auto length = utf16Length(*goods);
        if (!length || *length > kMaxTextLength) return ShopReply::refusal(ShopCode::BadRequest);
        return agentSays(state, state.chatAgent.answerGoods(*goods));
    }
    auto text = request.fields.nonEmptyText("Text");
    if (!text) return ShopReply::refusal(ShopCode::BadRequest, "消息不能为空");
    auto length = utf16Length(*text);
    if (!length || *length > kMaxTextLength) return ShopReply::refusal(ShopCode::BadRequest, "消息不能超过500个字");
    return agentSays(state, state.chatAgent.answer(*text));
}

}  // namespace

void addChatEndpoints(ShopRouter& router) {
    using Handler = ShopReply (*)(const ShopRequest&, ShopState&);
    for (auto [path, handle] : {std::pair<const char*, Handler>{"/Chat/Open", openChat}, {"/Chat/Send", sendToAgent}}) {
        Endpoint endpoint;
        endpoint.path = path;
        endpoint.signing = Signing::None;  // the chat library's own service, not the shop's API
        endpoint.handle = handle;
        endpoint.loopbackOnly = true;
        router.add(std::move(endpoint));
    }
}

}  // namespace testshop
