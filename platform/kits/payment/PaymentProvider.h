#pragma once
// What the payment apps share with the shop's server behind the app's back: a key both
// sides sign their messages with (VELMORA_PAY_PROVIDER_KEY), and the notice a provider
// sends the server once a person has paid. The app itself never holds the key.

#include <functional>
#include <map>
#include <string>

#include "foundation/Value.h"

namespace payment_provider {

using Fields = std::map<std::string, std::string>;

const std::string& providerKey();
// HMAC-SHA256 over "k=v&k=v" in key order, "sign" left out; lower-case hex.
std::string signature(const Fields& fields);

// Posts the fields with their signature to the server; the block gets whether the server
// took them (Code 200) and the reply's Data.
void postSigned(const std::string& url, Fields fields, std::function<void(bool taken, const Value& data)> done);

// Tests and the demo point the provider's own back end somewhere else.
void setGateway(std::string baseURL);
// Where WeChat Pay's back end answers: VELMORA_WXPAY_GATEWAY, or the demo server.
const std::string& gateway();

}  // namespace payment_provider
