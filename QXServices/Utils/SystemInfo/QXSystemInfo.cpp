/*
 * Answers questions about the running app and device, using the main bundle's info dictionary and
 * the current host device. The screen predicates build on isScreenSize, which checks the screen
 * mode in either orientation. The phone predicates first check whether the model names a pad. If
 * it does, the device counts as a phone only when the app requires the phone OS and the screen has
 * the matching pad size.
 */
#include "QXServices/Utils/SystemInfo/QXSystemInfo.h"

#include <algorithm>
#include <cctype>

#include "QXServices/Categories/NSObject/NSObject+TypeConversion.h"
#include "foundation/ClassRegistry.h"
#include "foundation/DeviceIdentifier.h"
#include "foundation/HostDevice.h"
#include "foundation/NSBundle.h"

namespace {

// tolower is given an unsigned char so that bytes above 127 stay in range. An empty part matches
// any non-empty text.
bool containsIgnoringCase(const std::string& text, std::string_view part) {
    auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    auto it = std::search(text.begin(), text.end(), part.begin(), part.end(),
                          [&](char a, char b) { return lower(a) == lower(b); });
    return it != text.end();
}

}  // namespace

std::string QXSystemInfo::OSVersion() {
    const auto& device = HostDevice::current();
    return device.systemName() + " " + device.systemVersion();
}

Value QXSystemInfo::appVersion() {
    return NSBundle::mainBundle()->infoDictionary()["CFBundleVersion"];
}

Value QXSystemInfo::appShortVersion() {
    return NSBundle::mainBundle()->objectForInfoDictionaryKey("CFBundleShortVersionString");
}

Value QXSystemInfo::appIdentifier() {
    // Read once, on the first call, and kept for the life of the process.
    static const Value identifier = NSBundle::mainBundle()->infoDictionary()["CFBundleIdentifier"];
    return identifier;
}

Value QXSystemInfo::appSchema() {
    return appSchema(Value());
}

Value QXSystemInfo::appSchema(const Value& name) {
    Value types = NSBundle::mainBundle()->infoDictionary()["CFBundleURLTypes"];
    for (const Value& type : types.elements()) {
        // With a name, a type counts only when its CFBundleURLName and the name are both texts and
        // equal; with no name, every type counts. The first counted type whose first scheme is a
        // non-empty text wins.
        if (name && !(type["CFBundleURLName"].isText() && name.isText() && type["CFBundleURLName"].text() == name.text()))
            continue;
        // Only the first scheme of a type counts.
        Value scheme = type["CFBundleURLSchemes"][0];
        if (scheme.isText() && !scheme.text().empty()) return scheme;
    }
    return {};
}

std::string QXSystemInfo::deviceModel() {
    return HostDevice::current().model();
}

Value QXSystemInfo::deviceUUID() {
    // Gives nothing when no DeviceIdentifier class is registered under that name.
    auto component = std::dynamic_pointer_cast<DeviceIdentifier>(NSClassFromString(DeviceIdentifier::kClassName));
    if (!component) return {};
    return Value(component->value());
}

bool QXSystemInfo::isDevicePhone() {
    std::string model = deviceModel();
    return containsIgnoringCase(model, "iPhone") || containsIgnoringCase(model, "iPod") ||
           containsIgnoringCase(model, "iTouch");
}

bool QXSystemInfo::isDevicePad() {
    return containsIgnoringCase(deviceModel(), "iPad");
}

bool QXSystemInfo::requiresPhoneOS() {
    return asBool(NSBundle::mainBundle()->infoDictionary()["LSRequiresIPhoneOS"]);
}

bool QXSystemInfo::isPhone() {
    return isPhone35() || isPhoneRetina35() || isPhoneRetina4();
}

bool QXSystemInfo::isPhone35() {
    // For example, on a pad with a 768×1024 screen and LSRequiresIPhoneOS true, this is true.
    if (isDevicePad()) return requiresPhoneOS() && isPad();
    return isScreenSize(320, 480);
}

bool QXSystemInfo::isPhoneRetina35() {
    if (isDevicePad()) return requiresPhoneOS() && isPadRetina();
    return isScreenSize(640, 960);
}

bool QXSystemInfo::isPhoneRetina4() {
    if (isDevicePad()) return false;
    return isScreenSize(640, 1136);
}

bool QXSystemInfo::isPad() {
    return isScreenSize(768, 1024);
}

bool QXSystemInfo::isPadRetina() {
    return isScreenSize(1536, 2048);
}

bool QXSystemInfo::isScreenSize(double width, double height) {
    const auto& mode = HostDevice::current().screenMode();
    if (!mode) return false;
    // Compares exactly, in either orientation: a 1136×640 mode matches (640, 1136).
    return (mode->width == width && mode->height == height) || (mode->width == height && mode->height == width);
}
