/*
 * Keeps a process-wide registry of declared properties, each with a getter, per class name,
 * guarded by a mutex. Every query looks up the object's className and works on a copy of its
 * entry, so getters may call back into the registry. Key-path listings walk object-valued
 * properties recursively, guarding against cycles with the current path. Objects of undeclared
 * classes show no properties.
 */
#include "QXServices/Categories/NSObject/NSObject+Property.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace {

struct ClassProperties {
    std::vector<QXPropertyDeclaration> properties;
    std::vector<std::string> ivars;
};

struct Registry {
    std::mutex mutex;
    std::map<std::string, ClassProperties, std::less<>> classes;
};

Registry& registry() {
    static Registry shared;
    return shared;
}

// A copy, so that a getter may itself look at the registry.
ClassProperties propertiesOf(std::string_view className) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.classes.find(className);
    // An unknown class gives an empty entry, so every query on it finds no properties.
    return it == r.classes.end() ? ClassProperties{} : it->second;
}

// The objects on the path being walked: a value that refers back to one of them adds
// no paths, so a cycle ends instead of recursing forever.
using Path = std::vector<const NSObject*>;

const NSObject* walkable(const Value& value, const Path& path) {
    auto object = value.objectValue();
    if (!object || std::find(path.begin(), path.end(), object.get()) != path.end()) return nullptr;
    return object.get();
}

// Lists every path, both inner and leaf. For example, with A having "name" and "child", and child
// being a B with "id", the result is name, child, child.id.
void keyPaths(const NSObject& self, const std::string* base, Path& path, Value& out) {
    path.push_back(&self);
    for (const auto& property : propertiesOf(self.className()).properties) {
        std::string name = base ? *base + "." + property.name : property.name;
        out.add(Value(name));
        if (auto child = walkable(property.getter(self), path)) keyPaths(*child, &name, path, out);
    }
    path.pop_back();
}

// Lists leaf paths only. In the same example this gives name and child.id. A child object that
// adds no paths, such as one without declared properties, is listed itself.
void baseKeyPaths(const NSObject& self, const std::string* base, Path& path, Value& out) {
    path.push_back(&self);
    for (const auto& property : propertiesOf(self.className()).properties) {
        std::string name = base ? *base + "." + property.name : property.name;
        std::size_t before = out.count();
        if (auto child = walkable(property.getter(self), path)) baseKeyPaths(*child, &name, path, out);
        if (out.count() == before) out.add(Value(name));
    }
    path.pop_back();
}

// Looks up dictionaries by key and objects by a declared property; anything else gives an empty
// value.
Value valueForKey(const Value& container, std::string_view key) {
    if (container.isDictionary()) return container[key];
    auto object = container.objectValue();
    if (!object) return {};
    for (const auto& property : propertiesOf(object->className()).properties)
        if (property.name == key) return property.getter(*object);
    return {};
}

}  // namespace

void declareProperties(std::string className, std::vector<QXPropertyDeclaration> properties) {
    std::vector<std::string> ivars;
    // Each property's ivar name defaults to its name prefixed with "_".
    for (const auto& property : properties) ivars.push_back("_" + property.name);
    declareProperties(std::move(className), std::move(properties), std::move(ivars));
}

void declareProperties(std::string className, std::vector<QXPropertyDeclaration> properties,
                       std::vector<std::string> ivars) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    // Declaring a class again replaces its earlier properties and ivars.
    r.classes[std::move(className)] = ClassProperties{std::move(properties), std::move(ivars)};
}

Value propertyDictionary(const NSObject& self) {
    auto result = Value::mutableDictionary();
    for (const auto& property : propertiesOf(self.className()).properties) result.set(property.name, property.getter(self));
    return result;
}

Value classPropertyList(std::string_view className) {
    std::vector<Value> names;
    for (const auto& property : propertiesOf(className).properties) names.emplace_back(property.name);
    return Value::array(std::move(names));
}

Value dictionaryValue(const NSObject& self) {
    std::vector<DictionaryEntry> entries;
    for (const auto& property : propertiesOf(self.className()).properties) {
        Value value = property.getter(self);
        // Absent getter results become null, so every declared property has an entry.
        entries.emplace_back(property.name, value.isAbsent() ? Value::null() : value);
    }
    return Value::dictionary(std::move(entries));
}

Value allPropertyKeys(const NSObject& self) {
    return classPropertyList(self.className()).mutableCopy();
}

Value allPropertyKeyPaths(const NSObject& self) {
    Path path;
    auto out = Value::mutableArray();
    keyPaths(self, nullptr, path, out);
    return out.copy();
}

Value allPropertyKeyPathsWithBaseKeyPath(const NSObject& self, std::string_view base) {
    Path path;
    auto out = Value::mutableArray();
    std::string baseText(base);
    keyPaths(self, &baseText, path, out);
    return out.copy();
}

Value allBasePropertyKeyPaths(const NSObject& self) {
    Path path;
    auto out = Value::mutableArray();
    baseKeyPaths(self, nullptr, path, out);
    return out.copy();
}

Value allBasePropertyKeyPathsWithBaseKeyPath(const NSObject& self, std::string_view base) {
    Path path;
    auto out = Value::mutableArray();
    std::string baseText(base);
    baseKeyPaths(self, &baseText, path, out);
    return out.copy();
}

bool hasPropertyForKey(const NSObject& self, std::string_view key) {
    // Taken by value from the returned copy, so the search runs without the lock.
    const auto properties = propertiesOf(self.className()).properties;
    return std::any_of(properties.begin(), properties.end(), [&](const auto& p) { return p.name == key; });
}

bool hasIvarForKey(const NSObject& self, std::string_view key) {
    const auto ivars = propertiesOf(self.className()).ivars;
    return std::find(ivars.begin(), ivars.end(), key) != ivars.end();
}

// Splits the path on dots. The first part names a property of self; each later part indexes an
// array or looks up a key in the current value. For example, "items.[2].name" takes items, then
// its element 2, then that element's name.
Value valueForArrayIndexedKeyPath(const NSObject& self, std::string_view path) {
    Value current;
    bool first = true;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = std::min(path.find('.', start), path.size());
        std::string_view part = path.substr(start, end - start);
        start = end + 1;
        if (first) {
            first = false;
            for (const auto& property : propertiesOf(self.className()).properties)
                if (property.name == part) current = property.getter(self);
            continue;
        }
        if (current.isArray()) {
            auto digit = std::find_if(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
            // The first digit character in the part is the index. A part without a digit leaves
            // the current value unchanged.
            if (digit != part.end()) current = current[static_cast<std::size_t>(*digit - '0')];
        } else {
            current = valueForKey(current, part);
        }
    }
    return current;
}
