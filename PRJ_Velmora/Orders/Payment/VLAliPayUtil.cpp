/*
 * Builds and posts order requests and routes the shop's reply to a payment service. getOrderInfo
 * turns an address, lines and a coupon into a submit request with a whole-unit fee, and
 * reOrderInfo asks again for an existing order. Both go through postOrder, which shows an overlay,
 * sends the encrypted parameters and passes the reply to orderPayReplyHandler. That handler gives
 * Alipay its parameters and sends WeChat either a request the shop signed or one signed here with
 * the merchant key. For other modes it calls the complete block. The remaining helpers read Alipay
 * results, find overlay images and list the device's interface addresses.
 */
#include "Orders/Payment/VLAliPayUtil.h"

#include <algorithm>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <optional>
#include <system_error>

#include "AppCore/Account/FKUser.h"
#include "AppCore/AppDelegate/AppDelegate.h"
#include "AppCore/Base/QXViewBoard+HUD.h"
#include "AppCore/Base/VLValueText.h"
#include "AppCore/Config/VLAppConfig.h"
#include "AppCore/Network/MD5.h"
#include "AppCore/Network/QNEncryption.h"
#include "AppCore/Network/ZWNetworkManager.h"
#include "Catalogue/Goods/VLDetailsColorModel.h"
#include "Catalogue/Goods/VLShopping.h"
#include "Orders/Address/VLAddressModel.h"
#include "Orders/Address/VLEntity.h"
#include "Orders/Order/VLOrderObj.h"
#include "Orders/Order/VLProduct.h"
#include "Orders/Payment/VLOrderCompleteBoard.h"
#include "Promotions/Coupon/VLDiscountModel.h"
#include "QXServices/Categories/NSObject/NSObject+TypeConversion.h"
#include "foundation/Log.h"
#include "foundation/RunLoop.h"
#include "foundation/Sandbox.h"
#include "foundation/UserDefaults.h"
#include "kits/alipay/AlipaySDK.h"
#include "kits/hud/ProgressHUD.h"
#include "kits/wechat/WXApi.h"
#include "uikit/UINavigationController.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIImage.h"

namespace {

// Missing text becomes empty, so every request field is a string.
std::string optionalText(const std::optional<std::string>& text) { return text.value_or(""); }

// The leading whole number of a price text: "12.90" counts as 12, a text without one as 0;
// nothing when the number does not fit in 64 bits.
std::optional<std::int64_t> wholeUnits(const std::string& text) {
    const char* begin = text.c_str();
    while (std::isspace(static_cast<unsigned char>(*begin))) ++begin;
    // from_chars takes no leading '+', so it is skipped here; a leading '-' is read as a negative
    // number.
    if (*begin == '+') ++begin;
    std::int64_t units = 0;
    // Reads digits up to the first non-digit: "12.90" stops at '.', giving 12.
    auto [end, error] = std::from_chars(begin, text.c_str() + text.size(), units);
    if (error == std::errc::result_out_of_range) return std::nullopt;
    // No digits, as in "" or "abc", gives 0 rather than nothing.
    if (error != std::errc() || end == begin) return 0;
    return units;
}

// The overlay without a board, in the boards' looks.
void showHandOverLoading(const std::string& status) { ProgressHUD::showLoading(status, ProgressHUD::ExcludeTopAndBottom); }

void showHandOverError(const std::string& status) {
    // Uses the top board's own error look when that board is a QXViewBoard; otherwise it shows the
    // overlay with the bundle's error picture and a fixed colour.
    auto board = AppDelegate::shared() ? std::dynamic_pointer_cast<QXViewBoard>(AppDelegate::shared()->topBoard()) : nullptr;
    if (board) {
        showError(*board, status);
        return;
    }
    ProgressHUD::showError(status, VLAliPayUtil::imageWithName("error"),
                           UIColor::colorWithRed(244 / 255.0, 89 / 255.0, 107 / 255.0, 1));
}

// Ascending, with runs of digits compared as numbers.
bool naturalLess(const std::string& a, const std::string& b) {
    // Example: "a9" sorts before "a10", because 9 has fewer digits than 10.
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (std::isdigit(static_cast<unsigned char>(a[i])) && std::isdigit(static_cast<unsigned char>(b[j]))) {
            std::size_t ei = i, ej = j;
            while (ei < a.size() && std::isdigit(static_cast<unsigned char>(a[ei]))) ++ei;
            while (ej < b.size() && std::isdigit(static_cast<unsigned char>(b[ej]))) ++ej;
            std::string na = a.substr(i, ei - i), nb = b.substr(j, ej - j);
            // Leading zeros are dropped, so "007" and "7" compare equal. An all-zero run becomes
            // empty and sorts as the shortest.
            na.erase(0, std::min(na.find_first_not_of('0'), na.size()));
            nb.erase(0, std::min(nb.find_first_not_of('0'), nb.size()));
            // A longer digit run is a larger number, so length decides before the digits are
            // compared.
            if (na.size() != nb.size()) return na.size() < nb.size();
            if (na != nb) return na < nb;
            i = ei, j = ej;
            continue;
        }
        if (a[i] != b[j]) return a[i] < b[j];
        ++i, ++j;
    }
    // When one side runs out, the side with less left sorts first: "ab" before "abc".
    return a.size() - i < b.size() - j;
}

void alipayPayCallback(const Value& result) {
    // Only a paid status goes on to checkWait, with a count of 5; any other status stops here.
    if (valueText(result["resultStatus"]) == kAlipayResultStatusPaid) VLAliPayUtil::checkWait(5, result);
}

void postOrder(const std::string& path, const Value& parameters, std::uint64_t payMode,
               VLAliPayUtil::CompleteBlock complete, bool reportTransportFailure) {
    // The overlay stays up until the reply handler dismisses it or an error replaces it.
    showHandOverLoading("订单生成中");
    // The path, with a leading '/', goes to the encryption along with the parameters.
    ZWNetworkManager::JSON(
        VLAppConfig::sharedInstance().orderApiBase() + path, QNEncryption::encryption(parameters, "/" + path),
        [payMode, complete](const Value& reply) { VLAliPayUtil::orderPayReplyHandler(reply, payMode, complete); },
        [reportTransportFailure](const std::shared_ptr<NSError>&) {
            // A new order reports the transport failure to the shopper; a re-order only clears the
            // overlay.
            if (reportTransportFailure) showHandOverError("网络错误或生成订单超时");
            else ProgressHUD::dismiss();
        });
}

}  // namespace

std::optional<std::int64_t> VLAliPayUtil::orderFee(const std::vector<std::shared_ptr<VLProduct>>& products,
                                                   const std::shared_ptr<VLDiscountModel>& ticket) {
    std::int64_t sum = 0;
    for (const auto& line : products) {
        // Null lines and lines without goods add nothing to the fee.
        if (!line || !line->goods) continue;
        auto price = wholeUnits(line->goods->present);
        std::int64_t lineFee = 0;
        // Any overflow in count × price, or in the running sum, gives no fee. Example: 3 at
        // "12.90" and 2 at "5" give 36 + 10 = 46.
        if (!price || __builtin_mul_overflow(static_cast<std::int64_t>(line->num), *price, &lineFee) ||
            __builtin_add_overflow(sum, lineFee, &sum))
            return std::nullopt;
    }
    // The coupon counts only when it has a ticket number, and then its whole price comes off: 46
    // less "10" gives 36.
    if (ticket && ticket->TicketNo) {
        auto amount = wholeUnits(ticket->price.value_or(""));
        if (!amount || __builtin_sub_overflow(sum, *amount, &sum)) return std::nullopt;
    }
    return sum;
}

std::optional<Value> VLAliPayUtil::orderRequest(const std::shared_ptr<VLAddressModel>& address,
                                                const std::vector<std::shared_ptr<VLProduct>>& products,
                                                std::uint64_t payMode, const std::shared_ptr<VLDiscountModel>& ticket) {
    auto fee = orderFee(products, ticket);
    // A fee that does not fit stops the whole request.
    if (!fee) return std::nullopt;
    std::vector<Value> details;
    for (const auto& line : products) {
        if (!line || !line->goods) continue;
        // A line without a colour sends empty colour and style fields.
        auto color = line->color ? line->color : std::make_shared<VLDetailsColorModel>();
        details.push_back(Value::dictionary({
            {"Product_ID", Value(optionalText(line->goods->product_ID))},
            {"Name", Value(line->goods->name)},
            {"Color_id", Value(optionalText(color->color_ID))},
            {"Color_Nm", Value(optionalText(color->color_Nm))},
            {"Style_id", Value(optionalText(color->style_ID))},
            {"Style_Nm", Value(optionalText(color->style_Nm))},
            {"OrderNum", Value(std::to_string(line->num))},
            {"OrderPrice", Value(line->goods->present)},
            {"OrderOldPrice", Value(line->goods->original)},
        }));
    }
    std::string ticketNo;
    // No coupon, or a coupon without a ticket number, sends an empty ticket field.
    if (ticket && ticket->TicketNo) ticketNo = *ticket->TicketNo;
    auto user = FKUser::sharedInstance();
    // A missing address sends every receiver field empty; OrderFee carries the whole-unit fee as
    // text.
    return Value::dictionary({
        {"CusNo", Value(std::to_string(user->userid()))},
        {"OrderType", Value("ORDER_IOS")},
        {"ReceiveMan", Value(address ? address->name() : "")},
        {"Phone", Value(address ? address->mobile() : "")},
        {"Province", Value(address ? regionName(address->province()) : "")},
        {"City", Value(address ? regionName(address->city()) : "")},
        {"Area", Value(address ? regionName(address->area()) : "")},
        {"Street", Value(address ? regionName(address->street()) : "")},
        {"DetailAddress", Value(address ? address->detailAddr() : "")},
        {"PayMode", Value(payModeText(payMode))},
        {"OrderDetail", Value::array(std::move(details))},
        {"TiketNo", Value(ticketNo)},
        {"OrderFee", Value(std::to_string(*fee))},
        {"Receipt_Type", Value("00")},
        {"Receipt_Title", Value("")},
        {"Remark", Value("")},
    });
}

void VLAliPayUtil::getOrderInfo(const std::shared_ptr<VLAddressModel>& address,
                                const std::vector<std::shared_ptr<VLProduct>>& products, std::uint64_t payMode,
                                const std::shared_ptr<VLDiscountModel>& ticket, CompleteBlock complete) {
    auto request = orderRequest(address, products, payMode, ticket);
    // The only way the request fails is a fee that does not fit, so that is what the shopper is
    // told.
    if (!request) {
        NSLog("order: the fee of the lines does not fit in 64 bits; nothing sent");
        showHandOverError("订单金额超出范围，无法提交");
        return;
    }
    // Passing true means a transport failure is shown to the shopper.
    postOrder("Order/OrderSubmitV2", *request, payMode, std::move(complete), true);
}

void VLAliPayUtil::getOrderInfo(const std::shared_ptr<VLAddressModel>& address,
                                const std::vector<std::shared_ptr<VLProduct>>& products, std::uint64_t payMode,
                                CompleteBlock complete) {
    // The same request with no coupon.
    getOrderInfo(address, products, payMode, nullptr, std::move(complete));
}

void VLAliPayUtil::reOrderInfo(const std::string& orderNumber, std::uint64_t payMode, CompleteBlock complete) {
    // Without an order number nothing is sent, no overlay appears and the block never runs.
    if (orderNumber.empty()) return;
    Value parameters = Value::dictionary({{"OrderNo", Value(orderNumber)}, {"PayMode", Value(payModeText(payMode))}});
    postOrder("Order/ReOrder", parameters, payMode, std::move(complete), false);
}

void VLAliPayUtil::orderPayReplyHandler(const Value& reply, std::uint64_t payMode, const CompleteBlock& complete) {
    // Any code other than "200" shows the shop's message and ends here, without calling the block.
    if (valueText(reply["Code"]) != "200") {
        showHandOverError(valueText(reply["Message"]));
        return;
    }
    ProgressHUD::dismiss();
    Value data = reply["Data"];
    // Alipay reports through alipayPayCallback, not through the complete block.
    if (payMode == VLPayModeAlipay) {
        AlipaySDK::defaultService().payOrder(valueText(data["AliPayParams"]), VLAlipayAppScheme, alipayPayCallback);
    } else if (payMode == VLPayModeWeChat) {
        auto& defaults = NSUserDefaults::standardUserDefaults();
        // The trade number is stored and synchronized before WeChat opens.
        defaults.setObject(Value(valueText(data["out_trand_no"])), VLOrderIDDefaultsKey);
        defaults.synchronize();
        // The shop signs the request with the merchant key it keeps; only a reply without
        // it is signed here.
        if (data["WxPayRequest"].isDictionary() && !valueText(data["WxPayRequest"]["sign"]).empty()) {
            sendWeChatPay(data["WxPayRequest"]);
            return;
        }
        // With an unsigned reply, the prepay fields are signed here. The order number, price,
        // subject and notify address are passed along but not read by weixinPayWithOrderId.
        Value wx = data["WxPayParams"];
        weixinPayWithOrderId(valueText(data["out_trand_no"]), valueText(wx["appid"]), valueText(wx["mch_id"]), valueText(data["price"]),
                             valueText(data["subject"]), valueText(data["notify_url"]), valueText(wx["prepay_id"]));
    } else if (complete) {
        // Only modes other than Alipay and WeChat reach the block, which gets true and the trade
        // number.
        complete(true, valueText(data["out_trand_no"]));
    }
}

void VLAliPayUtil::weixinPayWithOrderId(const std::string&, const std::string& wxAppID, const std::string& partnerID,
                                        const std::string&, const std::string&, const std::string&,
                                        const std::string& prepayID) {
    // Without a prepay id, nothing is sent and nothing is shown.
    if (prepayID.empty()) return;
    // Seconds on the main run loop's clock, as text; the nonce is its md5.
    std::string timestamp = std::to_string(static_cast<long>(RunLoop::main().now()));
    std::map<std::string, std::string> fields{{"appid", wxAppID},       {"noncestr", md5(timestamp)},
                                              {"package", "Sign=WXPay"}, {"partnerid", partnerID},
                                              {"timestamp", timestamp},  {"prepayid", prepayID}};
    std::string key = VLAppConfig::sharedInstance().weChatPayMerchantKey();
    if (key.empty()) {
        // The order stays awaiting payment, as after any hand-over that fails; the shopper
        // is told rather than left waiting for WeChat.
        NSLog("WeChat Pay: no merchant key in the settings to sign the request with");
        showHandOverError("微信支付暂不可用");
        return;
    }
    // Computed before "sign" is in the map, and createMd5Sign would skip that key anyway.
    fields["sign"] = createMd5Sign(fields, key);
    std::vector<DictionaryEntry> entries;
    // Entries come out of the std::map sorted by name.
    for (auto& [name, value] : fields) entries.emplace_back(name, Value(value));
    sendWeChatPay(Value::dictionary(std::move(entries)));
}

void VLAliPayUtil::sendWeChatPay(const Value& signedRequest) {
    PayReq request;
    // The app id goes into openID.
    request.openID = valueText(signedRequest["appid"]);
    request.partnerId = valueText(signedRequest["partnerid"]);
    request.prepayId = valueText(signedRequest["prepayid"]);
    request.nonceStr = valueText(signedRequest["noncestr"]);
    // A timestamp that is not a number becomes 0, and larger values are cut to 32 bits.
    request.timeStamp = static_cast<std::uint32_t>(std::strtoul(valueText(signedRequest["timestamp"]).c_str(), nullptr, 10));
    request.package = valueText(signedRequest["package"]);
    request.sign = valueText(signedRequest["sign"]);
    // A refused send is only logged; the shopper sees no error.
    if (!WXApi::sendReq(request)) NSLog("WeChat Pay: the request could not be sent");
}

std::string VLAliPayUtil::createMd5Sign(const std::map<std::string, std::string>& fields,
                                        const std::string& merchantKey) {
    std::vector<std::string> keys;
    for (auto& [key, value] : fields) keys.push_back(key);
    // The std::map already gives byte order; naturalLess differs from it only where digit runs
    // differ in length, as "a9" before "a10".
    std::sort(keys.begin(), keys.end(), naturalLess);
    std::string text;
    for (auto& key : keys) {
        const std::string& value = fields.at(key);
        // Empty values and any "sign" or "key" entry are left out, so a request's own sign is
        // never part of what it signs.
        if (value.empty() || key == "sign" || key == "key") continue;
        text += key + "=" + value + "&";
    }
    // Example: appid A, noncestr N and package Sign=WXPay give
    // "appid=A&noncestr=N&package=Sign=WXPay&key=K" before md5.
    text += "key=" + merchantKey;
    return md5(text);
}

std::string VLAliPayUtil::md5(const std::string& text) { return MD5::md5(text); }

// Splits result on '&' and keeps each piece that has exactly one '=', with quotes removed:
// a="1"&b="2" gives a=1 and b=2.
Value VLAliPayUtil::parseAlipayResult(const Value& result) {
    std::string resultText = valueText(result["result"]);
    std::vector<DictionaryEntry> entries;
    std::size_t start = 0;
    // start can run one past the last '&', so the piece after it is still read; an empty text
    // gives an empty dictionary.
    while (!resultText.empty() && start <= resultText.size()) {
        std::size_t end = resultText.find('&', start);
        if (end == std::string::npos) end = resultText.size();
        std::string piece = resultText.substr(start, end - start);
        auto equals = piece.find('=');
        // A piece with no '=' or with more than one is dropped, so a value that contains '=' does
        // not appear.
        if (equals != std::string::npos && piece.find('=', equals + 1) == std::string::npos) {
            std::string value = piece.substr(equals + 1);
            value.erase(std::remove(value.begin(), value.end(), '"'), value.end());
            entries.emplace_back(piece.substr(0, equals), Value(value));
        }
        start = end + 1;
    }
    return Value::mutableDictionary(std::move(entries));
}

std::string VLAliPayUtil::orderNumberFromResultText(const std::string& resultText) {
    // Wraps the text as "result" so that parseAlipayResult can read its out_trade_no; the result
    // is empty when that field is absent.
    return valueText(parseAlipayResult(Value::dictionary({{"result", Value(resultText)}}))["out_trade_no"]);
}

void VLAliPayUtil::resultFromAlipay(const Value& result, const std::shared_ptr<UINavigationController>& nav) {
    // Without a navigation controller, the result is dropped.
    if (!nav) return;
    if (valueText(result["resultStatus"]) == kAlipayResultStatusPaid) {
        auto board = std::make_shared<VLOrderCompleteBoard>();
        // A paid result opens the completion board with the order number parsed from the result
        // text.
        board->setOrder_ID(orderNumberFromResultText(valueText(result["result"])));
        nav->pushViewController(board, true);
        return;
    }
    // Any other status shows the memo on the top board, but only when that board is a QXViewBoard.
    if (auto top = std::dynamic_pointer_cast<QXViewBoard>(nav->topViewController())) showError(*top, valueText(result["memo"]));
}

void VLAliPayUtil::checkWait(int count, const Value& alipayDic) {
    // Does nothing when there is no app delegate.
    if (auto app = AppDelegate::shared()) app->checkWait(count, alipayDic);
}

std::shared_ptr<UIImage> VLAliPayUtil::imageWithName(const std::string& name) {
    const std::string bundle = Sandbox::resourcePath() + "/ProgressHUD.bundle/";
    // Tries @2x, then @3x, then the plain file in the overlay bundle, and the app's named image
    // last.
    for (const char* variant : {"@2x.png", "@3x.png", ".png"})
        if (auto image = UIImage::imageWithContentsOfFile(bundle + name + variant)) return image;
    return UIImage::imageNamed(name);
}

Value VLAliPayUtil::getIPAddresses() {
    ifaddrs* list = nullptr;
    // A failed listing gives an empty value.
    if (getifaddrs(&list) != 0) return Value();
    std::vector<DictionaryEntry> entries;
    for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        // Skips entries without an address, interfaces that are down, and loopback.
        if (!entry->ifa_addr || !(entry->ifa_flags & IFF_UP) || (entry->ifa_flags & IFF_LOOPBACK)) continue;
        char text[INET6_ADDRSTRLEN] = {};
        std::string family;
        if (entry->ifa_addr->sa_family == AF_INET) {
            inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(entry->ifa_addr)->sin_addr, text, sizeof text);
            family = "ipv4";
        } else if (entry->ifa_addr->sa_family == AF_INET6) {
            inet_ntop(AF_INET6, &reinterpret_cast<sockaddr_in6*>(entry->ifa_addr)->sin6_addr, text, sizeof text);
            family = "ipv6";
        } else {
            continue;
        }
        // Keys are the interface name plus the family, as "en0/ipv4".
        entries.emplace_back(std::string(entry->ifa_name) + "/" + family, Value(std::string(text)));
    }
    // The list is freed only after its names and addresses have been copied into strings.
    freeifaddrs(list);
    // With no usable interface the result is an empty value, the same as a failed listing.
    if (entries.empty()) return Value();
    return Value::dictionary(std::move(entries));
}

std::string VLAliPayUtil::getIPAddress(bool preferIPv4) {
    Value addresses = getIPAddresses();
    // A fixed lookup order; preferIPv4 chooses which family of each interface is tried first.
    auto order = preferIPv4 ? std::vector<const char*>{"en0/ipv4", "en0/ipv6", "pdp_ip0/ipv4", "pdp_ip0/ipv6"}
                            : std::vector<const char*>{"en0/ipv6", "en0/ipv4", "pdp_ip0/ipv6", "pdp_ip0/ipv4"};
    for (const char* key : order)
        if (addresses[key].isText() && !addresses[key].text().empty()) return addresses[key].text();
    return "0.0.0.0";
}
