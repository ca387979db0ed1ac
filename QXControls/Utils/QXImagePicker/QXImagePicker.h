#pragma once
// The process-wide photo source: a board asks for a picture; with a camera the user first
// chooses between "拍照" and "从相册选择" in an action sheet, without one the photo library
// opens at once. The platform picker is presented from the asking board and the chosen
// picture, with its library address (empty for a camera photo), goes to the completion
// block. One platform picker is made on first use and kept, this object its delegate.

#include "QXControls/QXControlsExport.h"
QXCONTROLS_EXPORT_BEGIN

#include <functional>
#include <memory>
#include <string>

#include "foundation/Value.h"
#include "uikit/pickers/UIImagePickerController.h"

class UIImage;
class UIViewController;

class QXImagePicker : public NSObject, public UIImagePickerControllerDelegate {
public:
    using FinishBlock = std::function<void(const std::shared_ptr<UIImage>& image, const std::string& referenceURL)>;

    // Made once, from any thread, and kept until the process ends.
    static std::shared_ptr<QXImagePicker> sharedPicker();
    // A picker of its own (editing allowed), as alloc/init makes one.
    static std::shared_ptr<QXImagePicker> make();

    std::string className() const override { return "QXImagePicker"; }

    // Copied into the platform picker when that is made; later changes do not reach it.
    bool allowsEditing() const { return allowsEditing_; }
    void setAllowsEditing(bool allows) { allowsEditing_ = allows; }
    // The platform picker, made on first read.
    std::shared_ptr<UIImagePickerController> imagePicker();
    void setImagePicker(std::shared_ptr<UIImagePickerController> picker) { imagePicker_ = std::move(picker); }
    const std::shared_ptr<UIViewController>& targetBoard() const { return targetBoard_; }
    void setTargetBoard(std::shared_ptr<UIViewController> board) { targetBoard_ = std::move(board); }
    const FinishBlock& didFinishPicking() const { return didFinishPicking_; }
    void setDidFinishPicking(FinishBlock block) { didFinishPicking_ = std::move(block); }

    void didFinishPickingWithBlock(FinishBlock block) { setDidFinishPicking(std::move(block)); }

    // The choice of source (or the library at once without a camera), from the board.
    void showImagePickerFrom(const std::shared_ptr<UIViewController>& board);
    void showCameraFrom(const std::shared_ptr<UIViewController>& board);
    void showPhotoLibraryFrom(const std::shared_ptr<UIViewController>& board);
    // Nothing without a camera.
    void showWithCamera();
    void showWithPhotoLibrary();
    // Presents the platform picker from the target board; nothing without one.
    void showImagePicker();

    // The platform picker's calls.
    void imagePickerControllerDidFinishPickingMediaWithInfo(UIImagePickerController& picker, const Value& info) override;
    void imagePickerControllerDidFinishPickingImage(UIImagePickerController& picker, const std::shared_ptr<UIImage>& image,
                                                    const Value& editingInfo) override;
    void imagePickerControllerDidCancel(UIImagePickerController& picker) override;

    QXImagePicker() = default;  // use make() or sharedPicker()

private:
    void report(const std::shared_ptr<UIImage>& image, const std::string& referenceURL);

    bool allowsEditing_ = true;
    std::shared_ptr<UIImagePickerController> imagePicker_;
    std::shared_ptr<UIViewController> targetBoard_;
    FinishBlock didFinishPicking_;
};

QXCONTROLS_EXPORT_END
