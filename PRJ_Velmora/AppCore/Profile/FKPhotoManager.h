#pragma once
// Takes a picture for its delegate: with a camera it first asks "我要拍一下" or
// "从媒体库选择", without one it opens the photo library at once. The picker allows the
// square crop; the delegate gets the cropped picture, and hears nothing on a cancel.

#include <memory>

#include "uikit/alerts/UIActionSheet.h"
#include "uikit/pickers/UIImagePickerController.h"

class FKPhotoManager;
class UIImage;
class UIViewController;

class FKPhotoManageDelegate {
public:
    virtual ~FKPhotoManageDelegate() = default;
    virtual void photoManagerDidFinishPickingWithImage(FKPhotoManager&, const std::shared_ptr<UIImage>&) {}
};

class FKPhotoManager : public NSObject, public UIActionSheetDelegate, public UIImagePickerControllerDelegate {
public:
    // The delegate is also the board that shows the sheet and presents the picker.
    static std::shared_ptr<FKPhotoManager> initWithDelegate(std::weak_ptr<UIViewController> delegate);
    std::string className() const override { return "FKPhotoManager"; }

    void show();
    void showInWindow();
    void showWithCamera();
    void showWithPhotoLibrary();
    void showImagePicker();
    std::shared_ptr<UIImagePickerController> imagePicker();

    std::shared_ptr<UIViewController> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<UIViewController> delegate) { delegate_ = std::move(delegate); }
    // A presenter to fall back on when the delegate shows nothing.
    std::shared_ptr<UIViewController> viewController() const { return viewController_.lock(); }
    void setViewController(std::weak_ptr<UIViewController> controller) { viewController_ = std::move(controller); }

    void actionSheetClickedButtonAtIndex(UIActionSheet& sheet, long buttonIndex) override;
    void imagePickerControllerDidFinishPickingMediaWithInfo(UIImagePickerController& picker, const Value& info) override;
    void imagePickerControllerDidCancel(UIImagePickerController& picker) override;

private:
    std::shared_ptr<UIActionSheet> makeSheet();

    std::weak_ptr<UIViewController> delegate_;
    std::weak_ptr<UIViewController> viewController_;
    std::shared_ptr<UIImagePickerController> imagePicker_;
    std::shared_ptr<UIActionSheet> sheet_;
};
