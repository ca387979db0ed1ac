/*
 * Builds the launch options from how the process was started. The first --push-payload argument,
 * or else the VELMORA_PUSH_PAYLOAD variable, is parsed as a remote-notification payload and stored
 * under the remote-notification key of an otherwise empty dictionary.
 */
#include "uikit/UIApplicationLaunchOptions.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/Log.h"
#include "uikit/RemoteNotificationPayload.h"
#include "uikit/UIApplication.h"

namespace {
constexpr const char* kPayloadFlag = "--push-payload";
constexpr const char* kPayloadVariable = "VELMORA_PUSH_PAYLOAD";

// Scans argv from index 1, skipping null entries, and the first flag found wins: either a separate
// argument followed by its value, or --push-payload=value, which answers a pointer just past the
// '='.
const char* payloadArgument(int argc, char** argv) {
    if (!argv) return nullptr;
    for (int i = 1; i < argc; ++i) {
        if (!argv[i]) continue;
        if (std::strcmp(argv[i], kPayloadFlag) == 0) {
            if (i + 1 < argc && argv[i + 1]) return argv[i + 1];
            NSLog("%s needs a JSON payload after it; starting without one", kPayloadFlag);
            // A flag with nothing after it answers null, so the caller then falls back to the
            // environment variable.
            return nullptr;
        }
        std::string arg = argv[i];
        std::string prefix = std::string(kPayloadFlag) + "=";
        if (arg.rfind(prefix, 0) == 0) return argv[i] + prefix.size();
    }
    return nullptr;
}
}  // namespace

Value UIApplicationLaunchOptionsFromArguments(int argc, char** argv) {
    Value options = Value::mutableDictionary();
    const char* text = payloadArgument(argc, argv);
    if (!text) text = std::getenv(kPayloadVariable);
    // An empty value, as from --push-payload= with nothing after it, gives empty options without
    // looking at the environment.
    if (!text || !*text) return options.copy();
    std::string error;
    Value payload = RemoteNotificationPayload::parse(text, &error);
    if (payload.isAbsent()) NSLog("Launch push payload refused: %s", error.c_str());
    else options.set(UIApplicationLaunchOptionsRemoteNotificationKey, payload);
    return options.copy();
}
