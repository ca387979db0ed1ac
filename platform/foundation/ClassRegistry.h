#pragma once
// Classes that code looks up by name at run time, the way optional components are found
// on the platform: a component registers its class object under its name, and a caller
// asks for it with NSClassFromString() and gets nothing when it is not there.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <memory>
#include <string>
#include <string_view>

#include "foundation/Value.h"

class ClassRegistry {
public:
    static void registerClass(const std::string& name, std::shared_ptr<NSObject> classObject);
    static void unregisterClass(std::string_view name);
    static std::shared_ptr<NSObject> classNamed(std::string_view name);
};

inline std::shared_ptr<NSObject> NSClassFromString(std::string_view name) {
    return ClassRegistry::classNamed(name);
}

VELMORA_PLATFORM_EXPORT_END
