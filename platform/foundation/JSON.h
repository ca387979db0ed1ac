#pragma once
// JSON text <-> Value.
//
// Decoding keeps integers, floating numbers and booleans apart, gives immutable
// containers unless asked for mutable ones, and answers a text that is not JSON with
// the absent value and a message saying what is wrong and where. Encoding refuses the
// kinds JSON cannot carry (dates, data, other objects, non-finite numbers).

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <optional>
#include <string>
#include <string_view>

#include "foundation/Value.h"

class JSONSerialization {
public:
    enum ReadingOptions : unsigned {
        MutableContainers = 1 << 0,  // arrays and dictionaries come out mutable
        AllowFragments = 1 << 2,     // a top level that is not an array or a dictionary
    };
    enum WritingOptions : unsigned {
        PrettyPrinted = 1 << 0,
        SortedKeys = 1 << 1,
    };

    // Nesting deeper than this is refused rather than risked.
    static constexpr std::size_t kMaxDepth = 1024;

    // The decoded value, or the absent value with *error set.
    static Value decode(std::string_view json, unsigned options = 0, std::string* error = nullptr);
    // The JSON text, or nothing with *error set.
    static std::optional<std::string> encode(const Value& value, unsigned options = 0,
                                             std::string* error = nullptr);
    // Whether encode would accept the value as a top-level object (an array or dictionary
    // whose contents JSON can carry).
    static bool isValidJSONObject(const Value& value);
};

VELMORA_PLATFORM_EXPORT_END
