#pragma once
// The image crop operation: the part of an image inside a rectangle, as a new image of
// the same scale. The rectangle is in the image's points (a picker's crop rectangle),
// widened to whole pixels and clipped to the image.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <memory>

#include "uikit/CGGeometry.h"

class UIImage;

class ImageCrop {
public:
    // nullptr for a missing image, a rectangle that is not a number or one that leaves
    // no pixel of the image: the caller decides what to keep then.
    static std::shared_ptr<UIImage> cropImage(const std::shared_ptr<UIImage>& image, CGRect rect);
};

VELMORA_PLATFORM_EXPORT_END
