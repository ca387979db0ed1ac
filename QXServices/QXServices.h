/*
 * Gives one include for the whole framework. Inside the framework's export markers, it declares
 * the version number and version string defined in QXServices.cpp, then includes each public
 * header.
 */
#pragma once
// The QXServices framework: its version symbols and, for code that takes the whole
// framework at once, every public header.

#include "QXServices/QXServicesExport.h"
QXSERVICES_EXPORT_BEGIN

extern "C" {
// C linkage keeps these names unmangled, so they match the definitions in QXServices.cpp.
extern const double QXServicesVersionNumber;
extern const unsigned char QXServicesVersionString[];
}

#include "QXServices/Categories/NSData/NSData+MD5.h"
#include "QXServices/Categories/NSDictionary/NSDictionary+XML.h"
#include "QXServices/Categories/NSFileManager/NSFileManager+Paths.h"
#include "QXServices/Categories/NSNotification/NSNotification+Notification.h"
#include "QXServices/Categories/NSNumber/NSNumber+ASCII.h"
#include "QXServices/Categories/NSObject/NSObject+Notification.h"
#include "QXServices/Categories/NSObject/NSObject+Property.h"
#include "QXServices/Categories/NSObject/NSObject+TypeConversion.h"
#include "QXServices/Categories/NSString/NSString+Contains.h"
#include "QXServices/Categories/NSString/NSString+UrlEncode.h"
#include "QXServices/Categories/NSString/NSString+XML.h"
#include "QXServices/Categories/NSString/NSStringEncoding.h"
#include "QXServices/Utils/LocationMgr/QXLocationMgr.h"
#include "QXServices/Utils/SystemInfo/QXSystemInfo.h"
#include "QXServices/Utils/VersionMgr/QXVersion.h"
#include "QXServices/Utils/VersionMgr/QXVersionCheck.h"

QXSERVICES_EXPORT_END
