#pragma once
// The goods the visitor asks about, above the conversation: picture, name, price and a
// "发送链接" button that sends the goods to customer service as a link.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <functional>
#include <memory>

#include "kits/chat/ChatMessage.h"
#include "uikit/UIView.h"

class UIButton;
class UIImageView;
class UILabel;

class ChatGoodsCardView : public UIView {
public:
    static constexpr CGFloat kHeight = 84;
    ChatGoodsCardView(CGRect frame, const ChatGoodsInfo& goods, std::function<void()> send);
    std::string className() const override { return "ChatGoodsCardView"; }

private:
    std::shared_ptr<UIImageView> picture_;
    std::shared_ptr<UILabel> title_, price_;
    std::shared_ptr<UIButton> sendButton_;
};

VELMORA_PLATFORM_EXPORT_END
