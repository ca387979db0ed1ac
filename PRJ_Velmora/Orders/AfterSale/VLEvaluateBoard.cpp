/*
 * Builds the review screen and runs its submission. Row 0 of the table shows the order line and
 * row 1 the form cell, whose closures copy the picked pictures into uploads_ and the finished text
 * into contentStr_. A tap on the submit button runs submit, then upLoadImage, then the picture
 * uploads, then postReviewSubmit, which sends the text, the goods id and the uploaded picture
 * records. On success the board pops itself after kCloseDelay seconds. Each stage holds the board
 * only weakly, so a released board ends the chain.
 */
#include "Orders/AfterSale/VLEvaluateBoard.h"

#include "AppCore/Base/QXViewBoard+HUD.h"
#include "AppCore/Base/VLBoardStyle.h"
#include "AppCore/Base/VLScreen.h"
#include "Catalogue/Goods/VLShopping.h"
#include "Orders/AfterSale/VLApplyModel.h"
#include "Orders/AfterSale/VLEvaluateCell.h"
#include "Orders/Common/VLOrderStyle.h"
#include "Orders/Order/VLProduct.h"
#include "QXControls/Categories/UIButton/UIButton+Block.h"
#include "foundation/Log.h"
#include "foundation/RunLoop.h"
#include "uikit/UIButton.h"
#include "uikit/UILabel.h"
#include "uikit/graphics/UIFont.h"

void VLEvaluateBoard::viewDidLoad() {
    VLTableViewBoard::viewDidLoad();
    setTitle("评价晒单");
    view()->setBackgroundColor(orderstyle::pageGrey());
    const auto& screen = VLScreen::share();
    // Leaves the bottom 50 points for the submit button placed below.
    tableView()->setFrame(CGRectMake(0, 0, screen.width(), screen.height() - 50));

    submitButton_ = UIButton::buttonWithType(UIButtonType::Custom);
    submitButton_->setFrame(CGRectMake(0, screen.height() - 50, screen.width(), 50));
    submitButton_->setBackgroundColor(orderstyle::red());
    submitButton_->setTitle("提交评论");
    submitButton_->setTitleColor(UIColor::whiteColor());
    submitButton_->titleLabel()->setFont(UIFont::systemFontOfSize(15));
    std::weak_ptr<VLEvaluateBoard> weak = sharedAs<VLEvaluateBoard>();
    addTouchUpInsideEventHandler(*submitButton_, [weak](UIButton&) {
        if (auto self = weak.lock()) self->submit();
    });
    view()->addSubview(submitButton_);
}

void VLEvaluateBoard::submit() {
    // restart is called before the text check, so it also runs for a tap that is then turned away.
    uploads_->restart();
    upLoadImage();
}

void VLEvaluateBoard::upLoadImage() {
    // A review whose text was never set, or was set empty, stops here with a prompt, and nothing
    // is uploaded.
    if (!contentStr_ || contentStr_->empty()) {
        showWithStatus(*this, "请输入评价内容");
        return;
    }
    showLoadingWithStatus(*this, "正在上传图片");
    std::weak_ptr<VLEvaluateBoard> weak = sharedAs<VLEvaluateBoard>();
    // postReviewSubmit runs from the upload step's completion. A failed upload instead shows the
    // network text from uploadPicturesThen.
    uploadPicturesThen([weak] {
        if (auto self = weak.lock()) self->postReviewSubmit();
    });
}

void VLEvaluateBoard::postReviewSubmit() {
    showLoadingWithStatus(*this, "正在提交评论");
    // Any of product, goods or product_ID may be missing, and any gap sends an empty goods id.
    std::string goodsId = product_ && product_->goods && product_->goods->product_ID ? *product_->goods->product_ID : "";
    std::weak_ptr<VLEvaluateBoard> weak = sharedAs<VLEvaluateBoard>();
    VLApplyModel::postOrderEvaluate(
        orderNo(), contentStr_.value_or(""), goodsId, uploads_->records().copy(),
        [weak](const std::string&) {
            auto self = weak.lock();
            if (!self) return;
            NSLog("review sent");
            showSuccess(*self, "评论成功");
            // The pop waits kCloseDelay, 1 second, after the success overlay. A board that is
            // already released by then is skipped.
            RunLoop::main().dispatchAfter(kCloseDelay, [weak] {
                if (auto board = weak.lock()) board->yanchi();
            });
        },
        // Say why instead of leaving the progress overlay up: the shop's words for a
        // refusal, a network fault otherwise.
        [weak](const VLApplyFailure& failure) {
            auto self = weak.lock();
            if (!self) return;
            NSLog("error---->%s", failure.message.c_str());
            showError(*self, failureText(failure));
        });
}

void VLEvaluateBoard::yanchi() {
    // Pops back to the list, whose viewWillAppear then reloads page 0.
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

std::shared_ptr<UITableViewCell> VLEvaluateBoard::tableViewCellForRowAtIndexPath(UITableView& table,
                                                                                NSIndexPath indexPath) {
    // Row 0 is the order line, and any other row index gets the form.
    if (indexPath.row == 0) return lineCell(table, "index_evaluate");
    auto cell = std::dynamic_pointer_cast<VLEvaluateCell>(table.dequeueReusableCellWithIdentifier("index_phone"));
    if (!cell) cell = VLEvaluateCell::cell("index_phone");
    cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
    // Given on every hand-out, so the photo picker is presented from this board.
    cell->setTableSelf(sharedAs<VLEvaluateBoard>());
    std::weak_ptr<VLEvaluateBoard> weak = sharedAs<VLEvaluateBoard>();
    // Each pick replaces uploads_'s pictures with the form's list, and each finished edit replaces
    // contentStr_.
    cell->applyPickerBlock(
        [weak](const std::shared_ptr<VLPictureList>& pictures) {
            if (auto self = weak.lock()) self->uploads_->setPictures(pictures);
        },
        [weak](const std::string& text) {
            if (auto self = weak.lock()) self->contentStr_ = text;
        });
    return cell;
}

// With a 667-high screen and a barsBottom() of 64, the form row is 667 − 150 − 64 = 453, where 150
// is the 100-point line row plus the 50-point button.
std::optional<CGFloat> VLEvaluateBoard::tableViewHeightForRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    // The form fills what the bar, the line and the button leave.
    return indexPath.row == 0 ? CGFloat(100) : CGFloat(VLScreen::share().height() - 150 - barsBottom());
}
