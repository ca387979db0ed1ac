#pragma once
// The launch options the system hands the application, read from how the process was
// started: `--push-payload <json>` (or the environment variable VELMORA_PUSH_PAYLOAD)
// stands for a launch by tapping a notification and becomes the options' remote-
// notification payload. A payload that is refused is reported and the app starts as if
// launched normally.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include "foundation/Value.h"

// An empty dictionary when nothing special launched the app. The argument wins over the
// environment.
Value UIApplicationLaunchOptionsFromArguments(int argc, char** argv);

VELMORA_PLATFORM_EXPORT_END
