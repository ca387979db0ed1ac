/*
 * Decodes JSON text into Values and encodes Values back. decode removes a byte-order mark, then
 * parses with simdjson through a per-thread parser and walks the resulting DOM once with
 * DomReader. Only when simdjson refuses the text does it reparse with nlohmann, to get a located
 * message or to read what simdjson could not. Fast-path objects keep keys in text order, with a
 * repeated key keeping its first place; past sixteen keys, KeyIndex finds the repeats. Encoding
 * builds an insertion-ordered nlohmann tree through toJSON, checking depth and kind, then dumps
 * it.
 */
#include "foundation/JSON.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>
#include <simdjson.h>

#include "foundation/ValueStorage.h"

namespace {

// Every error path goes through here, so callers may pass a null pointer to ignore messages.
void setError(std::string* error, std::string message) {
    if (error) *error = std::move(message);
}

// Where each key of a large object went, by hash: open addressing over one flat array, so
// a lookup costs one probe of that array and a key comparison only when the hashes agree.
class KeyIndex {
public:
    // Room for this many keys before it grows.
    explicit KeyIndex(std::size_t keys) { resize(keys); }

    // The position of the key among entries, or, when it is new, `next` (now kept for it).
    std::size_t findOrAdd(std::string_view key, std::size_t next, const std::vector<DictionaryEntry>& entries) {
        // The low bits of the hash pick the first slot, and probing moves one slot at a time,
        // wrapping through mask_. Slots are never emptied, so reaching a free slot proves the key
        // is new.
        std::size_t hash = std::hash<std::string_view>{}(key);
        for (std::size_t at = hash & mask_;; at = (at + 1) & mask_) {
            Slot& slot = slots_[at];
            if (slot.position == 0) break;
            if (slot.tag == tagOf(hash) && entries[slot.position - 1].first == key) return slot.position - 1;
        }
        // The table is kept at most half full. When a new key would pass that, the table is
        // rebuilt for the new count, and every entry before next is placed again by its hash.
        // Example: 64 slots hold 32 keys, and the 33rd rebuilds the table to 128 slots.
        if (++count_ * 2 > slots_.size()) {
            resize(count_);
            for (std::size_t i = 0; i < next; ++i) place(std::hash<std::string_view>{}(entries[i].first), i);
        }
        place(hash, next);
        return next;
    }

private:
    // Eight bytes, so that the table of a large object stays small in the caches; a text
    // of JSON (at most 4 GB for the parser) holds fewer keys than 32 bits count.
    struct Slot {
        std::uint32_t tag = 0;       // the hash's high half; the low half chose the slot
        std::uint32_t position = 0;  // 1 + the entry's index; 0 while free
    };
    // The tag lets most unequal keys be skipped without comparing their text.
    static std::uint32_t tagOf(std::size_t hash) { return static_cast<std::uint32_t>(hash >> 32); }

    // Rounds the slot count up from 16 to a power of two at least twice the keys, so `& mask_` can
    // stand in for a modulo; 20 keys give 64 slots.
    void resize(std::size_t keys) {
        std::size_t size = 16;
        while (size < keys * 2) size *= 2;
        slots_.assign(size, Slot{});
        mask_ = size - 1;
    }
    // Needs no key comparison: callers place only keys not yet in the table.
    void place(std::size_t hash, std::size_t position) {
        std::size_t at = hash & mask_;
        while (slots_[at].position != 0) at = (at + 1) & mask_;
        slots_[at] = Slot{tagOf(hash), static_cast<std::uint32_t>(position + 1)};
    }

    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
    std::size_t count_ = 0;
};

// ---------------------------------------------------------------------------
// Fast path: simdjson's DOM, walked once into Values.

class DomReader {
public:
    // The flag goes to every array and dictionary built below, so the choice holds at every depth.
    explicit DomReader(bool mutableContainers) : mutable_(mutableContainers) {}

    // Builds each value where it is kept, sparing a move per value.
    void read(simdjson::dom::element element, Value& out) {
        using Type = simdjson::dom::element_type;
        auto& storage = ValueFactory::storage(out);
        switch (element.type()) {
            // value_unsafe is used because the switch on type() already fixes which getter
            // succeeds.
            case Type::ARRAY: readArray(element.get_array().value_unsafe(), storage); return;
            case Type::OBJECT: readObject(element.get_object().value_unsafe(), storage); return;
            case Type::STRING: storage.emplace<std::string>(element.get_string().value_unsafe()); return;
            case Type::INT64: storage.emplace<std::int64_t>(element.get_int64().value_unsafe()); return;
            case Type::UINT64: {
                std::uint64_t number = element.get_uint64().value_unsafe();
                // Unsigned integers above the int64 maximum become floating numbers and lose
                // precision past 2^53: 18446744073709551615 comes out as about
                // 1.8446744073709552e19. Smaller ones stay integers.
                if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                    storage.emplace<double>(static_cast<double>(number));
                else
                    storage.emplace<std::int64_t>(static_cast<std::int64_t>(number));
                return;
            }
            case Type::DOUBLE: storage.emplace<double>(element.get_double().value_unsafe()); return;
            case Type::BOOL: storage.emplace<bool>(element.get_bool().value_unsafe()); return;
            case Type::NULL_VALUE: storage.emplace<ValueNull>(); return;
        }
    }

private:
    void readArray(simdjson::dom::array array, ValueFactory::Storage& out) {
        std::size_t count = array.size();
        // The walk gives the exact count, and the elements vector is sized to it before being
        // filled by index.
        if (count >= kSaturatedCount) {  // the parser stops counting there
            count = 0;
            for (auto it = array.begin(); it != array.end(); ++it) ++count;
        }
        std::vector<Value> elements(count);
        std::size_t i = 0;
        for (auto child : array) read(child, elements[i++]);
        out = ValueFactory::arrayStorage(std::move(elements), mutable_);
    }

    void readObject(simdjson::dom::object object, ValueFactory::Storage& out) {
        std::vector<DictionaryEntry> entries;
        entries.reserve(object.size());
        // Repeated keys are rare, but a hostile reply may repeat or vary them by the
        // hundred thousand: small objects compare keys directly, larger ones through an
        // index, so decoding stays linear in the number of keys.
        std::optional<KeyIndex> index;
        for (auto field : object) {
            std::string_view key = field.key;
            Value* slot = nullptr;
            // While the object has at most kLinearKeys entries, each key is compared against every
            // earlier one.
            if (entries.size() <= kLinearKeys) {
                for (auto& entry : entries)
                    if (entry.first == key) {
                        slot = &entry.second;
                        break;
                    }
            } else {
                if (!index) {
                    // The index is built once, on the first key after the linear stage, from every
                    // entry so far. It is sized by the reserved capacity, so an object whose size
                    // was known rarely regrows it.
                    index.emplace(entries.capacity());
                    for (std::size_t i = 0; i < entries.size(); ++i) index->findOrAdd(entries[i].first, i, entries);
                }
                // For a new key findOrAdd returns entries.size(), and the emplace_back below puts
                // the entry at exactly that position. A smaller result is an earlier duplicate.
                std::size_t at = index->findOrAdd(key, entries.size(), entries);
                if (at < entries.size()) slot = &entries[at].second;
            }
            // A repeated key keeps the place of its first appearance but takes its last value:
            // {"a":1,"b":2,"a":3} gives a:3 then b:2.
            if (slot) {
                *slot = Value();  // the last one wins
            } else {
                entries.emplace_back(std::piecewise_construct, std::forward_as_tuple(key), std::forward_as_tuple());
                slot = &entries.back().second;
            }
            // The value is read after its entry is placed, so it is built in its final spot.
            // Nested reads build their own vectors and never touch entries, so slot stays valid.
            read(field.value, *slot);
        }
        out = ValueFactory::dictionaryStorage(std::move(entries), mutable_);
    }

    static constexpr std::size_t kLinearKeys = 16;
    static constexpr std::size_t kSaturatedCount = 0xFFFFFF;

    bool mutable_;
};

// ---------------------------------------------------------------------------
// Slow path, used only when the fast one refuses: nlohmann's parser says where the
// text goes wrong, and reads numbers too large for 64 bits as floating ones.

Value fromNlohmann(const nlohmann::json& node, bool mutableContainers, std::size_t depth, bool& tooDeep) {
    // The top value has depth 1, so kMaxDepth levels are accepted and one more sets tooDeep. Every
    // caller checks tooDeep after each child, so the walk stops at once.
    if (depth > JSONSerialization::kMaxDepth) {
        tooDeep = true;
        return {};
    }
    using T = nlohmann::json::value_t;
    switch (node.type()) {
        case T::null: return Value::null();
        case T::boolean: return Value::boolean(node.get<bool>());
        case T::string: return Value(node.get_ref<const std::string&>());
        case T::number_integer: return Value(static_cast<long long>(node.get<std::int64_t>()));
        case T::number_unsigned: return Value(static_cast<unsigned long long>(node.get<std::uint64_t>()));
        case T::number_float: return Value(node.get<double>());
        case T::array: {
            std::vector<Value> elements;
            elements.reserve(node.size());
            for (auto& child : node) {
                elements.push_back(fromNlohmann(child, mutableContainers, depth + 1, tooDeep));
                if (tooDeep) return {};
            }
            return ValueFactory::array(std::move(elements), mutableContainers);
        }
        case T::object: {
            std::vector<DictionaryEntry> entries;
            entries.reserve(node.size());
            // nlohmann's default object is a std::map, so on this path keys come out sorted in
            // byte order rather than in text order.
            for (auto& [key, child] : node.items()) {
                entries.emplace_back(key, fromNlohmann(child, mutableContainers, depth + 1, tooDeep));
                if (tooDeep) return {};
            }
            return ValueFactory::dictionary(std::move(entries), mutableContainers);  // std::map: keys unique
        }
        default: return {};
    }
}

std::string describeParseError(const nlohmann::json::parse_error& e) {
    // "[json.exception.parse_error.101] parse error at line 1, column 5: ..." without the tag.
    std::string what = e.what();
    auto close = what.find("] ");
    if (what.rfind("[json.exception", 0) == 0 && close != std::string::npos) what.erase(0, close + 2);
    return "JSON text is not valid: " + what + " (byte " + std::to_string(e.byte) + ")";
}

Value decodeSlowly(std::string_view json, simdjson::error_code fastError, unsigned options, std::string* error) {
    // A text that simdjson already found too deep gets the depth message at once, without a second
    // parse.
    if (fastError == simdjson::DEPTH_ERROR) {
        setError(error, "JSON text nests deeper than " + std::to_string(JSONSerialization::kMaxDepth) + " levels");
        return {};
    }
    nlohmann::json parsed;
    try {
        parsed = nlohmann::json::parse(json.begin(), json.end());
    } catch (const nlohmann::json::parse_error& e) {
        setError(error, describeParseError(e));
        return {};
    } catch (const nlohmann::json::exception& e) {
        setError(error, std::string("JSON text is not valid: ") + e.what());
        return {};
    }
    bool tooDeep = false;
    Value value = fromNlohmann(parsed, options & JSONSerialization::MutableContainers, 1, tooDeep);
    if (tooDeep) {
        setError(error, "JSON text nests deeper than " + std::to_string(JSONSerialization::kMaxDepth) + " levels");
        return {};
    }
    return value;
}

// One parser per thread keeps its buffers between replies, and so does the padded copy
// of the text that the parser reads.
struct ThreadParser {
    // The argument is simdjson's maximum capacity: a text over 1u << 26 bytes (64 MiB) is refused
    // by the fast parser and so takes the slow path.
    simdjson::dom::parser parser{1u << 26};
    std::unique_ptr<char[]> padded;
    std::size_t paddedCapacity = 0;

    simdjson::error_code parse(std::string_view json, simdjson::dom::element& root) {
        // simdjson may read up to SIMDJSON_PADDING bytes past the text, so the text is copied into
        // a buffer that much longer and the tail is zeroed.
        std::size_t needed = json.size() + simdjson::SIMDJSON_PADDING;
        if (needed > paddedCapacity) {
            // Doubling means texts of slowly growing length don't reallocate on each parse.
            paddedCapacity = std::max(needed, paddedCapacity * 2);
            padded = std::make_unique<char[]>(paddedCapacity);
        }
        std::memcpy(padded.get(), json.data(), json.size());
        std::memset(padded.get() + json.size(), 0, simdjson::SIMDJSON_PADDING);
        // false tells the parser the buffer is already padded, so it makes no copy of its own.
        // root then points into the parser's buffers and stays valid only until this thread parses
        // again.
        return parser.parse(padded.get(), json.size(), false).get(root);
    }
};

ThreadParser& threadParser() {
    // thread_local lets threads decode at the same time without sharing a parser.
    thread_local ThreadParser parser;
    return parser;
}

// ---------------------------------------------------------------------------
// Encoding

using OrderedJSON = nlohmann::ordered_json;

// depth counts from 1 at the top value. An error in any child stops the whole encode.
bool toJSON(const Value& value, OrderedJSON& out, bool sortKeys, std::size_t depth, std::string* error) {
    if (depth > JSONSerialization::kMaxDepth) {
        setError(error, "value nests deeper than " + std::to_string(JSONSerialization::kMaxDepth) + " levels");
        return false;
    }
    switch (value.kind()) {
        case Value::Kind::Null: out = nullptr; return true;
        case Value::Kind::Text: out = value.text(); return true;
        case Value::Kind::Integer: out = value.integerValue(); return true;
        case Value::Kind::Boolean: out = value.boolValue(); return true;
        case Value::Kind::Floating:
            // NaN and the infinities have no JSON spelling, so they are refused.
            if (!std::isfinite(value.doubleValue())) {
                setError(error, "JSON cannot carry the number " + value.description());
                return false;
            }
            out = value.doubleValue();
            return true;
        case Value::Kind::Array: {
            out = OrderedJSON::array();
            for (auto& element : value.elements()) {
                OrderedJSON child;
                if (!toJSON(element, child, sortKeys, depth + 1, error)) return false;
                out.push_back(std::move(child));
            }
            return true;
        }
        case Value::Kind::Dictionary: {
            out = OrderedJSON::object();
            // Pointers to the entries are sorted rather than the entries, so sorting copies no
            // keys or values. Without sortKeys the dictionary's own order is kept, since
            // OrderedJSON keeps insertion order.
            std::vector<const DictionaryEntry*> entries;
            entries.reserve(value.count());
            for (auto& entry : value.entries()) entries.push_back(&entry);
            if (sortKeys)
                std::sort(entries.begin(), entries.end(), [](auto* a, auto* b) { return a->first < b->first; });
            for (auto* entry : entries) {
                OrderedJSON child;
                if (!toJSON(entry->second, child, sortKeys, depth + 1, error)) return false;
                out[entry->first] = std::move(child);
            }
            return true;
        }
        case Value::Kind::Absent: setError(error, "JSON cannot carry an absent value"); return false;
        case Value::Kind::Date: setError(error, "JSON cannot carry a date"); return false;
        case Value::Kind::Data: setError(error, "JSON cannot carry data"); return false;
        case Value::Kind::Object:
            setError(error, "JSON cannot carry the object " + value.description());
            return false;
    }
    return false;
}

}  // namespace

Value JSONSerialization::decode(std::string_view json, unsigned options, std::string* error) {
    // Some servers start their UTF-8 replies with a byte-order mark; it is not part of the text.
    if (json.size() >= 3 && json.compare(0, 3, "\xEF\xBB\xBF") == 0) json.remove_prefix(3);
    // Empty or whitespace-only text gets its own message before either parser sees it.
    if (json.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        setError(error, "JSON text is empty");
        return {};
    }
    Value value;
    simdjson::dom::element root;
    // root points into this thread's parser, so it is read into value right away.
    auto fastError = threadParser().parse(json, root);
    if (fastError == simdjson::SUCCESS)
        DomReader(options & MutableContainers).read(root, value);
    else
        value = decodeSlowly(json, fastError, options, error);
    // An absent value here means the slow path failed and has already set the message.
    if (value.isAbsent()) return {};
    // The top level is checked after decoding, so "42" parses but is refused unless AllowFragments
    // is set.
    if (!(options & AllowFragments) && !value.isArray() && !value.isDictionary()) {
        setError(error, "JSON text is not an array or an object at the top level");
        return {};
    }
    return value;
}

std::optional<std::string> JSONSerialization::encode(const Value& value, unsigned options, std::string* error) {
    OrderedJSON tree;
    if (!toJSON(value, tree, options & SortedKeys, 1, error)) return std::nullopt;
    try {
        // An indent of 2 spaces for PrettyPrinted, -1 for the compact form. dump throws type_error
        // for a text that is not valid UTF-8, which becomes the message below.
        return tree.dump(options & PrettyPrinted ? 2 : -1);
    } catch (const nlohmann::json::type_error&) {
        setError(error, "JSON cannot carry text that is not valid UTF-8");
        return std::nullopt;
    }
}

bool JSONSerialization::isValidJSONObject(const Value& value) {
    // The whole value is encoded and the text thrown away, so this costs as much as encode.
    return (value.isArray() || value.isDictionary()) && encode(value).has_value();
}
