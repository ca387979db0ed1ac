#pragma once
// One message of the conversation: customer service on the left, the visitor on the
// right, each with a picture and a bubble sized to its text. A goods link shows as a
// small card; a message that was not delivered says so under its bubble.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <functional>
#include <memory>

#include "kits/chat/ChatMessage.h"
#include "uikit/scroll/UITableViewCell.h"

class UIImageView;
class UILabel;

class ChatMessageCell : public UITableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "chat_message";
    explicit ChatMessageCell(const std::string& reuseIdentifier);
    std::string className() const override { return "ChatMessageCell"; }

    // The row's height for the message at the table's width.
    static CGFloat heightFor(const ChatMessage& message, CGFloat width);
    void setMessage(const ChatMessage& message, CGFloat width,
                    const std::function<void(const std::shared_ptr<UIImageView>&)>& ownAvatarLoader);

    const std::shared_ptr<UILabel>& textBubbleLabel() const { return text_; }

private:
    std::shared_ptr<UIImageView> avatar_;
    std::shared_ptr<UIView> bubble_;
    std::shared_ptr<UILabel> text_;
    std::shared_ptr<UILabel> detail_;  // a goods link's price, or "发送失败"
};

VELMORA_PLATFORM_EXPORT_END
