#include "kits/crop/ImageCrop.h"

#include "uikit/graphics/UIImage.h"

std::shared_ptr<UIImage> ImageCrop::cropImage(const std::shared_ptr<UIImage>& image, CGRect rect) {
    // The cut itself is the image's own, so the picker's crop step and this operation
    // hand over the same pixels for the same rectangle.
    return image ? image->imageByCroppingToRect(rect) : nullptr;
}
