#pragma once
// The message centre: one board for the whole process. It keeps the chat messages that
// arrive while the app runs (one row per sender and chat) and the unread flag that every
// screen with a message button follows through ChatMessageNotification.

#include <memory>
#include <vector>

#include "AppCore/Base/VLTableViewBoard.h"
#include "foundation/NotificationCenter.h"

class VLNewsModel;

inline const NSNotificationName ChatMessageNotification = "ChatMessageNotification";

class VLNewsBoard : public VLTableViewBoard {
public:
    static std::shared_ptr<VLNewsBoard> sharedInstance();
    std::string className() const override { return "VLNewsBoard"; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    // A chat message from a sender and chat already listed replaces that row's content;
    // otherwise it is added. Either way the centre has something unread.
    void addChatMessage(const std::shared_ptr<VLNewsModel>& message);
    const std::vector<std::shared_ptr<VLNewsModel>>& NewsMessage() const { return NewsMessage_; }

    bool hasUnread() const { return hasUnread_; }
    // Always announces the flag, also when it does not change.
    void setHasUnread(bool hasUnread);

    long tableViewNumberOfRowsInSection(UITableView& table, long section) override;

private:
    std::vector<std::shared_ptr<VLNewsModel>> NewsMessage_;
    bool hasUnread_ = false;
};
