#pragma once
// Drawing into an image, and the context stack that drawRect() and categories draw into.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <memory>

#include "uikit/CGGeometry.h"
#include "uikit/graphics/CGContext.h"

class UIImage;

// Device pixels per point of the one screen.
inline constexpr CGFloat kUIMainScreenScale = 2;

// A scale of 0 means the screen's scale. A size that is zero, negative or not a number
// still opens a context (of no pixels) so the matching End call stays balanced.
void UIGraphicsBeginImageContext(CGSize size);
void UIGraphicsBeginImageContextWithOptions(CGSize size, bool opaque, CGFloat scale);
// The context drawn into now, or nullptr when none is open.
std::shared_ptr<CGContext> UIGraphicsGetCurrentContext();
// nullptr when no image context is open or it has no pixels.
std::shared_ptr<UIImage> UIGraphicsGetImageFromCurrentImageContext();
void UIGraphicsEndImageContext();

// Makes a context current (the renderer does this around drawRect()).
void UIGraphicsPushContext(std::shared_ptr<CGContext> context);
void UIGraphicsPopContext();

VELMORA_PLATFORM_EXPORT_END
