// Any bytes as a shop reply: the decoder answers a value or a message, and whatever it
// answers can be described, re-encoded and decoded again.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "foundation/JSON.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    Value value = JSONSerialization::decode(text, JSONSerialization::AllowFragments, &error);
    if (value.isAbsent()) return 0;
    (void)value.description();
    if (auto again = JSONSerialization::encode(value)) (void)JSONSerialization::decode(*again);
    return 0;
}
