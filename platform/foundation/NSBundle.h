#pragma once
// The app's main bundle: its information dictionary (Info.plist in the resource folder,
// read on first use) and the localised entries that override it. Hosts and tests may
// set either dictionary directly.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/Value.h"

class NSBundle : public NSObject {
public:
    static std::shared_ptr<NSBundle> mainBundle();

    Value infoDictionary() const;
    Value localizedInfoDictionary() const;
    // The localised entry when there is one, else the information dictionary's.
    Value objectForInfoDictionaryKey(std::string_view key) const;
    Value bundleIdentifier() const { return infoDictionary()["CFBundleIdentifier"]; }
    // A file or folder of the resources by name and type ("QXControls", "bundle"), or the
    // empty text when there is none.
    std::string pathForResource(const std::string& name, const std::string& type) const;

    // The translation of a key from the table (empty: "Localizable") of the current
    // locale's language: "<language>.lproj/<table>.strings" among the resources, a
    // property-list dictionary as the platform's build tools write it. Without one, the
    // given value, or the key itself when the value is empty.
    std::string localizedStringForKey(const std::string& key, const std::string& value = {},
                                      const std::string& table = {}) const;

    void setInfoDictionary(Value info);
    void setLocalizedInfoDictionary(Value info);

    std::string className() const override { return "NSBundle"; }

private:
    mutable bool loaded_ = false;
    mutable Value info_;
    Value localizedInfo_;
    mutable std::map<std::string, Value> tables_;  // by resource folder, locale and table, read once each
};

VELMORA_PLATFORM_EXPORT_END
