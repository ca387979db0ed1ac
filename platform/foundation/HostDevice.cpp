/*
 * Fills the single HostDevice from environment variables with fixed defaults, at first use and
 * again on each reset.
 */
#include "foundation/HostDevice.h"

#include <cstdio>
#include <cstdlib>

namespace {

std::string setting(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    // An empty variable counts as unset.
    return value && *value ? value : fallback;
}

// The headless host's default window: 375 x 667 points at scale 2.
std::optional<ScreenPixels> screenSetting() {
    std::string text = setting("VELMORA_SCREEN_PIXELS", "750x1334");
    if (text == "none") return std::nullopt;
    ScreenPixels pixels;
    // Text that doesn't give two numbers, such as "1080x", falls back to 750x1334; "1080x1920"
    // gives 1080 by 1920.
    if (std::sscanf(text.c_str(), "%lfx%lf", &pixels.width, &pixels.height) != 2) return ScreenPixels{750, 1334};
    return pixels;
}

}  // namespace

HostDevice& HostDevice::current() {
    static HostDevice device;
    return device;
}

HostDevice::HostDevice() {
    reset();
}

void HostDevice::reset() {
    systemName_ = setting("VELMORA_SYSTEM_NAME", "iPhone OS");
    systemVersion_ = setting("VELMORA_SYSTEM_VERSION", "8.0");
    model_ = setting("VELMORA_DEVICE_MODEL", "iPhone");
    screenMode_ = screenSetting();
}
