#pragma once
// Lists of an object's declared properties and key paths through them.
//
// C++ objects do not describe their properties, so a class declares the ones these
// operations see with declareProperties(). Only the receiver's own class counts, not
// its base classes, and properties keep their declaration order. Plain values (texts,
// numbers, arrays, dictionaries) have no declared properties.

#include "QXServices/QXServicesExport.h"
QXSERVICES_EXPORT_BEGIN

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/Value.h"

struct QXPropertyDeclaration {
    std::string name;
    std::function<Value(const NSObject&)> getter;  // the value read by key; absent for none
};

// Declares (or redeclares) the properties of the class with this name. Instance variables
// default to the properties' backing names ("_" and the property name).
void declareProperties(std::string className, std::vector<QXPropertyDeclaration> properties);
void declareProperties(std::string className, std::vector<QXPropertyDeclaration> properties,
                       std::vector<std::string> ivars);

// Property name to value; properties whose value is absent are left out. A mutable dictionary.
Value propertyDictionary(const NSObject& self);
// The names of the class's properties (class operation).
Value classPropertyList(std::string_view className);
// Every property name to its value, null standing for an absent value.
Value dictionaryValue(const NSObject& self);
// The names of the receiver's properties, as a mutable array.
Value allPropertyKeys(const NSObject& self);
// Each property name followed at once by the key paths of its value under that name.
Value allPropertyKeyPaths(const NSObject& self);
Value allPropertyKeyPathsWithBaseKeyPath(const NSObject& self, std::string_view base);
// Leaf key paths only: where a value has properties of its own, its paths replace the name.
Value allBasePropertyKeyPaths(const NSObject& self);
Value allBasePropertyKeyPathsWithBaseKeyPath(const NSObject& self, std::string_view base);
bool hasPropertyForKey(const NSObject& self, std::string_view key);
bool hasIvarForKey(const NSObject& self, std::string_view key);
// A value along a dotted path. The first part is read from the receiver, each later part
// from the value reached so far: by key from a dictionary or an object, and from an array
// by the first decimal digit in the part (a part without a digit leaves the value as it is).
// Nothing once the path leaves what exists, an index outside the array included.
Value valueForArrayIndexedKeyPath(const NSObject& self, std::string_view path);

QXSERVICES_EXPORT_END
