#include "Orders/Payment/VLAliPayUtil.h"

#include <algorithm>

#include "AppCore/AppDelegate/AppDelegate.h"
#include "AppCore/Base/QXViewBoard+HUD.h"
#include "Orders/Payment/VLOrderCompleteBoard.h"
#include "QXServices/Categories/NSObject/NSObject+TypeConversion.h"
#include "uikit/UINavigationController.h"

std::string VLAliPayUtil::orderNumberFromResultText(const std::string& resultText) {
    const std::string key = "out_trade_no=";
    std::size_t start = 0;
    while (start <= resultText.size()) {
        std::size_t end = resultText.find('&', start);
        if (end == std::string::npos) end = resultText.size();
        std::string pair = resultText.substr(start, end - start);
        if (pair.compare(0, key.size(), key) == 0) {
            std::string number = pair.substr(key.size());
            number.erase(std::remove(number.begin(), number.end(), '"'), number.end());
            return number;
        }
        start = end + 1;
    }
    return {};
}

void VLAliPayUtil::resultFromAlipay(const Value& result, const std::shared_ptr<UINavigationController>& nav) {
    if (!nav) return;
    if (asNSString(result["resultStatus"]).text() == "9000") {
        auto board = std::make_shared<VLOrderCompleteBoard>();
        board->setOrder_ID(orderNumberFromResultText(asNSString(result["result"]).text()));
        nav->pushViewController(board, true);
        return;
    }
    if (auto top = std::dynamic_pointer_cast<QXViewBoard>(nav->topViewController()))
        showError(*top, asNSString(result["memo"]).text());
}

void VLAliPayUtil::checkWait(int count, const Value& alipayDic) {
    if (auto app = AppDelegate::shared()) app->checkWait(count, alipayDic);
}
