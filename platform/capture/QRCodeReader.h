#pragma once
// Reads a QR code in part of a picture.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <memory>
#include <optional>
#include <string>

#include "uikit/CGGeometry.h"

class UIImage;

struct QRCodeReading {
    bool found = false;
    // The code's text; nothing when its bytes are not text.
    std::optional<std::string> text;
};

// Looks only inside region, given in parts of the picture's width and height (0 to 1).
QRCodeReading readQRCode(const UIImage& picture, CGRect region);

VELMORA_PLATFORM_EXPORT_END
