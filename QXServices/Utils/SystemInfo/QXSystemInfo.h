#pragma once
// Facts about the running app and device: version texts, bundle identifier, URL scheme,
// device model and kind, screen size classes. Class operations only.

#include "QXServices/QXServicesExport.h"
QXSERVICES_EXPORT_BEGIN

#include <string>

#include "foundation/Value.h"

class QXSystemInfo {
public:
    QXSystemInfo() = delete;

    // System name and version, e.g. "iPhone OS 9.3.2".
    static std::string OSVersion();
    // The build version (CFBundleVersion); nothing when absent.
    static Value appVersion();
    // The release version shown to users (CFBundleShortVersionString), localised when the
    // bundle localises it; nothing when absent.
    static Value appShortVersion();
    // The bundle identifier, read on the first call and kept for the life of the process.
    static Value appIdentifier();
    // The app's own URL scheme: the first scheme of the first URL type that has a
    // non-empty one, among the types carrying the given name (or all types without a name).
    static Value appSchema();
    static Value appSchema(const Value& name);
    static std::string deviceModel();
    // The per-install identifier when the device-identifier component is present.
    static Value deviceUUID();

    static bool isDevicePhone();
    static bool isDevicePad();
    static bool requiresPhoneOS();

    // Screen classes. On a pad an iPhone-only app reports the phone screen the pad emulates.
    static bool isPhone();
    static bool isPhone35();
    static bool isPhoneRetina35();
    static bool isPhoneRetina4();
    static bool isPad();
    static bool isPadRetina();
    // The main screen's current mode in pixels equals the size, in either orientation.
    static bool isScreenSize(double width, double height);
};

QXSERVICES_EXPORT_END
