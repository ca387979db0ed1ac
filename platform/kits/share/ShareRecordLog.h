#pragma once
// The file every share is appended to, one JSON object a line.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <string>

#include "kits/share/SocialShareContent.h"

// <home>/Library/ShareLibrary/shares.log
std::string shareRecordLogPath();
// Appends the record; a file that cannot be written loses only this line.
bool appendShareRecord(const std::string& path, const SocialShareRecord& record);

VELMORA_PLATFORM_EXPORT_END
