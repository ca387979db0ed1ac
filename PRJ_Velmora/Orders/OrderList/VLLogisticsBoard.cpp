/*
 * Loads the order's logistics address with "?client=ios" appended; an empty address loads nothing.
 */
#include "Orders/OrderList/VLLogisticsBoard.h"

#include "foundation/NSURL.h"

void VLLogisticsBoard::viewDidLoad() {
    HZWebViewBrowser::viewDidLoad();
    setTitle("查看物流");
    if (webUrlStr_.empty()) return;
    setWebUrl(NSURL::URLWithString(webUrlStr_ + "?client=ios"));
    load();
}
