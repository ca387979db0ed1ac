#pragma once
// The navigation of one web view without the view: it decides, loads, keeps the history,
// shows pages and runs their small scripts, and tells its client at each step.
//
// Every navigation (a load, a link tap, back, forward, reload, HTML text) first asks the
// client's shouldStartLoad. Only http, https and about addresses are then loaded; an
// address in one of the app's own schemes is left to the client (nothing is loaded and
// the page stays); any other scheme fails with NSURLErrorUnsupportedURL. Pages fetched
// over the network arrive later, on the main loop; HTML text and about: pages are shown
// before the call returns, with did-start and did-finish already told. Starting a load
// while another runs, or stopping it, fails the running one with NSURLErrorCancelled.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/NSError.h"
#include "foundation/NSURLRequest.h"
#include "uikit/CGGeometry.h"
#include "web/UIWebViewNavigationType.h"
#include "web/WebDocument.h"
#include "web/WebScript.h"

class WebPage {
public:
    struct Client {
        std::function<bool(const std::shared_ptr<NSURLRequest>&, UIWebViewNavigationType)> shouldStartLoad;
        std::function<void()> didStartLoad;
        std::function<void()> didFinishLoad;
        std::function<void(const std::shared_ptr<NSError>&)> didFailLoad;
        std::function<void(const std::string& message)> alert;
        std::function<bool(const std::string& message)> confirm;
        std::function<void()> contentChanged;  // another page, or the page's layout changed
    };

    // The schemes of addresses the app opens itself ("vlm" unless set).
    static void setAppURLSchemes(std::vector<std::string> schemes);
    static const std::vector<std::string>& appURLSchemes();

    explicit WebPage(Client client);
    ~WebPage();
    WebPage(const WebPage&) = delete;
    WebPage& operator=(const WebPage&) = delete;

    void setViewport(CGSize size);

    void loadRequest(const std::shared_ptr<NSURLRequest>& request);
    // `baseURL` may be nullptr: the page's address is then about:blank.
    void loadHTMLString(const std::string& html, const std::shared_ptr<NSURL>& baseURL);
    void goBack();
    void goForward();
    void reload();
    void stopLoading();
    bool canGoBack() const { return index_ > 0; }
    bool canGoForward() const { return index_ + 1 < static_cast<int>(history_.size()); }
    bool isLoading() const { return loading_; }
    // The request last accepted for loading.
    const std::shared_ptr<NSURLRequest>& request() const { return request_; }

    // Follows the link under a point of the page, if any; answers whether there was one.
    // A "javascript:" link runs its script (the subset) without a navigation.
    bool tapAt(CGPoint point);
    // Evaluates a script of the subset in web/WebScript.h against the shown page.
    std::string evaluateScript(std::string_view script);

    // The page shown, or nullptr before the first page.
    const std::shared_ptr<WebDocument>& document() const { return document_; }

private:
    struct Entry {
        std::shared_ptr<NSURLRequest> request;
        bool fromText = false;
        std::string html;
    };
    void navigate(Entry entry, UIWebViewNavigationType type, int historyIndex);
    void cancelRunning();
    void fail(const std::shared_ptr<NSError>& error);
    void commit(const Entry& entry, const std::string& html, const std::string& pageURL, int historyIndex);
    void runScripts();
    WebScriptHost scriptHost();

    Client client_;
    CGSize viewport_;
    std::vector<Entry> history_;
    int index_ = -1;
    bool loading_ = false;
    unsigned generation_ = 0;
    std::shared_ptr<NSURLRequest> request_;
    std::shared_ptr<WebDocument> document_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

VELMORA_PLATFORM_EXPORT_END
