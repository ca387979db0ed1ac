#pragma once
// Property lists (XML and binary) <-> Value.
//
// A property list carries texts, integers, floating numbers, booleans, dates, data,
// arrays and dictionaries; null, absent values and other objects are refused when
// writing. Reading detects the format and answers bad input with the absent value and
// a message.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <optional>
#include <string>

#include "foundation/Value.h"

class PropertyListSerialization {
public:
    enum class Format { XML, Binary };
    enum ReadingOptions : unsigned {
        MutableContainers = 1 << 0,
    };

    static Value decode(const Bytes& data, unsigned options = 0, std::string* error = nullptr,
                        Format* format = nullptr);
    static Value decode(std::string_view data, unsigned options = 0, std::string* error = nullptr,
                        Format* format = nullptr);
    static std::optional<Bytes> encode(const Value& value, Format format, std::string* error = nullptr);
    static bool isValidPropertyList(const Value& value);

    // Whole files. Writing is atomic: a temporary file in the same folder, then a rename,
    // so a reader never sees half a file.
    static Value readFile(const std::string& path, unsigned options = 0, std::string* error = nullptr);
    static bool writeFile(const Value& value, const std::string& path, Format format, std::string* error = nullptr);
};

// Moves a file that cannot be used out of the way, to path + ".corrupt", so that it is
// neither read again nor lost, and logs one line naming the owner and why. Works for
// anything in the file's place, a folder included. Answers where it went.
std::string setAsideUnreadableFile(const std::string& path, const std::string& why, const char* owner);

// Writes bytes to a file atomically (temporary file, flush, rename).
bool writeFileAtomically(const std::string& path, const Bytes& bytes, std::string* error = nullptr);

VELMORA_PLATFORM_EXPORT_END
