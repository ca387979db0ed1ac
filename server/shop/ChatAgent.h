#pragma once
// The customer-service agent that answers the chat library's visitors on the demo shop:
// a greeting when a chat opens, answers picked by keywords, one for a goods link and a
// fallback. Its script is demo data (chat/agent.json):
//   {"Name": "...", "Greeting": "...", "Goods": "... %s ...", "Fallback": "...",
//    "Answers": [{"Keywords": ["发货", ...], "Reply": "..."}, ...]}

#include <nlohmann/json.hpp>

#include <mutex>
#include <string>
#include <vector>

namespace testshop {

class ChatAgent {
public:
    ChatAgent();
    // Throws std::runtime_error saying what is missing; the agent is unchanged then.
    void load(const nlohmann::json& script);

    std::string name() const;
    std::string greeting() const;
    // The reply of the first answer one of whose keywords the text contains; else the fallback.
    std::string answer(const std::string& text) const;
    // The reply to a goods link, naming the goods.
    std::string answerGoods(const std::string& goodsTitle) const;

private:
    struct Answer {
        std::vector<std::string> keywords;
        std::string reply;
    };
    mutable std::mutex mutex_;
    std::string name_, greeting_, goods_, fallback_;
    std::vector<Answer> answers_;
};

}  // namespace testshop
