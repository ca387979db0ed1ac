#pragma once
// What a conversation of the chat library holds: the visitor's messages (texts and goods
// links) and customer service's answers.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <optional>
#include <string>

// A goods the visitor asks about: with a title, shown as a card above the chat and sent as
// a link; by its id and types alone, told to customer service's desk when the chat opens.
struct ChatGoodsInfo {
    std::string title;
    std::string price;     // as the shop writes it, e.g. "¥128.00"
    std::string imageURL;  // the goods picture
    std::string pageURL;   // the goods' page
    // How customer service's desk finds the goods in its own records: the goods id and the
    // goods types the app and its client give it.
    std::string goodsId;
    std::string appGoodsType;
    std::string clientGoodsType;
};

struct ChatMessage {
    enum class Sender { Visitor, Agent };
    Sender sender = Sender::Agent;
    std::string senderName;
    std::string text;                  // for a goods link: the goods' title
    std::optional<ChatGoodsInfo> goods;  // set for a goods link
    bool failed = false;               // a visitor message that did not reach customer service
};

// How a chat screen is opened: which conversation (the chat settings id) and where the
// visitor comes from.
struct ChatOpening {
    std::string settingId;
    std::string erpParam;   // passed on to customer service as it is
    std::string pageTitle;  // the page the visitor comes from
    std::string pageURL;
    std::optional<ChatGoodsInfo> goods;
};

VELMORA_PLATFORM_EXPORT_END
