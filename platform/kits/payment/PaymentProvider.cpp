/*
 * Posts JSON requests to the payment service and turns its replies into an ok flag, Data and
 * Message for the caller. The service's base URL is built on first use from VELMORA_PAY_GATEWAY or
 * a local default, and ends in '/' so a path such as "alipay/order" can be appended directly.
 * payableAmount accepts a trade's total_fee only when the whole text parses as a finite positive
 * number.
 */
#include "kits/payment/PaymentProvider.h"

#include <cmath>
#include <cstdlib>

#include "net/HTTPClient.h"

namespace payment_provider {

namespace {
std::string& gatewayStorage() {
    static std::string url = [] {
        const char* value = std::getenv("VELMORA_PAY_GATEWAY");
        // An empty environment value is treated like an unset one.
        std::string base = value && *value ? value : "http://127.0.0.1:8082/";
        if (base.back() != '/') base += '/';
        return base;
    }();
    return url;
}

std::string textOf(const Value& value) {
    if (value.isText()) return value.text();
    // Numbers are read through their description, so Code may arrive either as text or as a
    // number.
    if (value.isNumber()) return value.description();
    return "";
}
}  // namespace

void post(const std::string& path, const Fields& fields, Answer answer) {
    std::vector<DictionaryEntry> entries;
    // Each field is sent as a JSON string, whatever it holds.
    for (auto& [name, value] : fields) entries.emplace_back(name, Value(value));
    auto client = HTTPClient::client();
    client->setTimeoutInterval(15);
    client->setRequestSerializer(HTTPRequestSerializer::JSON);
    client->POST(
        gateway() + path, Value::dictionary(std::move(entries)),
        [answer](const HTTPResponse&, const Value& reply) {
            if (answer) answer(textOf(reply["Code"]) == "200", reply["Data"], textOf(reply["Message"]));
        },
        [answer](const HTTPResponse&, const std::shared_ptr<NSError>&) {
            // A transport failure carries no Data and a fixed message instead of the service's.
            if (answer) answer(false, Value(), "无法连接支付服务");
        });
}

std::optional<std::string> payableAmount(const Value& trade) {
    std::string text = textOf(trade["total_fee"]);
    char* end = nullptr;
    const double amount = std::strtod(text.c_str(), &end);
    // "12.50" passes and comes back exactly as written. "12abc" fails because strtod stops before
    // the end. "", "0", "-3" and "inf" also fail.
    if (text.empty() || *end != '\0' || !std::isfinite(amount) || amount <= 0) return std::nullopt;
    return text;
}

void setGateway(std::string baseURL) {
    // An empty base URL stays empty and gets no slash.
    if (!baseURL.empty() && baseURL.back() != '/') baseURL += '/';
    gatewayStorage() = std::move(baseURL);
}

const std::string& gateway() { return gatewayStorage(); }

}  // namespace payment_provider
