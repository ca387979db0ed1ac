/*
 * Loads the signed-in user's addresses into nodes_, one section per card, and keeps FKUser's
 * default address in step with them. addressListReq runs shortly after the view loads, on
 * pull-down, and whenever the form posts DONE_UPDATE. Each successful load or delete rewrites
 * nodes_, reloads the table and posts DONE_CHANGE with the current list. Default changes, edits
 * and deletes come back from the cells through blocks set in tableViewCellForRowAtIndexPath.
 * previouseSelectedSection_ remembers which card carries the default flag locally. Network calls
 * go through VLAddressModel with weak captures, so a board that has closed is left alone.
 */
#include "Orders/Address/VLAddressBoard.h"

#include "AppCore/Account/FKUser.h"
#include "AppCore/Base/QXViewBoard+HUD.h"
#include "AppCore/Base/VLScreen.h"
#include "Orders/Address/VLAddressCell.h"
#include "Orders/Address/VLAddressMgrBoard.h"
#include "Orders/Address/VLAddressModel.h"
#include "Orders/Common/VLOrderStyle.h"
#include "QXControls/Categories/UIButton/UIButton+Block.h"
#include "foundation/RunLoop.h"
#include "kits/alert/BlockAlertView.h"
#include "uikit/UIButton.h"
#include "uikit/UILabel.h"
#include "uikit/UINavigationController.h"
#include "uikit/graphics/UIFont.h"

namespace {
constexpr CGFloat kBottomButtonHeight = 50;

bool sameAddress(const std::shared_ptr<VLAddressModel>& a, const std::shared_ptr<VLAddressModel>& b) {
    // Two addresses match when they are the same object or share a nonzero addrId; id 0 never
    // matches by id, and a null on either side never matches.
    return a && b && (a == b || (a->addrId() != 0 && a->addrId() == b->addrId()));
}

// Without a flagged entry the user's default stays, as the list now has it; one the list no
// longer has was deleted (here or elsewhere) and is forgotten.
void keepUnflaggedDefault(const std::vector<std::shared_ptr<VLAddressModel>>& addresses) {
    auto user = FKUser::sharedInstance();
    auto held = user->address();
    // Nothing to do when no address is held or the held one has id 0.
    if (!held || held->addrId() == 0) return;
    // Starts from the empty address with id 0 and takes the list's own object for the held one, so
    // the user keeps the freshly loaded copy; if none matches, the empty address is stored.
    std::shared_ptr<VLAddressModel> current = VLAddressModel::addressWithId(0);
    for (const auto& address : addresses)
        if (sameAddress(address, held)) current = address;
    user->setAddress(current);
}
}  // namespace

std::string VLAddressBoard::DONE_CHANGE() { return NOTIFICATION("VLAddressBoard") + "DONE_CHANGE"; }

void VLAddressBoard::commonInit() {
    observeNotification(sharedAs<NSObject>(), VLAddressMgrBoard::DONE_UPDATE());
}

void VLAddressBoard::setUpSubViews() {
    const auto& screen = VLScreen::share();
    auto add = UIButton::buttonWithType(UIButtonType::Custom);
    // Pinned to the bottom of the screen, 50 points high, under the table that viewDidLoad
    // shortens by the same amount.
    add->setFrame(CGRectMake(0, screen.height() - kBottomButtonHeight, screen.width(), kBottomButtonHeight));
    add->setBackgroundColor(orderstyle::red());
    add->setTitle("添加新地址");
    add->setTitleColor(UIColor::whiteColor());
    add->titleLabel()->setFont(UIFont::systemFontOfSize(15));
    std::weak_ptr<VLAddressBoard> weak = sharedAs<VLAddressBoard>();
    addTouchUpInsideEventHandler(*add, [weak](UIButton&) {
        auto board = weak.lock();
        if (!board || !board->navigationController()) return;
        // The form is pushed without an address, so it creates a new one.
        board->navigationController()->pushViewController(std::make_shared<VLAddressMgrBoard>(), true);
    });
    view()->addSubview(add);
}

void VLAddressBoard::viewDidLoad() {
    VLTableViewBoard::viewDidLoad();
    setTitle("地址管理");
    const auto& screen = VLScreen::share();
    tableView()->setFrame(CGRectMake(0, 0, screen.width(), screen.height() - kBottomButtonHeight));
    tableView()->setBackgroundColor(orderstyle::pageGrey());
    tableView()->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    showsRefreshHeader();
    std::weak_ptr<VLAddressBoard> weak = sharedAs<VLAddressBoard>();
    // The pull-down reloads the whole list; the paging value is ignored.
    setRefreshingBlock([weak](std::int64_t) {
        if (auto board = weak.lock()) board->addressListReq();
    });
    // The first load runs 0.2 seconds later on the main run loop, and not at all if the board is
    // gone by then.
    RunLoop::main().dispatchAfter(0.2, [weak] {
        if (auto board = weak.lock()) board->addressListReq();
    });
}

void VLAddressBoard::addressListReq() {
    showLoadingWithStatus(*this, "");
    std::weak_ptr<VLAddressBoard> weak = sharedAs<VLAddressBoard>();
    VLAddressModel::addressListReq(
        FKUser::sharedInstance()->userid(),
        [weak](const std::vector<std::shared_ptr<VLAddressModel>>& addresses) {
            auto board = weak.lock();
            if (!board) return;
            hideHud(*board);
            board->nodes_ = addresses;
            bool flagged = false;
            // Each flagged entry becomes the user's default and the remembered section; if the
            // server flags more than one, the last one wins.
            for (std::size_t i = 0; i < addresses.size(); ++i) {
                if (!addresses[i]->is_default()) continue;
                board->previouseSelectedSection_ = static_cast<int>(i);
                FKUser::sharedInstance()->setAddress(addresses[i]);
                flagged = true;
            }
            // Only when no entry is flagged is the held default matched against the list.
            if (!flagged) keepUnflaggedDefault(addresses);
            board->reloadData();
            board->postChange();
        },
        [weak](const std::shared_ptr<NSError>& error) {
            auto board = weak.lock();
            if (!board) return;
            showError(*board, error->localizedDescription());
            // The addresses stay; the pull-down ends so it can be tried again.
            board->reloadData();
        });
}

void VLAddressBoard::setDefaultReq(std::int64_t addrId) {
    showLoadingWithStatus(*this, "");
    std::weak_ptr<VLAddressBoard> weak = sharedAs<VLAddressBoard>();
    VLAddressModel::setDefaultReq(
        addrId,
        [weak](const std::string&) {
            // Success only hides the HUD: toggleDefault has already flagged the card, and FKUser's
            // address is set only from a list load.
            if (auto board = weak.lock()) hideHud(*board);
        },
        [weak](const std::shared_ptr<NSError>& error) {
            if (auto board = weak.lock()) showError(*board, error->localizedDescription());
        });
}

void VLAddressBoard::handleNotification(const NSNotification& notification) {
    if (notification.name() == VLAddressMgrBoard::DONE_UPDATE()) addressListReq();
}

long VLAddressBoard::numberOfSectionsInTableView(UITableView&) { return static_cast<long>(nodes_.size()); }

long VLAddressBoard::tableViewNumberOfRowsInSection(UITableView&, long) { return 1; }

std::shared_ptr<UITableViewCell> VLAddressBoard::tableViewCellForRowAtIndexPath(UITableView& table,
                                                                                NSIndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<VLAddressCell>(table.dequeueReusableCellWithIdentifier(VLAddressCell::kReuseIdentifier));
    // A new cell is made only when none can be reused.
    if (!cell) cell = std::make_shared<VLAddressCell>(UITableViewCellStyle::Default, VLAddressCell::kReuseIdentifier);
    cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
    std::weak_ptr<VLAddressBoard> weak = sharedAs<VLAddressBoard>();
    // The blocks are set again on every reuse, so each one points back at this board.
    cell->setSetDefaultBlock([weak](const std::shared_ptr<VLAddressModel>& address, int position) {
        if (auto board = weak.lock()) board->toggleDefault(address, position);
    });
    cell->setUpdateBlock([weak](const std::shared_ptr<VLAddressModel>& address, const std::string& action) {
        if (auto board = weak.lock()) board->editOrDelete(address, action);
    });
    const auto section = indexPath.section;
    // The section is the card's position, which comes back to toggleDefault as position.
    cell->setRow(static_cast<int>(section));
    if (section >= 0 && section < static_cast<long>(nodes_.size())) cell->setAddress(nodes_[section]);
    return cell;
}

std::optional<CGFloat> VLAddressBoard::tableViewHeightForRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    const auto section = indexPath.section;
    // A section outside nodes_ gets a height of 0.
    if (section < 0 || section >= static_cast<long>(nodes_.size())) return 0;
    return VLAddressCell::heightWithObj(nodes_[section]);
}

std::optional<CGFloat> VLAddressBoard::tableViewHeightForHeaderInSection(UITableView&, long section) {
    // A 10-point grey band separates the cards; the first card has none above it.
    return section == 0 ? 0 : 10;
}

std::shared_ptr<UIView> VLAddressBoard::tableViewViewForHeaderInSection(UITableView&, long section) {
    if (section == 0) return nullptr;
    auto band = std::make_shared<UIView>(CGRectMake(0, 0, VLScreen::share().width(), 10));
    band->setBackgroundColor(orderstyle::formGrey());
    return band;
}

void VLAddressBoard::tableViewDidSelectRowAtIndexPath(UITableView& table, NSIndexPath indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
    const auto section = indexPath.section;
    // Taps do nothing unless a caller has set addressChoisedBlock_.
    if (!addressChoisedBlock_ || section < 0 || section >= static_cast<long>(nodes_.size())) return;
    addressChoisedBlock_(nodes_[section]);
    // Closes the list after handing the address over.
    popBoard();
}

void VLAddressBoard::toggleDefault(const std::shared_ptr<VLAddressModel>& address, int position) {
    if (!address) return;
    // Clears the old card's flag unless the same card was tapped. For example, with the default on
    // card 0, a tap on card 2 unflags card 0, flags card 2, sends card 2's id and remembers 2.
    if (position != previouseSelectedSection_ && previouseSelectedSection_ >= 0 &&
        previouseSelectedSection_ < static_cast<int>(nodes_.size()))
        nodes_[previouseSelectedSection_]->setIs_default(false);
    // An address that is already flagged stops here, with no reload and no request.
    if (address->is_default()) return;
    address->setIs_default(true);
    reloadData();
    setDefaultReq(address->addrId());
    previouseSelectedSection_ = position;
}

void VLAddressBoard::editOrDelete(const std::shared_ptr<VLAddressModel>& address, const std::string& action) {
    if (action == "edit") {
        auto form = std::make_shared<VLAddressMgrBoard>();
        form->setAddressObj(address);
        if (navigationController()) navigationController()->pushViewController(form, true);
        return;
    }
    // Any action other than "edit" leads to the delete prompt.
    std::weak_ptr<VLAddressBoard> weak = sharedAs<VLAddressBoard>();
    BlockAlertView::show("确认删除该地址吗?", "", "取消", {"确定"}, [weak, address](long buttonIndex) {
        auto board = weak.lock();
        // Deletes only on index 1, the 确定 button listed after 取消.
        if (board && buttonIndex == 1) board->deleteAddress(address);
    });
}

void VLAddressBoard::deleteAddress(const std::shared_ptr<VLAddressModel>& address) {
    if (!address) return;
    showLoadingWithStatus(*this, "");
    std::weak_ptr<VLAddressBoard> weak = sharedAs<VLAddressBoard>();
    VLAddressModel::deleteReq(
        address->addrId(),
        [weak, address](const std::string&) {
            auto board = weak.lock();
            if (!board) return;
            hideHud(*board);
            // Removes by pointer, so only this object leaves the list.
            std::erase(board->nodes_, address);
            // The deleted address is no one's default any more, also before the next load.
            auto user = FKUser::sharedInstance();
            // Forgets the user's default when it is the deleted address, matched by object or by
            // id.
            if (sameAddress(user->address(), address)) user->setAddress(VLAddressModel::addressWithId(0));
            board->reloadData();
            board->postChange();
        },
        [weak](const std::shared_ptr<NSError>& error) {
            if (auto board = weak.lock()) showError(*board, error->localizedDescription());
        });
}

void VLAddressBoard::postChange() const {
    std::vector<Value> addresses;
    // Each model is wrapped as an object Value, giving observers the same objects that the list
    // holds.
    for (const auto& address : nodes_) addresses.push_back(Value::object(address));
    postNotification(DONE_CHANGE(), Value::array(std::move(addresses)));
}
