#pragma once
// The bodies of a customer's floods, in the fields the app sends, each with a mark of its
// own (thread and count) so that no two signatures are the same and the shop takes each
// once: feedback, orders, delivery addresses, profile changes, social sign-ins, uploads.

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "../tests/server/PictureBytes.h"
#include "../tests/server/SocialTokens.h"
#include "DemoDeliveryAddress.h"

namespace customerflood {

// The biggest texts the floods send: a feedback's Info as the shop takes it whole, and a
// nickname well inside the shop's 1 MB body.
inline constexpr std::size_t kFeedbackBytes = 4000;
inline constexpr std::size_t kNicknameBytes = 900 * 1024;
// An upload of the largest picture file the shop takes.
inline constexpr std::size_t kUploadBytes = 5 * 1024 * 1024;

inline std::string padded(const std::string& mark, std::size_t bytes) {
    std::string text = mark + " ";
    text.resize(bytes, 'x');
    return text;
}

inline nlohmann::json feedback(const std::string& mark) {
    return {{"OSType", 1}, {"OSVersion", "8.0"}, {"AppVersion", "2.3.1"}, {"Info", padded(mark, kFeedbackBytes)}};
}

// Lines of one unit each of goods without a limit per customer, 166.90 yuan.
inline nlohmann::json orderLines(int count) {
    nlohmann::json line{{"Product_ID", "1001"}, {"Name", "x"},       {"Color_id", "1"},
                        {"Color_Nm", ""},       {"Style_id", "1"},   {"Style_Nm", ""},
                        {"OrderNum", "1"},      {"OrderPrice", "166.90"}, {"OrderOldPrice", "166.90"}};
    return nlohmann::json::array_t(std::size_t(count), line);
}

// An order to one of the demo customer's own addresses; payMode "货到付款", "支付宝" or "微信".
inline nlohmann::json orderSubmit(std::int64_t cusNo, const char* payMode, const nlohmann::json& lines,
                                  const std::string& mark) {
    const auto address = demoDeliveryAddress();
    return {{"CusNo", std::to_string(cusNo)},
            {"OrderType", "ORDER_IOS"},
            {"ReceiveMan", address.name},
            {"Phone", address.phone},
            {"Province", address.province},
            {"City", address.city},
            {"Area", address.area},
            {"Street", address.street},
            {"DetailAddress", address.detail},
            {"PayMode", payMode},
            {"OrderDetail", lines},
            {"TiketNo", ""},
            {"OrderFee", std::to_string(166 * lines.size())},  // whole yuan, as the app states it
            {"Receipt_Type", "00"},
            {"Receipt_Title", ""},
            {"Remark", mark}};
}

// Paying an awaiting order again; the mark rides in a field the shop does not read.
inline nlohmann::json reOrder(const std::string& orderNo, const std::string& mark) {
    return {{"OrderNo", orderNo}, {"PayMode", "支付宝"}, {"Remark", mark}};
}

inline nlohmann::json newAddress(std::int64_t cusNo, const std::string& mark) {
    const auto address = demoDeliveryAddress();
    return {{"CusNo", std::to_string(cusNo)},
            {"Name", address.name},
            {"Phone", address.phone},
            {"ProvinceId", std::to_string(address.provinceId)},
            {"CityId", std::to_string(address.cityId)},
            {"AreaId", std::to_string(address.areaId)},
            {"StreetId", std::to_string(address.streetId)},
            {"DetailAddr", "文三路 259 号 " + mark},
            {"IsDefault", "0"}};
}

inline nlohmann::json longNickname(std::int64_t cusNo, const std::string& mark) {
    return {{"CusNo", std::to_string(cusNo)}, {"NickName", padded(mark, kNicknameBytes)}};
}

// A QQ sign-in of a new open id, proved by a token the demo networks' key signed, with a
// long nickname.
inline nlohmann::json socialSignIn(const std::string& openId, std::int64_t now) {
    return {{"Openid", openId},
            {"AccountType", "20"},
            {"AccessToken", testshop::signedSocialToken("qq", openId, now + 3600)},
            {"NickName", padded(openId, kNicknameBytes)},
            {"HeadUrl", ""}};
}

// A multipart upload of the picture, count times over, each a file of its own under the
// field the app sends (one under "PhyPath", several each under "Filedata[]"); the content
// type goes in contentType.
inline std::string picturesUpload(const std::string& picture, int count, std::string& contentType) {
    const std::string boundary = "velmora-flood-boundary";
    contentType = "multipart/form-data; boundary=" + boundary;
    const std::string field = count == 1 ? "PhyPath" : "Filedata[]";
    const std::string part = "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + field +
                             "\"; filename=\"avatar.png\"\r\n" +
                             "Content-Type: image/png\r\n\r\n" + picture + "\r\n";
    std::string body;
    body.reserve(part.size() * std::size_t(count) + boundary.size() + 6);
    for (int i = 0; i < count; ++i) body += part;
    return body + "--" + boundary + "--\r\n";
}

// A multipart upload of one PNG file whose header states 2 x 2 pixels, padded to the
// largest size taken; the content type goes in contentType.
inline std::string pictureUpload(std::string& contentType) {
    auto picture = testshop::pngOfSize(2, 2);
    picture.resize(kUploadBytes, '\0');
    return picturesUpload(picture, 1, contentType);
}

}  // namespace customerflood
