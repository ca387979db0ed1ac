#pragma once
// Version symbols of the QXControls framework.

extern "C" {
extern const double QXControlsVersionNumber;
extern const unsigned char QXControlsVersionString[];
}
