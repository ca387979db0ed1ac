// Any bytes as a preferences, settings or keychain file: the reader answers a value or a
// message, never stops the process, and what it answers can be written again.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "foundation/PropertyList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    Value value = PropertyListSerialization::decode(bytes, PropertyListSerialization::MutableContainers, &error);
    if (value.isAbsent()) return 0;
    (void)value.description();
    for (auto format : {PropertyListSerialization::Format::XML, PropertyListSerialization::Format::Binary})
        if (auto again = PropertyListSerialization::encode(value, format)) (void)PropertyListSerialization::decode(*again);
    return 0;
}
