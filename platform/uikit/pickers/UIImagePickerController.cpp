/*
 * Runs the picture picker as a navigation stack whose root is a camera board or a photo grid
 * board. showSource rebuilds that root whenever the picker appears, or when its source changes
 * while shown. A board reports a chosen picture through pick, which either finishes at once or
 * pushes a review board that later calls finish. finish builds the info dictionary and hands it to
 * the delegate, or dismisses the picker when there is none. The delegate's default handlers turn
 * the info into the older image-plus-editing-info call, and dismiss the picker on cancel.
 */
#include "uikit/pickers/UIImagePickerController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "foundation/NSURL.h"
#include "uikit/graphics/UIImage.h"
#include "uikit/pickers/PhotoLibrary.h"
#include "uikit/pickers/PickerBoards.h"
#include "uikit/values/NSValue.h"

void UIImagePickerControllerDelegate::imagePickerControllerDidFinishPickingMediaWithInfo(UIImagePickerController& picker,
                                                                                          const Value& info) {
    // With editing allowed the edited image is passed, else the original; finish stores an edited
    // image only under editing, falling back to the original when cropping gives nothing.
    Value image = picker.allowsEditing() ? info[UIImagePickerControllerEditedImage] : info[UIImagePickerControllerOriginalImage];
    Value editingInfo = info.mutableCopy();
    // The edited image already goes out as the image argument, so it is removed from the copy
    // handed on as editing info.
    editingInfo.remove(UIImagePickerControllerEditedImage);
    imagePickerControllerDidFinishPickingImage(picker, image.objectAs<UIImage>(), editingInfo);
}

void UIImagePickerControllerDelegate::imagePickerControllerDidCancel(UIImagePickerController& picker) {
    picker.dismissViewController(true);
}

UIImagePickerController::UIImagePickerController() = default;

bool UIImagePickerController::isSourceTypeAvailable(UIImagePickerControllerSourceType type) {
    // Only the camera depends on the device; the photo library and the saved album always count as
    // available.
    return type != UIImagePickerControllerSourceType::Camera || PhotoLibrary::hasCamera();
}

void UIImagePickerController::setSourceType(UIImagePickerControllerSourceType type) {
    if (!isSourceTypeAvailable(type)) {
        std::fprintf(stderr, "Warning: the image picker's source type %d is not available\n", int(type));
        return;
    }
    sourceType_ = type;
    // Before the picker has appeared the board is not built here; viewWillAppear builds it.
    if (shown_) showSource();
}

void UIImagePickerController::viewWillAppear(bool animated) {
    shown_ = true;
    // A picker reused for another source starts again at that source's first screen.
    showSource();
    UINavigationController::viewWillAppear(animated);
}

void UIImagePickerController::showSource() {
    auto self = sharedAs<UIImagePickerController>();
    bool camera = sourceType_ == UIImagePickerControllerSourceType::Camera;
    std::shared_ptr<UIViewController> first;
    if (camera) first = std::make_shared<CameraBoard>(self);
    else first = std::make_shared<PhotoGridBoard>(self);
    // Replaces the whole stack without animation, so anything pushed for the previous source is
    // dropped.
    setViewControllers({first}, false);
}

void UIImagePickerController::pick(const std::shared_ptr<UIImage>& image, const std::string& referenceURL) {
    if (!image) return;
    bool camera = sourceType_ == UIImagePickerControllerSourceType::Camera;
    // A library pick without editing needs no review and finishes at once; camera shots and any
    // pick with editing go through the review board, which is told which of these cases it is in.
    if (!camera && !allowsEditing_) {
        finish(image, referenceURL);
        return;
    }
    pushViewController(std::make_shared<PhotoReviewBoard>(sharedAs<UIImagePickerController>(), image, referenceURL,
                                                          camera, allowsEditing_),
                       false);
}

void UIImagePickerController::finish(const std::shared_ptr<UIImage>& original, const std::string& referenceURL,
                                     std::optional<CGRect> cropRect) {
    // Holds the picker alive while the delegate runs, since the delegate may dismiss it.
    auto keep = sharedAs<UIImagePickerController>();
    Value info = Value::mutableDictionary({
        {UIImagePickerControllerMediaType, "public.image"},
        {UIImagePickerControllerOriginalImage, Value::object(original)},
    });
    if (allowsEditing_ && original) {
        // The crop step keeps the square the user left the box on, else the middle one.
        CGSize size = original->size();
        CGFloat side = std::min(size.width, size.height);
        // Worked case: a 400 by 300 image with no crop given has side 300 and gets the rectangle
        // (50, 0, 300, 300); rounding keeps the origin on whole points when the difference is odd.
        CGRect crop = cropRect ? *cropRect
                               : CGRectMake(std::round((size.width - side) / 2), std::round((size.height - side) / 2), side, side);
        info.set(UIImagePickerControllerCropRect, NSValue::valueWithCGRect(crop));
        auto edited = original->imageByCroppingToRect(crop);
        info.set(UIImagePickerControllerEditedImage, Value::object(edited ? edited : original));
    }
    // An empty or unparseable address leaves the reference URL key out of the info.
    if (!referenceURL.empty())
        if (auto url = NSURL::URLWithString(referenceURL)) info.set(UIImagePickerControllerReferenceURL, Value::object(url));
    if (auto d = delegate()) d->imagePickerControllerDidFinishPickingMediaWithInfo(*this, info);
    else dismissViewController(true);
}

void UIImagePickerController::cancel() {
    auto keep = sharedAs<UIImagePickerController>();
    if (auto d = delegate()) d->imagePickerControllerDidCancel(*this);
    else dismissViewController(true);
}
