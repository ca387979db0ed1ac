#pragma once
// A one-pixel image of a colour, for stretching over backgrounds.

#include "QXControls/QXControlsExport.h"
QXCONTROLS_EXPORT_BEGIN

#include <memory>

class UIColor;
class UIImage;

std::shared_ptr<UIImage> imageWithColor(const std::shared_ptr<UIColor>& color);

QXCONTROLS_EXPORT_END
