#pragma once
// Replies a test puts in place of the shop's own for a path: a Code as text, no Code,
// a body that is not JSON, a late or held answer, or the shop's own reply changed on its way.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "ReplyGate.h"
#include "ShopReply.h"

namespace testshop {

struct ScriptedReply {
    std::string body;
    std::string contentType = "application/json; charset=utf-8";
    int delayMs = 0;
    int times = 1;  // how many requests it answers; 0 or less: every one until cleared
    // When set, the shop answers as usual and sends this function of its own body instead
    // (`body`, `delayMs` and `gate` unused), as a meddler between the shop and the app would.
    std::function<std::string(const std::string& shopBody)> rewrite = nullptr;
    // When set, the answer waits until the test opens the gate (or the shop stops).
    std::shared_ptr<ReplyGate> gate = nullptr;
};

class ScriptedReplies {
public:
    void script(const std::string& functionPath, ScriptedReply reply);
    void clear();
    // The scripted reply for the next request to this path, if any (not a rewrite).
    std::optional<ShopReply> take(const std::string& functionPath);
    // The rewrite scripted for the next request to this path, if any.
    std::function<std::string(const std::string&)> takeRewrite(const std::string& functionPath);
    // Whether a scripted reply still waits for a request to the path; a test that scripts
    // one reply after another waits until the first was taken.
    bool waiting(const std::string& functionPath);

private:
    std::mutex mutex_;
    std::map<std::string, ScriptedReply> replies_;
};

}  // namespace testshop
