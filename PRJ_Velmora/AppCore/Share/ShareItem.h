#pragma once
// One target of the share sheet: its icon, its name and its app share index.

#include <memory>
#include <string>

#include "foundation/Value.h"

class UIImage;

class ShareItem : public NSObject {
public:
    ShareItem(std::shared_ptr<UIImage> image, std::string title, int platform)
        : image_(std::move(image)), title_(std::move(title)), platform_(platform) {}
    static std::shared_ptr<ShareItem> initWithImage(std::shared_ptr<UIImage> image, std::string title, int platform);
    // The icon found by name among the app's pictures.
    static std::shared_ptr<ShareItem> initWithImageName(const std::string& imageName, std::string title, int platform);
    std::string className() const override { return "ShareItem"; }

    const std::shared_ptr<UIImage>& image() const { return image_; }
    void setImage(std::shared_ptr<UIImage> image) { image_ = std::move(image); }
    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }
    int platform() const { return platform_; }
    void setPlatform(int platform) { platform_ = platform; }

private:
    std::shared_ptr<UIImage> image_;
    std::string title_;
    int platform_;
};
