/*
 * Owns one accepted client socket and closes it on destruction. It reads into a buffer until end
 * of stream, an error or the size limit, and sends one reply without waiting. peerIsSameUser
 * compares the peer credentials the kernel reports with this process's user id.
 */
#include "kits/push/PushSocketConnection.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include <sys/socket.h>
#include <unistd.h>

#include "uikit/RemoteNotificationPayload.h"

PushSocketConnection::~PushSocketConnection() {
    if (fd_ >= 0) ::close(fd_);
}

void PushSocketConnection::readAvailable() {
    char chunk[2048];
    while (!complete_) {
        ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
        if (n < 0 && errno == EINTR) continue;
        // Nothing more for now; complete_ stays false, so a later call carries on reading.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        if (n <= 0) {
            complete_ = true;
            return;
        }
        buffer_.append(chunk, static_cast<std::size_t>(n));
        // The check follows the append, so the buffer can exceed kMaxBytes by at most one
        // 2048-byte chunk.
        if (buffer_.size() > RemoteNotificationPayload::kMaxBytes) complete_ = true;
    }
}

void PushSocketConnection::reply(const std::string& line) {
    [[maybe_unused]] auto n = ::send(fd_, line.data(), line.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
}

bool peerIsSameUser(int fd) {
    ucred peer{};
    socklen_t size = sizeof peer;
    // A failed lookup counts as a different user.
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0) return false;
    return peer.uid == ::getuid();
}
