#pragma once
// A request body too large to keep in memory while its client sends it: written to a
// temporary file that has no name (nothing is left behind), then read back by the worker.
// What the spools of a gate hold at once is counted against the gate's room, so crowds of
// uploads cannot fill the disk, and against the room of the client's address, so one
// address cannot take all of it; bytes count as they come, not as declared, so a client
// that declares much and sends little takes no room from others. When the gate's room is
// short, the spool may ask for room to be made (by other bodies giving way).

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace testgate {

// Room for spooled bytes, shared by the spools that count against it.
struct SpoolRoom {
    explicit SpoolRoom(std::size_t limit) : limit(limit) {}
    const std::size_t limit;
    std::atomic<std::size_t> used{0};
};

class BodySpool {
public:
    // Frees room for this many more bytes in the gate's room; false when it cannot.
    using MakeRoom = std::function<bool(std::size_t bytes)>;

    // A spool in the folder, its bytes counted in both rooms; null when the file cannot be
    // made. `makeRoom`, when given, is asked before the gate's room would refuse bytes.
    static std::unique_ptr<BodySpool> open(const std::string& folder, std::shared_ptr<SpoolRoom> ofGate,
                                           std::shared_ptr<SpoolRoom> ofClient, MakeRoom makeRoom = {});
    ~BodySpool();
    BodySpool(const BodySpool&) = delete;
    BodySpool& operator=(const BodySpool&) = delete;

    // False when a room has no space for the bytes or the file cannot take them.
    bool append(const char* data, std::size_t size);
    // Reads on from where the last read ended; 0 at the end, -1 on failure.
    long read(char* into, std::size_t size);
    std::size_t size() const { return size_; }
    std::size_t unread() const { return size_ - readAt_; }
    // An append was refused because a room had no space.
    bool outOfRoom() const { return outOfRoom_; }

private:
    BodySpool(int fd, std::shared_ptr<SpoolRoom> ofGate, std::shared_ptr<SpoolRoom> ofClient, MakeRoom makeRoom)
        : fd_(fd), ofGate_(std::move(ofGate)), ofClient_(std::move(ofClient)), makeRoom_(std::move(makeRoom)) {}
    // Room for the bytes in both rooms, made in the gate's when it is short and can be.
    bool roomFor(std::size_t size);

    int fd_;
    std::shared_ptr<SpoolRoom> ofGate_, ofClient_;
    MakeRoom makeRoom_;
    std::size_t size_ = 0, readAt_ = 0;
    bool outOfRoom_ = false;
};

}  // namespace testgate
