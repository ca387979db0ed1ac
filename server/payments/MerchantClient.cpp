/*
 * Posts signed fields to a merchant address and reads the shop's envelope from the reply. Every
 * failure (no path in the address, no answer, a reply that is no JSON object) comes back as an
 * answer that is not taken, with a message saying why.
 */
#include "MerchantClient.h"

#include <httplib.h>

namespace testpay {

MerchantAnswer MerchantClient::post(const std::string& url, Fields fields, const std::string& key) const {
    MerchantAnswer answer;
    // "scheme://host:port" and the path after it.
    auto hostStart = url.find("://");
    auto pathStart = hostStart == std::string::npos ? std::string::npos : url.find('/', hostStart + 3);
    if (pathStart == std::string::npos) {
        answer.message = "no merchant address";
        return answer;
    }
    httplib::Client client(url.substr(0, pathStart));
    client.set_connection_timeout(5);
    client.set_read_timeout(10);
    if (!caFile_.empty()) client.set_ca_cert_path(caFile_.c_str());
    // The signature covers the fields before "sign" is added; `fields` is taken by value, so the
    // caller's map stays unsigned.
    fields["sign"] = hmacSignature(fields, key);
    auto result = client.Post(url.substr(pathStart), nlohmann::json(fields).dump(), "application/json");
    if (!result) {
        answer.message = "the merchant did not answer: " + httplib::to_string(result.error());
        return answer;
    }
    auto reply = nlohmann::json::parse(result->body, nullptr, false);
    if (!reply.is_object()) {
        answer.message = "the merchant's answer is no envelope";
        return answer;
    }
    const auto& code = reply["Code"];
    // The code may come as the number 200 or the string "200".
    answer.taken = (code.is_number_integer() && code.get<int>() == 200) || (code.is_string() && code == "200");
    answer.data = reply.contains("Data") ? reply["Data"] : nlohmann::json();
    if (reply["Message"].is_string()) answer.message = reply["Message"].get<std::string>();
    return answer;
}

}  // namespace testpay
