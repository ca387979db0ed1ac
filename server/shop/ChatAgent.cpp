/*
 * Answers shop chat with canned replies. The constructor sets a built-in script, and load can
 * replace it with one read from a JSON object. answer returns the reply of the first answer whose
 * keyword occurs in the customer's text, or the fallback if none does. load checks the whole
 * script before it takes the lock and swaps every field together, so a bad script throws and the
 * previous one stays in use. Every reader takes the same mutex.
 */
#include "ChatAgent.h"

#include <stdexcept>

namespace testshop {

namespace {

// Throws unless the key holds a non-empty string, so each of the four texts and every reply must
// be present and non-empty.
std::string requiredScriptText(const nlohmann::json& script, const char* key) {
    auto found = script.find(key);
    if (found == script.end() || !found->is_string() || found->get<std::string>().empty())
        throw std::runtime_error(std::string("chat agent: \"") + key + "\" must be a text");
    return found->get<std::string>();
}

// The goods reply names the goods where it says %s; written out by hand so that the
// script's text is never a format.
std::string withGoods(const std::string& reply, const std::string& title) {
    // Only the first %s is replaced. For example, "有「%s」" with the title "杯" gives "有「杯」", and a
    // reply without %s comes back unchanged.
    auto at = reply.find("%s");
    return at == std::string::npos ? reply : reply.substr(0, at) + title + reply.substr(at + 2);
}

}  // namespace

ChatAgent::ChatAgent()
    : name_("韦尔莫客服"),
      greeting_("您好，欢迎光临韦尔莫，请问有什么可以帮您？"),
      goods_("您咨询的「%s」目前有货，今天下单明天发货。"),
      fallback_("收到，客服正在为您查询，请稍候。") {}

void ChatAgent::load(const nlohmann::json& script) {
    if (!script.is_object()) throw std::runtime_error("chat agent: the script must be an object");
    auto name = requiredScriptText(script, "Name"), greeting = requiredScriptText(script, "Greeting");
    auto goods = requiredScriptText(script, "Goods"), fallback = requiredScriptText(script, "Fallback");
    std::vector<Answer> answers;
    auto list = script.find("Answers");
    if (list != script.end()) {
        if (!list->is_array()) throw std::runtime_error("chat agent: \"Answers\" must be a list");
        for (auto& entry : *list) {
            Answer answer;
            answer.reply = requiredScriptText(entry, "Reply");
            auto keywords = entry.find("Keywords");
            if (keywords == entry.end() || !keywords->is_array())
                throw std::runtime_error("chat agent: every answer needs \"Keywords\"");
            // Keywords that are not strings, or are empty, are skipped, so an answer can end up
            // with none and then never match.
            for (auto& keyword : *keywords)
                if (keyword.is_string() && !keyword.get<std::string>().empty())
                    answer.keywords.push_back(keyword.get<std::string>());
            answers.push_back(std::move(answer));
        }
    }
    std::lock_guard lock(mutex_);
    name_ = std::move(name);
    greeting_ = std::move(greeting);
    goods_ = std::move(goods);
    fallback_ = std::move(fallback);
    answers_ = std::move(answers);
}

std::string ChatAgent::name() const {
    std::lock_guard lock(mutex_);
    return name_;
}

std::string ChatAgent::greeting() const {
    std::lock_guard lock(mutex_);
    return greeting_;
}

std::string ChatAgent::answer(const std::string& text) const {
    std::lock_guard lock(mutex_);
    // Answers and their keywords are tried in script order, so an earlier answer wins. Matching is
    // a plain byte substring search.
    for (auto& answer : answers_)
        for (auto& keyword : answer.keywords)
            if (text.find(keyword) != std::string::npos) return answer.reply;
    return fallback_;
}

std::string ChatAgent::answerGoods(const std::string& goodsTitle) const {
    std::lock_guard lock(mutex_);
    return withGoods(goods_, goodsTitle);
}

}  // namespace testshop
