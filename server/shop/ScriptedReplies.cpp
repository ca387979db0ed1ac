/*
 * Holds test-scripted replies keyed by function path behind one mutex. take hands out fixed
 * replies and takeRewrite hands out body rewriters. Each only serves entries of its own kind, and
 * each counts down times, removing an entry once it is used up. waiting lets a test see whether an
 * entry is still pending.
 */
#include "ScriptedReplies.h"

#include <nlohmann/json.hpp>

namespace testshop {

void ScriptedReplies::script(const std::string& functionPath, ScriptedReply reply) {
    std::lock_guard lock(mutex_);
    // Scripting a path again replaces whatever was still waiting for it.
    replies_[functionPath] = std::move(reply);
}

void ScriptedReplies::clear() {
    std::lock_guard lock(mutex_);
    replies_.clear();
}

std::optional<ShopReply> ScriptedReplies::take(const std::string& functionPath) {
    std::lock_guard lock(mutex_);
    auto found = replies_.find(functionPath);
    // A rewrite entry is left for takeRewrite.
    if (found == replies_.end() || found->second.rewrite) return std::nullopt;
    ShopReply reply;
    reply.body = found->second.body;
    reply.contentType = found->second.contentType;
    reply.delayMs = found->second.delayMs;
    reply.gate = found->second.gate;
    // The log shows the Code the script carries, when it carries a readable one.
    auto parsed = nlohmann::json::parse(reply.body, nullptr, false);
    // Only an integer Code is taken, so {"Code":"0"} or a non-JSON body is logged with 0.
    reply.code = parsed.is_object() && parsed.contains("Code") && parsed["Code"].is_number_integer()
                     ? parsed["Code"].get<int>()
                     : 0;
    // times 1 is removed after one answer and times 3 after three; 0 or less is never decremented
    // and stays until clear.
    if (found->second.times > 0 && --found->second.times == 0) replies_.erase(found);
    return reply;
}

std::function<std::string(const std::string&)> ScriptedReplies::takeRewrite(const std::string& functionPath) {
    std::lock_guard lock(mutex_);
    auto found = replies_.find(functionPath);
    if (found == replies_.end() || !found->second.rewrite) return {};
    auto rewrite = found->second.rewrite;
    if (found->second.times > 0 && --found->second.times == 0) replies_.erase(found);
    return rewrite;
}

bool ScriptedReplies::waiting(const std::string& functionPath) {
    std::lock_guard lock(mutex_);
    // True for both kinds of entry.
    return replies_.count(functionPath) > 0;
}

}  // namespace testshop
