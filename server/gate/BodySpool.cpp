/*
 * Keeps a request body in an unnamed temporary file and counts its bytes against two shared rooms,
 * the gate's and the client's. open makes the file. append checks for room, then writes at the
 * current end and adds what it wrote to both rooms. read moves a cursor forward over the written
 * bytes, and the destructor gives all of them back.
 */
#include "BodySpool.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

namespace testgate {

namespace {

int namelessFile(const std::string& folder) {
    auto where = folder.empty() ? std::filesystem::temp_directory_path().string() : folder;
    // O_TMPFILE opens an unnamed file in the folder given, or in the system temporary folder when
    // the folder is empty.
    int fd = ::open(where.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
    // A file system without O_TMPFILE: a named file, unlinked at once.
    std::string pattern = where + "/body-XXXXXX";
    fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd >= 0) ::unlink(pattern.c_str());
    return fd;
}

}  // namespace

std::unique_ptr<BodySpool> BodySpool::open(const std::string& folder, std::shared_ptr<SpoolRoom> ofGate,
                                           std::shared_ptr<SpoolRoom> ofClient, MakeRoom makeRoom) {
    int fd = namelessFile(folder);
    if (fd < 0) return nullptr;
    return std::unique_ptr<BodySpool>(new BodySpool(fd, std::move(ofGate), std::move(ofClient), std::move(makeRoom)));
}

BodySpool::~BodySpool() {
    ::close(fd_);
    // append added each written byte to both rooms, so the whole size goes back to each.
    ofGate_->used -= size_;
    ofClient_->used -= size_;
}

// One thread appends to every spool of a gate; the others only give room back. An address
// past its own share is refused, whatever the gate could free for it.
bool BodySpool::roomFor(std::size_t size) {
    // With a client limit of 100, 90 used and 20 asked for, this returns false before the gate's
    // room is looked at.
    if (ofClient_->used.load() + size > ofClient_->limit) return false;
    if (ofGate_->used.load() + size <= ofGate_->limit) return true;
    return makeRoom_ && makeRoom_(size);
}

bool BodySpool::append(const char* data, std::size_t size) {
    if (!roomFor(size)) {
        outOfRoom_ = true;
        return false;
    }
    while (size > 0) {
        // Writing at offset size_ appends without relying on the file offset. A short write loops,
        // and each part is counted in both rooms as it lands.
        auto wrote = ::pwrite(fd_, data, size, static_cast<off_t>(size_));
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        data += wrote;
        size -= static_cast<std::size_t>(wrote);
        size_ += static_cast<std::size_t>(wrote);
        ofGate_->used += static_cast<std::size_t>(wrote);
        ofClient_->used += static_cast<std::size_t>(wrote);
    }
    return true;
}

long BodySpool::read(char* into, std::size_t size) {
    // Clamped to what is unread, so a read at the end returns 0 without calling pread.
    if (size > unread()) size = unread();
    if (size == 0) return 0;
    for (;;) {
        auto got = ::pread(fd_, into, size, static_cast<off_t>(readAt_));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return -1;
        readAt_ += static_cast<std::size_t>(got);
        return got;
    }
}

}  // namespace testgate
