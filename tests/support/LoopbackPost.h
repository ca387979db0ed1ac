#pragma once
// A JSON post from a loopback address of its own, on a connection of its own, so that the
// shop sees it as another client's; answers the reply's body ("" when there is none).
// headers: more header lines, each ending in "\r\n".

#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <string>

#include "LoopbackConnection.h"

inline std::string postFrom(const std::string& from, int port, const std::string& path, const std::string& json,
                            const std::string& headers = "") {
    int fd = connectFrom(from, port);
    if (fd < 0) return "";
    timeval wait{30, 0};  // a shop that never answers fails the caller instead of hanging it
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    std::string request = "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n" +
                          headers + "Content-Type: application/json\r\nContent-Length: " + std::to_string(json.size()) +
                          "\r\n\r\n" + json;
    for (std::size_t sent = 0; sent < request.size();) {
        auto n = send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            close(fd);
            return "";
        }
        sent += std::size_t(n);
    }
    // The shop closes the connection after its reply.
    std::string reply;
    char buffer[4096];
    for (ssize_t n; (n = recv(fd, buffer, sizeof buffer, 0)) > 0;) reply.append(buffer, std::size_t(n));
    close(fd);
    auto body = reply.find("\r\n\r\n");
    return body == std::string::npos ? "" : reply.substr(body + 4);
}
