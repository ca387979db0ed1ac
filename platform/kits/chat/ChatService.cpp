#include "kits/chat/ChatService.h"

#include "foundation/Log.h"
#include "foundation/NotificationCenter.h"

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
    if (!message.isDictionary() || !message["type"].isText()) {
        NSLog("Chat message dropped: it must be a dictionary with a type text");
        return false;
    }
    NotificationCenter::defaultCenter().postNotificationName(kChatUnreadMessageNotification, message.copy());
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

void ChatService::resetForTesting() {
    userId_.clear();
    userName_.clear();
    userLevel_.clear();
    linkCardEnabled_ = true;
    initialized_ = false;
    siteId_.clear();
    sdkKey_.clear();
}
