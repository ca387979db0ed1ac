#pragma once
// The device orientation as an angle, a name, an interface orientation and landscape or
// portrait tests.

#include "QXControls/QXControlsExport.h"
QXCONTROLS_EXPORT_BEGIN

#include <optional>
#include <string>

#include "uikit/CGGeometry.h"
#include "uikit/UIDevice.h"

// Radians: portrait 0, upside down pi, landscape left -pi/2, landscape right pi/2; the
// rest 0.
CGFloat orientationAngle(const UIDevice& self);
// The interface orientation nearest the angle; unknown and flat read as portrait.
UIInterfaceOrientation acceleratorBasedOrientation(const UIDevice& self);
// The turn from the reference orientation to the current one; only results above pi are
// brought back by a full turn.
CGFloat orientationAngleRelativeToOrientation(const UIDevice& self, UIDeviceOrientation orientation);
bool isLandscape(const UIDevice& self);
bool isPortrait(const UIDevice& self);
// "Portrait", "Face Up" and so on; nothing for a number outside the list.
std::optional<std::string> orientationString(UIDeviceOrientation orientation);
std::optional<std::string> orientationString(const UIDevice& self);

QXCONTROLS_EXPORT_END
