#pragma once
// What follows an Alipay payment: the result's order opens the order-complete board, a
// failed payment shows Alipay's memo.

#include <memory>
#include <string>

#include "foundation/Value.h"

class UINavigationController;

// User defaults: the order number of a WeChat Pay payment in progress.
inline constexpr const char* VLOrderIDDefaultsKey = "ORDER_ID";

class VLAliPayUtil {
public:
    // A result with resultStatus "9000" pushes the order-complete board for its
    // out_trade_no; any other shows the memo as an error.
    static void resultFromAlipay(const Value& result, const std::shared_ptr<UINavigationController>& nav);
    // The payment-result wait of the application delegate, counted down from count.
    static void checkWait(int count, const Value& alipayDic);

    // out_trade_no of Alipay's result text (key="value"&key="value"...), quotes removed.
    static std::string orderNumberFromResultText(const std::string& resultText);
};
