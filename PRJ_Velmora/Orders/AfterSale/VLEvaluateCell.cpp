/*
 * Builds the review form cell: a bordered text view and an add-picture button. Their delegate and
 * tap handler are wired only by the cell() factory, once a shared owner exists. When editing ends,
 * the whole text goes to the content closure. The button presents the photo picker from the board
 * set through setTableSelf. The picker's result is laid out as thumbnails into imageArray_, and
 * then the pick closure receives that list.
 */
#include "Orders/AfterSale/VLEvaluateCell.h"

#include "AppCore/Base/VLScreen.h"
#include "Orders/Common/VLOrderStyle.h"
#include "QXControls/Categories/UIButton/UIButton+Block.h"
#include "kits/placeholder/PlaceholderTextView.h"
#include "uikit/CALayer.h"
#include "uikit/UIButton.h"
#include "uikit/UIViewController.h"
#include "uikit/graphics/UIFont.h"
#include "uikit/graphics/UIImage.h"

namespace {

// Four slots a row under the text, (W − 50) / 4 wide.
VLPictureSlots slots() {
    // On a 375-wide screen, side = 81.25 and step = 91.25. Four columns end at 10 + 4 × 81.25 + 30
    // = 365, which leaves the same 10-point right margin. With at most kMostPictures (3) pictures,
    // the button stays in the first row.
    CGFloat side = (VLScreen::share().width() - 50) / 4;
    return {{10, 220}, side, side + 10, 4};
}

}  // namespace

std::shared_ptr<VLEvaluateCell> VLEvaluateCell::cell(const std::string& reuseIdentifier) {
    // Build form cells through this factory. A cell made with the constructor alone has no text
    // delegate, and its add-picture button does nothing.
    auto cell = std::make_shared<VLEvaluateCell>(reuseIdentifier);
    cell->wireUp();
    return cell;
}

VLEvaluateCell::VLEvaluateCell(const std::string& reuseIdentifier)
    : UITableViewCell(UITableViewCellStyle::Default, reuseIdentifier) {
    const CGFloat width = VLScreen::share().width();
    // The text area spans the width less 10-point margins and is 200 high. The picture slots start
    // below it, at y = 220.
    contentTextView_ = std::make_shared<PlaceholderTextView>(CGRectMake(10, 15, width - 20, 200));
    contentTextView_->setPlaceholder("~尔莫给写个好评呗~");
    contentTextView_->setBackgroundColor(UIColor::clearColor());
    contentTextView_->layer()->setBorderWidth(0.5);
    contentTextView_->layer()->setBorderColor(orderstyle::hairlineGrey());
    contentTextView_->layer()->setCornerRadius(3);
    contentTextView_->setClipsToBounds(true);
    contentTextView_->setFont(UIFont::systemFontOfSize(14));
    contentTextView_->setReturnKeyType(UIReturnKeyType::Done);
    contentView()->addSubview(contentTextView_);

    phoneButton_ = UIButton::buttonWithType(UIButtonType::Custom);
    // This starting frame holds only until the first pick, when showPickedPictures moves the
    // button to the slot after the last thumbnail.
    phoneButton_->setFrame(CGRectMake(10, 230, 80, 80));
    phoneButton_->setBackgroundColor(orderstyle::red());
    phoneButton_->setImage(UIImage::imageNamed("phone"));
    phoneButton_->setAccessibilityLabel("添加图片");
    contentView()->addSubview(phoneButton_);
}

// Delegates and handlers need the cell's shared owner, which exists only after construction.
void VLEvaluateCell::wireUp() {
    std::weak_ptr<VLEvaluateCell> weak = sharedAs<VLEvaluateCell>();
    contentTextView_->setDelegate(weak);
    addTouchUpInsideEventHandler(*phoneButton_, [weak](UIButton&) {
        auto self = weak.lock();
        if (!self) return;
        // If the board has been released, the tap does nothing. The picker reports back to this
        // cell.
        if (auto board = self->tableSelf_.lock()) presentPhotoPicker(*board, kMostPictures, self);
    });
}

void VLEvaluateCell::applyPickerBlock(PickBlock pick, TextBlock content) {
    // Replacing the closures on each hand-out points a reused cell at the current board.
    pickBlock_ = std::move(pick);
    contentBlock_ = std::move(content);
}

bool VLEvaluateCell::textViewShouldChangeTextInRange(UITextView& view, NSRange, const std::string& text) {
    // The return key closes the keyboard; the line break still goes into the text.
    if (text == "\n") view.resignFirstResponder();
    return true;
}

void VLEvaluateCell::textViewDidEndEditing(UITextView& view) {
    // Sends the whole text each time, replacing what the board held. An empty text is passed on as
    // it is.
    if (contentBlock_) contentBlock_(view.text());
}

void VLEvaluateCell::photoPickerDidFinishPickingAssets(PhotoPickerController&,
                                                       const std::vector<std::shared_ptr<PhotoAsset>>& assets) {
    std::weak_ptr<VLEvaluateCell> weak = sharedAs<VLEvaluateCell>();
    // imageArray_ and removeArray_ are cleared and refilled, so a new pick replaces the earlier
    // pictures instead of adding to them. The pick closure then receives imageArray_ itself.
    showPickedPictures(contentView(), assets, slots(), imageArray_, removeArray_, phoneButton_, [weak] {
        auto self = weak.lock();
        // pickBlock_ is read when the layout finishes, not when the pick is made.
        if (self && self->pickBlock_) self->pickBlock_(self->imageArray_);
    });
}
