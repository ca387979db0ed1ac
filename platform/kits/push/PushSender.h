#pragma once
// The sending side of the local push socket (velmora-push, tests): one payload out, the
// app's one-line answer back. Blocks until the app answers, so it runs off the main loop.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <string>

struct PushSendResult {
    bool delivered = false;
    std::string message;  // the app's answer, or why it could not be reached
};

PushSendResult sendPushPayload(const std::string& socketPath, const std::string& payload);
// A customer-service chat message (a JSON object) for the chat library.
PushSendResult sendChatMessage(const std::string& socketPath, const std::string& message);

VELMORA_PLATFORM_EXPORT_END
