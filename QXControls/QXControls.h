#pragma once
// Version symbols of the QXControls framework.

#include "QXControls/QXControlsExport.h"
QXCONTROLS_EXPORT_BEGIN

extern "C" {
extern const double QXControlsVersionNumber;
extern const unsigned char QXControlsVersionString[];
}

QXCONTROLS_EXPORT_END
