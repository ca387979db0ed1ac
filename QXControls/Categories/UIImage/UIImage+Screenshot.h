#pragma once
// The windows of the main screen, back to front, captured into one image.

#include "QXControls/QXControlsExport.h"
QXCONTROLS_EXPORT_BEGIN

#include <memory>

class UIImage;

std::shared_ptr<UIImage> screenshot();

QXCONTROLS_EXPORT_END
