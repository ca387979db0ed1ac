#pragma once
// The system picture picker, presented modally: the photo library as a grid of the
// library folder's pictures, or the camera showing the configured source's frame with
// a shutter. With editing allowed, a picked picture passes a square crop step. The
// delegate gets the picture in an info dictionary, or hears a cancel; a delegate that
// does not handle the cancel gets the picker dismissed for it.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <memory>
#include <optional>
#include <string>

#include "foundation/Value.h"
#include "uikit/UINavigationController.h"

class UIImage;
class UIImagePickerController;

enum class UIImagePickerControllerSourceType { PhotoLibrary = 0, Camera = 1, SavedPhotosAlbum = 2 };

inline constexpr const char* UIImagePickerControllerMediaType = "UIImagePickerControllerMediaType";
inline constexpr const char* UIImagePickerControllerOriginalImage = "UIImagePickerControllerOriginalImage";
inline constexpr const char* UIImagePickerControllerEditedImage = "UIImagePickerControllerEditedImage";
inline constexpr const char* UIImagePickerControllerCropRect = "UIImagePickerControllerCropRect";
inline constexpr const char* UIImagePickerControllerReferenceURL = "UIImagePickerControllerReferenceURL";

class UIImagePickerControllerDelegate {
public:
    virtual ~UIImagePickerControllerDelegate() = default;
    // The info holds the original image, with editing the edited image and the crop
    // rectangle, and for a library picture its reference address. Unless overridden it
    // passes the picture on the older way.
    virtual void imagePickerControllerDidFinishPickingMediaWithInfo(UIImagePickerController& picker, const Value& info);
    // The older way: the image (edited when editing is allowed) and the rest of the info.
    virtual void imagePickerControllerDidFinishPickingImage(UIImagePickerController&, const std::shared_ptr<UIImage>&,
                                                            const Value& /*editingInfo*/) {}
    // Unless overridden, dismisses the picker.
    virtual void imagePickerControllerDidCancel(UIImagePickerController& picker);
};

class UIImagePickerController : public UINavigationController {
public:
    UIImagePickerController();
    std::string className() const override { return "UIImagePickerController"; }

    static bool isSourceTypeAvailable(UIImagePickerControllerSourceType type);

    UIImagePickerControllerSourceType sourceType() const { return sourceType_; }
    // An unavailable source is refused (the type stays).
    void setSourceType(UIImagePickerControllerSourceType type);
    bool allowsEditing() const { return allowsEditing_; }
    void setAllowsEditing(bool allows) { allowsEditing_ = allows; }
    std::shared_ptr<UIImagePickerControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<UIImagePickerControllerDelegate> delegate) { delegate_ = std::move(delegate); }

    void viewWillAppear(bool animated) override;

    // The steps of the screens, also for scripted runs.
    void pick(const std::shared_ptr<UIImage>& image, const std::string& referenceURL);
    // With editing allowed the picture is cut to the crop rectangle (its points), the
    // middle square when none is given.
    void finish(const std::shared_ptr<UIImage>& original, const std::string& referenceURL,
                std::optional<CGRect> cropRect = std::nullopt);
    void cancel();

private:
    void showSource();

    UIImagePickerControllerSourceType sourceType_ = UIImagePickerControllerSourceType::PhotoLibrary;
    bool allowsEditing_ = false;
    std::weak_ptr<UIImagePickerControllerDelegate> delegate_;
    bool shown_ = false;
};

VELMORA_PLATFORM_EXPORT_END
