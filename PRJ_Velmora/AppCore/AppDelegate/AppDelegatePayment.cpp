// The wait for a payment's result: the overlay counts down five seconds, then the
// payment's order is shown.

#include "AppCore/AppDelegate/AppDelegate.h"
#include "AppCore/Base/QXViewBoard+HUD.h"
#include "Orders/Payment/VLAliPayUtil.h"
#include "Orders/Payment/VLOrderCompleteBoard.h"
#include "foundation/Log.h"
#include "foundation/RunLoop.h"
#include "foundation/UserDefaults.h"
#include "uikit/UINavigationController.h"

void AppDelegate::checkWait(int count, const Value& alipayDic) {
    auto top = std::dynamic_pointer_cast<QXViewBoard>(topBoard());
    if (top) showLoadingWithStatus(*top, "等待支付结果" + std::to_string(count));
    if (count != 0) {
        std::weak_ptr<AppDelegate> weak = self();
        RunLoop::main().dispatchAfter(1, [weak, count, alipayDic] {
            if (auto strong = weak.lock()) strong->checkWait(count - 1, alipayDic);
        });
        return;
    }
    if (top) hideHud(*top);
    if (alipayDic) {
        NSLog("result = %s", alipayDic.description().c_str());
        VLAliPayUtil::resultFromAlipay(alipayDic, selectedNavigationController());
        return;
    }
    auto& defaults = NSUserDefaults::standardUserDefaults();
    Value orderID = defaults.stringForKey(VLOrderIDDefaultsKey);
    defaults.removeObjectForKey(VLOrderIDDefaultsKey);
    auto navigation = topBoard() ? topBoard()->navigationController() : nullptr;
    // A second wait that ends after the first has taken the order has nothing to show.
    if (!navigation || orderID.text().empty()) return;
    auto complete = std::make_shared<VLOrderCompleteBoard>();
    complete->setOrder_ID(orderID.text());
    navigation->pushViewController(complete, true);
}
