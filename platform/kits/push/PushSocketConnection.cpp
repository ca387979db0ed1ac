#include "kits/push/PushSocketConnection.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include <poll.h>
#include <sys/eventfd.h>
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
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        if (n <= 0) {
            complete_ = true;
            return;
        }
        buffer_.append(chunk, static_cast<std::size_t>(n));
        if (buffer_.size() > RemoteNotificationPayload::kMaxBytes) complete_ = true;
    }
}

void PushSocketConnection::reply(const std::string& line) {
    [[maybe_unused]] auto n = ::send(fd_, line.data(), line.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
}

PushSocketWaker::PushSocketWaker() : eventFd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

PushSocketWaker::~PushSocketWaker() {
    if (eventFd_ >= 0) ::close(eventFd_);
}

void PushSocketWaker::wake() {
    if (eventFd_ < 0) return;
    std::uint64_t one = 1;
    [[maybe_unused]] auto n = ::write(eventFd_, &one, sizeof one);
}

std::vector<bool> PushSocketWaker::pollReadable(const std::vector<int>& fds, double maxWait) {
    std::vector<pollfd> polled;
    for (int fd : fds) polled.push_back({fd, POLLIN, 0});
    if (eventFd_ >= 0) polled.push_back({eventFd_, POLLIN, 0});
    int ms = maxWait <= 0 ? 0 : static_cast<int>(std::min(maxWait, 3600.0) * 1000.0);
    int n = ::poll(polled.data(), polled.size(), ms);
    std::vector<bool> ready(fds.size(), false);
    if (n <= 0) return ready;
    for (std::size_t i = 0; i < fds.size(); ++i) ready[i] = polled[i].revents != 0;
    if (eventFd_ >= 0 && polled.back().revents) {
        std::uint64_t count;
        [[maybe_unused]] auto r = ::read(eventFd_, &count, sizeof count);
    }
    return ready;
}

bool peerIsSameUser(int fd) {
    ucred peer{};
    socklen_t size = sizeof peer;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0) return false;
    return peer.uid == ::getuid();
}
