/*
 * Keeps per-setting-id conversations in memory for a process-wide ChatService, and talks to the
 * chat service over HTTP. Local sends are appended at once and sent with the index of their entry,
 * so a failure can later mark exactly that entry failed. Every append and every failure mark posts
 * kChatConversationChangedNotification with the setting id; screens reload from conversation()
 * when they see it. Replies and failure callbacks capture generation_, and once resetForTesting
 * has bumped it they do nothing.
 */
#include "kits/chat/ChatService.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "foundation/Log.h"
#include "foundation/NotificationCenter.h"
#include "net/HTTPClient.h"

namespace {

constexpr double kSendTimeout = 15;

// Any non-text value, including a missing key, yields an empty string, so callers treat absent and
// empty the same.
std::string textIn(const Value& value) { return value.isText() ? value.text() : std::string(); }

// What an incoming message shows in its conversation.
std::string shownContent(const Value& message) {
    // An unknown type still shows, as its name in brackets; for example "file" shows as "[file]".
    auto type = message["type"].text();
    if (type == "text") return textIn(message["content"]);
    if (type == "image") return "[图片]";
    if (type == "voice") return "[语音]";
    return "[" + type + "]";
}

// The fields by which customer service's desk looks the goods up.
void addGoodsRecord(Value& fields, const ChatGoodsInfo& goods) {
    fields.set("GoodsId", goods.goodsId);
    fields.set("AppGoodsType", goods.appGoodsType);
    fields.set("ClientGoodsType", goods.clientGoodsType);
}

}  // namespace

ChatService& ChatService::shared() {
    static ChatService* service = new ChatService();  // lives until the process ends
    return *service;
}

void ChatService::initWithSiteId(const std::string& siteId, const std::string& sdkKey) {
    if (siteId.empty() || sdkKey.empty()) {
        NSLog("Chat service not set up: the site id and the library key are both needed");
        return;
    }
    siteId_ = siteId;
    sdkKey_ = sdkKey;
    initialized_ = true;
}

bool ChatService::receiveMessage(const Value& message) {
    if (!initialized_) {
        NSLog("Chat message dropped: the chat service is not set up");
        return false;
    }
    // The type must be text because shownContent builds what the conversation shows from it.
    if (!message.isDictionary() || !message["type"].isText()) {
        NSLog("Chat message dropped: it must be a dictionary with a type text");
        return false;
    }
    // Every valid message is announced, even one without a settingId, which is announced but joins
    // no conversation.
    NotificationCenter::defaultCenter().postNotificationName(kChatUnreadMessageNotification, message.copy());
    if (auto settingId = textIn(message["settingId"]); !settingId.empty()) {
        ChatMessage answer;
        answer.senderName = textIn(message["userName"]);
        answer.text = shownContent(message);
        append(settingId, std::move(answer));
    }
    return true;
}

int ChatService::login(const std::string& userId, const std::string& userName, const std::string& userLevel) {
    if (!initialized_) return 1;
    if (userId.empty()) return 2;
    userId_ = userId;
    userName_ = userName;
    userLevel_ = userLevel;
    return 0;
}

// An unknown id returns a static empty vector instead of inserting one, so this const lookup never
// grows the map.
const std::vector<ChatMessage>& ChatService::conversation(const std::string& settingId) const {
    static const std::vector<ChatMessage> none;
    auto found = conversations_.find(settingId);
    return found == conversations_.end() ? none : found->second;
}

void ChatService::append(const std::string& settingId, ChatMessage message) {
    conversations_[settingId].push_back(std::move(message));
    NotificationCenter::defaultCenter().postNotificationName(kChatConversationChangedNotification, Value(settingId));
}

void ChatService::openConversation(const ChatOpening& opening) {
    // The id is marked opened before the request goes out, so an open whose request fails is not
    // asked for again in this process. The -1 index means a failure marks no message.
    if (opening.settingId.empty() || opened_[opening.settingId]) return;
    opened_[opening.settingId] = true;
    auto fields = Value::mutableDictionary(
        {{"ErpParam", opening.erpParam}, {"PageTitle", opening.pageTitle}, {"PageUrl", opening.pageURL}});
    if (opening.goods) addGoodsRecord(fields, *opening.goods);
    send(opening.settingId, "Chat/Open", std::move(fields), -1);
}

bool ChatService::isBlank(const std::string& text) {
    // Entries are UTF-8 byte sequences. The ideographic space and the no-break space are multibyte
    // and are matched as whole prefixes.
    static const std::string_view kSpaces[] = {" ", "\t", "\n", "\r", "\v", "\f", "\u3000", "\u00a0"};
    std::string_view rest = text;
    while (!rest.empty()) {
        auto space = std::find_if(std::begin(kSpaces), std::end(kSpaces),
                                  [&](std::string_view candidate) { return rest.starts_with(candidate); });
        if (space == std::end(kSpaces)) return false;
        rest.remove_prefix(space->size());
    }
    return true;
}

void ChatService::sendText(const std::string& settingId, const std::string& text) {
    if (settingId.empty() || isBlank(text)) return;
    ChatMessage message;
    message.sender = ChatMessage::Sender::Visitor;
    message.senderName = userName_;
    message.text = text;
    append(settingId, message);
    // The message was just appended, so its index is the conversation's size minus one. send
    // passes that index to markFailed.
    send(settingId, "Chat/Send", Value::mutableDictionary({{"Text", text}}), long(conversation(settingId).size()) - 1);
}

void ChatService::sendGoods(const std::string& settingId, const ChatGoodsInfo& goods) {
    if (settingId.empty() || goods.title.empty()) return;
    ChatMessage message;
    message.sender = ChatMessage::Sender::Visitor;
    message.senderName = userName_;
    message.text = goods.title;
    message.goods = goods;
    append(settingId, message);
    auto fields =
        Value::mutableDictionary({{"GoodsTitle", goods.title}, {"GoodsPrice", goods.price}, {"GoodsUrl", goods.pageURL}});
    addGoodsRecord(fields, goods);
    // Goods sends use the same path as texts; the goods record fields let the desk find the item.
    send(settingId, "Chat/Send", std::move(fields), long(conversation(settingId).size()) - 1);
}

// The reply is the envelope {Code, Data, Message}; Data lists customer service's answers.
void ChatService::send(const std::string& settingId, const std::string& path, Value fields, long pendingIndex) {
    // The lambda captures the id and index by value and the generation as of this call. A failure
    // arriving after a reset returns before touching conversations_.
    auto markFailed = [this, settingId, pendingIndex, generation = generation_](const std::string& why) {
        if (generation != generation_) return;
        NSLog("Chat message not delivered: %s", why.c_str());
        auto& messages = conversations_[settingId];
        // A negative index (an open) or an index outside the list only logs the failure and
        // changes no message.
        if (pendingIndex < 0 || pendingIndex >= long(messages.size())) return;
        messages[std::size_t(pendingIndex)].failed = true;
        NotificationCenter::defaultCenter().postNotificationName(kChatConversationChangedNotification, Value(settingId));
    };
    // Without setup or an address the failure is reported synchronously, so the message is marked
    // failed before send returns.
    if (!initialized_ || serviceURL_.empty()) {
        markFailed("the chat service is not set up");
        return;
    }
    fields.set("SiteId", siteId_);
    fields.set("SettingId", settingId);
    // A visitor who never signed in is sent as "guest".
    fields.set("VisitorId", userId_.empty() ? std::string("guest") : userId_);
    fields.set("VisitorName", userName_);
    auto client = HTTPClient::client();
    client->setTimeoutInterval(kSendTimeout);
    client->POST(
        serviceURL_ + path, fields,
        [this, settingId, markFailed, generation = generation_](const HTTPResponse&, const Value& reply) {
            if (generation != generation_) return;
            // Only Code 200 counts as delivered. Any other code, or none at all (then reported as
            // the integer value of the missing entry), marks the message failed.
            if (reply["Code"].integerValue() != 200) {
                markFailed("customer service answered " + std::to_string(reply["Code"].integerValue()));
                return;
            }
            // On success the entry stays unmarked; only the answers in Data are added.
            appendAnswers(settingId, reply["Data"]);
        },
        [markFailed](const HTTPResponse&, const std::shared_ptr<NSError>& error) {
            // Network errors go through the same generation check inside markFailed.
            markFailed(error ? error->localizedDescription() : "no reply");
        });
}

void ChatService::appendAnswers(const std::string& settingId, const Value& answers) {
    // Data that is not an array is ignored. Entries without text are skipped, and each remaining
    // answer is appended and announced separately.
    if (!answers.isArray()) return;
    for (auto& entry : answers.elements()) {
        auto text = textIn(entry["Text"]);
        if (text.empty()) continue;
        ChatMessage answer;
        answer.senderName = textIn(entry["Name"]);
        answer.text = text;
        append(settingId, std::move(answer));
    }
}

void ChatService::resetForTesting() {
    // Bumping the generation first makes any request still in flight drop its reply or failure.
    ++generation_;
    conversations_.clear();
    opened_.clear();
    serviceURL_.clear();
    userId_.clear();
    userName_.clear();
    userLevel_.clear();
    linkCardEnabled_ = true;
    initialized_ = false;
    siteId_.clear();
    sdkKey_.clear();
}
