#pragma once
// The customer-service chat library: set up once with the site id and the library key,
// it announces each message from customer service with kChatUnreadMessageNotification
// through the default notification centre. The notification's object is a dictionary:
//   userName   who wrote (text)
//   settingId  the conversation's setting id (text)
//   type       "text", "image", "voice", ...
//   content    the text of a "text" message, else what the type carries
// The library key identifies the app to the chat service; it is never logged.

#include <string>

#include "foundation/Value.h"

inline constexpr const char* kChatUnreadMessageNotification = "ChatServiceUnreadMessageNotification";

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

    void resetForTesting();

private:
    ChatService() = default;
    bool linkCardEnabled_ = true;
    bool initialized_ = false;
    std::string siteId_;
    std::string sdkKey_;
    std::string userId_, userName_, userLevel_;
};
