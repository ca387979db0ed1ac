#pragma once
// The sandbox's folders and its free disk space. The folders are named whether or not
// they exist yet.

#include "QXServices/QXServicesExport.h"
QXSERVICES_EXPORT_BEGIN

#include <string>

std::string appPath();       // <home>/Applications
std::string docPath();       // <home>/Documents
std::string libPrefPath();   // <home>/Library/Preference (singular, not the system's preferences)
std::string libCachePath();  // <home>/Library/Caches
std::string tmpPath();       // <home>/Library/tmp (inside the library, not the sandbox's tmp)
// True when something exists at the path; otherwise makes a folder there with every
// missing parent and tells whether that worked.
bool touch(const std::string& path);
// Free space of the file system holding docPath(), in mebibytes.
double availableDiskSpace();

QXSERVICES_EXPORT_END
