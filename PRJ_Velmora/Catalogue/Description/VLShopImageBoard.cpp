/*
 * The lower page of a goods detail shows the product's description in a web view. viewDidLoad
 * first sets up the table and its pull-down header through the base class, then adds a web view 50
 * points shorter than the screen and requests the description. A text reply is wrapped in a fixed
 * HTML page and loaded, while any other reply or a failure leaves the web view as it was.
 */
#include "Catalogue/Description/VLShopImageBoard.h"

#include "AppCore/Base/VLScreen.h"
#include "AppCore/Config/VLAppConfig.h"
#include "AppCore/Network/ZWNetworkManager.h"
#include "Catalogue/Goods/VLShopping.h"
#include "web/UIWebView.h"

// The description goes in as raw HTML inside a div whose style stretches each direct img child to
// full width at proportional height, on a light grey body. The viewport meta fixes the scale at 1
// and turns off user zoom.
std::string VLShopImageBoard::pageWithDescription(const std::string& description) {
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1,maximum-scale=1, user-scalable=no\">"
           "<meta name=\"apple-mobile-web-app-capable\" content=\"yes\">"
           "<meta name=\"apple-mobile-web-app-status-bar-style\" content=\"default\">"
           "<meta name=\"format-detection\" content=\"telephone=no\">"
           "<style>.imgWrap{width:100%;height:auto;overflow:hidden}"
           ".imgWrap>img{width:100%;display:block;height:auto}"
           "body{background:#f1f1f1}</style></head><body><div class=\"imgWrap\">" +
           description + "</div></body></html>";
}

void VLShopImageBoard::viewDidLoad() {
    // The base viewDidLoad runs first so the header is in place before the web view is added.
    NQSubTableViewController::viewDidLoad();
    double W = VLScreen::share().width(), H = VLScreen::share().height();
    webView_ = std::make_shared<UIWebView>(CGRectMake(0, 0, W, H - 50));
    webView_->setScalesPageToFit(true);
    view()->addSubview(webView_);
    requestDescription();
}

void VLShopImageBoard::requestDescription() {
    // Nothing is requested without goods or with an unset product ID.
    if (!goods_ || !goods_->product_ID) return;
    std::weak_ptr<VLShopImageBoard> weak = std::static_pointer_cast<VLShopImageBoard>(shared_from_this());
    ZWNetworkManager::GET(
        VLAppConfig::sharedInstance().webApiBase() + "Product/ProductDesc",
        Value::dictionary({{"productid", Value(*goods_->product_ID)}}),
        [weak](const Value& data) {
            auto board = weak.lock();
            // The board may be gone by the time the reply arrives, and a non-text reply is
            // dropped.
            if (!board || !data.isText()) return;
            board->webView_->loadHTMLString(pageWithDescription(data.text()), nullptr);
        },
        // A failed request changes nothing.
        [](const std::shared_ptr<NSError>&) {});
}
