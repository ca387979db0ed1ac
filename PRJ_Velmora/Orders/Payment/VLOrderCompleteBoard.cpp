/*
 * Asks the order service whether order_ID_ is paid and shows the answer in a three-section table.
 * viewDidLoad shows a loading HUD and calls orderPay, which posts the order number to
 * Order/PaySuccess. The reply callback fills success_, getData_, the address fields and
 * headPicsArray_, then reloads the table. Section 0 shows a loading row, or the success or failure
 * banner once data has arrived. Section 1 shows the delivery address, and section 2 shows the
 * recommended goods two to a row. setOrder_ID must be called before the view loads, because
 * orderPay sends nothing while the number is empty.
 */
#include "Orders/Payment/VLOrderCompleteBoard.h"

#include "AppCore/Base/QXViewBoard+HUD.h"
#include "AppCore/Base/VLScreen.h"
#include "AppCore/Base/VLSection.h"
#include "AppCore/Base/VLValueText.h"
#include "AppCore/Config/VLAppConfig.h"
#include "AppCore/Network/QNEncryption.h"
#include "AppCore/Network/ZWNetworkManager.h"
#include "Catalogue/Goods/VLShopping.h"
#include "Catalogue/GoodsList/VLShoppingCell.h"
#include "Catalogue/GoodsDetail/VLShopDetailsBoard.h"
#include "Catalogue/Router/VLCellFinder.h"
#include "Orders/Payment/VLOrderCompleteCells.h"
#include "QXServices/Categories/NSObject/NSObject+TypeConversion.h"
#include "foundation/NotificationCenter.h"
#include "uikit/UINavigationController.h"
#include "uikit/graphics/UIColor.h"

void VLOrderCompleteBoard::viewDidLoad() {
    VLTableViewBoard::viewDidLoad();
    setTitle("订单完成");
    showLoadingWithStatus(*this, "拼命加载中...");
    headPicsArray_.clear();
    reloadData();
    orderPay();
}

// The body is encrypted against "/Order/PaySuccess", the same path that is appended to the API
// base. Both callbacks hold the board weakly, so a board popped before the reply arrives is not
// kept alive, and the callbacks then do nothing.
void VLOrderCompleteBoard::orderPay() {
    if (order_ID_.empty()) return;
    const std::string path = "Order/PaySuccess";
    std::weak_ptr<VLOrderCompleteBoard> weak = sharedAs<VLOrderCompleteBoard>();
    ZWNetworkManager::JSON(
        VLAppConfig::sharedInstance().orderApiBase() + path,
        QNEncryption::encryption(Value::dictionary({{"orderno", Value(order_ID_)}}), "/" + path),
        [weak](const Value& reply) {
            auto board = weak.lock();
            if (!board) return;
            hideHud(*board);
            Value data = reply["Data"];
            // Only a dictionary Data sets getData_. Without one, section 0 keeps its loading row
            // after the reload. The address parts are joined with no separator: Province, City,
            // Area, Street, then DetailAddress.
            if (data.isDictionary()) {
                board->getData_ = true;
                board->success_ = asBool(data["Ispay"]);
                board->address_ = valueText(data["Province"]) + valueText(data["City"]) + valueText(data["Area"]) + valueText(data["Street"]) +
                                  valueText(data["DetailAddress"]);
                board->phone_ = valueText(data["Phone"]);
                board->receiver_ = valueText(data["ReceiveMan"]);
                Value goods = data["ADList"];
                if (goods.isArray()) {
                    // The old goods are cleared only when ADList has entries, so an empty list
                    // leaves headPicsArray_ unchanged. Entries whose model is not a VLShopping are
                    // dropped.
                    if (goods.count() > 0) board->headPicsArray_.clear();
                    for (std::size_t i = 0; i < goods.count(); ++i)
                        if (auto model = std::dynamic_pointer_cast<VLShopping>(VLCellFinder::modelFromDic(goods[i])))
                            board->headPicsArray_.push_back(model);
                }
            }
            board->reloadData();
        },
        [weak](const std::shared_ptr<NSError>&) {
            auto board = weak.lock();
            if (!board) return;
            // getData_ stays false here, so the first section keeps showing the plain loading row
            // behind the error.
            hideHud(*board);
            showError(*board, "网络错误或请求超时");
        });
}

// Walks viewControllers in stack order and pops to the first board that has one of the four class
// names, skipping every board above it. Only when none matches, or when there is no navigation
// controller, does it fall back to the base pop.
void VLOrderCompleteBoard::popBoard() {
    NotificationCenter::defaultCenter().removeObserver(this);
    auto nav = navigationController();
    if (nav) {
        for (auto& board : nav->viewControllers()) {
            auto name = board->className();
            if (name == "VLShopDetailsBoard" || name == "VLShopBoard" || name == "VLMyOrderBoard" ||
                name == "VLGroupBuyDetailBoard") {
                nav->popToViewController(board.get(), true);
                return;
            }
        }
    }
    VLTableViewBoard::popBoard();
}

long VLOrderCompleteBoard::tableViewNumberOfRowsInSection(UITableView&, long section) {
    // Sections 0 and 1 have one row each. Goods are laid out two per row, rounded up, so 5 goods
    // give (5 + 1) / 2 = 3 rows.
    if (section < 2) return 1;
    return static_cast<long>((headPicsArray_.size() + 1) / 2);
}

std::shared_ptr<UITableViewCell> VLOrderCompleteBoard::tableViewCellForRowAtIndexPath(UITableView& table,
                                                                                      NSIndexPath indexPath) {
    if (indexPath.section == 0) {
        // Chooses the banner in this order: success_ first, then a received-but-unpaid reply, then
        // a bare loading row while no data has arrived.
        if (success_) {
            auto cell = std::dynamic_pointer_cast<VLOrderCompleteCell>(table.dequeueReusableCellWithIdentifier("identifier_success"));
            if (!cell) cell = std::make_shared<VLOrderCompleteCell>("identifier_success");
            cell->setDataOrder(order_ID_);
            return cell;
        }
        if (getData_) {
            auto cell = table.dequeueReusableCellWithIdentifier("identifier_fail");
            return cell ? cell : std::make_shared<VLOrderPayFailCell>("identifier_fail");
        }
        auto cell = table.dequeueReusableCellWithIdentifier("identifier_loading");
        if (!cell) {
            cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, "identifier_loading");
            cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
        }
        return cell;
    }
    if (indexPath.section == 1) {
        auto cell = std::dynamic_pointer_cast<VLAddressOrderCell>(table.dequeueReusableCellWithIdentifier("index_address"));
        if (!cell) cell = std::make_shared<VLAddressOrderCell>("index_address");
        cell->setDataAddress(address_, phone_, receiver_);
        return cell;
    }
    // Row r shows the goods at indices 2r and 2r + 1, while they exist. With 5 goods, row 2 gets
    // only index 4. Each goods item is passed with its index in the whole list.
    auto cell = std::dynamic_pointer_cast<VLShoppingCell>(table.dequeueReusableCellWithIdentifier("identifier_shop"));
    if (!cell) cell = std::make_shared<VLShoppingCell>(UITableViewCellStyle::Default, "identifier_shop");
    cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
    std::weak_ptr<VLOrderCompleteBoard> weak = sharedAs<VLOrderCompleteBoard>();
    for (std::size_t index = static_cast<std::size_t>(indexPath.row) * 2;
         index < headPicsArray_.size() && index < static_cast<std::size_t>(indexPath.row) * 2 + 2; ++index) {
        auto goods = headPicsArray_[index];
        // The tap handler holds the board weakly and pushes a details page for the tapped goods.
        // It does nothing if the board is gone, the goods item is not a VLShopping, or there is no
        // navigation controller.
        cell->setDataShopping(goods, static_cast<long>(index), [weak, goods] {
            auto board = weak.lock();
            auto shop = std::dynamic_pointer_cast<VLShopping>(goods);
            if (!board || !shop || !board->navigationController()) return;
            auto page = std::make_shared<VLShopDetailsBoard>();
            page->setShop(shop);
            board->navigationController()->pushViewController(page, true);
        });
    }
    return cell;
}

std::optional<CGFloat> VLOrderCompleteBoard::tableViewHeightForRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    if (indexPath.section == 0) return VLOrderCompleteCell::kRowHeight;
    if (indexPath.section == 1) return VLAddressOrderCell::kRowHeight;
    // The goods row height follows the screen width. At width 375 it is (375 − 45) × 0.5 / 0.69 +
    // 20 ≈ 259.1 points.
    return (VLScreen::share().width() - 45) * 0.5 / 0.69 + 20;
}

std::optional<CGFloat> VLOrderCompleteBoard::tableViewHeightForHeaderInSection(UITableView&, long section) {
    // Only the goods section gets a header. It is a 40-point white view wrapped by VLSection.
    return section == 2 ? 40 : 0;
}

std::shared_ptr<UIView> VLOrderCompleteBoard::tableViewViewForHeaderInSection(UITableView&, long section) {
    if (section != 2) return nullptr;
    auto header = std::make_shared<UIView>(CGRectMake(0, 0, VLScreen::share().width(), 40));
    header->setBackgroundColor(UIColor::whiteColor());
    return VLSection::sctionHeaderView(header);
}
