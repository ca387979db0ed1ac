#pragma once
// The push service's end on this machine. The platform's push service delivers a remote
// notification to the application; here that delivery is a local Unix socket in the app's
// data folder (<home>/Library/Push/push.sock, folder 0700, socket 0600, peers of other
// users refused). A client connects, writes one JSON payload, closes its sending side and
// reads one line back: "ok" or "error: <why>". An accepted payload reaches the
// application delegate's receive-notification callback on the main run loop.
//
// The socket is watched by the main run loop between turns (it registers as one of the
// loop's event sources), so nothing blocks and no app code runs on another thread.
// `velmora-push` is the command that sends to it.
//
// A message that starts with the line "chat" carries a customer-service chat message
// instead (a JSON object with userName, settingId, type, content) for the chat library.
//
// While the service runs, the application can register for remote notifications: it
// gets this installation's device token (32 random bytes kept in the same folder).

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <memory>
#include <string>
#include <string_view>

#include "foundation/Value.h"

class LocalPushService {
public:
    static LocalPushService& shared();

    // Where the socket lives for the current sandbox home; nothing is created.
    static std::string socketPath();

    // Starts listening; answers whether it listens. Calling it again while it runs does
    // nothing. A socket another running app still answers on is left alone.
    bool start();
    void stop();
    bool isRunning() const;

    // Hands a payload to the application as the service would (on a later turn of the
    // main loop), or refuses it with *error saying why.
    bool deliver(std::string_view json, std::string* error = nullptr);
    // The same for a chat message, handed to the chat library on a later turn.
    bool deliverChatMessage(std::string_view json, std::string* error = nullptr);
    // What a socket client sent: a chat message after kChatPrefix, else a push payload.
    bool deliverMessage(std::string_view text, std::string* error = nullptr);
    static constexpr const char* kChatPrefix = "chat\n";

    // This installation's device token; made on first use.
    static Bytes deviceToken();

    void resetForTesting() { stop(); }

    struct Listener;

private:
    LocalPushService() = default;
    std::shared_ptr<Listener> listener_;
};

VELMORA_PLATFORM_EXPORT_END
