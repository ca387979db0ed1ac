/*
 * Manages choosing a picture for a view controller. show offers a camera-or-library action sheet,
 * or goes straight to the library when no camera exists. The manager is the delegate of both the
 * sheet and a lazily built picker that allows editing. The edited image is handed to the delegate
 * when it implements FKPhotoManageDelegate. The delegate and the fallback presenter are held
 * weakly, so the caller must keep the manager alive while the sheet or picker is up.
 */
#include "AppCore/Profile/FKPhotoManager.h"

#include "uikit/UIApplication.h"
#include "uikit/UIWindow.h"
#include "uikit/graphics/UIImage.h"

std::shared_ptr<FKPhotoManager> FKPhotoManager::initWithDelegate(std::weak_ptr<UIViewController> delegate) {
    auto manager = std::make_shared<FKPhotoManager>();
    manager->delegate_ = std::move(delegate);
    return manager;
}

std::shared_ptr<UIActionSheet> FKPhotoManager::makeSheet() {
    sheet_ = std::make_shared<UIActionSheet>("", std::static_pointer_cast<FKPhotoManager>(shared_from_this()), "取消",
                                             "我要拍一下", std::vector<std::string>{"从媒体库选择"});
    return sheet_;
}

void FKPhotoManager::show() {
    if (!UIImagePickerController::isSourceTypeAvailable(UIImagePickerControllerSourceType::Camera)) {
        showWithPhotoLibrary();
        return;
    }
    // The sheet prefers viewController as its presenter, while showImagePicker prefers the
    // delegate. Without either, the sheet is given no view.
    auto presenter = viewController() ? viewController() : delegate();
    makeSheet()->showInView(presenter ? presenter->view() : nullptr);
}

void FKPhotoManager::showInWindow() { makeSheet()->showInView(UIApplication::sharedApplication()->keyWindow()); }

void FKPhotoManager::actionSheetClickedButtonAtIndex(UIActionSheet& sheet, long buttonIndex) {
    // The cancel index is checked first. After that, index 0 is "我要拍一下" (camera) and index 1 is
    // "从媒体库选择" (library).
    if (buttonIndex == sheet.cancelButtonIndex()) return;
    if (buttonIndex == 0) showWithCamera();
    if (buttonIndex == 1) showWithPhotoLibrary();
}

void FKPhotoManager::showWithCamera() {
    imagePicker()->setSourceType(UIImagePickerControllerSourceType::Camera);
    showImagePicker();
}

void FKPhotoManager::showWithPhotoLibrary() {
    imagePicker()->setSourceType(UIImagePickerControllerSourceType::PhotoLibrary);
    showImagePicker();
}

void FKPhotoManager::showImagePicker() {
    auto presenter = delegate() ? delegate() : viewController();
    if (presenter) presenter->presentViewController(imagePicker(), true);
}

std::shared_ptr<UIImagePickerController> FKPhotoManager::imagePicker() {
    // The picker is built once and reused, so its delegate and editing setting are set only here.
    // Each show only changes the source type.
    if (!imagePicker_) {
        imagePicker_ = std::make_shared<UIImagePickerController>();
        imagePicker_->setDelegate(std::static_pointer_cast<FKPhotoManager>(shared_from_this()));
        imagePicker_->setAllowsEditing(true);
    }
    return imagePicker_;
}

void FKPhotoManager::imagePickerControllerDidFinishPickingMediaWithInfo(UIImagePickerController& picker,
                                                                        const Value& info) {
    // The picker is dismissed without animation before the image is delivered. A cancel, by
    // contrast, dismisses with animation and calls nothing.
    picker.dismissViewController(false);
    // Only the edited image is read. When the info has none, the delegate is not called.
    auto image = info[UIImagePickerControllerEditedImage].objectAs<UIImage>();
    auto listener = std::dynamic_pointer_cast<FKPhotoManageDelegate>(delegate());
    if (listener && image) listener->photoManagerDidFinishPickingWithImage(*this, image);
}

void FKPhotoManager::imagePickerControllerDidCancel(UIImagePickerController& picker) {
    picker.dismissViewController(true);
}
