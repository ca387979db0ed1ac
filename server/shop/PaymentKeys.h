#pragma once
// The keys of the payments, made at the first start and kept in the server's run folder
// (one file each, readable by the owner only), so that no key is built into anything:
//   merchant.key  the shop's merchant key at both providers: it signs the Alipay order
//                 strings and the WeChat Pay requests the app hands to the providers
//   alipay.key    Alipay's key for the notices it sends the shop
//   wxpay.key     WeChat Pay's key for its notices and its questions about prepayments
// The app never holds any of them.

#include <string>

namespace testshop {

struct PaymentKeys {
    std::string merchant;
    std::string alipay;
    std::string weChatPay;
};

// Reads the keys of the folder, making those that are missing. Throws std::runtime_error
// naming the file when one cannot be made or read, or holds something else than a key.
PaymentKeys loadOrMakePaymentKeys(const std::string& folder);

}  // namespace testshop
