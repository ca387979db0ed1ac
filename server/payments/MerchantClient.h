#pragma once
// How a provider talks to the merchant's server: a JSON post of fields signed with the
// provider's own key, answered with the shop's envelope {Code, Data, Message}.

#include <nlohmann/json.hpp>

#include <string>

#include "PaymentSigning.h"

namespace testpay {

struct MerchantAnswer {
    bool taken = false;  // Code 200
    nlohmann::json data;
    std::string message;
};

class MerchantClient {
public:
    // caFile: the certificate an HTTPS merchant address is checked against; empty for the system's.
    explicit MerchantClient(std::string caFile = "") : caFile_(std::move(caFile)) {}

    // Posts the fields with their signature to the address ("http://host:port/Pay/...").
    MerchantAnswer post(const std::string& url, Fields fields, const std::string& key) const;

private:
    std::string caFile_;
};

}  // namespace testpay
