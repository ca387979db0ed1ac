/*
 * Runs one level of the region chooser, one picker per level. On load the picker sets its title
 * from displayType_ and asks VLAddressModel for the children of the region chosen one level up,
 * then lists them as rows. Selecting a province or city pushes a new picker one level deeper that
 * carries the regions chosen so far. Selecting an area builds a VLAddressModel from province, city
 * and area, posts it and pops back to the VLAddressMgrBoard. Selecting a street posts the street
 * alone and closes through popBoard.
 */
#include "Orders/Address/VLAddressPicker.h"

#include "AppCore/Base/QXViewBoard+HUD.h"
#include "Orders/Address/VLAddressMgrBoard.h"
#include "Orders/Address/VLAddressModel.h"
#include "Orders/Address/VLEntity.h"
#include "QXServices/Categories/NSObject/NSObject+Notification.h"
#include "uikit/UILabel.h"
#include "uikit/UINavigationController.h"

std::string VLAddressPicker::DONE_CHOISED() { return NOTIFICATION("VLAddressPicker") + "DONE_CHOISED"; }

void VLAddressPicker::viewDidLoad() {
    VLTableViewBoard::viewDidLoad();
    tableView()->setSeparatorStyle(UITableViewCellSeparatorStyle::SingleLine);
    configureTitle();
    configureData();
}

void VLAddressPicker::configureTitle() {
    switch (displayType_) {
        case 0: setTitle("省"); break;
        case 1: setTitle("市"); break;
        case 2: setTitle("区"); break;
        default: setTitle("街道"); break;
    }
}

void VLAddressPicker::configureData() {
    // Parent 0 requests the top level. A missing region also gives 0 through regionId. For
    // example, a type-2 picker whose city has id 12 requests the children of 12.
    std::int64_t parent = 0;
    switch (displayType_) {
        case 0: parent = 0; break;
        case 1: parent = regionId(selectedProvince_); break;
        case 2: parent = regionId(selectedCity_); break;
        default: parent = regionId(selectedArea_); break;
    }
    // Held weakly so a pending request does not keep a popped picker alive; a reply that arrives
    // after the pop is dropped.
    std::weak_ptr<VLAddressPicker> weak = sharedAs<VLAddressPicker>();
    VLAddressModel::entitiesReq(
        parent,
        [weak](const std::vector<std::shared_ptr<VLEntity>>& regions) {
            auto board = weak.lock();
            if (!board) return;
            // The reply replaces the whole list before the table redraws, so rows always match
            // nodes_.
            board->nodes_ = regions;
            board->reloadData();
        },
        [weak](const std::shared_ptr<NSError>& error) {
            // On failure the list stays as it was, which is empty on first load.
            if (auto board = weak.lock()) showError(*board, error->localizedDescription());
        });
}

long VLAddressPicker::tableViewNumberOfRowsInSection(UITableView&, long) { return static_cast<long>(nodes_.size()); }

std::shared_ptr<UITableViewCell> VLAddressPicker::tableViewCellForRowAtIndexPath(UITableView& table,
                                                                                 NSIndexPath indexPath) {
    // One identifier for every picker level, so cells are reused across levels.
    static const std::string identifier = "VLAddressCell";
    auto cell = table.dequeueReusableCellWithIdentifier(identifier);
    if (!cell) cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, identifier);
    cell->setAccessoryType(UITableViewCellAccessoryType::DisclosureIndicator);
    const auto row = indexPath.row;
    // A row outside nodes_ gets empty text rather than an out-of-range read.
    cell->textLabel()->setText(row >= 0 && row < static_cast<long>(nodes_.size()) ? nodes_[row]->name() : "");
    return cell;
}

void VLAddressPicker::tableViewDidSelectRowAtIndexPath(UITableView& table, NSIndexPath indexPath) {
    // Deselected first, so the highlight clears even when the tap is ignored below.
    table.deselectRowAtIndexPath(indexPath, true);
    const auto row = indexPath.row;
    auto nav = navigationController();
    // Rows outside the list, or a picker that is not inside a navigation stack, do nothing.
    if (row < 0 || row >= static_cast<long>(nodes_.size()) || !nav) return;
    const auto& region = nodes_[row];
    switch (displayType_) {
        case 0:
        case 1: {
            // At type 0 the tapped region becomes the province. At type 1 the province is carried
            // through and the tapped region becomes the city. Nothing here sets an area.
            auto next = std::make_shared<VLAddressPicker>();
            next->setDisplayType(displayType_ + 1);
            next->setSelectedProvince(displayType_ == 0 ? region : selectedProvince_);
            if (displayType_ == 1) next->setSelectedCity(region);
            nav->pushViewController(next, true);
            break;
        }
        case 2: {
            auto address = std::make_shared<VLAddressModel>();
            address->setProvince(selectedProvince_);
            address->setCity(selectedCity_);
            address->setArea(region);
            // The address is posted before navigating away.
            postNotification(DONE_CHOISED(), Value::object(address));
            // Back past the city and province levels to the form that opened them.
            const auto stack = nav->viewControllers();
            // Scans from the bottom of the stack and pops to the first VLAddressMgrBoard. If there
            // is none, no pop happens and the area list stays shown.
            for (const auto& board : stack) {
                if (std::dynamic_pointer_cast<VLAddressMgrBoard>(board)) {
                    nav->popToViewController(board.get(), true);
                    break;
                }
            }
            break;
        }
        default:
            // Street level posts the bare VLEntity, not an address model, so observers tell the
            // two cases apart by payload type.
            postNotification(DONE_CHOISED(), Value::object(region));
            popBoard();
            break;
    }
}
