#pragma once
// How the payment apps reach their providers' service (Alipay's and WeChat Pay's back
// ends, which the test shop server runs beside the shop): they hand it what the shop
// prepared and signed, and it charges once the person confirms. The apps hold no key:
// the service checks the shop's signature and tells the shop itself what was paid.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "foundation/Value.h"

namespace payment_provider {

using Fields = std::map<std::string, std::string>;
// Called once on the main queue: whether the service answered Code 200, its Data, and the
// Message for the person (or why the service could not be reached).
using Answer = std::function<void(bool ok, const Value& data, const std::string& message)>;

// Posts the fields as JSON to a path of the service ("alipay/order").
void post(const std::string& path, const Fields& fields, Answer answer);

// The amount of a trade the service opened (its total_fee), when it is one a person can be
// asked to pay: a finite number above 0, written as nothing else.
std::optional<std::string> payableAmount(const Value& trade);

// The service's address: VELMORA_PAY_GATEWAY, else the demo's (the shop's port + 2).
void setGateway(std::string baseURL);
const std::string& gateway();

}  // namespace payment_provider

VELMORA_PLATFORM_EXPORT_END
