#pragma once
// What the gate must know of a request head before a worker takes it: where the head
// ends and what body follows. It reads the head as the HTTP library's server does (lines
// end at LF, the head at the first line that is CR LF alone, a CR LF line of more than 8 KB
// fails it, header lines are split at their first colon, the method says whether a body is
// read at all), so that a worker is handed exactly the bytes the library will read, and it
// refuses what the library would read another way than a client or an intermediary may mean
// it, or whose body it would wait for without end. fuzz/request_head.cpp holds the two
// readers to the same bytes.

#include <cstddef>
#include <optional>
#include <string_view>

namespace testgate {

struct RequestHead {
    struct Refusal {
        int status;
        const char* why;
    };

    std::size_t length = 0;                    // through the blank line; 0 while incomplete
    std::optional<std::size_t> contentLength;  // the body the library reads; nothing without one
    bool expectsContinue = false;              // "Expect: 100-continue"
    // The gate answers this itself and closes the connection; known as soon as the bytes
    // that decide it have come, often before the head is whole.
    std::optional<Refusal> refusal;

    // The head at the start of the bytes, as far as it has come.
    static RequestHead inspect(std::string_view bytes);
};

}  // namespace testgate
