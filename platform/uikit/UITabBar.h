#pragma once
// The 49-point bar at the bottom of a tab-bar controller: one button per item, equal
// widths, image over title, the selected one in the tint colour, badges on the image.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <functional>
#include <memory>
#include <vector>

#include "uikit/UITabBarItem.h"
#include "uikit/UIView.h"

class UIImage;
class UIImageView;
class UILabel;

class UITabBar : public UIView {
public:
    static constexpr CGFloat kHeight = 49;

    explicit UITabBar(CGRect frame = CGRectZero);
    std::string className() const override { return "UITabBar"; }

    const std::vector<std::shared_ptr<UITabBarItem>>& items() const { return items_; }
    void setItems(std::vector<std::shared_ptr<UITabBarItem>> items);
    std::shared_ptr<UITabBarItem> selectedItem() const { return selected_; }
    void setSelectedItem(std::shared_ptr<UITabBarItem> item);

    std::shared_ptr<UIColor> barTintColor() const { return barTintColor_; }
    void setBarTintColor(std::shared_ptr<UIColor> color);
    std::shared_ptr<UIColor> unselectedItemTintColor() const { return unselectedTint_; }
    void setUnselectedItemTintColor(std::shared_ptr<UIColor> color);
    bool isTranslucent() const { return translucent_; }
    void setTranslucent(bool translucent);
    std::shared_ptr<UIImage> backgroundImage() const { return backgroundImage_; }
    void setBackgroundImage(std::shared_ptr<UIImage> image);
    std::shared_ptr<UIImage> shadowImage() const { return shadowImage_; }
    void setShadowImage(std::shared_ptr<UIImage> image);

    // A tap on an item (the tab-bar controller decides what happens).
    void setTapHandler(std::function<void(std::size_t index)> handler) { tapHandler_ = std::move(handler); }
    // The button shown for an item, for tests and the driver.
    std::shared_ptr<UIView> viewForItemAtIndex(std::size_t index) const;

    void layoutSubviews() override;
    CGSize sizeThatFits(CGSize size) const override { return {size.width, kHeight}; }
    void tintColorDidChange() override { rebuild(); }

private:
    void rebuild();
    void applyBackground();

    std::vector<std::shared_ptr<UITabBarItem>> items_;
    std::shared_ptr<UITabBarItem> selected_;
    std::vector<std::shared_ptr<UIView>> buttons_;
    std::shared_ptr<UIImageView> background_;
    std::shared_ptr<UIView> hairline_;
    std::shared_ptr<UIColor> barTintColor_;
    std::shared_ptr<UIColor> unselectedTint_;
    std::shared_ptr<UIImage> backgroundImage_;
    std::shared_ptr<UIImage> shadowImage_;
    std::function<void(std::size_t)> tapHandler_;
    bool translucent_ = true;
};

VELMORA_PLATFORM_EXPORT_END
