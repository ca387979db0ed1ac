/*
 * The framework's version number and version text, exported with C linkage.
 */
#include "QXControls/QXControls.h"

extern "C" {
const double QXControlsVersionNumber = 1.0;
const unsigned char QXControlsVersionString[] = "@(#)PROGRAM:QXControls  PROJECT:QXControls-1\n";
}
