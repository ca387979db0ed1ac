/*
 * Defines, with C linkage, the version number and version string that the framework header
 * declares.
 */
#include "QXServices/QXServices.h"

extern "C" {
const double QXServicesVersionNumber = 1.0;
const unsigned char QXServicesVersionString[] = "@(#)PROGRAM:QXServices  PROJECT:QXServices-1\n";
}
