/*
 * Implements Value, the platform's tagged value, and the NSObject base it can hold. Constructors
 * and factories fill a std::variant whose alternative order kind() maps one-to-one onto Kind, and
 * arrays and dictionaries go into shared ArrayStorage or DictionaryStorage, so copies of a Value
 * reach the same container. Accessors read through get_if and fall back to 0, false or static
 * empty objects for other kinds. Mutators check the isMutable flag first, and dictionary changes
 * keep the storage's lookup index in step by appending through it or dropping it. describeInto
 * builds the printable text recursively, bounded by depth and length, and description() finishes
 * the length cut.
 */
#include "foundation/Value.h"
#include "foundation/ValueStorage.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>
#include <typeinfo>

#include <cxxabi.h>

namespace {

// Accessors that return a reference hand out these when the kind does not match, so the reference
// stays valid for the program's lifetime.
const std::string kEmptyText;
const Bytes kEmptyBytes;
const std::vector<Value> kEmptyElements;
const std::vector<DictionaryEntry> kEmptyEntries;

std::shared_ptr<ArrayStorage> makeArray(std::vector<Value> elements, bool isMutable) {
    auto storage = std::make_shared<ArrayStorage>();
    storage->elements = std::move(elements);
    storage->isMutable = isMutable;
    return storage;
}

// Later entries with a key already present replace the earlier one, as building a
// dictionary from a list of pairs does on the platform.
std::shared_ptr<DictionaryStorage> makeDictionary(std::vector<DictionaryEntry> entries, bool isMutable) {
    auto storage = std::make_shared<DictionaryStorage>();
    storage->isMutable = isMutable;
    storage->entries.reserve(entries.size());
    for (auto& entry : entries) {
        // Absent values are dropped rather than stored, matching add(), insert() and set(), which
        // never let an absent value into a container.
        if (entry.second.isAbsent()) continue;
        // Looking up each key before storing it keeps keys unique, which operator== and the hash
        // index both rely on. For example, pairs ("a",1), ("a",2) give a single entry "a" = 2 in
        // the position where "a" first appeared.
        auto at = storage->find(entry.first);
        if (at >= 0)
            storage->entries[static_cast<std::size_t>(at)].second = std::move(entry.second);
        else
            storage->append(std::move(entry));
    }
    return storage;
}

}  // namespace

// A null pointer gives the absent value, not an empty text. The string is built first and then
// replaced, because the member initializer needs some string.
Value::Value(const char* text) : storage_(std::string(text ? text : "")) {
    if (!text) storage_ = std::monostate{};
}
Value::Value(std::string text) : storage_(std::move(text)) {}
Value::Value(std::string_view text) : storage_(std::string(text)) {}
Value::Value(int number) : storage_(static_cast<std::int64_t>(number)) {}
Value::Value(long number) : storage_(static_cast<std::int64_t>(number)) {}
Value::Value(long long number) : storage_(static_cast<std::int64_t>(number)) {}
Value::Value(unsigned number) : storage_(static_cast<std::int64_t>(number)) {}
// Values above INT64_MAX cannot be held as integers, so they become floating. For example, 2^63 is
// stored as the double 9.223372036854775808e18 and reports Kind::Floating.
Value::Value(unsigned long number) {
    if (number > static_cast<unsigned long>(std::numeric_limits<std::int64_t>::max()))
        storage_ = static_cast<double>(number);
    else
        storage_ = static_cast<std::int64_t>(number);
}
// This goes through the unsigned long overload, so the same INT64_MAX check picks integer or
// floating storage.
Value::Value(unsigned long long number) : Value(static_cast<unsigned long>(number)) {}
Value::Value(double number) : storage_(number) {}
Value::Value(float number) : storage_(static_cast<double>(number)) {}

Value Value::null() {
    Value v;
    v.storage_ = ValueNull{};
    return v;
}
Value Value::boolean(bool flag) {
    Value v;
    v.storage_ = flag;
    return v;
}
Value Value::date(double secondsSince1970) {
    Value v;
    v.storage_ = ValueDate{secondsSince1970};
    return v;
}
Value Value::data(Bytes bytes) {
    Value v;
    v.storage_ = std::make_shared<Bytes>(std::move(bytes));
    return v;
}
Value Value::array(std::vector<Value> elements) {
    Value v;
    v.storage_ = makeArray(std::move(elements), false);
    return v;
}
Value Value::array(std::initializer_list<Value> elements) { return array(std::vector<Value>(elements)); }
Value Value::mutableArray(std::vector<Value> elements) {
    Value v;
    v.storage_ = makeArray(std::move(elements), true);
    return v;
}
Value Value::mutableArray(std::initializer_list<Value> elements) {
    return mutableArray(std::vector<Value>(elements));
}
Value Value::dictionary(std::vector<DictionaryEntry> entries) {
    Value v;
    v.storage_ = makeDictionary(std::move(entries), false);
    return v;
}
Value Value::dictionary(std::initializer_list<DictionaryEntry> entries) {
    return dictionary(std::vector<DictionaryEntry>(entries));
}
Value Value::mutableDictionary(std::vector<DictionaryEntry> entries) {
    Value v;
    v.storage_ = makeDictionary(std::move(entries), true);
    return v;
}
Value Value::mutableDictionary(std::initializer_list<DictionaryEntry> entries) {
    return mutableDictionary(std::vector<DictionaryEntry>(entries));
}
Value Value::object(std::shared_ptr<NSObject> object) {
    Value v;
    // A null pointer leaves the value absent, so an Object-kind Value built here holds a non-null
    // pointer.
    if (object) v.storage_ = std::move(object);
    return v;
}

Value::Kind Value::kind() const {
    // The case numbers follow the order of the alternatives in Value::Storage. Reordering that
    // variant means updating this switch and the std::get<7> in sameObject.
    switch (storage_.index()) {
        case 0: return Kind::Absent;
        case 1: return Kind::Null;
        case 2: return Kind::Text;
        case 3: return Kind::Integer;
        case 4: return Kind::Floating;
        case 5: return Kind::Boolean;
        case 6: return Kind::Date;
        case 7: return Kind::Data;
        case 8: return Kind::Array;
        case 9: return Kind::Dictionary;
        default: return Kind::Object;
    }
}

bool Value::isNumber() const {
    auto k = kind();
    return k == Kind::Integer || k == Kind::Floating || k == Kind::Boolean;
}

bool Value::isMutable() const {
    if (auto* a = arrayStorage()) return a->isMutable;
    if (auto* d = dictionaryStorage()) return d->isMutable;
    return false;
}

ArrayStorage* Value::arrayStorage() const {
    auto* p = std::get_if<std::shared_ptr<ArrayStorage>>(&storage_);
    return p ? p->get() : nullptr;
}
DictionaryStorage* Value::dictionaryStorage() const {
    auto* p = std::get_if<std::shared_ptr<DictionaryStorage>>(&storage_);
    return p ? p->get() : nullptr;
}

const std::string& Value::text() const {
    auto* p = std::get_if<std::string>(&storage_);
    return p ? *p : kEmptyText;
}

std::int64_t Value::integerValue() const {
    // Booleans convert to 1 or 0. Doubles are checked against ±2^63 before the cast, because
    // converting an out-of-range double to int64 is undefined. NaN gives 0, 1e19 gives INT64_MAX,
    // and -3.7 truncates toward zero to -3.
    if (auto* i = std::get_if<std::int64_t>(&storage_)) return *i;
    if (auto* b = std::get_if<bool>(&storage_)) return *b ? 1 : 0;
    if (auto* d = std::get_if<double>(&storage_)) {
        if (std::isnan(*d)) return 0;
        if (*d >= 9.2233720368547758e18) return std::numeric_limits<std::int64_t>::max();
        if (*d <= -9.2233720368547758e18) return std::numeric_limits<std::int64_t>::min();
        return static_cast<std::int64_t>(*d);
    }
    return 0;
}

double Value::doubleValue() const {
    if (auto* d = std::get_if<double>(&storage_)) return *d;
    if (auto* i = std::get_if<std::int64_t>(&storage_)) return static_cast<double>(*i);
    if (auto* b = std::get_if<bool>(&storage_)) return *b ? 1.0 : 0.0;
    return 0;
}

bool Value::boolValue() const {
    if (auto* b = std::get_if<bool>(&storage_)) return *b;
    if (auto* i = std::get_if<std::int64_t>(&storage_)) return *i != 0;
    if (auto* d = std::get_if<double>(&storage_)) return *d != 0;
    return false;
}

double Value::dateValue() const {
    auto* p = std::get_if<ValueDate>(&storage_);
    return p ? p->secondsSince1970 : 0;
}

const Bytes& Value::bytes() const {
    auto* p = std::get_if<std::shared_ptr<Bytes>>(&storage_);
    return p ? **p : kEmptyBytes;
}

std::shared_ptr<NSObject> Value::objectValue() const {
    auto* p = std::get_if<std::shared_ptr<NSObject>>(&storage_);
    return p ? *p : nullptr;
}

std::size_t Value::count() const {
    if (auto* a = arrayStorage()) return a->elements.size();
    if (auto* d = dictionaryStorage()) return d->entries.size();
    return 0;
}

Value Value::operator[](std::size_t index) const {
    auto* a = arrayStorage();
    // An index past the end gives the absent value rather than throwing, so a chain such as
    // v["a"][0]["b"] can be read without checks.
    if (!a || index >= a->elements.size()) return {};
    return a->elements[index];
}

Value Value::operator[](std::string_view key) const {
    auto* d = dictionaryStorage();
    if (!d) return {};
    auto at = d->find(key);
    return at < 0 ? Value() : d->entries[static_cast<std::size_t>(at)].second;
}

bool Value::contains(std::string_view key) const {
    auto* d = dictionaryStorage();
    return d && d->find(key) >= 0;
}

const std::vector<Value>& Value::elements() const {
    auto* a = arrayStorage();
    return a ? a->elements : kEmptyElements;
}

const std::vector<DictionaryEntry>& Value::entries() const {
    auto* d = dictionaryStorage();
    return d ? d->entries : kEmptyEntries;
}

std::vector<std::string> Value::keys() const {
    std::vector<std::string> out;
    // Keys come back in insertion order, not sorted. Only describeInto sorts them.
    for (auto& entry : entries()) out.push_back(entry.first);
    return out;
}

bool Value::add(Value element) {
    auto* a = arrayStorage();
    if (!a || !a->isMutable || element.isAbsent()) return false;
    a->elements.push_back(std::move(element));
    return true;
}

bool Value::insert(std::size_t index, Value element) {
    auto* a = arrayStorage();
    // Unlike replace(), index == size is accepted here and appends at the end.
    if (!a || !a->isMutable || element.isAbsent() || index > a->elements.size()) return false;
    a->elements.insert(a->elements.begin() + static_cast<std::ptrdiff_t>(index), std::move(element));
    return true;
}

bool Value::replace(std::size_t index, Value element) {
    auto* a = arrayStorage();
    if (!a || !a->isMutable || element.isAbsent() || index >= a->elements.size()) return false;
    a->elements[index] = std::move(element);
    return true;
}

bool Value::removeAt(std::size_t index) {
    auto* a = arrayStorage();
    if (!a || !a->isMutable || index >= a->elements.size()) return false;
    a->elements.erase(a->elements.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

bool Value::removeObject(const Value& element) {
    auto* a = arrayStorage();
    if (!a || !a->isMutable) return false;
    auto& e = a->elements;
    // Matching uses operator==, so removing Value(1) also removes 1.0 and Value::boolean(true).
    // The call answers true even when nothing matched.
    e.erase(std::remove(e.begin(), e.end(), element), e.end());
    return true;
}

bool Value::set(std::string_view key, Value value) {
    auto* d = dictionaryStorage();
    if (!d || !d->isMutable) return false;
    // Setting the absent value is a removal, and remove() answers true even when the key was
    // missing.
    if (value.isAbsent()) return remove(key);
    auto at = d->find(key);
    if (at >= 0) {
        d->entries[static_cast<std::size_t>(at)].second = std::move(value);
    } else {
        // The key was just shown to be missing, which is the precondition of append(); append()
        // also keeps or drops the hash index depending on whether the vector reallocated.
        d->append({std::string(key), std::move(value)});
    }
    return true;
}

bool Value::remove(std::string_view key) {
    auto* d = dictionaryStorage();
    if (!d || !d->isMutable) return false;
    auto at = d->find(key);
    if (at >= 0) {
        // Erasing shifts the later entries down, so the positions stored in the index are stale,
        // and short keys may move with their strings. The index is therefore dropped here and
        // rebuilt by the next find() on a large dictionary.
        d->entries.erase(d->entries.begin() + at);
        d->invalidate();
    }
    return true;
}

bool Value::removeAll() {
    if (auto* a = arrayStorage(); a && a->isMutable) {
        a->elements.clear();
        return true;
    }
    if (auto* d = dictionaryStorage(); d && d->isMutable) {
        d->entries.clear();
        d->invalidate();
        return true;
    }
    return false;
}

bool Value::addEntries(const Value& dictionary) {
    auto* d = dictionaryStorage();
    if (!d || !d->isMutable) return false;
    // Each entry goes through set(), so keys already present are overwritten in place. An argument
    // that is not a dictionary has no entries and changes nothing, yet the call still answers
    // true.
    for (auto& entry : dictionary.entries()) set(entry.first, entry.second);
    return true;
}

Value Value::copy() const {
    // Containers always get fresh storage, so the copy is never sameObject with the source, while
    // its elements are shared. Dictionaries are rebuilt through makeDictionary, which repeats the
    // duplicate and absent checks.
    if (auto* a = arrayStorage()) return array(a->elements);
    if (auto* d = dictionaryStorage()) return dictionary(d->entries);
    // Data and other objects are returned as they are and keep sharing their storage.
    return *this;
}

Value Value::mutableCopy() const {
    if (auto* a = arrayStorage()) return mutableArray(a->elements);
    if (auto* d = dictionaryStorage()) return mutableDictionary(d->entries);
    return *this;
}

bool Value::sameObject(const Value& other) const {
    // Differing alternatives are never the same object. For example, Value(1) and
    // Value::boolean(true) differ here even though operator== calls them equal.
    if (storage_.index() != other.storage_.index()) return false;
    switch (kind()) {
        // std::get<7> is the shared_ptr<Bytes>, so this compares buffer addresses, not contents.
        case Kind::Data: return std::get<7>(storage_) == std::get<7>(other.storage_);
        case Kind::Array: return arrayStorage() == other.arrayStorage();
        case Kind::Dictionary: return dictionaryStorage() == other.dictionaryStorage();
        case Kind::Object: return objectValue() == other.objectValue();
        // Plain kinds have no identity of their own, and the index check above guarantees both
        // sides are the same alternative, so value equality stands in.
        default: return *this == other;
    }
}

bool Value::operator==(const Value& other) const {
    if (isNumber() && other.isNumber()) {
        // Booleans count as whole numbers. Value(1) == Value::boolean(true) compares the integers
        // 1 == 1. Value(2) == Value(2.0) compares the doubles 2.0 == 2.0. Integers are compared
        // exactly unless a floating value is involved.
        bool bothWhole = !isFloating() && !other.isFloating();
        return bothWhole ? integerValue() == other.integerValue() : doubleValue() == other.doubleValue();
    }
    if (kind() != other.kind()) return false;
    switch (kind()) {
        case Kind::Absent:
        case Kind::Null: return true;
        case Kind::Text: return text() == other.text();
        case Kind::Date: return dateValue() == other.dateValue();
        case Kind::Data: return bytes() == other.bytes();
        case Kind::Array: return sameObject(other) || elements() == other.elements();
        case Kind::Dictionary: {
            if (sameObject(other)) return true;
            // Keys are unique on both sides, so equal counts plus every key of this side being
            // found with an equal value make the two key sets identical.
            if (count() != other.count()) return false;
            for (auto& entry : entries()) {
                auto theirs = other[entry.first];
                if (theirs.isAbsent() || !(theirs == entry.second)) return false;
            }
            return true;
        }
        case Kind::Object: {
            auto mine = objectValue();
            auto theirs = other.objectValue();
            // Object-kind values hold a non-null pointer when built through Value::object, so
            // isEqual is called on a real object once the pointer check fails.
            return mine == theirs || mine->isEqual(*theirs);
        }
        default: return false;
    }
}

// ---------------------------------------------------------------------------
// Description text

namespace {

std::string formatDouble(double number) {
    if (std::isnan(number)) return "nan";
    if (std::isinf(number)) return number > 0 ? "inf" : "-inf";
    // Whole numbers below 1e15 print without a fraction through %.0f, so 3.0 gives "3". Other
    // values use to_chars' shortest round-trip form, so 0.1 gives "0.1" and 1e20 gives "1e+20".
    if (number == std::trunc(number) && std::fabs(number) < 1e15) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.0f", number);
        return buffer;
    }
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    return std::string(buffer, result.ptr);
}

std::string formatDate(double secondsSince1970) {
    // Fractional seconds are floored, not rounded, so -0.5 becomes -1 and prints as 1969-12-31
    // 23:59:59 +0000. gmtime_r breaks the time down in UTC, matching the fixed "+0000".
    std::time_t whole = static_cast<std::time_t>(std::floor(secondsSince1970));
    std::tm parts{};
    gmtime_r(&whole, &parts);
    char buffer[48];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S +0000", &parts);
    return buffer;
}

std::string formatData(const Bytes& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out = "<";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // A space goes in before every fourth byte after the first, so bytes 01 02 03 04 05 print
        // as <01020304 05>.
        if (i > 0 && i % 4 == 0) out += ' ';
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    out += '>';
    return out;
}

bool isPlainTextCharacter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
           c == '.' || c == '/' || c == ':';
}

// Inside a container, a text prints bare when it is made of plain characters only, and
// otherwise quoted, with quotes, backslashes and control characters escaped and every
// character beyond ASCII written as \Uxxxx (UTF-16 units), as the platform does.
void appendQuotedText(const std::string& text, std::string& out) {
    // Starting from false on empty text makes "" print as two quotes, so an empty key or element
    // stays visible.
    bool plain = !text.empty();
    for (unsigned char c : text)
        if (!isPlainTextCharacter(c)) {
            plain = false;
            break;
        }
    if (plain) {
        out += text;
        return;
    }
    out += '"';
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            switch (c) {
                case '"': out += "\\\""; break;
                case '\\': out += "\\\\"; break;
                case '\n': out += "\\n"; break;
                case '\t': out += "\\t"; break;
                case '\r': out += "\\r"; break;
                default:
                    if (c < 0x20) {
                        char buffer[8];
                        // Other control characters print as three octal digits, so byte 0x01
                        // becomes \001.
                        std::snprintf(buffer, sizeof buffer, "\\%03o", c);
                        out += buffer;
                    } else {
                        out += static_cast<char>(c);
                    }
            }
            ++i;
            continue;
        }
        // Decode one UTF-8 sequence; a broken one prints its bytes as \U00xx.
        std::uint32_t code = 0;
        // The length comes from the lead byte. A stray continuation byte (0x80–0xBF) gets length 1
        // and is treated as broken. A sequence running past the end of the text is also broken.
        std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        bool valid = length > 1 && i + length <= text.size();
        if (valid) {
            // The mask keeps the lead byte's payload bits: 0x1F for 2 bytes, 0x0F for 3 and 0x07
            // for 4. For example, C3 A9 gives (0x03 << 6) | 0x29 = 0xE9 and prints as \U00e9.
            code = c & (0xFF >> (length + 1));
            for (std::size_t k = 1; k < length; ++k) {
                unsigned char next = static_cast<unsigned char>(text[i + k]);
                if ((next & 0xC0) != 0x80) {
                    valid = false;
                    break;
                }
                code = (code << 6) | (next & 0x3F);
            }
        }
        if (!valid) {
            code = c;
            length = 1;
        }
        char buffer[16];
        // Code points beyond the BMP are split into a UTF-16 surrogate pair. U+1F600 gives v =
        // 0xF600, giving \Ud83d\Ude00.
        if (code >= 0x10000) {
            std::uint32_t v = code - 0x10000;
            std::snprintf(buffer, sizeof buffer, "\\U%04x\\U%04x", 0xD800 + (v >> 10), 0xDC00 + (v & 0x3FF));
        } else {
            std::snprintf(buffer, sizeof buffer, "\\U%04x", code);
        }
        out += buffer;
        i += length;
    }
    out += '"';
}

void indent(std::string& out, int level) { out.append(static_cast<std::size_t>(level) * 4, ' '); }

}  // namespace

// Top-level text prints bare, while text inside a container, nested being true, goes through
// appendQuotedText. The level sets the indentation at four spaces per level and is checked against
// kMaxDescriptionDepth.
void describeInto(const Value& value, std::string& out, int level, bool nested) {
    switch (value.kind()) {
        case Value::Kind::Absent: out += "(null)"; return;
        case Value::Kind::Null: out += "<null>"; return;
        case Value::Kind::Text:
            if (nested)
                appendQuotedText(value.text(), out);
            else
                out += value.text();
            return;
        case Value::Kind::Integer: out += std::to_string(value.integerValue()); return;
        // Booleans print as 1 and 0, the same way the platform prints them as numbers.
        case Value::Kind::Boolean: out += value.boolValue() ? "1" : "0"; return;
        case Value::Kind::Floating: out += formatDouble(value.doubleValue()); return;
        case Value::Kind::Date: out += formatDate(value.dateValue()); return;
        case Value::Kind::Data: out += formatData(value.bytes()); return;
        case Value::Kind::Object: out += value.objectValue()->description(); return;
        case Value::Kind::Array: {
            // Past the depth limit the container is summarised instead of recursed into, which
            // bounds stack use for deeply nested input.
            if (level >= Value::kMaxDescriptionDepth) {
                out += "(\u2026)";
                return;
            }
            out += "(\n";
            auto& items = value.elements();
            for (std::size_t i = 0; i < items.size(); ++i) {
                // The length check happens before each element, so output can overrun by the last
                // element described, and returning here leaves the bracket unclosed. description()
                // then cuts the text back to the limit and marks it.
                if (out.size() > Value::kMaxDescriptionLength) return;
                indent(out, level + 1);
                describeInto(items[i], out, level + 1, true);
                if (i + 1 < items.size()) out += ',';
                out += '\n';
            }
            indent(out, level);
            out += ')';
            return;
        }
        case Value::Kind::Dictionary: {
            if (level >= Value::kMaxDescriptionDepth) {
                out += "{\u2026}";
                return;
            }
            std::vector<const DictionaryEntry*> sorted;
            for (auto& entry : value.entries()) sorted.push_back(&entry);
            // Only pointers are sorted, so the stored insertion order is untouched. Keys compare
            // bytewise through std::string's operator<, so "B" sorts before "a".
            std::sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->first < b->first; });
            out += "{\n";
            for (auto* entry : sorted) {
                if (out.size() > Value::kMaxDescriptionLength) return;
                indent(out, level + 1);
                appendQuotedText(entry->first, out);
                out += " = ";
                describeInto(entry->second, out, level + 1, true);
                out += ";\n";
            }
            indent(out, level);
            out += '}';
            return;
        }
    }
}

std::string Value::description() const {
    std::string out;
    describeInto(*this, out, 0, false);
    // Text values are exempt, so a long text still describes itself whole.
    if (out.size() > kMaxDescriptionLength && !isText()) {
        // Cut at a character boundary and marked, so the text stays valid UTF-8.
        std::size_t cut = kMaxDescriptionLength;
        while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
        out.resize(cut);
        out += "\u2026";
    }
    return out;
}

// ---------------------------------------------------------------------------
// NSObject

std::string NSObject::className() const {
    int status = 0;
    // typeid on *this gives the dynamic type, so subclasses get their own name without overriding.
    // The demangled buffer is malloc'ed by the ABI call and released with std::free. On failure
    // the mangled name is returned.
    const char* mangled = typeid(*this).name();
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    return status == 0 && demangled ? demangled.get() : mangled;
}

std::string NSObject::description() const {
    char buffer[32];
    // The object's address makes the text unique per instance, for example <SomeClass: 0x...>.
    std::snprintf(buffer, sizeof buffer, "%p", static_cast<const void*>(this));
    std::string out = "<";
    out += className();
    out += ": ";
    out += buffer;
    out += '>';
    return out;
}

Value NSObject::associatedObject(const void* key) const {
    // This is a linear scan over a small vector. Keys compare by address only, so two distinct
    // statics with equal contents are different keys.
    for (auto& [k, v] : associatedByAddress_)
        if (k == key) return v;
    return {};
}

void NSObject::setAssociatedObject(const void* key, Value value) {
    for (auto it = associatedByAddress_.begin(); it != associatedByAddress_.end(); ++it)
        if (it->first == key) {
            // The absent value deletes the entry. Setting absent under a key that is not present
            // falls through and stores nothing.
            if (value.isAbsent())
                associatedByAddress_.erase(it);
            else
                it->second = std::move(value);
            return;
        }
    if (!value.isAbsent()) associatedByAddress_.emplace_back(key, std::move(value));
}

// Name keys live in a separate list from address keys, so a string key never matches an address
// key with the same characters.
Value NSObject::associatedObject(std::string_view key) const {
    for (auto& [k, v] : associatedByName_)
        if (k == key) return v;
    return {};
}

void NSObject::setAssociatedObject(std::string_view key, Value value) {
    for (auto it = associatedByName_.begin(); it != associatedByName_.end(); ++it)
        if (it->first == key) {
            if (value.isAbsent())
                associatedByName_.erase(it);
            else
                it->second = std::move(value);
            return;
        }
    // New keys go at the end. Like the address variant, an absent value under a new key is
    // ignored.
    if (!value.isAbsent()) associatedByName_.emplace_back(std::string(key), std::move(value));
}
