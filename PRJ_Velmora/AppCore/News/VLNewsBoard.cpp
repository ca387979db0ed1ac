#include "AppCore/News/VLNewsBoard.h"

#include <algorithm>

#include "AppCore/News/VLNewsModel.h"

namespace {

// Texts a message does not carry match nothing, not even each other.
bool sameText(const std::optional<std::string>& a, const std::optional<std::string>& b) {
    return a && b && *a == *b;
}

}  // namespace

std::shared_ptr<VLNewsBoard> VLNewsBoard::sharedInstance() {
    static const std::shared_ptr<VLNewsBoard> board = std::make_shared<VLNewsBoard>();
    return board;
}

void VLNewsBoard::viewDidLoad() {
    VLTableViewBoard::viewDidLoad();
    setTitle("消息中心");
}

void VLNewsBoard::viewDidAppear(bool animated) {
    VLTableViewBoard::viewDidAppear(animated);
    setHasUnread(false);
}

void VLNewsBoard::addChatMessage(const std::shared_ptr<VLNewsModel>& message) {
    if (!message) return;
    auto listed = std::find_if(NewsMessage_.begin(), NewsMessage_.end(), [&](const auto& row) {
        return sameText(row->title, message->title) && sameText(row->messageID, message->messageID);
    });
    if (listed != NewsMessage_.end()) (*listed)->content = message->content;
    else NewsMessage_.push_back(message);
    if (tableView()) tableView()->reloadData();
    setHasUnread(true);
}

void VLNewsBoard::setHasUnread(bool hasUnread) {
    hasUnread_ = hasUnread;
    NotificationCenter::defaultCenter().postNotificationName(ChatMessageNotification);
}

long VLNewsBoard::tableViewNumberOfRowsInSection(UITableView&, long section) {
    return section == 0 ? long(NewsMessage_.size()) : 0;
}
