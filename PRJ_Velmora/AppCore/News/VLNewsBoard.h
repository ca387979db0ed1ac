#pragma once
// The message centre: one board for the whole process. Section 0 lists the chat messages
// that arrive while the app runs (one row per sender and chat; a tap opens the chat), section
// 1 the customer's messages from the shop, ten a page (a tap opens the message's detail). It
// owns the unread flag that every screen with a message button follows through
// ChatMessageNotification: set by each chat message, cleared whenever the board is shown.

#include <cstdint>
#include <memory>
#include <vector>

#include "AppCore/Base/VLListPaging.h"
#include "AppCore/Base/VLTableViewBoard.h"
#include "foundation/NotificationCenter.h"

class VLNewsModel;

inline const NSNotificationName ChatMessageNotification = "ChatMessageNotification";

class VLNewsBoard : public VLTableViewBoard {
public:
    static constexpr int kPageSize = 10;

    static std::shared_ptr<VLNewsBoard> sharedInstance();
    std::string className() const override { return "VLNewsBoard"; }

    void viewDidLoad() override;
    // A board that lists another customer's messages empties them and asks the first page.
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    // A chat message from a sender and chat already listed replaces that row's content;
    // otherwise it is added. Either way the centre has something unread.
    void addChatMessage(const std::shared_ptr<VLNewsModel>& message);
    const std::vector<std::shared_ptr<VLNewsModel>>& NewsMessage() const { return NewsMessage_; }
    // The shop's messages and, at the same index, what each opens (nullptr for nothing).
    const std::vector<std::shared_ptr<VLNewsModel>>& newsArray() const { return newsArray_; }
    const std::vector<std::shared_ptr<NSObject>>& detailsArray() const { return detailsArray_; }

    bool hasUnread() const { return hasUnread_; }
    // Always announces the flag, also when it does not change.
    void setHasUnread(bool hasUnread);

    // Asks the shop for a page of messages (from 0).
    void postDatas(int page);

    long numberOfSectionsInTableView(UITableView& table) override;
    long tableViewNumberOfRowsInSection(UITableView& table, long section) override;
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override;
    std::optional<CGFloat> tableViewHeightForRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override;
    std::optional<CGFloat> tableViewHeightForHeaderInSection(UITableView& table, long section) override;
    void tableViewDidSelectRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override;

private:
    void takeMessages(const Value& reply, int page);
    // The shop's messages belong to one customer: another signing in empties them.
    void forgetMessagesOfAnotherCustomer();

    // The customer the shop's messages in the list belong to.
    std::int32_t messagesCustomer_ = 0;
    std::vector<std::shared_ptr<VLNewsModel>> NewsMessage_;
    std::vector<std::shared_ptr<VLNewsModel>> newsArray_;
    std::vector<std::shared_ptr<NSObject>> detailsArray_;
    bool hasUnread_ = false;
    VLListPaging paging_;
};
