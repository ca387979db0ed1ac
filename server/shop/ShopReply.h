#pragma once
// What the shop sends back for one request: as a rule the envelope {Code, Data, Message},
// always with HTTP status 200; scripted replies may carry any body.

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

#include "ReplyGate.h"
#include "ShopCodes.h"

namespace testshop {

struct ShopReply {
    std::string body;
    std::string contentType = "application/json; charset=utf-8";
    int code = 200;    // the envelope code, for the request log
    int delayMs = 0;   // scripted replies may hold back the answer
    std::shared_ptr<ReplyGate> gate = nullptr;  // or hold it until a test opens the gate

    static ShopReply envelope(int code, nlohmann::json data, const std::string& message);
    static ShopReply success(nlohmann::json data, const std::string& message = "");
    static ShopReply refusal(ShopCode code);
    static ShopReply refusal(ShopCode code, const std::string& message);
};

}  // namespace testshop
