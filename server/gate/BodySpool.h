#pragma once
// A request body too large to keep in memory while its client sends it: written to a
// temporary file that has no name (nothing is left behind), then read back by the worker.
// Each spool reserves its declared size from a budget the gate shares among its
// connections, so crowds of uploads cannot fill the disk.

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>

namespace testgate {

class BodySpool {
public:
    // A spool in the folder for a body of `bytes`; null when the budget has no room or the
    // file cannot be made.
    static std::unique_ptr<BodySpool> open(const std::string& folder, std::size_t bytes,
                                           std::atomic<std::size_t>& spooled, std::size_t budget);
    ~BodySpool();
    BodySpool(const BodySpool&) = delete;
    BodySpool& operator=(const BodySpool&) = delete;

    bool append(const char* data, std::size_t size);
    // Reads on from where the last read ended; 0 at the end, -1 on failure.
    long read(char* into, std::size_t size);
    std::size_t size() const { return size_; }
    std::size_t unread() const { return size_ - readAt_; }

private:
    BodySpool(int fd, std::size_t reserved, std::atomic<std::size_t>& spooled)
        : fd_(fd), reserved_(reserved), spooled_(spooled) {}

    int fd_;
    std::size_t reserved_;
    std::atomic<std::size_t>& spooled_;
    std::size_t size_ = 0, readAt_ = 0;
};

}  // namespace testgate
