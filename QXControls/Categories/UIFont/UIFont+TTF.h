#pragma once
// Fonts made straight from a TrueType file on the device.

#include "QXControls/QXControlsExport.h"
QXCONTROLS_EXPORT_BEGIN

#include <memory>
#include <string>

#include "foundation/NSURL.h"
#include "uikit/graphics/UIFont.h"

// Only file URLs load; anything else is reported and gives the system font of the size.
std::shared_ptr<UIFont> fontWithTTFAtURL(const std::shared_ptr<NSURL>& url, CGFloat size);
// A missing file, or one that holds no usable font, is reported and gives the system font.
std::shared_ptr<UIFont> fontWithTTFAtPath(const std::string& path, CGFloat size);

QXCONTROLS_EXPORT_END
