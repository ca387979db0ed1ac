/*
 * Holds one settings store as a mutable dictionary, loaded from a property-list file and rewritten
 * in binary form after each set or removal. The shared instance is made on first use from the
 * preferences folder and domain name current at that moment, and resetting it makes the next use
 * read the file again. The typed getters convert between numbers and text and give an absent value
 * or zero for other kinds, while setters store a deep immutable copy.
 */
#include "foundation/UserDefaults.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "foundation/Log.h"
#include "foundation/PropertyList.h"
#include "foundation/Sandbox.h"

namespace fs = std::filesystem;

namespace {
std::unique_ptr<NSUserDefaults>& sharedDefaults() {
    // Never freed, so the shared instance is not destroyed during static teardown.
    static auto* shared = new std::unique_ptr<NSUserDefaults>();
    return *shared;
}
std::string& domain() {
    static auto* name = new std::string("com.tavric.Velmora");
    return *name;
}

// A deep copy with immutable containers, so that later changes to what was set do not
// reach the stored value.
Value frozen(const Value& value) {
    if (value.isArray()) {
        std::vector<Value> elements;
        elements.reserve(value.count());
        for (auto& element : value.elements()) elements.push_back(frozen(element));
        return Value::array(std::move(elements));
    }
    if (value.isDictionary()) {
        std::vector<DictionaryEntry> entries;
        entries.reserve(value.count());
        for (auto& [key, child] : value.entries()) entries.emplace_back(key, frozen(child));
        return Value::dictionary(std::move(entries));
    }
    // Values other than arrays and dictionaries are returned as they are.
    return value;
}

// Leading number of a text, as the platform reads numbers stored as text.
double leadingNumber(const std::string& text) {
    const char* start = text.c_str();
    char* end = nullptr;
    errno = 0;
    double number = std::strtod(start, &end);
    // strtod skips leading spaces and reads as far as it can: "12abc" gives 12, "abc" gives 0.
    return end == start ? 0 : number;
}
}  // namespace

NSUserDefaults& NSUserDefaults::standardUserDefaults() {
    auto& shared = sharedDefaults();
    // preferencesDirectory also creates the folder; the path is fixed for this instance's
    // lifetime.
    if (!shared) shared = std::make_unique<NSUserDefaults>(Sandbox::preferencesDirectory() + "/" + domain() + ".plist");
    return *shared;
}

void NSUserDefaults::resetStandardUserDefaults() { sharedDefaults().reset(); }

void NSUserDefaults::setDomainName(const std::string& name) {
    // An empty name is ignored; an instance already made keeps its old path.
    if (!name.empty()) domain() = name;
}

std::string NSUserDefaults::domainName() { return domain(); }

NSUserDefaults::NSUserDefaults(std::string path) : path_(std::move(path)) { load(); }

void NSUserDefaults::load() {
    values_ = Value::mutableDictionary();
    std::error_code ec;
    // A missing file leaves the defaults empty without a message.
    if (!fs::exists(path_, ec)) return;
    std::string error;
    Value stored = PropertyListSerialization::readFile(path_, 0, &error);
    if (stored.isDictionary()) {
        values_ = stored.mutableCopy();
        return;
    }
    // When reading failed, error already holds the reader's message; only a readable
    // non-dictionary gets this one.
    if (stored) error = "not a dictionary";
    // Keep the unreadable file for inspection rather than overwrite it on the next change.
    setAsideUnreadableFile(path_, error, "NSUserDefaults");
}

bool NSUserDefaults::save() {
    std::string error;
    std::error_code ec;
    // Parent folders are made for paths outside the preferences folder; a failure here shows up as
    // a failed write below.
    fs::create_directories(fs::path(path_).parent_path(), ec);
    // Kept so that synchronize can report the outcome without writing again.
    lastWriteOK_ = PropertyListSerialization::writeFile(values_, path_, PropertyListSerialization::Format::Binary, &error);
    if (!lastWriteOK_) NSLog("NSUserDefaults: %s", error.c_str());
    return lastWriteOK_;
}

Value NSUserDefaults::objectForKey(std::string_view key) const { return values_[key]; }

Value NSUserDefaults::stringForKey(std::string_view key) const {
    Value v = values_[key];
    if (v.isText()) return v;
    if (v.isNumber()) return Value(v.description());
    return {};
}

Value NSUserDefaults::arrayForKey(std::string_view key) const {
    Value v = values_[key];
    return v.isArray() ? v : Value();
}

Value NSUserDefaults::dictionaryForKey(std::string_view key) const {
    Value v = values_[key];
    return v.isDictionary() ? v : Value();
}

Value NSUserDefaults::dataForKey(std::string_view key) const {
    Value v = values_[key];
    return v.isData() ? v : Value();
}

std::int64_t NSUserDefaults::integerForKey(std::string_view key) const {
    Value v = values_[key];
    if (v.isNumber()) return v.integerValue();
    if (v.isText()) {
        double number = leadingNumber(v.text());
        // The bounds sit just inside the int64 range, so the cast cannot overflow: "1e30" gives
        // 9200000000000000000, while "inf" or "nan" give 0.
        return std::isfinite(number) ? static_cast<std::int64_t>(std::clamp(number, -9.2e18, 9.2e18)) : 0;
    }
    return 0;
}

double NSUserDefaults::doubleForKey(std::string_view key) const {
    Value v = values_[key];
    if (v.isNumber()) return v.doubleValue();
    if (v.isText()) return leadingNumber(v.text());
    return 0;
}

float NSUserDefaults::floatForKey(std::string_view key) const { return static_cast<float>(doubleForKey(key)); }

bool NSUserDefaults::boolForKey(std::string_view key) const {
    Value v = values_[key];
    if (v.isNumber()) return v.boolValue();
    if (v.isText()) {
        const std::string& t = v.text();
        // Only these four spellings are read as words; otherwise the leading number decides, so
        // "2" and "0.5" are true and "no" is false.
        if (t == "YES" || t == "yes" || t == "true" || t == "TRUE") return true;
        return leadingNumber(t) != 0;
    }
    return false;
}

bool NSUserDefaults::setObject(const Value& value, std::string_view key) {
    // Setting the absent value is a removal.
    if (value.isAbsent()) return removeObjectForKey(key);
    if (!PropertyListSerialization::isValidPropertyList(value)) {
        NSLog("NSUserDefaults: refusing a value that is not a property list for key %.*s",
              static_cast<int>(key.size()), key.data());
        return false;
    }
    // The value stays in memory even when the save below fails and false is answered.
    values_.set(key, frozen(value));
    return save();
}

bool NSUserDefaults::setInteger(std::int64_t value, std::string_view key) {
    return setObject(Value(static_cast<long long>(value)), key);
}
bool NSUserDefaults::setDouble(double value, std::string_view key) { return setObject(Value(value), key); }
bool NSUserDefaults::setFloat(float value, std::string_view key) { return setObject(Value(value), key); }
bool NSUserDefaults::setBool(bool value, std::string_view key) { return setObject(Value::boolean(value), key); }

bool NSUserDefaults::removeObjectForKey(std::string_view key) {
    // A missing key answers true without writing the file.
    if (!values_.contains(key)) return true;
    values_.remove(key);
    return save();
}

bool NSUserDefaults::synchronize() { return lastWriteOK_; }

Value NSUserDefaults::dictionaryRepresentation() const { return values_.copy(); }
