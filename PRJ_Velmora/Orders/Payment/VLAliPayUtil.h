#pragma once
// Turns a confirmed order into a payment: submits a new order or asks again to pay one
// that waits, then hands the server's Alipay order string to Alipay, sends the WeChat Pay
// request to WeChat, or (cash on delivery) gives the order number back to the caller.
// Also the wait that follows an Alipay payment, and what its result opens.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/Value.h"

class UIImage;
class UINavigationController;
class VLAddressModel;
class VLDiscountModel;
class VLProduct;

// User defaults: the order number of a WeChat Pay payment in progress.
inline constexpr const char* VLOrderIDDefaultsKey = "ORDER_ID";
// The scheme Alipay returns to the app with.
inline constexpr const char* VLAlipayAppScheme = "com.tavric.Velmora";

class VLAliPayUtil {
public:
    // Called only for cash on delivery (and any mode other than the two apps), with the order number.
    using CompleteBlock = std::function<void(bool success, const std::string& orderNumber)>;

    static void getOrderInfo(const std::shared_ptr<VLAddressModel>& address,
                             const std::vector<std::shared_ptr<VLProduct>>& products, std::uint64_t payMode,
                             const std::shared_ptr<VLDiscountModel>& ticket, CompleteBlock complete);
    static void getOrderInfo(const std::shared_ptr<VLAddressModel>& address,
                             const std::vector<std::shared_ptr<VLProduct>>& products, std::uint64_t payMode,
                             CompleteBlock complete);
    static void reOrderInfo(const std::string& orderNumber, std::uint64_t payMode, CompleteBlock complete);

    // The order fee in whole units: each line's count times the leading whole number of its
    // price, less the coupon's. Nothing when a price or the sum does not fit in 64 bits.
    static std::optional<std::int64_t> orderFee(const std::vector<std::shared_ptr<VLProduct>>& products,
                                                const std::shared_ptr<VLDiscountModel>& ticket);
    // The order submit request as it is signed and sent; nothing when its fee is out of range.
    static std::optional<Value> orderRequest(const std::shared_ptr<VLAddressModel>& address,
                              const std::vector<std::shared_ptr<VLProduct>>& products, std::uint64_t payMode,
                              const std::shared_ptr<VLDiscountModel>& ticket);

    // A result with resultStatus "9000" pushes the order-complete board for its
    // out_trade_no; any other shows the memo as an error.
    static void resultFromAlipay(const Value& result, const std::shared_ptr<UINavigationController>& nav);
    // The payment-result wait, counted down from count on the selected tab's top board.
    static void checkWait(int count, const Value& alipayDic);
    // The fields of Alipay's result text (key="value"&key="value"...), quotes removed; a
    // piece that does not split into exactly two at "=" is left out.
    static Value parseAlipayResult(const Value& result);
    // out_trade_no of Alipay's result text.
    static std::string orderNumberFromResultText(const std::string& resultText);

    // Builds the WeChat Pay request, signs it with the merchant key of the settings and
    // sends it; nothing without a prepayment, "微信支付暂不可用" without a key.
    static void weixinPayWithOrderId(const std::string& orderId, const std::string& wxAppID,
                                     const std::string& partnerID, const std::string& totleFee,
                                     const std::string& goodsName, const std::string& notifyURL,
                                     const std::string& prepayID);
    // WeChat Pay's MD5 signature: keys in ascending order (digit runs as numbers), empty
    // values and "sign"/"key" left out, then "key=" and the merchant key.
    static std::string createMd5Sign(const std::map<std::string, std::string>& fields, const std::string& merchantKey);
    static std::string md5(const std::string& text);

    // An image of the progress overlay's resource bundle ("error", "success").
    static std::shared_ptr<UIImage> imageWithName(const std::string& name);
    // The device's address: the first of en0 and pdp_ip0, IPv4 or IPv6 first as asked;
    // "0.0.0.0" when none.
    static std::string getIPAddress(bool preferIPv4);
    // "<interface>/ipv4" or "/ipv6" to the address, for every interface that is up and not
    // a loopback; absent when there is none.
    static Value getIPAddresses();

    // The reply of either request: starts the payment of its pay mode, or shows the refusal.
    static void orderPayReplyHandler(const Value& reply, std::uint64_t payMode, const CompleteBlock& complete);

private:
    static void sendWeChatPay(const Value& signedRequest);
};
