/*
 * Lays out one chat row by hand. heightFor and setMessage measure the text with the same font and
 * the same width limit, so the row height the table asks for matches the bubble that setMessage
 * places. The visitor's messages are mirrored against the right edge, and customer service's stay
 * on the left. A detail line under the bubble carries a failure notice or a goods price. A reused
 * cell is only correct after setMessage runs again, because that call resets every frame, image,
 * colour, border and label text it touches.
 */
#include "kits/chat/ChatMessageCell.h"

#include <algorithm>

#include "uikit/UIImageView.h"
#include "uikit/UILabel.h"
#include "uikit/graphics/NSStringDrawing.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIFont.h"
#include "uikit/graphics/UIImage.h"

namespace {

// Side of the square picture, and also the smallest bubble height, so a one-line bubble is never
// shorter than its picture.
constexpr CGFloat kAvatar = 36;
constexpr CGFloat kMargin = 10;
constexpr CGFloat kPadding = 10;
// Extra row height reserved under the bubble when the detail line is shown.
constexpr CGFloat kDetailHeight = 18;

std::shared_ptr<UIFont> textFont() { return UIFont::systemFontOfSize(15); }

// Bubbles leave room for both pictures and a gap on the far side.
CGFloat maximumTextWidth(CGFloat width) { return std::max<CGFloat>(60, width - 2 * (kMargin + kAvatar + 8) - 40); }

// The bubble text is measured with textFont() inside maximumTextWidth(width). For a 375-point
// table that limit is 375 - 2 * (10 + 36 + 8) - 40 = 227 points, and it never drops below 60.
CGSize textSize(const std::string& text, CGFloat width) {
    NSTextAttributes attributes;
    attributes.font = textFont();
    // Empty text is measured as a single space, so an empty message still gets one line of height.
    // The 2000-point height limit only bounds the measurement.
    auto rect = boundingRectWithSize(text.empty() ? " " : text, CGSizeMake(maximumTextWidth(width), 2000),
                                     NSStringDrawingUsesLineFragmentOrigin, attributes);
    // The size is rounded up to whole points so the label is never narrower than its measured
    // text.
    return CGSizeMake(std::ceil(rect.size.width), std::ceil(rect.size.height));
}

// Shared by heightFor and setMessage, so the reserved detail height and the visibility of the
// detail label agree.
bool hasDetail(const ChatMessage& message) { return message.goods || message.failed; }

}  // namespace

ChatMessageCell::ChatMessageCell(const std::string& reuseIdentifier)
    : UITableViewCell(UITableViewCellStyle::Default, reuseIdentifier) {
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    setBackgroundColor(UIColor::clearColor());
    // The corner radius is half the side, which together with masking clips the picture to a
    // circle.
    avatar_ = std::make_shared<UIImageView>(CGRectMake(0, 0, kAvatar, kAvatar));
    avatar_->layer()->setCornerRadius(kAvatar / 2);
    avatar_->layer()->setMasksToBounds(true);
    contentView()->addSubview(avatar_);
    bubble_ = std::make_shared<UIView>();
    bubble_->layer()->setCornerRadius(6);
    contentView()->addSubview(bubble_);
    text_ = std::make_shared<UILabel>();
    text_->setFont(textFont());
    // Zero lines lets the label wrap over as many lines as textSize measured.
    text_->setNumberOfLines(0);
    text_->setBackgroundColor(UIColor::clearColor());
    bubble_->addSubview(text_);
    detail_ = std::make_shared<UILabel>();
    detail_->setFont(UIFont::systemFontOfSize(12));
    detail_->setBackgroundColor(UIColor::clearColor());
    contentView()->addSubview(detail_);
}

CGFloat ChatMessageCell::heightFor(const ChatMessage& message, CGFloat width) {
    // Must stay the same formula as bubbleHeight in setMessage. Example: text 40 high gives
    // max(36, 40 + 20) = 60; adding 2 * 10 margin gives 80, or 98 with a detail line.
    CGFloat bubble = std::max<CGFloat>(kAvatar, textSize(message.text, width).height + 2 * kPadding);
    return bubble + 2 * kMargin + (hasDetail(message) ? kDetailHeight : 0);
}

void ChatMessageCell::setMessage(const ChatMessage& message, CGFloat width,
                                 const std::function<void(const std::shared_ptr<UIImageView>&)>& ownAvatarLoader) {
    // Only the visitor's messages count as "mine"; every other sender is drawn as customer service
    // on the left.
    const bool mine = message.sender == ChatMessage::Sender::Visitor;
    auto size = textSize(message.text, width);
    CGFloat bubbleWidth = size.width + 2 * kPadding, bubbleHeight = std::max<CGFloat>(kAvatar, size.height + 2 * kPadding);

    // The picture sits kMargin from the side it belongs to. For a 375-point table the visitor's
    // picture starts at 375 - 10 - 36 = 329.
    avatar_->setFrame(CGRectMake(mine ? width - kMargin - kAvatar : kMargin, kMargin, kAvatar, kAvatar));
    avatar_->setImage(UIImage::imageNamed(mine ? "user_default_icon" : "chat_agent"));
    // The placeholder image is set first, and the loader may replace it later. The loader only
    // runs for the visitor's own messages.
    if (mine && ownAvatarLoader) ownAvatarLoader(avatar_);

    // An 8-point gap separates the bubble from the picture. On the visitor's side the bubble's
    // right edge ends 8 points left of the picture, so its x depends on its width.
    CGFloat bubbleX = mine ? width - kMargin - kAvatar - 8 - bubbleWidth : kMargin + kAvatar + 8;
    bubble_->setFrame(CGRectMake(bubbleX, kMargin, bubbleWidth, bubbleHeight));
    bubble_->setBackgroundColor(mine ? UIColor::colorWithRed(0.82, 0.91, 1, 1) : UIColor::whiteColor());
    // A goods link gets a red border. The else branch clears it, because a reused cell may still
    // carry the border from an earlier goods message.
    if (message.goods) {
        bubble_->layer()->setBorderWidth(1);
        bubble_->layer()->setBorderColor(UIColor::colorWithRed(239 / 255.0, 46 / 255.0, 42 / 255.0, 1));
    } else {
        bubble_->layer()->setBorderWidth(0);
    }
    // The text is centred vertically, which matters when the 36-point minimum makes the bubble
    // taller than text plus padding.
    text_->setFrame(CGRectMake(kPadding, (bubbleHeight - size.height) / 2, size.width, size.height));
    text_->setTextColor(UIColor::darkGrayColor());
    text_->setText(message.text);

    // Hidden rather than removed; its text and frame are still refreshed below.
    detail_->setHidden(!hasDetail(message));
    // A failure notice wins over a goods price when both apply. With neither, the label gets empty
    // text and is hidden.
    detail_->setText(message.failed ? "发送失败" : message.goods ? message.goods->price : "");
    detail_->setTextColor(message.failed ? UIColor::colorWithRed(239 / 255.0, 46 / 255.0, 42 / 255.0, 1)
                                         : UIColor::grayColor());
    detail_->setTextAlignment(mine ? NSTextAlignmentRight : NSTextAlignmentLeft);
    // The visitor's frame starts 40 points left of the bubble and spans bubbleWidth + 40, so
    // right-aligned text ends flush with the bubble's right edge and has room to run past a narrow
    // bubble.
    detail_->setFrame(CGRectMake(bubbleX - 40, kMargin + bubbleHeight + 2, bubbleWidth + 40, kDetailHeight - 2));
    // Customer service's detail starts at the bubble's left edge and extends 40 points to the
    // right, matching its left alignment.
    if (!mine) detail_->setFrame(CGRectMake(bubbleX, kMargin + bubbleHeight + 2, bubbleWidth + 40, kDetailHeight - 2));
}
