#pragma once
// A request for a URL as loaders take it: the URL and how long to wait for it.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <memory>
#include <utility>

#include "foundation/NSURL.h"

class NSURLRequest : public NSObject {
public:
    static constexpr double kDefaultTimeoutInterval = 60;

    static std::shared_ptr<NSURLRequest> requestWithURL(std::shared_ptr<NSURL> url,
                                                        double timeoutInterval = kDefaultTimeoutInterval) {
        return std::make_shared<NSURLRequest>(std::move(url), timeoutInterval);
    }

    NSURLRequest(std::shared_ptr<NSURL> url, double timeoutInterval)
        : url_(std::move(url)), timeoutInterval_(timeoutInterval) {}

    // May be nullptr: a request made from text that was no URL.
    const std::shared_ptr<NSURL>& URL() const { return url_; }
    double timeoutInterval() const { return timeoutInterval_; }

    std::string className() const override { return "NSURLRequest"; }
    std::string description() const override { return url_ ? url_->absoluteString() : std::string("(null)"); }

private:
    std::shared_ptr<NSURL> url_;
    double timeoutInterval_;
};

VELMORA_PLATFORM_EXPORT_END
