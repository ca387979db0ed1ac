#pragma once
// What the device says about itself: its system name and version, its model text and the
// main screen's current display mode in pixels. On this platform they are settings with
// defaults, which the host's environment may change (VELMORA_SYSTEM_NAME,
// VELMORA_SYSTEM_VERSION, VELMORA_DEVICE_MODEL, VELMORA_SCREEN_PIXELS as "750x1334",
// or "none" for a screen without a current mode) and tests set directly.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <optional>
#include <string>

struct ScreenPixels {
    double width = 0;
    double height = 0;
};

class HostDevice {
public:
    static HostDevice& current();

    const std::string& systemName() const { return systemName_; }        // "iPhone OS"
    const std::string& systemVersion() const { return systemVersion_; }  // "8.0"
    const std::string& model() const { return model_; }                  // "iPhone"
    // The main screen's current mode; none when the screen offers no current mode.
    const std::optional<ScreenPixels>& screenMode() const { return screenMode_; }

    void setSystemName(std::string name) { systemName_ = std::move(name); }
    void setSystemVersion(std::string version) { systemVersion_ = std::move(version); }
    void setModel(std::string model) { model_ = std::move(model); }
    void setScreenMode(std::optional<ScreenPixels> mode) { screenMode_ = mode; }

    // Back to the defaults and the environment's settings.
    void reset();

private:
    HostDevice();
    std::string systemName_;
    std::string systemVersion_;
    std::string model_;
    std::optional<ScreenPixels> screenMode_;
};

VELMORA_PLATFORM_EXPORT_END
