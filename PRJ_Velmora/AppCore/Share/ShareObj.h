#pragma once
// What is shared: a title, a body, a picture (a picture object, a picture URL text, or
// a picture name the library reads itself), the page's URL, and the target as an app
// share index (-1: the person picks one in the share sheet).

#include <memory>
#include <string>

#include "foundation/NSURL.h"
#include "foundation/Value.h"

class ShareObj : public NSObject {
public:
    std::string className() const override { return "ShareObj"; }

    int platform() const { return platform_; }
    void setPlatform(int platform) { platform_ = platform; }
    const std::string& shareSubject() const { return shareSubject_; }
    void setShareSubject(std::string subject) { shareSubject_ = std::move(subject); }
    const std::string& shareText() const { return shareText_; }
    void setShareText(std::string text) { shareText_ = std::move(text); }
    const Value& shareImage() const { return shareImage_; }
    void setShareImage(Value image) { shareImage_ = std::move(image); }
    const std::shared_ptr<NSURL>& shareUrl() const { return shareUrl_; }
    void setShareUrl(std::shared_ptr<NSURL> url) { shareUrl_ = std::move(url); }

private:
    int platform_ = 0;
    std::string shareSubject_;
    std::string shareText_;
    Value shareImage_;
    std::shared_ptr<NSURL> shareUrl_;
};
