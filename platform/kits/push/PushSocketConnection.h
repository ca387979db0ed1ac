#pragma once
// The pieces of the local push socket: one client connection that collects a payload
// until the client closes its sending side.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <string>

class PushSocketConnection {
public:
    explicit PushSocketConnection(int fd) : fd_(fd) {}
    ~PushSocketConnection();
    PushSocketConnection(const PushSocketConnection&) = delete;
    PushSocketConnection& operator=(const PushSocketConnection&) = delete;

    int fd() const { return fd_; }
    // Reads what is there without blocking. A payload longer than a notification may be
    // is cut off and ends the connection; the parser then refuses it.
    void readAvailable();
    // The client has sent everything (or too much, or went away).
    bool isComplete() const { return complete_; }
    const std::string& payload() const { return buffer_; }
    // A one-line answer; a client that no longer listens is not waited for.
    void reply(const std::string& line);

private:
    int fd_;
    std::string buffer_;
    bool complete_ = false;
};

// Whether the process at the other end of a local socket runs as this user.
bool peerIsSameUser(int fd);

VELMORA_PLATFORM_EXPORT_END
