#pragma once
// NSUserDefaults: the app's small settings, a property-list dictionary in
// <home>/Library/Preferences/<domain>.plist, read when first used and written
// atomically on every change.
//
// Values must be property-list values; anything else is refused with a log line. What
// is read back is an immutable copy. A file that cannot be read as a dictionary is
// moved aside (<file>.corrupt) with a log line and the defaults start empty.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/Value.h"

class NSUserDefaults {
public:
    static NSUserDefaults& standardUserDefaults();
    // Drops the shared instance; the next standardUserDefaults() reads the file again
    // from the current home (tests switch homes with this).
    static void resetStandardUserDefaults();
    // The file name without ".plist"; "com.tavric.Velmora" unless set.
    static void setDomainName(const std::string& domain);
    static std::string domainName();

    explicit NSUserDefaults(std::string path);
    const std::string& path() const { return path_; }

    Value objectForKey(std::string_view key) const;
    Value stringForKey(std::string_view key) const;  // texts, and numbers as their text
    Value arrayForKey(std::string_view key) const;
    Value dictionaryForKey(std::string_view key) const;
    Value dataForKey(std::string_view key) const;
    std::int64_t integerForKey(std::string_view key) const;  // numbers, and texts read as numbers
    double doubleForKey(std::string_view key) const;
    float floatForKey(std::string_view key) const;
    bool boolForKey(std::string_view key) const;

    // Setting the absent value removes the key. Answers false when the value is not a
    // property list or the file could not be written.
    bool setObject(const Value& value, std::string_view key);
    bool setInteger(std::int64_t value, std::string_view key);
    bool setDouble(double value, std::string_view key);
    bool setFloat(float value, std::string_view key);
    bool setBool(bool value, std::string_view key);
    bool removeObjectForKey(std::string_view key);

    // Every value is written as soon as it is set; this answers whether the last write worked.
    bool synchronize();
    Value dictionaryRepresentation() const;

private:
    void load();
    bool save();
    std::string path_;
    Value values_;  // mutable dictionary
    bool lastWriteOK_ = true;
};

VELMORA_PLATFORM_EXPORT_END
