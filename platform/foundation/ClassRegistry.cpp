/*
 * Keeps the table of names to class objects behind one mutex, so registering, removing and looking
 * up may happen on any thread. Registering a name again replaces its object.
 */
#include "foundation/ClassRegistry.h"

#include <map>
#include <mutex>

namespace {

struct Classes {
    std::mutex mutex;
    // std::less<> lets find take a string_view without building a std::string.
    std::map<std::string, std::shared_ptr<NSObject>, std::less<>> byName;
};

Classes& classes() {
    static Classes shared;
    return shared;
}

}  // namespace

void ClassRegistry::registerClass(const std::string& name, std::shared_ptr<NSObject> classObject) {
    auto& c = classes();
    std::lock_guard lock(c.mutex);
    c.byName[name] = std::move(classObject);
}

void ClassRegistry::unregisterClass(std::string_view name) {
    auto& c = classes();
    std::lock_guard lock(c.mutex);
    if (auto it = c.byName.find(name); it != c.byName.end()) c.byName.erase(it);
}

std::shared_ptr<NSObject> ClassRegistry::classNamed(std::string_view name) {
    auto& c = classes();
    std::lock_guard lock(c.mutex);
    auto it = c.byName.find(name);
    return it == c.byName.end() ? nullptr : it->second;
}
