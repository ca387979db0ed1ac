#pragma once
// The customer-service chat library: set up once with the site id and the library key,
// it announces each message from customer service with kChatUnreadMessageNotification
// through the default notification centre. The notification's object is a dictionary:
//   userName   who wrote (text)
//   settingId  the conversation's setting id (text)
//   type       "text", "image", "voice", ...
//   content    the text of a "text" message, else what the type carries
// The library key identifies the app to the chat service; it is never logged.
//
// Conversations: each chat settings id has one conversation for the life of the process.
// Opening it asks customer service for its greeting (once); the visitor's texts and goods
// links are sent to the chat service (setServiceURL) and its answers appended. Every change
// of a conversation is announced with kChatConversationChangedNotification, whose object is
// the settings id. Messages arriving through receiveMessage join their conversation too.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <map>
#include <string>
#include <vector>

#include "foundation/Value.h"
#include "kits/chat/ChatMessage.h"

inline constexpr const char* kChatUnreadMessageNotification = "ChatServiceUnreadMessageNotification";
inline constexpr const char* kChatConversationChangedNotification = "ChatServiceConversationChangedNotification";

class ChatService {
public:
    static ChatService& shared();

    // Link cards: previews the chat screens draw for links in messages.
    void setLinkCardEnabled(bool enabled) { linkCardEnabled_ = enabled; }
    bool isLinkCardEnabled() const { return linkCardEnabled_; }

    void initWithSiteId(const std::string& siteId, const std::string& sdkKey);
    bool isInitialized() const { return initialized_; }
    const std::string& siteId() const { return siteId_; }

    // A message arriving from customer service. It is announced (synchronously, on the
    // caller's thread, which is the main one) when the library is set up and the message
    // is a dictionary with a type text; answers whether it was.
    bool receiveMessage(const Value& message);

    // Signs the shop's user in, so customer service sees who writes. Answers 0 when the
    // user was taken, 1 when the library is not set up, 2 without a user id.
    int login(const std::string& userId, const std::string& userName, const std::string& userLevel);
    // The signed-in user's id; empty before a sign-in.
    const std::string& userId() const { return userId_; }
    const std::string& userName() const { return userName_; }
    const std::string& userLevel() const { return userLevel_; }

    // The chat service's base address ("http://host:port/"); requests go to Chat/Open and
    // Chat/Send under it.
    void setServiceURL(std::string url) { serviceURL_ = std::move(url); }
    const std::string& serviceURL() const { return serviceURL_; }

    const std::vector<ChatMessage>& conversation(const std::string& settingId) const;
    // Asks for customer service's greeting the first time a conversation opens.
    void openConversation(const ChatOpening& opening);
    // The message joins the conversation at once; a send that fails marks it failed. A
    // blank text (spaces only, or nothing) is not sent.
    void sendText(const std::string& settingId, const std::string& text);
    // Nothing but spaces, tabs, line breaks and full-width or no-break spaces.
    static bool isBlank(const std::string& text);
    void sendGoods(const std::string& settingId, const ChatGoodsInfo& goods);

    void resetForTesting();

private:
    ChatService() = default;
    void send(const std::string& settingId, const std::string& path, Value fields, long pendingIndex);
    void append(const std::string& settingId, ChatMessage message);
    void appendAnswers(const std::string& settingId, const Value& reply);

    std::string serviceURL_;
    std::map<std::string, std::vector<ChatMessage>> conversations_;
    std::map<std::string, bool> opened_;
    unsigned generation_ = 0;  // answers to requests of before a reset are dropped
    bool linkCardEnabled_ = true;
    bool initialized_ = false;
    std::string siteId_;
    std::string sdkKey_;
    std::string userId_, userName_, userLevel_;
};

VELMORA_PLATFORM_EXPORT_END
