#pragma once
// Version symbols of the QXServices framework.

extern "C" {
extern const double QXServicesVersionNumber;
extern const unsigned char QXServicesVersionString[];
}
