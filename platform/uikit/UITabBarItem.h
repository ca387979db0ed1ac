#pragma once
// What a tab bar shows for one controller: title, image, selected image and badge.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "foundation/Value.h"

class UIImage;

class UITabBarItem : public NSObject {
public:
    UITabBarItem() = default;
    UITabBarItem(std::string title, std::shared_ptr<UIImage> image, std::shared_ptr<UIImage> selectedImage)
        : title_(std::move(title)), image_(std::move(image)), selectedImage_(std::move(selectedImage)) {}
    std::string className() const override { return "UITabBarItem"; }

    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); notify(); }
    std::shared_ptr<UIImage> image() const { return image_; }
    void setImage(std::shared_ptr<UIImage> image) { image_ = std::move(image); notify(); }
    std::shared_ptr<UIImage> selectedImage() const { return selectedImage_; }
    void setSelectedImage(std::shared_ptr<UIImage> image) { selectedImage_ = std::move(image); notify(); }
    // No badge when empty (nil); an empty text shows a bare badge.
    const std::optional<std::string>& badgeValue() const { return badgeValue_; }
    void setBadgeValue(std::optional<std::string> badge) { badgeValue_ = std::move(badge); notify(); }
    long tag() const { return tag_; }
    void setTag(long tag) { tag_ = tag; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; notify(); }

    // Called by the tab bar showing this item whenever something it shows changes.
    void setChangeHandler(std::function<void()> handler) { changed_ = std::move(handler); }

private:
    void notify() const {
        if (changed_) changed_();
    }
    std::string title_;
    std::shared_ptr<UIImage> image_;
    std::shared_ptr<UIImage> selectedImage_;
    std::optional<std::string> badgeValue_;
    long tag_ = 0;
    bool enabled_ = true;
    std::function<void()> changed_;
};

VELMORA_PLATFORM_EXPORT_END
