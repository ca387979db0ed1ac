#pragma once
// "查看物流": an order's logistics page, the address the shop gave the order, opened with
// the app's client mark. An order without an address shows an empty page.

#include <string>

#include "AppCore/Web/HZWebViewBrowser.h"

class VLLogisticsBoard : public HZWebViewBrowser {
public:
    std::string className() const override { return "VLLogisticsBoard"; }
    void viewDidLoad() override;

    // Set before the board is pushed.
    const std::string& webUrlStr() const { return webUrlStr_; }
    void setWebUrlStr(std::string address) { webUrlStr_ = std::move(address); }

private:
    std::string webUrlStr_;
};
