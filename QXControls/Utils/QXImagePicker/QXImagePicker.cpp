/*
 * Routes a board's request for a picture to the platform picker and sends the result back to the
 * completion block. Every entry point first stores the board in targetBoard_, because
 * showImagePicker presents from it. The action sheet's block later reaches showWithCamera or
 * showWithPhotoLibrary by the chosen index. imagePicker lazily makes a single platform picker with
 * this object as its delegate, so this object must already be owned by a shared pointer. Both
 * finishing callbacks dismiss the picker, settle on an image and pass it with its address to
 * report.
 */
#include "QXControls/Utils/QXImagePicker/QXImagePicker.h"

#include "QXControls/Utils/QXImagePicker/QXActionSheet.h"
#include "foundation/NSURL.h"
#include "kits/crop/ImageCrop.h"
#include "uikit/UIViewController.h"
#include "uikit/graphics/UIImage.h"
#include "uikit/values/NSValue.h"

namespace {

constexpr long kCameraIndex = 0;
constexpr long kLibraryIndex = 1;

// The address text of a reference URL entry; empty when there is none.
std::string addressOf(const Value& entry) {
    // An NSURL entry gives its absolute string, a text entry gives its text, and anything else
    // gives an empty string.
    if (auto url = entry.objectAs<NSURL>()) return url->absoluteString();
    return entry.isText() ? entry.text() : std::string();
}

}  // namespace

std::shared_ptr<QXImagePicker> QXImagePicker::sharedPicker() {
    static const std::shared_ptr<QXImagePicker> shared = make();  // once-only, thread-safe
    return shared;
}

std::shared_ptr<QXImagePicker> QXImagePicker::make() { return std::make_shared<QXImagePicker>(); }

std::shared_ptr<UIImagePickerController> QXImagePicker::imagePicker() {
    if (!imagePicker_) {
        imagePicker_ = std::make_shared<UIImagePickerController>();
        // shared_from_this needs ownership by a shared pointer, which make and sharedPicker both
        // provide.
        imagePicker_->setDelegate(std::static_pointer_cast<QXImagePicker>(shared_from_this()));
        imagePicker_->setAllowsEditing(allowsEditing_);
    }
    return imagePicker_;
}

void QXImagePicker::showImagePickerFrom(const std::shared_ptr<UIViewController>& board) {
    targetBoard_ = board;
    // Without a camera there is nothing to choose, so the library opens without the sheet.
    if (!UIImagePickerController::isSourceTypeAvailable(UIImagePickerControllerSourceType::Camera)) {
        showWithPhotoLibrary();
        return;
    }
    auto sheet = QXActionSheet::initWithButtonTitles({"拍照", "从相册选择"});
    auto self = std::static_pointer_cast<QXImagePicker>(shared_from_this());
    // Indexes follow the order of the titles above. The block holds the picker strongly for as
    // long as the sheet keeps the block.
    sheet->setActionSheetClickedButtonBlock([self](long index) {
        if (index == kCameraIndex) self->showWithCamera();
        else if (index == kLibraryIndex) self->showWithPhotoLibrary();
    });
    // With no board, the sheet falls back to the key window.
    sheet->showInView(board ? board->view() : nullptr);
}

void QXImagePicker::showCameraFrom(const std::shared_ptr<UIViewController>& board) {
    targetBoard_ = board;
    showWithCamera();
}

void QXImagePicker::showPhotoLibraryFrom(const std::shared_ptr<UIViewController>& board) {
    targetBoard_ = board;
    showWithPhotoLibrary();
}

void QXImagePicker::showWithCamera() {
    // Checked here as well, because showWithCamera can be called directly.
    if (!UIImagePickerController::isSourceTypeAvailable(UIImagePickerControllerSourceType::Camera)) return;
    imagePicker()->setSourceType(UIImagePickerControllerSourceType::Camera);
    showImagePicker();
}

void QXImagePicker::showWithPhotoLibrary() {
    imagePicker()->setSourceType(UIImagePickerControllerSourceType::PhotoLibrary);
    showImagePicker();
}

void QXImagePicker::showImagePicker() {
    if (!targetBoard_) return;
    // Presented with animation; the same picker instance is reused each time, with its source type
    // set just before.
    targetBoard_->presentViewController(imagePicker(), true);
}

void QXImagePicker::imagePickerControllerDidFinishPickingMediaWithInfo(UIImagePickerController& picker,
                                                                       const Value& info) {
    // The picker is dismissed before the image is worked out, and the block runs after that.
    picker.dismissViewController(true);
    auto image = info[UIImagePickerControllerOriginalImage].objectAs<UIImage>();
    // A crop the user made is what they chose: the edited picture, else the original cut
    // to the crop rectangle.
    if (auto edited = info[UIImagePickerControllerEditedImage].objectAs<UIImage>()) {
        image = edited;
    } else if (info.contains(UIImagePickerControllerCropRect)) {
        // If cropping fails, the uncut original is kept.
        if (auto cut = ImageCrop::cropImage(image, CGRectFromValue(info[UIImagePickerControllerCropRect]))) image = cut;
    }
    report(image, addressOf(info[UIImagePickerControllerReferenceURL]));
}

void QXImagePicker::imagePickerControllerDidFinishPickingImage(UIImagePickerController& picker,
                                                               const std::shared_ptr<UIImage>& image,
                                                               const Value& editingInfo) {
    picker.dismissViewController(true);
    auto result = image;
    // Cropping happens only with editing on, an image present and a crop rectangle given.
    if (allowsEditing_ && image && editingInfo.contains(UIImagePickerControllerCropRect)) {
        // Example: a 3000-wide image with a 1000-wide crop is cut; a 1000-wide image with the same
        // crop is kept as it is.
        CGRect crop = CGRectFromValue(editingInfo[UIImagePickerControllerCropRect]);
        // An image already cut to the rectangle is no wider than it and stays as it is.
        if (image->size().width > crop.size.width)
            if (auto cut = ImageCrop::cropImage(image, crop)) result = cut;
    }
    report(result, addressOf(editingInfo[UIImagePickerControllerReferenceURL]));
}

// Cancelling only dismisses the picker; the completion block is not called.
void QXImagePicker::imagePickerControllerDidCancel(UIImagePickerController& picker) { picker.dismissViewController(true); }

void QXImagePicker::report(const std::shared_ptr<UIImage>& image, const std::string& referenceURL) {
    // A copy, so a block that sets another block does not end itself while it runs.
    if (auto block = didFinishPicking_) block(image, referenceURL);
}
