#pragma once
// NSLog: one line to stderr with the time and the process, printf-style.
// Tests may divert the lines to a sink of their own.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <functional>
#include <string>

void NSLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Receives each message (without the time prefix) in place of stderr; an empty
// function restores stderr.
void setLogSink(std::function<void(const std::string& message)> sink);

VELMORA_PLATFORM_EXPORT_END
