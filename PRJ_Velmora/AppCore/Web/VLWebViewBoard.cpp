#include "AppCore/Web/VLWebViewBoard.h"

#include "Catalogue/Router/VLCellFinder.h"
#include "Catalogue/Web/VLWebUrlModel.h"
#include "QXServices/Categories/NSString/NSString+UrlEncode.h"
#include "foundation/JSON.h"
#include "foundation/NSURLRequest.h"
#include "uikit/UIApplication.h"
#include "uikit/graphics/UIColor.h"

namespace {

constexpr const char* kAppScheme = "vlm://";

// The address as UTF-8 text with its escapes undone; as written when an escape is broken.
std::string decodedAddress(const std::string& text) {
    Value decoded = urlDecode(Value(text));
    return decoded.isText() ? decoded.text() : text;
}

}  // namespace

void VLWebViewBoard::viewDidLoad() {
    HZWebViewBrowser::viewDidLoad();
    if (webModel_ && webModel_->titleStr) setTitle(*webModel_->titleStr);
    view()->setBackgroundColor(UIColor::whiteColor());
    if (webModel_ && webModel_->webUrl && !webModel_->webUrl->empty()) {
        // The mark is appended as it is, also after an existing query.
        setWebUrl(NSURL::URLWithString(*webModel_->webUrl + "?client=ios"));
        load();
    }
}

void VLWebViewBoard::webViewDidFinishLoad(UIWebView& webView) {
    UIApplication::sharedApplication()->setNetworkActivityIndicatorVisible(false);
    setTitle(webView.stringByEvaluatingJavaScriptFromString("document.title"));
}

bool VLWebViewBoard::webViewShouldStartLoadWithRequest(UIWebView&, const std::shared_ptr<NSURLRequest>& request,
                                                       UIWebViewNavigationType) {
    auto url = request ? request->URL() : nullptr;
    if (!url) return true;
    auto text = decodedAddress(url->absoluteString());
    auto at = text.rfind(kAppScheme);
    if (at != std::string::npos) hadleBtnActionWithString(text.substr(at + std::string(kAppScheme).size()));
    return true;
}

void VLWebViewBoard::hadleBtnActionWithString(const std::string& json) {
    // Only data: the text is read as a content record and opened through the router's
    // checks, as a notification's would be.
    auto model = VLCellFinder::modelFromDic(JSONSerialization::decode(json));
    if (model) VLCellFinder::modelClick(model, sharedAs<VLWebViewBoard>());
}

void VLWebViewBoard::popBoard() {
    if (webView() && webView()->canGoBack()) {
        webView()->goBack();
        return;
    }
    HZWebViewBrowser::popBoard();
}
