#pragma once
// The per-install device identifier component. It is optional: code finds it by class name
// (NSClassFromString(DeviceIdentifier::kClassName)) and it is there only once a host or
// test installs it.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <string>

#include "foundation/Value.h"

class DeviceIdentifier : public NSObject {
public:
    static constexpr const char* kClassName = "DeviceIdentifier";

    static void install();
    static void uninstall();

    // This installation's identifier: a random UUID made on first use and kept in the
    // sandbox's Library folder, so it stays the same until the app's data is removed.
    std::string value() const;

    std::string className() const override { return kClassName; }
};

VELMORA_PLATFORM_EXPORT_END
