#pragma once
// The platform's "any object": what JSON replies, property lists, push payloads,
// user defaults and request parameters are made of.
//
// A Value is absent (no object at all), null, text, a number (integer, floating or
// boolean, kept apart), a date, data, an array, a dictionary or any other object.
// Texts and numbers are plain values; arrays, dictionaries, data and other objects
// share their storage, so copying a Value keeps "the same object" and identity can
// be observed with sameObject(). Arrays and dictionaries are either immutable or
// mutable; only mutable ones accept changes.
//
// Every accessor answers on every kind, the absent value included, the way a message
// to no object answers nothing, 0 or false.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

class NSObject;
class Value;

using Bytes = std::vector<std::uint8_t>;
using DictionaryEntry = std::pair<std::string, Value>;

struct ValueNull {
    bool operator==(const ValueNull&) const = default;
};
struct ValueDate {
    double secondsSince1970 = 0;
    bool operator==(const ValueDate&) const = default;
};
struct ArrayStorage;
struct DictionaryStorage;

class Value {
public:
    enum class Kind { Absent, Null, Text, Integer, Floating, Boolean, Date, Data, Array, Dictionary, Object };

    Value() = default;  // absent
    Value(const char* text);
    Value(std::string text);
    Value(std::string_view text);
    Value(int number);
    Value(long number);
    Value(long long number);
    Value(unsigned number);
    Value(unsigned long number);
    Value(unsigned long long number);
    Value(double number);
    Value(float number);
    Value(bool) = delete;  // booleans are made with Value::boolean() so a pointer never turns into one

    static Value null();
    static Value boolean(bool flag);
    static Value date(double secondsSince1970);
    static Value data(Bytes bytes);
    static Value array(std::vector<Value> elements = {});
    static Value array(std::initializer_list<Value> elements);
    static Value mutableArray(std::vector<Value> elements = {});
    static Value mutableArray(std::initializer_list<Value> elements);
    static Value dictionary(std::vector<DictionaryEntry> entries = {});
    static Value dictionary(std::initializer_list<DictionaryEntry> entries);
    static Value mutableDictionary(std::vector<DictionaryEntry> entries = {});
    static Value mutableDictionary(std::initializer_list<DictionaryEntry> entries);
    static Value object(std::shared_ptr<NSObject> object);

    Kind kind() const;
    bool isAbsent() const { return kind() == Kind::Absent; }
    bool isNull() const { return kind() == Kind::Null; }
    bool isText() const { return kind() == Kind::Text; }
    bool isNumber() const;  // integer, floating or boolean
    bool isInteger() const { return kind() == Kind::Integer; }
    bool isFloating() const { return kind() == Kind::Floating; }
    bool isBoolean() const { return kind() == Kind::Boolean; }
    bool isDate() const { return kind() == Kind::Date; }
    bool isData() const { return kind() == Kind::Data; }
    bool isArray() const { return kind() == Kind::Array; }
    bool isDictionary() const { return kind() == Kind::Dictionary; }
    bool isObject() const { return kind() == Kind::Object; }
    bool isMutable() const;  // a mutable array or dictionary
    explicit operator bool() const { return !isAbsent(); }

    // Plain accessors: the value itself when it is of that kind, else empty / 0 / false.
    const std::string& text() const;
    std::int64_t integerValue() const;  // numbers only; floating ones truncated
    double doubleValue() const;         // numbers only
    bool boolValue() const;             // numbers only: non-zero
    double dateValue() const;           // dates only: seconds since 1970
    const Bytes& bytes() const;
    std::shared_ptr<NSObject> objectValue() const;
    template <class T>
    std::shared_ptr<T> objectAs() const {
        return std::dynamic_pointer_cast<T>(objectValue());
    }

    // Arrays and dictionaries. Reading a missing index or key gives the absent value.
    std::size_t count() const;
    Value operator[](std::size_t index) const;
    Value operator[](int index) const { return index < 0 ? Value() : (*this)[static_cast<std::size_t>(index)]; }
    Value operator[](std::string_view key) const;
    Value operator[](const char* key) const { return (*this)[std::string_view(key)]; }
    Value operator[](const std::string& key) const { return (*this)[std::string_view(key)]; }
    bool contains(std::string_view key) const;
    const std::vector<Value>& elements() const;
    const std::vector<DictionaryEntry>& entries() const;
    std::vector<std::string> keys() const;

    // Changes: only mutable arrays and dictionaries take them; anything else answers false.
    bool add(Value element);
    bool insert(std::size_t index, Value element);
    bool replace(std::size_t index, Value element);
    bool removeAt(std::size_t index);
    bool removeObject(const Value& element);  // every element equal to it
    bool set(std::string_view key, Value value);  // setting the absent value removes the key
    bool remove(std::string_view key);
    bool removeAll();
    bool addEntries(const Value& dictionary);

    // A new immutable or mutable container with the same elements (shallow); other kinds
    // give themselves.
    Value copy() const;
    Value mutableCopy() const;

    // Identity: both are the same stored object (arrays, dictionaries, data, objects), or
    // equal plain values.
    bool sameObject(const Value& other) const;
    // Equality the platform's way: numbers by value, containers element by element.
    bool operator==(const Value& other) const;

    // The platform's printable description. Texts give themselves; numbers their decimal
    // text (whole numbers and booleans as digits); arrays begin with "(", dictionaries
    // with "{". Deterministic: dictionary keys print in ascending order. Bounded, so that
    // a hostile value never costs more than a little time and memory: containers nested
    // deeper than kMaxDescriptionDepth print as "(…)" or "{…}", and a description longer
    // than kMaxDescriptionLength is cut there and ends in "…". A text gives itself whole.
    static constexpr int kMaxDescriptionDepth = 32;
    static constexpr std::size_t kMaxDescriptionLength = 1024 * 1024;
    std::string description() const;

private:
    using Storage = std::variant<std::monostate, ValueNull, std::string, std::int64_t, double, bool, ValueDate,
                                 std::shared_ptr<Bytes>, std::shared_ptr<ArrayStorage>,
                                 std::shared_ptr<DictionaryStorage>, std::shared_ptr<NSObject>>;
    Storage storage_;
    ArrayStorage* arrayStorage() const;
    DictionaryStorage* dictionaryStorage() const;
    friend void describeInto(const Value&, std::string&, int, bool);
    friend struct ValueFactory;
};

// The "other object" kind: platform objects (views, controllers, models) derive from it.
class NSObject : public std::enable_shared_from_this<NSObject> {
public:
    virtual ~NSObject() = default;
    virtual std::string className() const;
    virtual std::string description() const;
    virtual bool isEqual(const NSObject& other) const { return this == &other; }

    // Associated objects: per-object state that categories keep under a key of their own
    // (a string constant's value, or the address of a static variable).
    Value associatedObject(const void* key) const;
    void setAssociatedObject(const void* key, Value value);  // the absent value removes it
    Value associatedObject(std::string_view key) const;
    void setAssociatedObject(std::string_view key, Value value);

private:
    std::vector<std::pair<const void*, Value>> associatedByAddress_;
    std::vector<std::pair<std::string, Value>> associatedByName_;
};

VELMORA_PLATFORM_EXPORT_END
