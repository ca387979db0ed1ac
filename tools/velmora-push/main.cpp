// velmora-push: sends a remote-notification payload to the Velmora app running on this
// machine (as this user), as the push service would.
//
//   velmora-push '{"aps":{"alert":"新品上架"},"data":"{\"ActionType\":40,...}"}'
//   velmora-push --file payload.json
//   velmora-push -            (payload from standard input)
//   velmora-push --chat '{"userName":"客服","settingId":"kf_1","type":"text","content":"您好"}'
//                             a customer-service chat message instead of a push
//   --socket PATH             another app's socket (default: the app's data folder,
//                             under VELMORA_HOME when set)

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "kits/push/PushSender.h"
#include "kits/push/LocalPushService.h"
#include "uikit/RemoteNotificationPayload.h"

namespace {
int usage() {
    std::cerr << "usage: velmora-push [--socket PATH] [--chat] (JSON | --file FILE | -)\n";
    return 2;
}

bool readAll(std::istream& in, std::string& out) {
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return !in.bad();
}
}  // namespace

int main(int argc, char** argv) {
    std::string socketPath;
    std::string payload;
    bool havePayload = false;
    bool chat = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--socket" && i + 1 < argc) {
            socketPath = argv[++i];
        } else if ((arg == "--file" || arg == "-f") && i + 1 < argc) {
            std::ifstream file(argv[++i], std::ios::binary);
            if (!file || !readAll(file, payload)) {
                std::cerr << "velmora-push: cannot read " << argv[i] << "\n";
                return 1;
            }
            havePayload = true;
        } else if (arg == "--chat") {
            chat = true;
        } else if (arg == "-") {
            readAll(std::cin, payload);
            havePayload = true;
        } else if (arg == "--help" || arg == "-h") {
            usage();
            return 0;
        } else if (!havePayload && arg.rfind("--", 0) != 0) {
            payload = arg;
            havePayload = true;
        } else {
            return usage();
        }
    }
    if (!havePayload) return usage();

    // Refused here already, so a typo is explained without a running app.
    std::string error;
    Value parsed = RemoteNotificationPayload::parse(payload, &error);
    if (chat && !parsed.isAbsent() && !parsed["type"].isText()) error = "a chat message needs a \"type\" text";
    if (parsed.isAbsent() || !error.empty()) {
        std::cerr << "velmora-push: " << error << "\n";
        return 1;
    }
    if (socketPath.empty()) socketPath = LocalPushService::socketPath();
    auto result = chat ? sendChatMessage(socketPath, payload) : sendPushPayload(socketPath, payload);
    (result.delivered ? std::cout : std::cerr) << "velmora-push: " << result.message << "\n";
    return result.delivered ? 0 : 1;
}
