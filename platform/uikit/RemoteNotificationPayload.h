#pragma once
// A remote notification's payload as the push service hands it over: JSON text whose top
// level is an object. Whatever arrives from outside the app (a launch argument, the local
// push socket) passes through here before the application sees it.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <string>
#include <string_view>

#include "foundation/Value.h"

class RemoteNotificationPayload {
public:
    // The push service's own limit; a larger payload is never delivered.
    static constexpr std::size_t kMaxBytes = 4096;

    // The payload as an immutable dictionary, or the absent value with *error saying why
    // it was refused (not JSON, not an object, too large).
    static Value parse(std::string_view json, std::string* error = nullptr);
};

VELMORA_PLATFORM_EXPORT_END
