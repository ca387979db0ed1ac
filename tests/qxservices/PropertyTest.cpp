/*
 * Checks property introspection for classes that register one getter per key under their class
 * name. The fixture declares both classes once for the suite. The tests then list keys, build
 * dictionaries, walk dotted key paths through nested objects while stopping at cycles, and read
 * values along paths that may index into arrays.
 */
#include <gtest/gtest.h>

#include "QXServices/Categories/NSObject/NSObject+Property.h"

namespace {

class TestPlace : public NSObject {
public:
    std::string className() const override { return "TestPlace"; }
    Value name = "home";
    Value zip;  // absent
};

class TestPerson : public NSObject {
public:
    std::string className() const override { return "TestPerson"; }
    Value title = "Ms";
    std::shared_ptr<TestPlace> place = std::make_shared<TestPlace>();
    Value tags = Value::array({"a", "b", Value::dictionary({{"k", "v"}})});
    std::shared_ptr<TestPerson> friendOf;  // may point back along the path
};

// This is an unchecked downcast. Each getter is declared under the className of the type it casts
// to, and that is what keeps the cast valid.
template <class T>
const T& as(const NSObject& object) {
    return static_cast<const T&>(object);
}

// An empty pointer becomes an absent Value, not an object wrapping null, so an unset friendOf
// reads as nothing.
Value objectValue(const std::shared_ptr<NSObject>& object) {
    return object ? Value::object(object) : Value();
}

class Property : public ::testing::Test {
protected:
    // The order in which keys are declared is the order that classPropertyList and the key-path
    // lists are expected to report.
    static void SetUpTestSuite() {
        declareProperties("TestPlace", {{"name", [](const NSObject& o) { return as<TestPlace>(o).name; }},
                                        {"zip", [](const NSObject& o) { return as<TestPlace>(o).zip; }}});
        declareProperties("TestPerson",
                          {{"title", [](const NSObject& o) { return as<TestPerson>(o).title; }},
                           {"place", [](const NSObject& o) { return objectValue(as<TestPerson>(o).place); }},
                           {"tags", [](const NSObject& o) { return as<TestPerson>(o).tags; }},
                           {"friendOf", [](const NSObject& o) { return objectValue(as<TestPerson>(o).friendOf); }}});
    }
};

std::vector<std::string> texts(const Value& list) {
    std::vector<std::string> out;
    for (const auto& v : list.elements()) out.push_back(v.text());
    return out;
}

}  // namespace

TEST_F(Property, ListsAndDictionaries) {
    TestPlace place;
    EXPECT_EQ(texts(classPropertyList("TestPlace")), (std::vector<std::string>{"name", "zip"}));
    EXPECT_TRUE(allPropertyKeys(place).isMutable());
    EXPECT_EQ(propertyDictionary(place), Value::dictionary({{"name", "home"}}));  // absent values left out
    // Unlike propertyDictionary, dictionaryValue keeps the absent zip, giving it as an explicit
    // null.
    EXPECT_EQ(dictionaryValue(place), Value::dictionary({{"name", "home"}, {"zip", Value::null()}}));
    // Plain values add no paths.
    EXPECT_EQ(allBasePropertyKeyPaths(place), allPropertyKeys(place));
    EXPECT_TRUE(hasPropertyForKey(place, "zip"));
    EXPECT_FALSE(hasPropertyForKey(place, "street"));
    // Ivar names carry a leading underscore, so _zip is found and the bare key is not.
    EXPECT_TRUE(hasIvarForKey(place, "_zip"));
    EXPECT_FALSE(hasIvarForKey(place, "zip"));
    NSObject undeclared;
    EXPECT_EQ(allPropertyKeys(undeclared).count(), 0u);
}

TEST_F(Property, KeyPathsFollowObjectsAndStopAtCycles) {
    auto person = std::make_shared<TestPerson>();
    // Because of the cycle, friendOf is listed as a key but not walked into, so the list ends with
    // it.
    person->friendOf = person;  // refers back to itself
    EXPECT_EQ(texts(allPropertyKeyPaths(*person)),
              (std::vector<std::string>{"title", "place", "place.name", "place.zip", "tags", "friendOf"}));
    // Base paths keep only leaves. place is replaced by its sub-paths, while friendOf stays
    // because its cycle is not expanded.
    EXPECT_EQ(texts(allBasePropertyKeyPaths(*person)),
              (std::vector<std::string>{"title", "place.name", "place.zip", "tags", "friendOf"}));
    EXPECT_EQ(texts(allBasePropertyKeyPathsWithBaseKeyPath(*person, "me")),
              (std::vector<std::string>{"me.title", "me.place.name", "me.place.zip", "me.tags", "me.friendOf"}));
    EXPECT_EQ(texts(allPropertyKeyPathsWithBaseKeyPath(*person->place, "p")),
              (std::vector<std::string>{"p.name", "p.zip"}));
    // Breaks the self-reference so the shared_ptr cycle does not keep the person alive.
    person->friendOf.reset();
}

TEST_F(Property, ArrayIndexedKeyPaths) {
    TestPerson person;
    struct Case {
        const char* path;
        Value expected;
    } cases[] = {
        {"title", "Ms"},
        {"place.name", "home"},
        {"tags.1", "b"},
        {"tags.x12", "b"},  // the first digit is the index
        {"tags.2.k", "v"},
        {"tags.none", Value::array({"a", "b", Value::dictionary({{"k", "v"}})})},
        {"tags.7", Value()},  // outside the array
        {"missing.name", Value()},
        {"place.zip", Value()},
    };
    // On an array, a segment's first digit picks the index. A segment with no digit leaves the
    // array as it is, and an index past the end gives nothing.
    for (const auto& c : cases) EXPECT_EQ(valueForArrayIndexedKeyPath(person, c.path), c.expected) << c.path;
}
