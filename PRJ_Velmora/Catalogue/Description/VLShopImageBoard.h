#pragma once
// A goods's description page: the HTML the shop keeps for the goods, asked for when the
// page loads and shown in a web view that fits it to the width. It is the lower page of
// a two-level goods page.

#include <memory>
#include <string>

#include "AppCore/Widgets/TwoLevel/NQSubTableViewController.h"

class UIWebView;
class VLShopping;

class VLShopImageBoard : public NQSubTableViewController {
public:
    std::string className() const override { return "VLShopImageBoard"; }
    void viewDidLoad() override;

    // Set before the view loads; only its product_ID is read.
    void setGoods(std::shared_ptr<VLShopping> goods) { goods_ = std::move(goods); }
    const std::shared_ptr<VLShopping>& goods() const { return goods_; }
    const std::shared_ptr<UIWebView>& webView() const { return webView_; }

    // The page the description text is shown in.
    static std::string pageWithDescription(const std::string& description);

private:
    void requestDescription();

    std::shared_ptr<VLShopping> goods_;
    std::shared_ptr<UIWebView> webView_;
};
