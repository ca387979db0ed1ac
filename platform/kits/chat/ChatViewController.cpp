/*
 * Builds the chat screen in code and keeps it in step with ChatService. viewDidLoad creates a
 * goods card, the message table and an input bar, registers for conversation and keyboard
 * notifications, then opens the conversation. The table's data source reads
 * ChatService::conversation on every call rather than keeping a copy, so a conversation-changed
 * notification for this setting id only needs to reload and scroll. Keyboard notifications move
 * the input bar and resize the table so the newest message stays visible above the keyboard.
 */
#include "kits/chat/ChatViewController.h"

#include "kits/chat/ChatGoodsCardView.h"
#include "kits/chat/ChatMessageCell.h"
#include "kits/chat/ChatService.h"
#include "uikit/CALayer.h"
#include "uikit/UIBarButtonItem.h"
#include "uikit/UIButton.h"
#include "uikit/UINavigationController.h"
#include "uikit/UINavigationItem.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIFont.h"
#include "uikit/keyboard/UIKeyboard.h"
#include "uikit/values/NSValue.h"

namespace {

constexpr CGFloat kInputBarHeight = 50;

std::shared_ptr<UIColor> accent() { return UIColor::colorWithRed(239 / 255.0, 46 / 255.0, 42 / 255.0, 1); }

}  // namespace

ChatViewController::ChatViewController(ChatOpening opening) : opening_(std::move(opening)) {
    setHidesBottomBarWhenPushed(true);
}

// Unregisters this screen from the observers added in viewDidLoad, so the centre no longer
// delivers to a destroyed screen.
ChatViewController::~ChatViewController() { NotificationCenter::defaultCenter().removeObserver(this); }

void ChatViewController::viewDidLoad() {
    UIViewController::viewDidLoad();
    setTitle("在线客服");
    auto root = view();
    root->setBackgroundColor(UIColor::colorWithRed(245 / 255.0, 246 / 255.0, 247 / 255.0, 1));
    const CGFloat width = root->bounds().size.width, height = root->bounds().size.height;
    // Below the navigation bar when there is one.
    contentTop_ = navigationController() ? 64 : 20;

    // Handlers capture the screen weakly; a tap after the screen is gone does nothing.
    std::weak_ptr<ChatViewController> weak = self();
    // The app may have put its own back item there.
    if (!navigationItem()->leftBarButtonItem())
        navigationItem()->setLeftBarButtonItem(
            UIBarButtonItem::initWithTitle("返回", UIBarButtonItemStyle::Plain, [weak](UIBarButtonItem&) {
                if (auto chat = weak.lock()) chat->leaveChat();
            }));

    CGFloat tableTop = contentTop_;
    // A goods given by its id alone has nothing to show on a card.
    if (opening_.goods && !opening_.goods->title.empty()) {
        goodsCard_ = std::make_shared<ChatGoodsCardView>(
            CGRectMake(0, contentTop_, width, ChatGoodsCardView::kHeight), *opening_.goods, [weak] {
                if (auto chat = weak.lock()) ChatService::shared().sendGoods(chat->opening_.settingId, *chat->opening_.goods);
            });
        root->addSubview(goodsCard_);
        tableTop += ChatGoodsCardView::kHeight;
    }

    // The table fills the space between the card (or the content top) and the input bar.
    table_ = std::make_shared<UITableView>(CGRectMake(0, tableTop, width, height - tableTop - kInputBarHeight));
    table_->setBackgroundColor(UIColor::clearColor());
    table_->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    table_->setDataSource(self());
    table_->setDelegate(self());
    root->addSubview(table_);

    inputBar_ = std::make_shared<UIView>(CGRectMake(0, height - kInputBarHeight, width, kInputBarHeight));
    inputBar_->setBackgroundColor(UIColor::whiteColor());
    root->addSubview(inputBar_);
    // The field leaves 90 points at the right for the 62-point send button and its margins.
    inputField_ = std::make_shared<UITextField>(CGRectMake(10, 8, width - 90, 34));
    inputField_->setBorderStyle(UITextBorderStyle::RoundedRect);
    inputField_->setFont(UIFont::systemFontOfSize(15));
    inputField_->setPlaceholder("请输入您要咨询的问题");
    inputField_->setReturnKeyType(UIReturnKeyType::Send);
    inputField_->setDelegate(self());
    inputBar_->addSubview(inputField_);
    sendButton_ = UIButton::buttonWithType(UIButtonType::Custom);
    sendButton_->setFrame(CGRectMake(width - 72, 8, 62, 34));
    sendButton_->setBackgroundColor(accent());
    sendButton_->layer()->setCornerRadius(4);
    sendButton_->setTitle("发送");
    sendButton_->setTitleColor(UIColor::whiteColor());
    sendButton_->titleLabel()->setFont(UIFont::systemFontOfSize(15));
    sendButton_->addTarget(this, [weak](UIControl&) {
        if (auto chat = weak.lock()) chat->sendInput();
    }, UIControlEventTouchUpInside);
    inputBar_->addSubview(sendButton_);

    auto& center = NotificationCenter::defaultCenter();
    center.addObserver(self(), &ChatViewController::conversationChanged, kChatConversationChangedNotification);
    center.addObserver(self(), &ChatViewController::keyboardWillChangeFrame, UIKeyboardWillChangeFrameNotification);
    // A hiding keyboard goes to the same handler, which tells the two notifications apart by name.
    center.addObserver(self(), &ChatViewController::keyboardWillChangeFrame, UIKeyboardWillHideNotification);

    // The greeting request is made after the observer is in place, so an early failure notice
    // reaches the table.
    ChatService::shared().openConversation(opening_);
    scrollToLastMessage();
}

void ChatViewController::viewWillDisappear(bool animated) {
    UIViewController::viewWillDisappear(animated);
    if (inputField_) inputField_->resignFirstResponder();
}

void ChatViewController::sendInput() {
    // A blank text stays in the field and sends nothing.
    if (!inputField_ || ChatService::isBlank(inputField_->text())) return;
    auto text = inputField_->text();
    inputField_->setText("");
    ChatService::shared().sendText(opening_.settingId, text);
}

bool ChatViewController::textFieldShouldReturn(UITextField&) {
    sendInput();
    // Returning false keeps the field's default return handling from running after the send.
    return false;
}

void ChatViewController::leaveChat() {
    if (inputField_) inputField_->resignFirstResponder();
    auto nav = navigationController();
    // Pops only when this screen is on top and is not the navigation root; otherwise it dismisses
    // when presented. In any other case it only hides the keyboard.
    if (nav && nav->topViewController().get() == this && nav->viewControllers().size() > 1) {
        nav->popViewControllerAnimated(true);
    } else if (presentingViewController()) {
        dismissViewController(true);
    }
}

void ChatViewController::conversationChanged(const NSNotification& notification) {
    // Notifications for other conversations are ignored, as are any that arrive before the table
    // exists.
    if (!table_ || notification.object().text() != opening_.settingId) return;
    table_->reloadData();
    scrollToLastMessage();
}

void ChatViewController::keyboardWillChangeFrame(const NSNotification& notification) {
    if (notification.name() == UIKeyboardWillHideNotification) {
        layoutForKeyboard(view()->bounds().size.height);
        return;
    }
    // The keyboard's end frame is in screen coordinates; converting from a null view brings it
    // into this view's space.
    CGRect keyboard = view()->convertRectFromView(CGRectFromValue(notification.userInfo()[UIKeyboardFrameEndUserInfoKey]), nullptr);
    layoutForKeyboard(keyboard.origin.y);
}

// The input bar sits on the keyboard (or the bottom edge), the conversation fills the rest.
void ChatViewController::layoutForKeyboard(CGFloat keyboardTop) {
    CGRect bar = inputBar_->frame();
    // The min keeps the bar at the bottom edge when the keyboard ends below the view. Example:
    // height 667, keyboard top 400 gives a bar at y 350.
    bar.origin.y = std::min(keyboardTop, view()->bounds().size.height) - kInputBarHeight;
    inputBar_->setFrame(bar);
    CGRect list = table_->frame();
    // Continuing the example, a table starting at 64 becomes 286 high. A bar above the table's top
    // clamps the height to 0.
    list.size.height = std::max<CGFloat>(0, bar.origin.y - list.origin.y);
    table_->setFrame(list);
    scrollToLastMessage();
}

void ChatViewController::scrollToLastMessage() {
    // The count comes from the data source method, so it is always the service's current
    // conversation size.
    auto count = tableViewNumberOfRowsInSection(*table_, 0);
    if (count > 0)
        table_->scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(count - 1, 0), UITableViewScrollPosition::Bottom, false);
}

long ChatViewController::tableViewNumberOfRowsInSection(UITableView&, long) {
    return long(ChatService::shared().conversation(opening_.settingId).size());
}

std::optional<CGFloat> ChatViewController::tableViewHeightForRowAtIndexPath(UITableView& table, NSIndexPath indexPath) {
    auto& messages = ChatService::shared().conversation(opening_.settingId);
    // A row outside the conversation gets zero height rather than indexing past the end.
    if (indexPath.row < 0 || indexPath.row >= long(messages.size())) return 0;
    return ChatMessageCell::heightFor(messages[std::size_t(indexPath.row)], table.bounds().size.width);
}

std::shared_ptr<UITableViewCell> ChatViewController::tableViewCellForRowAtIndexPath(UITableView& table, NSIndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<ChatMessageCell>(table.dequeueReusableCellWithIdentifier(ChatMessageCell::kReuseIdentifier));
    if (!cell) cell = std::make_shared<ChatMessageCell>(ChatMessageCell::kReuseIdentifier);
    auto& messages = ChatService::shared().conversation(opening_.settingId);
    // An out-of-range row returns the cell without setting a message, so a reused cell keeps its
    // old content.
    if (indexPath.row >= 0 && indexPath.row < long(messages.size()))
        cell->setMessage(messages[std::size_t(indexPath.row)], table.bounds().size.width, ownAvatarLoader_);
    return cell;
}
