#pragma once
// A box-blurred copy of an image.

#include "QXControls/QXControlsExport.h"
QXCONTROLS_EXPORT_BEGIN

#include <memory>

#include "uikit/CGGeometry.h"

class UIImage;

// Blur from 0 to 1 (anything else counts as 0.5) sets an odd kernel of 40 x blur points;
// the copy ignores the alpha channel. On a convolution error the image itself comes back.
std::shared_ptr<UIImage> blurredImage(const std::shared_ptr<UIImage>& image, CGFloat blur);
// The kernel size blurredImage uses.
int blurKernelSize(CGFloat blur);

QXCONTROLS_EXPORT_END
