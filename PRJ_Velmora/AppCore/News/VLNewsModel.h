#pragma once
// One message of the message centre: a customer-service chat message or a message of
// the server. A text the message does not carry is unset, which equals nothing.

#include <memory>
#include <optional>
#include <string>

#include "foundation/Value.h"

class VLNewsModel : public NSObject {
public:
    std::string className() const override { return "VLNewsModel"; }

    std::optional<std::string> title;
    std::optional<std::string> content;
    std::optional<std::string> time;
    std::optional<std::string> messageID;
    std::optional<std::string> msgType;  // "1" system message, "2" discount message
    std::optional<std::string> urlStr;

    // A new model of a server message record; nullptr unless the object is a dictionary.
    static std::shared_ptr<VLNewsModel> modelNewDic(const Value& object);
    // Fills the texts from a message record (ID, Title, MsgContent, CreateTimeStr, MsgType, Url).
    void modelNewDicInto(const Value& record);
};
