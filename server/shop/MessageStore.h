#pragma once
// The customers' messages of the message centre: system and discount notices, each with
// the content record (Action) that it opens.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "ShopDatabase.h"

namespace testshop {

struct MessageRecord {
    std::int64_t id = 0;  // 0 when adding: the store picks one
    std::int64_t cusNo = 0;
    std::string title, content;
    std::string createTime;  // as shown, "yyyy-MM-dd HH:mm"
    std::string msgType;     // "1" system message, "2" discount message
    std::string url;
    nlohmann::json action;   // a content record or a catalogue reference, or null
};

class MessageStore {
public:
    explicit MessageStore(ShopDatabase& database);

    // Answers the message's id; a message whose id is taken is not added again (0).
    std::int64_t add(const MessageRecord& message);
    // The customer's messages, newest first.
    std::vector<MessageRecord> list(std::int64_t cusNo, std::int64_t skip, std::int64_t take);

private:
    ShopDatabase& database_;
};

}  // namespace testshop
