/*
 * Keeps one process-wide device object. Its orientation starts from an environment variable, while
 * name, version and model are read from the host on each call.
 */
#include "uikit/UIDevice.h"

#include <cstdlib>

#include "foundation/HostDevice.h"

std::shared_ptr<UIDevice> UIDevice::currentDevice() {
    // Created on the first call; every later call returns the same object.
    static auto device = std::make_shared<UIDevice>();
    return device;
}

UIDevice::UIDevice() { reset(); }

void UIDevice::reset() {
    const char* setting = std::getenv("VELMORA_DEVICE_ORIENTATION");
    char* end = nullptr;
    long value = setting && *setting ? std::strtol(setting, &end, 10) : 0;
    // The whole string must parse and fall within 0..6. "3" gives 3, but "3x", "9" or an unset
    // variable give portrait.
    bool usable = end && *end == '\0' && value >= UIDeviceOrientationUnknown && value <= UIDeviceOrientationFaceDown;
    orientation_ = usable ? static_cast<UIDeviceOrientation>(value) : UIDeviceOrientationPortrait;
}

std::string UIDevice::systemName() const { return HostDevice::current().systemName(); }
std::string UIDevice::systemVersion() const { return HostDevice::current().systemVersion(); }
std::string UIDevice::model() const { return HostDevice::current().model(); }
