#pragma once
// What the gate must know of a request head before a worker takes it: where the head
// ends and what it says of the body.

#include <cstddef>
#include <optional>
#include <string_view>

namespace testgate {

struct RequestHead {
    std::size_t length = 0;                    // through the blank line; 0 while incomplete
    std::optional<std::size_t> contentLength;  // nothing without one (or with an unreadable one)
    // A Content-Length that is not plain digits, or repeated ones that disagree: the HTTP
    // library would read some other length than the gate, so the request is refused.
    bool lengthUnreadable = false;
    bool chunked = false;                      // a Transfer-Encoding: the body's length is not declared
    bool expectsContinue = false;              // "Expect: 100-continue"

    // The head at the start of the bytes, as far as it has come.
    static RequestHead inspect(std::string_view bytes);
};

}  // namespace testgate
