/*
 * Drives the after-sale application screen. viewDidLoad shortens the table to leave a strip for
 * the submit button, whose tap calls submit. submit requires a chosen type, shows a loading HUD,
 * runs the picture uploads, and only then posts the application through VLApplyModel. On success
 * it hides the HUD and pops; on failure it shows the failure text. The form cell reports each
 * entry back through blocks that fill the optional strings and the shared upload list, which
 * postOrderAfterSale then reads. Every block holds the board weakly, so late replies to a closed
 * board are ignored.
 */
#include "Orders/AfterSale/VLApplyBoard.h"

#include "AppCore/Base/QXViewBoard+HUD.h"
#include "AppCore/Base/VLScreen.h"
#include "Orders/AfterSale/VLApplyCell.h"
#include "Orders/AfterSale/VLApplyModel.h"
#include "Orders/Common/VLOrderStyle.h"
#include "Orders/Order/VLProduct.h"
#include "QXControls/Categories/UIButton/UIButton+Block.h"
#include "uikit/CALayer.h"
#include "uikit/UIButton.h"
#include "uikit/UILabel.h"

void VLApplyBoard::viewDidLoad() {
    VLTableViewBoard::viewDidLoad();
    setTitle("申请售后");
    const auto& screen = VLScreen::share();
    // On a screen 667 high the table is 617 high; the button sits at y 627 to 657, leaving 10
    // points below it.
    tableView()->setFrame(CGRectMake(0, 0, screen.width(), screen.height() - 50));

    submitButton_ = UIButton::buttonWithType(UIButtonType::Custom);
    // Centred: on a screen 375 wide the 120-wide button starts at x 127.5.
    submitButton_->setFrame(CGRectMake((screen.width() - 120) / 2, screen.height() - 40, 120, 30));
    submitButton_->setBackgroundColor(orderstyle::red());
    submitButton_->setTitle("提  交");
    submitButton_->setTitleColor(UIColor::whiteColor());
    submitButton_->layer()->setCornerRadius(3);
    submitButton_->setClipsToBounds(true);
    std::weak_ptr<VLApplyBoard> weak = sharedAs<VLApplyBoard>();
    addTouchUpInsideEventHandler(*submitButton_, [weak](UIButton&) {
        if (auto self = weak.lock()) self->submit();
    });
    view()->addSubview(submitButton_);
}

void VLApplyBoard::submit() {
    // actionTypeStr_ stays empty until a type button is tapped. Count, amount and description are
    // optional and go as empty text.
    if (!actionTypeStr_) {
        showError(*this, "请选择售后类型");
        return;
    }
    showLoadingWithStatus(*this, "");
    upLoadImage();
}

void VLApplyBoard::upLoadImage() {
    std::weak_ptr<VLApplyBoard> weak = sharedAs<VLApplyBoard>();
    uploadPicturesThen([weak] {
        if (auto self = weak.lock()) self->postOrderAfterSale();
    });
}

void VLApplyBoard::postOrderAfterSale() {
    std::weak_ptr<VLApplyBoard> weak = sharedAs<VLApplyBoard>();
    // When product_ is null, a default VLProduct is sent in its place.
    const VLProduct noLine;
    VLApplyModel::postOrderAfterSale(
        orderNo(), product_ ? *product_ : noLine, actionTypeStr_.value_or(""), numStr_, priceStr_, contentStr_,
        uploads_->records().copy(),
        [weak](const std::string&) {
            auto self = weak.lock();
            if (!self) return;
            // The HUD is hidden before the pop.
            hideHud(*self);
            if (auto nav = self->navigationController()) nav->popViewControllerAnimated(true);
        },
        // A refusal says why in the shop's words; only a lost connection is a network fault.
        [weak](const VLApplyFailure& failure) {
            if (auto self = weak.lock()) showError(*self, failureText(failure));
        });
}

std::shared_ptr<UITableViewCell> VLApplyBoard::tableViewCellForRowAtIndexPath(UITableView& table, NSIndexPath indexPath) {
    // Section 0 shows the order line from the base class; section 1 is the form.
    if (indexPath.section == 0) return lineCell(table, "index_order");
    auto cell = std::dynamic_pointer_cast<VLApplyCell>(table.dequeueReusableCellWithIdentifier("index_text"));
    if (!cell) cell = VLApplyCell::cell("index_text");
    cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
    // Called on every cell request, so a reused cell is rebound to this board. Each block replaces
    // the previous one rather than adding to it, so no entry is reported twice.
    cell->setTableSelf(sharedAs<VLApplyBoard>());
    std::weak_ptr<VLApplyBoard> weak = sharedAs<VLApplyBoard>();
    cell->applyActionType([weak](const std::string& type) {
        if (auto self = weak.lock()) self->actionTypeStr_ = type;
    });
    cell->applyNumText(
        [weak](const std::string& num) {
            if (auto self = weak.lock()) self->numStr_ = num;
        },
        [weak](const std::string& price) {
            if (auto self = weak.lock()) self->priceStr_ = price;
        },
        [weak](const std::string& content) {
            if (auto self = weak.lock()) self->contentStr_ = content;
        });
    cell->applyPickerBlock([weak](const std::shared_ptr<VLPictureList>& pictures) {
        // A new pick starts the uploads afresh, so that the records sent are those of the
        // pictures shown.
        if (auto self = weak.lock()) self->uploads_->setPictures(pictures);
    });
    return cell;
}

std::optional<CGFloat> VLApplyBoard::tableViewHeightForRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    // The form row is as tall as the screen, so the whole form scrolls inside the table.
    return indexPath.section == 0 ? CGFloat(100) : CGFloat(VLScreen::share().height());
}

void VLApplyBoard::scrollViewDidScroll(UIScrollView& scrollView) {
    // Reacts only to the table's own scrolling, and asks each direct subview of the table to
    // resign first responder.
    if (&scrollView != tableView().get()) return;
    for (auto& view : tableView()->subviews()) view->resignFirstResponder();
}
