/*
 * Serves the shared main bundle's information dictionaries and localised strings from the
 * sandbox's resource folder. Info.plist is read lazily into info_ and is always kept as a
 * dictionary. Localised string tables are read once for each combination of resource folder,
 * locale and table, and then cached in tables_.
 */
#include "foundation/NSBundle.h"

#include "foundation/Locale.h"
#include "foundation/PropertyList.h"
#include "foundation/Sandbox.h"

std::shared_ptr<NSBundle> NSBundle::mainBundle() {
    // One instance for the process, made on the first call.
    static auto bundle = std::make_shared<NSBundle>();
    return bundle;
}

Value NSBundle::infoDictionary() const {
    if (!loaded_) {
        // Set before reading, so a missing or unreadable Info.plist is tried only once and is not
        // retried on later calls.
        loaded_ = true;
        std::string path = Sandbox::pathForResource("Info", "plist");
        Value read = path.empty() ? Value() : PropertyListSerialization::readFile(path);
        // Anything but a dictionary becomes an empty dictionary, so key lookups always run against
        // a dictionary.
        info_ = read.isDictionary() ? read : Value::dictionary();
    }
    return info_;
}

std::string NSBundle::pathForResource(const std::string& name, const std::string& type) const {
    return Sandbox::pathForResource(name, type);
}

Value NSBundle::localizedInfoDictionary() const {
    return localizedInfo_;
}

Value NSBundle::objectForInfoDictionaryKey(std::string_view key) const {
    Value localized = localizedInfo_[key];
    // A localised entry that tests false falls through to the information dictionary.
    return localized ? localized : infoDictionary()[key];
}

void NSBundle::setInfoDictionary(Value info) {
    // Marking the dictionary as loaded keeps a later infoDictionary call from replacing the set
    // dictionary with the file's contents.
    loaded_ = true;
    info_ = info.isDictionary() ? std::move(info) : Value::dictionary();
}

void NSBundle::setLocalizedInfoDictionary(Value info) {
    localizedInfo_ = std::move(info);
}

std::string NSBundle::localizedStringForKey(const std::string& key, const std::string& value,
                                            const std::string& table) const {
    const std::string name = table.empty() ? "Localizable" : table;
    const std::string locale = NSLocale::currentLocaleIdentifier();
    const std::string resources = Sandbox::resourcePath();
    // The newline-joined key means a change of locale or resource folder reads a fresh table,
    // while tables read earlier stay cached.
    auto [found, isNew] = tables_.try_emplace(resources + "\n" + locale + "\n" + name);
    // A table that none of the folders has stays an empty Value and is cached as such, so missing
    // files are not looked for again.
    if (isNew) {
        // zh_CN looks in zh_CN.lproj, zh-CN.lproj, zh.lproj and then Base.lproj.
        std::string dashed = locale;
        for (auto& c : dashed)
            if (c == '_') c = '-';
        // "zh_CN" gives "zh"; "en" has no separator, so npos keeps the whole text.
        std::string language = locale.substr(0, locale.find_first_of("_-"));
        for (const auto& folder : {locale, dashed, language, std::string("Base")}) {
            std::string path = resources + "/" + folder + ".lproj/" + name + ".strings";
            Value strings = PropertyListSerialization::readFile(path);
            if (strings.isDictionary()) {
                found->second = strings;
                break;
            }
        }
    }
    Value translated = found->second[key];
    if (translated.isText()) return translated.text();
    // An entry that is missing or not text falls back to the given value, or to the key when no
    // value is given.
    return value.empty() ? key : value;
}
