#include "foundation/NSBundle.h"

#include "foundation/PropertyList.h"
#include "foundation/Sandbox.h"

std::shared_ptr<NSBundle> NSBundle::mainBundle() {
    static auto bundle = std::make_shared<NSBundle>();
    return bundle;
}

Value NSBundle::infoDictionary() const {
    if (!loaded_) {
        loaded_ = true;
        std::string path = Sandbox::pathForResource("Info", "plist");
        Value read = path.empty() ? Value() : PropertyListSerialization::readFile(path);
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
    return localized ? localized : infoDictionary()[key];
}

void NSBundle::setInfoDictionary(Value info) {
    loaded_ = true;
    info_ = info.isDictionary() ? std::move(info) : Value::dictionary();
}

void NSBundle::setLocalizedInfoDictionary(Value info) {
    localizedInfo_ = std::move(info);
}
