#pragma once
// The screens inside the image picker: the library grid, the camera and the review
// step (with the square crop box when editing is allowed; dragging the picture moves the
// box over it).

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <memory>
#include <string>

#include "uikit/CGGeometry.h"
#include "uikit/UIViewController.h"

class UIImage;
class UIImagePickerController;

class PhotoGridBoard : public UIViewController {
public:
    explicit PhotoGridBoard(std::weak_ptr<UIImagePickerController> picker) : picker_(std::move(picker)) {}
    std::string className() const override { return "PhotoGridBoard"; }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    std::weak_ptr<UIImagePickerController> picker_;
};

class CameraBoard : public UIViewController {
public:
    explicit CameraBoard(std::weak_ptr<UIImagePickerController> picker) : picker_(std::move(picker)) {}
    std::string className() const override { return "CameraBoard"; }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    std::weak_ptr<UIImagePickerController> picker_;
    std::shared_ptr<UIView> preview_;
};

class PhotoReviewBoard : public UIViewController {
public:
    PhotoReviewBoard(std::weak_ptr<UIImagePickerController> picker, std::shared_ptr<UIImage> image,
                     std::string referenceURL, bool fromCamera, bool cropping);
    std::string className() const override { return "PhotoReviewBoard"; }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // The square the picture keeps, in its points: the middle one until the user drags.
    CGRect cropRect() const { return cropRect_; }

private:
    void addCropBox(CGRect shownArea);
    void placeCropBox();

    std::weak_ptr<UIImagePickerController> picker_;
    std::shared_ptr<UIImage> image_;
    CGRect cropRect_{};
    CGRect shownArea_{};     // where the whole picture shows, in the board's view
    double shownScale_ = 0;  // view points per picture point
    std::shared_ptr<UIView> cropBox_;
    std::string referenceURL_;
    bool fromCamera_;
    bool cropping_;
};

VELMORA_PLATFORM_EXPORT_END
