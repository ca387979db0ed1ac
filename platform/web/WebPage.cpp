/*
 * Drives one web view's navigation. navigate asks the client, filters schemes and announces the
 * start, then either commits HTML text and about: pages at once or fetches the address and commits
 * in the fetch callback. commit parses the page into a WebDocument, updates history_ and index_,
 * runs the page's inline scripts and reports didFinishLoad. Each started or cancelled load bumps
 * generation_, so a late fetch result, or a load overtaken during a client call, is dropped.
 * alive_ is shared with callbacks and set false in the destructor, so code that runs after a
 * client call can tell the page was destroyed.
 */
#include "web/WebPage.h"

#include <algorithm>
#include "foundation/Log.h"

#include "foundation/RunLoop.h"
#include "web/WebFetcher.h"
#include "web/WebURL.h"

namespace {

// A function-local static, created on first use and shared by every page of the process;
// setAppURLSchemes replaces it whole.
std::vector<std::string>& schemes() {
    static std::vector<std::string> list{"vlm"};
    return list;
}

std::shared_ptr<NSError> webError(long code, const std::string& description, const std::string& url) {
    return NSError::errorWithDomain(NSURLErrorDomain, code,
                                    Value::dictionary({{NSLocalizedDescriptionKey, Value(description)},
                                                       {NSURLErrorFailingURLStringErrorKey, Value(url)}}));
}

// Gives empty text when the request or its URL is missing, so logging and error building never
// dereference null.
std::string urlText(const std::shared_ptr<NSURLRequest>& request) {
    return request && request->URL() ? request->URL()->absoluteString() : std::string();
}

// The address without its fragment, to tell a jump inside the page from a new page.
std::string withoutFragment(const std::string& url) { return url.substr(0, url.find('#')); }

}  // namespace

void WebPage::setAppURLSchemes(std::vector<std::string> list) { schemes() = std::move(list); }
const std::vector<std::string>& WebPage::appURLSchemes() { return schemes(); }

WebPage::WebPage(Client client) : client_(std::move(client)) {}
// Callbacks hold copies of alive_, so the flag outlives the page and they read false here instead
// of touching a destroyed object.
WebPage::~WebPage() { *alive_ = false; }

void WebPage::setViewport(CGSize size) {
    // An unchanged size, or having no page yet, means no relayout and no contentChanged.
    if (size == viewport_) return;
    viewport_ = size;
    if (document_) {
        document_->layout(viewport_.width, viewport_.height);
        if (client_.contentChanged) client_.contentChanged();
    }
}

void WebPage::loadRequest(const std::shared_ptr<NSURLRequest>& request) {
    // Such a request is only logged: the client is not called and a running load goes on.
    if (!request || !request->URL()) {
        NSLog("web: a request without a URL is not loaded");
        return;
    }
    navigate(Entry{request, false, {}}, UIWebViewNavigationTypeOther, -1);
}

void WebPage::loadHTMLString(const std::string& html, const std::shared_ptr<NSURL>& baseURL) {
    // The entry is marked fromText, so navigate shows the text directly and never fetches, even
    // when baseURL is http; the base only sets the page address.
    auto url = baseURL ? baseURL : NSURL::URLWithString("about:blank");
    navigate(Entry{NSURLRequest::requestWithURL(url), true, html}, UIWebViewNavigationTypeOther, -1);
}

void WebPage::goBack() {
    // The stored entry is navigated again with its own index, so commit moves index_ instead of
    // adding to history; a network entry is fetched again.
    if (canGoBack()) navigate(history_[index_ - 1], UIWebViewNavigationTypeBackForward, index_ - 1);
}

void WebPage::goForward() {
    if (canGoForward()) navigate(history_[index_ + 1], UIWebViewNavigationTypeBackForward, index_ + 1);
}

void WebPage::reload() {
    if (index_ >= 0) navigate(history_[index_], UIWebViewNavigationTypeReload, index_);
}

void WebPage::stopLoading() { cancelRunning(); }

void WebPage::cancelRunning() {
    // With nothing running, no failure is reported. Bumping generation_ makes a pending fetch
    // callback drop its result.
    if (!loading_) return;
    ++generation_;
    loading_ = false;
    if (client_.didFailLoad)
        client_.didFailLoad(webError(NSURLErrorCancelled, "The load was cancelled.", urlText(request_)));
}

void WebPage::fail(const std::shared_ptr<NSError>& error) {
    loading_ = false;
    // error must be non-null; both callers pass one.
    NSLog("web: %s not loaded: %s", urlText(request_).c_str(), error->localizedDescription().c_str());
    if (client_.didFailLoad) client_.didFailLoad(error);
}

void WebPage::navigate(Entry entry, UIWebViewNavigationType type, int historyIndex) {
    // The client may end this page from inside any of its calls.
    std::shared_ptr<bool> alive = alive_;
    // A refusal leaves everything as it was, including a running load.
    if (client_.shouldStartLoad && !client_.shouldStartLoad(entry.request, type)) return;
    // shouldStartLoad may have destroyed the page; the local copy of alive_ keeps the flag
    // readable, and no member is touched before this test.
    if (!*alive) return;
    std::string url = urlText(entry.request);
    std::string scheme = entry.request->URL()->scheme();
    const auto& appSchemes = appURLSchemes();
    // Addresses in an app scheme stop here without any client call, error or change to the running
    // load.
    if (std::find(appSchemes.begin(), appSchemes.end(), scheme) != appSchemes.end()) return;
    if (scheme != "http" && scheme != "https" && scheme != "about") {
        NSLog("web: %s not loaded: only http, https and about addresses are loaded", url.c_str());
        if (client_.didFailLoad)
            client_.didFailLoad(webError(NSURLErrorUnsupportedURL, "unsupported URL", url));
        return;
    }
    if (type == UIWebViewNavigationTypeLinkClicked && index_ >= 0 && !history_[index_].fromText &&
        url.find('#') != std::string::npos && withoutFragment(url) == withoutFragment(urlText(request_)))
        return;  // a jump inside the shown page

    // A load that replaces a running one: the old one fails as cancelled while the new one
    // already counts as loading, so a client that asks isLoading there sees the page busy.
    bool replacing = loading_;
    unsigned generation = ++generation_;
    loading_ = true;
    if (replacing && client_.didFailLoad)
        client_.didFailLoad(webError(NSURLErrorCancelled, "The load was cancelled.", urlText(request_)));
    // didFailLoad may have destroyed the page or started another navigation; !*alive is tested
    // first, so generation_ is only read on a living page.
    if (!*alive || generation != generation_) return;
    request_ = entry.request;
    if (client_.didStartLoad) client_.didStartLoad();
    if (!*alive || generation != generation_) return;

    // An about: address that is not text is shown as an empty page.
    if (entry.fromText || scheme == "about") {
        std::string html = entry.fromText ? entry.html : std::string();
        commit(entry, html, url, historyIndex);
        return;
    }
    std::weak_ptr<bool> living = alive_;
    // The callback holds only a weak alive_ and its generation, so a destroyed page, a stop or a
    // newer load makes it return. A non-empty response.url becomes the page address in place of
    // the requested one.
    webFetcher()(url, entry.request->timeoutInterval(),
                 [this, alive = living, generation, entry, historyIndex](WebResponse response, std::shared_ptr<NSError> error) {
                     auto living = alive.lock();
                     if (!living || !*living || generation != generation_) return;
                     if (error) {
                         fail(error);
                         return;
                     }
                     commit(entry, response.body, response.url.empty() ? urlText(entry.request) : response.url,
                            historyIndex);
                 });
}

void WebPage::commit(const Entry& entry, const std::string& html, const std::string& pageURL, int historyIndex) {
    std::string reason;
    auto page = WebDocument::make(html, pageURL, &reason);
    // A page that does not parse fails the load with the parser's reason; the shown document and
    // history stay as they were.
    if (!page) {
        fail(webError(NSURLErrorCannotDecodeContentData, reason, pageURL));
        return;
    }
    document_ = page;
    std::shared_ptr<bool> alive = alive_;
    // Weak, so a document kept elsewhere after this page is destroyed never calls back into it.
    document_->setContentChanged([this, weak = std::weak_ptr<bool>(alive_)] {
        if (auto living = weak.lock(); living && *living && client_.contentChanged) client_.contentChanged();
    });
    document_->layout(viewport_.width, viewport_.height);
    // Example: with history [A,B,C] and index_ 0 after two backs, a new load D truncates to [A]
    // and appends, giving [A,D] with index_ 1. Back, forward and reload pass an index in range and
    // only move index_.
    if (historyIndex >= 0 && historyIndex < static_cast<int>(history_.size())) {
        index_ = historyIndex;
    } else {
        history_.resize(static_cast<std::size_t>(index_ + 1));
        history_.push_back(entry);
        index_ = static_cast<int>(history_.size()) - 1;
    }
    if (client_.contentChanged) client_.contentChanged();

    // Scripts can call alert or confirm, whose client may navigate, stop or destroy the page;
    // finishing is then skipped.
    unsigned generation = generation_;
    runScripts();
    if (!*alive || generation != generation_ || !loading_) return;  // ended, or led elsewhere
    loading_ = false;
    if (client_.didFinishLoad) client_.didFinishLoad();
}

WebScriptHost WebPage::scriptHost() {
    WebScriptHost host;
    std::shared_ptr<WebDocument> page = document_;
    // title and setTitle capture the document shown now, so a host kept across navigations still
    // reads and writes that earlier page.
    host.title = [page] { return page ? page->title() : std::string(); };
    host.setTitle = [page](const std::string& title) {
        if (page) page->setTitle(title);
    };
    // Panels of a page that was closed meanwhile are not shown.
    std::weak_ptr<bool> weak = alive_;
    // The client's functions are copied in; a weak alive_ keeps them from running once the page is
    // gone, and confirm then answers false.
    host.alert = [weak, alert = client_.alert](const std::string& message) {
        if (auto living = weak.lock(); living && *living && alert) alert(message);
    };
    host.confirm = [weak, confirm = client_.confirm](const std::string& message) {
        auto living = weak.lock();
        return living && *living && confirm && confirm(message);
    };
    return host;
}

void WebPage::runScripts() {
    std::shared_ptr<WebDocument> page = document_;
    if (!page) return;
    std::shared_ptr<bool> alive = alive_;
    WebScriptHost host = scriptHost();
    // All inline scripts share one host; an error stops only its own script, is logged, and the
    // next script still runs.
    for (const std::string& script : page->inlineScripts()) {
        std::string error;
        webEvaluateScript(script, host, &error);
        if (!error.empty()) NSLog("web: script in %s stopped: %s", page->baseURL().c_str(), error.c_str());
        // Stops once a panel's client destroyed the page or replaced the document.
        if (!*alive || page != document_) return;
    }
}

bool WebPage::tapAt(CGPoint point) {
    if (!document_) return false;
    std::string href = document_->linkAt(point);
    // Answers true whenever a link is under the point, even when nothing gets loaded.
    if (href.empty()) return false;
    // Example: "javascript:alert(%27hi%27)" runs alert('hi'); the text after the first ':' is
    // percent-decoded first.
    if (webURLScheme(href) == "javascript") {  // a script link runs in the page; nothing is loaded
        evaluateScript(webPercentDecode(href.substr(href.find(':') + 1)));
        return true;
    }
    auto url = NSURL::URLWithString(href);
    if (!url) {
        NSLog("web: link %s is not a URL", href.c_str());
        return true;
    }
    navigate(Entry{NSURLRequest::requestWithURL(url), false, {}}, UIWebViewNavigationTypeLinkClicked, -1);
    return true;
}

std::string WebPage::evaluateScript(std::string_view script) {
    std::string error;
    // Each call gets a fresh host for the current document; on an error the message is logged and
    // the value is empty.
    std::string value = webEvaluateScript(script, scriptHost(), &error);
    if (!error.empty()) NSLog("web: script not evaluated: %s", error.c_str());
    return value;
}
