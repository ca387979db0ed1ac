/*
 * Holds helpers shared by the review and after-sale boards built on this class: the order-line
 * row, the upload step before sending, the error text for a failed form and the order number.
 */
#include "Orders/AfterSale/VLOrderLineFormBoard.h"

#include "AppCore/Base/QXViewBoard+HUD.h"
#include "Orders/AfterSale/VLApplyModel.h"
#include "Orders/Order/VLMyAllOrderCell.h"
#include "Orders/Order/VLOrderObj.h"
#include "uikit/UIButton.h"

std::shared_ptr<UITableViewCell> VLOrderLineFormBoard::lineCell(UITableView& table, const std::string& reuseIdentifier) {
    auto cell = std::dynamic_pointer_cast<VLMyAllOrderCell>(table.dequeueReusableCellWithIdentifier(reuseIdentifier));
    if (!cell) cell = std::make_shared<VLMyAllOrderCell>(reuseIdentifier, "2");
    cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
    // The row is refilled on every call, so a reused row shows this board's product.
    cell->setProduct(product_, nullptr);
    return cell;
}

void VLOrderLineFormBoard::uploadPicturesThen(std::function<void()> send) {
    std::weak_ptr<VLOrderLineFormBoard> weak = sharedAs<VLOrderLineFormBoard>();
    // A failed upload always shows the same network text, whatever the cause.
    uploads_->send(std::move(send), [weak] {
        if (auto self = weak.lock()) showError(*self, "网络异常或超时");
    });
}

std::string VLOrderLineFormBoard::failureText(const VLApplyFailure& failure) {
    // A refusal without words, and any other failure, fall back to the network text.
    return failure.refused() && !failure.message.empty() ? failure.message : "网络异常或超时";
}

// Empty when no order was set.
std::string VLOrderLineFormBoard::orderNo() const { return order_ ? order_->orderNo : ""; }
