/*
 * Runs the message centre's list. Section 0 holds chat messages handed in by addChatMessage, and
 * section 1 holds the shop's messages, fetched a page at a time. The first page replaces the
 * shop's list and later pages are appended. Each shop message keeps its action in detailsArray_ at
 * the same index, and selection relies on that. messagesCustomer_ ties the shop's list to one
 * signed-in customer: a change of customer empties the list and reloads it, and a reply asked for
 * another customer is refused.
 */
#include "AppCore/News/VLNewsBoard.h"

#include <algorithm>

#include "AppCore/Account/FKUser.h"
#include "AppCore/Base/VLScreen.h"
#include "AppCore/Chat/VLCustomerService.h"
#include "AppCore/Config/VLAppConfig.h"
#include "AppCore/Network/QNEncryption.h"
#include "AppCore/Network/ZWNetworkManager.h"
#include "AppCore/News/VLNewsCell.h"
#include "AppCore/News/VLNewsDetailsBoard.h"
#include "AppCore/News/VLNewsModel.h"
#include "Catalogue/Router/VLCellFinder.h"
#include "QXServices/Categories/NSObject/NSObject+TypeConversion.h"
#include "uikit/UINavigationController.h"

namespace {

constexpr const char* kMessageCenterPath = "/Account/MessageCenter";
// Where the chat is told the customer comes from: placeholders, the message centre has no page.
constexpr const char* kChatErpParam = "shop.example.com";
constexpr const char* kChatPageTitle = "iMac";
constexpr const char* kChatPageURL = "http://shop.example.com/";

// Texts a message does not carry match nothing, not even each other.
bool sameText(const std::optional<std::string>& a, const std::optional<std::string>& b) {
    // A missing title or messageID on either side means no match, so such a chat message is always
    // added as a new row.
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
    newsArray_.clear();
    detailsArray_.clear();
    // This is recorded before the first load, so the first viewWillAppear finds the same customer
    // and does not clear and load page 0 a second time.
    messagesCustomer_ = FKUser::sharedInstance()->userid();
    // Pages start at 0 with ten rows each, and the pager calls postDatas for every page it wants.
    paging_.attach(*this, {.firstPage = 0, .pageSize = std::size_t(kPageSize)},
                   [this](std::int64_t page) { postDatas(int(page)); });
    paging_.loadFirstPage();
}

void VLNewsBoard::viewWillAppear(bool animated) {
    VLTableViewBoard::viewWillAppear(animated);
    forgetMessagesOfAnotherCustomer();
}

void VLNewsBoard::forgetMessagesOfAnotherCustomer() {
    const auto customer = FKUser::sharedInstance()->userid();
    if (customer == messagesCustomer_) return;
    messagesCustomer_ = customer;
    newsArray_.clear();
    detailsArray_.clear();
    // The reload right after clearing stops the table from drawing the old customer's rows while
    // page 0 is on its way.
    if (tableView()) tableView()->reloadData();
    paging_.loadFirstPage();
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
    // Only the content of the matching row changes; its title, id and position stay.
    if (listed != NewsMessage_.end()) (*listed)->content = message->content;
    else NewsMessage_.push_back(message);
    if (tableView()) tableView()->reloadData();
    setHasUnread(true);
}

void VLNewsBoard::setHasUnread(bool hasUnread) {
    hasUnread_ = hasUnread;
    NotificationCenter::defaultCenter().postNotificationName(ChatMessageNotification);
}

void VLNewsBoard::postDatas(int page) {
    // Page 2, for example, asks for Skip 20 and Take 10.
    auto parameters = Value::mutableDictionary({
        {"Skip", Value(page * kPageSize)},
        {"Take", Value(kPageSize)},
        {"CusNo", Value(std::to_string(FKUser::sharedInstance()->userid()))},
    });
    std::weak_ptr<VLNewsBoard> weak = sharedAs<VLNewsBoard>();
    // The customer is captured now, so a reply that arrives after the customer has changed can be
    // recognised and refused.
    const auto customer = FKUser::sharedInstance()->userid();
    ZWNetworkManager::POST(
        VLAppConfig::sharedInstance().webApiBase() + "Account/MessageCenter",
        QNEncryption::encryption(parameters, kMessageCenterPath),
        [weak, page, customer](const Value& reply) {
            auto self = weak.lock();
            if (!self) return;
            // A page asked for a customer who has signed out since belongs to nobody here.
            if (customer != self->messagesCustomer_) return self->paging_.pageFailed(page);
            self->takeMessages(reply, page);
        },
        [weak, page](const std::shared_ptr<NSError>&) {
            // The lists stay as they are; the pull or load-more ends so it can be tried again.
            if (auto self = weak.lock()) self->paging_.pageFailed(page);
        });
}

void VLNewsBoard::takeMessages(const Value& reply, int page) {
    // POST hands over the whole reply, so a reply that is not a dictionary or has no Data fails
    // the page; Code is not looked at here.
    if (!reply.isDictionary() || !reply.contains("Data")) {
        paging_.pageFailed(page);
        return;
    }
    Value data = asNSArray(reply["Data"]);
    // Page 0 replaces both lists, so rows the shop no longer sends disappear on a refresh.
    if (page == 0) {
        newsArray_.clear();
        detailsArray_.clear();
    }
    for (auto& item : data.elements()) {
        auto news = VLNewsModel::modelNewDic(item);
        // A skipped item adds nothing to either list, which keeps newsArray_ and detailsArray_ the
        // same length.
        if (!news) continue;
        newsArray_.push_back(news);
        // One entry is added for each kept message, even when it opens nothing, so each action
        // stays at its message's index.
        detailsArray_.push_back(VLCellFinder::modelFromDic(asNSDictionary(item["Action"])));
    }
    // The count is of the items the shop sent, skipped ones included.
    paging_.pageArrived(page, data.count());
}

long VLNewsBoard::numberOfSectionsInTableView(UITableView&) { return 2; }

long VLNewsBoard::tableViewNumberOfRowsInSection(UITableView&, long section) {
    return long(section == 0 ? NewsMessage_.size() : newsArray_.size());
}

std::optional<CGFloat> VLNewsBoard::tableViewHeightForRowAtIndexPath(UITableView&, NSIndexPath) {
    // On a screen 375 points wide this gives about 72.96 points, the height VLNewsCell lays itself
    // out in.
    return VLScreen::share().width() / 5.14;
}

std::optional<CGFloat> VLNewsBoard::tableViewHeightForHeaderInSection(UITableView&, long) { return 0; }

std::shared_ptr<UITableViewCell> VLNewsBoard::tableViewCellForRowAtIndexPath(UITableView& table, NSIndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<VLNewsCell>(table.dequeueReusableCellWithIdentifier(VLNewsCell::kReuseIdentifier));
    if (!cell) cell = std::make_shared<VLNewsCell>(VLNewsCell::kReuseIdentifier);
    const auto& list = indexPath.section == 0 ? NewsMessage_ : newsArray_;
    // A row outside its list gets the cell back with no new content.
    if (indexPath.row >= 0 && indexPath.row < long(list.size())) cell->fillSetDataNews(*list[std::size_t(indexPath.row)]);
    return cell;
}

void VLNewsBoard::tableViewDidSelectRowAtIndexPath(UITableView& table, NSIndexPath indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
    // A negative row becomes a very large value here, so it fails both range checks.
    const auto row = std::size_t(indexPath.row);
    if (indexPath.section == 1 && row < newsArray_.size()) {
        auto details = std::make_shared<VLNewsDetailsBoard>();
        details->setNews(newsArray_[row]);
        details->setActionData(detailsArray_[row]);
        if (auto nav = navigationController()) nav->pushViewController(details, true);
    } else if (indexPath.section == 0 && row < NewsMessage_.size()) {
        ChatOpening opening;
        // A chat message without a messageID opens the chat with an empty setting id.
        opening.settingId = NewsMessage_[row]->messageID.value_or("");
        opening.erpParam = kChatErpParam;
        opening.pageTitle = kChatPageTitle;
        opening.pageURL = kChatPageURL;
        VLCustomerService::openChat(sharedAs<VLNewsBoard>(), std::move(opening));
    }
}
