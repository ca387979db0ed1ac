/*
 * Reads a URL query into a dictionary and percent-decodes text, both through uriparser.
 */
#include "kits/url/URLQuery.h"

#include <uriparser/Uri.h>

Value URLQueryItems(std::string_view query) {
    Value items = Value::mutableDictionary();
    // Every path returns a copy of the mutable dictionary, which is empty when the query is empty
    // or cannot be dissected.
    if (query.empty()) return items.copy();
    UriQueryListA* list = nullptr;
    if (uriDissectQueryMallocExA(&list, nullptr, query.data(), query.data() + query.size(), URI_FALSE,
                               URI_BR_DONT_TOUCH) != URI_SUCCESS)
        return items.copy();
    for (auto* item = list; item; item = item->next)
        if (item->key) items.set(item->key, Value(item->value ? item->value : ""));
    // Freed only after the loop, since the keys and values point into the list.
    uriFreeQueryListA(list);
    return items.copy();
}

std::string URLPercentDecoded(std::string_view text) {
    std::string buffer(text);
    // Unescaping works in place and ends the text with a NUL where it got shorter.
    const char* end = uriUnescapeInPlaceExA(buffer.data(), URI_FALSE, URI_BR_DONT_TOUCH);
    // end points at the NUL written after the decoded text, so the resize drops the leftover
    // bytes; "a%20b" shrinks from 5 bytes to 3.
    buffer.resize(static_cast<std::size_t>(end - buffer.data()));
    return buffer;
}
