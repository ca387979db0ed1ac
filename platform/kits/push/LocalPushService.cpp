/*
 * Runs a local push endpoint: a Unix socket in a private folder under the app's home, watched from
 * the main run loop. When a connection's payload is complete, it is delivered as a remote
 * notification, or as a chat message when it starts with the chat prefix, and the client gets an
 * ok or error line back. start also gives the application a device token stored in the same
 * folder, and stop withdraws it.
 */
#include "kits/push/LocalPushService.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "foundation/Log.h"
#include "foundation/PropertyList.h"
#include "foundation/RunLoop.h"
#include "foundation/Sandbox.h"
#include "kits/chat/ChatService.h"
#include "kits/push/PushSocketConnection.h"
#include "uikit/RemoteNotificationPayload.h"
#include "uikit/UIApplication.h"

namespace fs = std::filesystem;

namespace {
std::string pushFolder() { return Sandbox::homeDirectory() + "/Library/Push"; }

bool makePrivateFolder(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec) return false;
    // Creating the folder is not enough: chmod 0700 keeps other users out of it, and a failed
    // chmod counts as failure.
    return ::chmod(path.c_str(), 0700) == 0;
}

// Whether another process still answers on the socket file.
bool someoneListens(const sockaddr_un& address) {
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    // A successful connect means a live listener; a refused connect or a missing file means the
    // path is free or stale.
    bool answers = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return answers;
}
}  // namespace

// The listening socket and its open connections, watched from the main loop.
struct LocalPushService::Listener {
    int fd = -1;
    int waiterId = 0;
    std::string path;
    std::vector<std::unique_ptr<PushSocketConnection>> connections;

    ~Listener() {
        // The source is removed first, so the loop stops polling descriptors that are about to
        // close; the file is unlinked so the next start finds nothing left over.
        if (waiterId) RunLoop::main().removeDescriptorSource(waiterId);
        connections.clear();
        if (fd >= 0) {
            ::close(fd);
            ::unlink(path.c_str());
        }
    }

    void acceptPending() {
        while (true) {
            int client = ::accept4(fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            // The listening socket is non-blocking, so accept4 fails once no client is waiting,
            // and the loop ends.
            if (client < 0) return;
            if (!peerIsSameUser(client)) {
                PushSocketConnection refused(client);
                refused.reply("error: pushes are only taken from the same user\n");
                NSLog("Push refused: a process of another user connected");
                continue;
            }
            // A slow or idle client must not pile up descriptors.
            if (connections.size() >= kMaxConnections) connections.erase(connections.begin());
            connections.push_back(std::make_unique<PushSocketConnection>(client));
        }
    }

    // The listening socket first, then each connection, in the loop's wait.
    void watch(std::vector<pollfd>& fds) const {
        fds.push_back({fd, POLLIN, 0});
        for (auto& c : connections) fds.push_back({c->fd(), POLLIN, 0});
    }

    // polled follows the order watch wrote: entry 0 is the listening socket and entry i is
    // connections[i − 1].
    void handle(const pollfd* polled, std::size_t count) {
        if (count == 0) return;
        // Connections first: accepting may drop the oldest and shift the list.
        for (std::size_t i = 1; i < count && i - 1 < connections.size(); ++i)
            if (polled[i].revents) connections[i - 1]->readAvailable();
        // Each complete connection is delivered, answered and dropped here; incomplete ones stay
        // for later reads.
        std::erase_if(connections, [](const std::unique_ptr<PushSocketConnection>& c) {
            if (!c->isComplete()) return false;
            std::string error;
            bool ok = LocalPushService::shared().deliverMessage(c->payload(), &error);
            c->reply(ok ? "ok\n" : "error: " + error + "\n");
            if (!ok) NSLog("Push refused: %s", error.c_str());
            return true;
        });
        if (polled[0].revents) acceptPending();
    }

    static constexpr std::size_t kMaxConnections = 16;
};

LocalPushService& LocalPushService::shared() {
    static LocalPushService* service = new LocalPushService();  // lives until the process ends
    return *service;
}

std::string LocalPushService::socketPath() { return pushFolder() + "/push.sock"; }

bool LocalPushService::isRunning() const { return listener_ != nullptr; }

bool LocalPushService::start() {
    if (listener_) return true;
    std::string path = socketPath();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path must hold the path plus its terminating zero, so a path exactly as long as sun_path
    // is already too long.
    if (path.size() >= sizeof address.sun_path) {
        NSLog("Push delivery off: the socket path %s is too long for a local socket", path.c_str());
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    if (!makePrivateFolder(pushFolder())) {
        NSLog("Push delivery off: cannot make %s private", pushFolder().c_str());
        return false;
    }
    if (someoneListens(address)) {
        NSLog("Push delivery off: another app already receives pushes at %s", path.c_str());
        return false;
    }
    ::unlink(path.c_str());  // left behind by an app that ended without closing it

    auto listener = std::make_shared<Listener>();
    listener->path = path;
    listener->fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    // If any step fails, the listener made here is destroyed on return, which closes a descriptor
    // that was already opened and unlinks the path.
    if (listener->fd < 0 || ::bind(listener->fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(path.c_str(), 0600) != 0 || ::listen(listener->fd, 8) != 0) {
        NSLog("Push delivery off: cannot listen at %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    // The loop may still hold a copy of these after stop(): they check that the listener lives.
    std::weak_ptr<Listener> weak = listener;
    listener->waiterId = RunLoop::main().addDescriptorSource(
        {[weak](std::vector<pollfd>& fds, double&) {
             if (auto strong = weak.lock()) strong->watch(fds);
         },
         [weak](const pollfd* polled, std::size_t count) {
             if (auto strong = weak.lock()) strong->handle(polled, count);
         }});
    // listener_ is set only after the source is registered, so isRunning is true only for a
    // listener the loop watches.
    listener_ = std::move(listener);
    UIApplication::sharedApplication()->setDeviceTokenForRemoteNotifications(deviceToken());
    return true;
}

void LocalPushService::stop() {
    if (!listener_) return;
    // Destroying the listener removes the loop source, closes every socket and unlinks the socket
    // file.
    listener_.reset();
    UIApplication::sharedApplication()->setDeviceTokenForRemoteNotifications(std::nullopt);
}

bool LocalPushService::deliver(std::string_view json, std::string* error) {
    Value payload = RemoteNotificationPayload::parse(json, error);
    // A payload that fails to parse is refused at once with the parser's error. A valid one is
    // only queued, so true means accepted, not yet handled by the application.
    if (payload.isAbsent()) return false;
    RunLoop::main().dispatchAsync([payload] { UIApplication::sharedApplication()->receiveRemoteNotification(payload); });
    return true;
}

bool LocalPushService::deliverChatMessage(std::string_view json, std::string* error) {
    Value message = RemoteNotificationPayload::parse(json, error);
    if (message.isAbsent()) return false;
    if (!message["type"].isText()) {
        if (error) *error = "chat message needs a \"type\" text, like {\"userName\":\"客服\",\"type\":\"text\",\"content\":\"...\"}";
        return false;
    }
    RunLoop::main().dispatchAsync([message] { ChatService::shared().receiveMessage(message); });
    return true;
}

bool LocalPushService::deliverMessage(std::string_view text, std::string* error) {
    // Text that starts with kChatPrefix is a chat message; the prefix is cut off before parsing,
    // and all other text goes to the notification path.
    if (text.substr(0, std::char_traits<char>::length(kChatPrefix)) == kChatPrefix)
        return deliverChatMessage(text.substr(std::char_traits<char>::length(kChatPrefix)), error);
    return deliver(text, error);
}

Bytes LocalPushService::deviceToken() {
    constexpr std::size_t kTokenBytes = 32;
    std::string file = pushFolder() + "/device-token";
    Bytes token;
    std::error_code ec;
    // A directory or other non-file at the token's path is moved aside rather than read.
    if (std::filesystem::exists(file, ec) && !std::filesystem::is_regular_file(file, ec)) {
        setAsideUnreadableFile(file, "not a file", "LocalPushService");
    } else {
        std::ifstream in(file, std::ios::binary);
        token.assign(std::istreambuf_iterator<char>(in), {});
    }
    // A stored token is reused only if it is exactly 32 bytes; a missing, shorter or longer file
    // leads to a new random token.
    if (token.size() == kTokenBytes) return token;
    std::random_device random;
    token.resize(kTokenBytes);
    // Each byte takes the low 8 bits of one random_device draw.
    for (auto& byte : token) byte = static_cast<std::uint8_t>(random());
    if (makePrivateFolder(pushFolder())) {
        // The new token is written with mode 0600. If the folder or file cannot be made, the token
        // is still returned, but the next call will generate a different one.
        int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd >= 0) {
            [[maybe_unused]] auto n = ::write(fd, token.data(), token.size());
            ::close(fd);
        }
    }
    return token;
}
