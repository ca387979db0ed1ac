#pragma once
// The chat library's chat screen: the goods card (when the visitor comes from a goods
// given with its title),
// the conversation with customer service, and an input bar with "发送". It opens the
// conversation when it loads (customer service greets once) and follows every change of
// it. Leaving (leaveChat) pops the screen, or dismisses it when it was presented.
//
// The app may change two things: the left bar item (navigationItem) and how the visitor's
// own picture is loaded (setOwnAvatarLoader).

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <functional>
#include <memory>
#include <string>

#include "foundation/NotificationCenter.h"
#include "kits/chat/ChatMessage.h"
#include "uikit/UIViewController.h"
#include "uikit/scroll/UITableView.h"
#include "uikit/text/UITextField.h"

class ChatGoodsCardView;
class UIButton;
class UIImageView;
class UIView;

class ChatViewController : public UIViewController,
                           public UITableViewDataSource,
                           public UITableViewDelegate,
                           public UITextFieldDelegate {
public:
    explicit ChatViewController(ChatOpening opening);
    ~ChatViewController() override;
    std::string className() const override { return "ChatViewController"; }

    const ChatOpening& opening() const { return opening_; }

    // Loads the visitor's picture into an image view of their own messages; without one
    // the library's placeholder stays.
    using AvatarLoader = std::function<void(const std::shared_ptr<UIImageView>&)>;
    void setOwnAvatarLoader(AvatarLoader loader) { ownAvatarLoader_ = std::move(loader); }

    // Sends what the input holds (nothing for a blank text) and empties it.
    void sendInput();
    void leaveChat();

    std::shared_ptr<UITextField> inputField() const { return inputField_; }
    std::shared_ptr<UITableView> messageTable() const { return table_; }

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    long tableViewNumberOfRowsInSection(UITableView& table, long section) override;
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override;
    std::optional<CGFloat> tableViewHeightForRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override;
    bool textFieldShouldReturn(UITextField& field) override;

private:
    std::shared_ptr<ChatViewController> self() const { return sharedAs<ChatViewController>(); }
    void conversationChanged(const NSNotification& notification);
    void keyboardWillChangeFrame(const NSNotification& notification);
    void layoutForKeyboard(CGFloat keyboardTop);
    void scrollToLastMessage();

    ChatOpening opening_;
    AvatarLoader ownAvatarLoader_;
    std::shared_ptr<ChatGoodsCardView> goodsCard_;
    std::shared_ptr<UITableView> table_;
    std::shared_ptr<UIView> inputBar_;
    std::shared_ptr<UITextField> inputField_;
    std::shared_ptr<UIButton> sendButton_;
    CGFloat contentTop_ = 0;
};

VELMORA_PLATFORM_EXPORT_END
