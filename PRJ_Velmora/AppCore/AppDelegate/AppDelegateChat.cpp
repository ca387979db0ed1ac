// Customer-service chat: each message from the chat library becomes a row of the
// message centre.

#include "AppCore/AppDelegate/AppDelegate.h"
#include "AppCore/Config/VLAppConfig.h"
#include "AppCore/News/VLNewsBoard.h"
#include "AppCore/News/VLNewsModel.h"
#include "AppCore/Network/VLReplyText.h"
#include "kits/chat/ChatService.h"

// Configures the chat library before anything can arrive: link cards off, then the site id and
// key, then the service address. Touching the news board's shared instance creates it, so
// addChatMessage has a board to reach; the observer is registered last.
void AppDelegate::initChatService() {
    auto& chat = ChatService::shared();
    chat.setLinkCardEnabled(false);
    chat.initWithSiteId(VLAppConfig::sharedInstance().chatSiteId(), VLAppConfig::sharedInstance().chatKey());
    chat.setServiceURL(VLAppConfig::sharedInstance().chatServiceBase());
    VLNewsBoard::sharedInstance();
    NotificationCenter::defaultCenter().addObserver(self(), &AppDelegate::processUnreadMsgInfo,
                                                    kChatUnreadMessageNotification);
}

// Reads userName, settingId and type from the notification's object. Content is taken only for
// text. Image and voice get a fixed placeholder, and any other type sets no content.
void AppDelegate::processUnreadMsgInfo(const NSNotification& notification) {
    const Value& info = notification.object();
    auto message = std::make_shared<VLNewsModel>();
    message->title = optionalReplyText(info["userName"]);
    message->messageID = optionalReplyText(info["settingId"]);
    auto type = optionalReplyText(info["type"]);
    if (type == "text") message->content = optionalReplyText(info["content"]);
    else if (type == "image") message->content = "[图片]";
    else if (type == "voice") message->content = "[语音]";
    // Every message reaches the board, whatever its type.
    VLNewsBoard::sharedInstance()->addChatMessage(message);
}
