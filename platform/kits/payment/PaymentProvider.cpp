#include "kits/payment/PaymentProvider.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <cstdlib>

#include "net/HTTPClient.h"

namespace payment_provider {

namespace {
std::string environmentOr(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

std::string& gatewayStorage() {
    static std::string url = environmentOr("VELMORA_WXPAY_GATEWAY", "http://127.0.0.1:8080/");
    return url;
}
}  // namespace

const std::string& providerKey() {
    static const std::string key = environmentOr("VELMORA_PAY_PROVIDER_KEY", "VelmoraDemoPayProviderKey2026");
    return key;
}

std::string signature(const Fields& fields) {
    std::string text;
    for (const auto& [name, value] : fields) {
        if (name == "sign") continue;
        if (!text.empty()) text += '&';
        text += name + "=" + value;
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    const std::string& key = providerKey();
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(text.data()),
         text.size(), digest, &length);
    static const char* digits = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        hex += digits[digest[i] >> 4];
        hex += digits[digest[i] & 15];
    }
    return hex;
}

void postSigned(const std::string& url, Fields fields, std::function<void(bool taken, const Value& data)> done) {
    fields["sign"] = signature(fields);
    std::vector<DictionaryEntry> entries;
    for (auto& [name, value] : fields) entries.emplace_back(name, Value(value));
    auto client = HTTPClient::client();
    client->setTimeoutInterval(15);
    client->POST(
        url, Value::dictionary(std::move(entries)),
        [done](const HTTPResponse&, const Value& reply) {
            bool taken = reply["Code"].isNumber() ? reply["Code"].description() == "200" : reply["Code"].text() == "200";
            if (done) done(taken, reply["Data"]);
        },
        [done](const HTTPResponse&, const std::shared_ptr<NSError>&) {
            if (done) done(false, Value());
        });
}

void setGateway(std::string baseURL) {
    if (!baseURL.empty() && baseURL.back() != '/') baseURL += '/';
    gatewayStorage() = std::move(baseURL);
}

const std::string& gateway() { return gatewayStorage(); }

}  // namespace payment_provider
