#include "ShopReply.h"

namespace testshop {

ShopReply ShopReply::envelope(int code, nlohmann::json data, const std::string& message) {
    nlohmann::json envelope = {{"Code", code}, {"Data", std::move(data)}, {"Message", message}};
    ShopReply reply;
    // Replacement characters keep a reply valid even if some stored text is not UTF-8.
    reply.body = envelope.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    reply.code = code;
    return reply;
}

ShopReply ShopReply::success(nlohmann::json data, const std::string& message) {
    return envelope(static_cast<int>(ShopCode::Success), std::move(data), message);
}

ShopReply ShopReply::refusal(ShopCode code) { return refusal(code, refusalMessage(code)); }

ShopReply ShopReply::refusal(ShopCode code, const std::string& message) {
    return envelope(static_cast<int>(code), "", message);
}

}  // namespace testshop
