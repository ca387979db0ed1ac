/*
 * Connects to the push socket as a client, writes the whole payload, and closes its sending side
 * so the app's reader sees the end. It then reads until the app closes and maps the trimmed answer
 * to a result. Ten-second limits on both directions bound each blocking call. sendChatMessage only
 * puts the chat marker line in front of the message.
 */
#include "kits/push/PushSender.h"

#include <cerrno>
#include <cstring>

#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include "kits/push/LocalPushService.h"

PushSendResult sendPushPayload(const std::string& socketPath, const std::string& payload) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path also needs room for the closing null, hence >= rather than >; the memcpy copies
    // size() + 1 bytes to include it.
    if (socketPath.size() >= sizeof address.sun_path) return {false, "socket path too long: " + socketPath};
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);

    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return {false, std::string("cannot make a socket: ") + std::strerror(errno)};
    // An app that stops answering must not hang the sender.
    timeval limit{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        std::string why = std::strerror(errno);
        ::close(fd);
        return {false, "no app is receiving pushes at " + socketPath + " (" + why + ")"};
    }
    std::size_t sent = 0;
    while (sent < payload.size()) {
        // MSG_NOSIGNAL turns a closed peer into an error instead of a SIGPIPE; a failure or a
        // timeout stops sending, and the app's answer then decides the result.
        ssize_t n = ::send(fd, payload.data() + sent, payload.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        sent += static_cast<std::size_t>(n);
    }
    ::shutdown(fd, SHUT_WR);
    std::string answer;
    char chunk[512];
    while (true) {
        ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        answer.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fd);
    while (!answer.empty() && (answer.back() == '\n' || answer.back() == '\r')) answer.pop_back();
    if (answer == "ok") return {true, "delivered"};
    if (answer.empty()) return {false, "the app closed the connection without an answer"};
    return {false, answer};
}

PushSendResult sendChatMessage(const std::string& socketPath, const std::string& message) {
    return sendPushPayload(socketPath, LocalPushService::kChatPrefix + message);
}
