#pragma once
// The bar at the top of a navigation controller: 44 points under the 20-point status bar,
// its background reaching up behind the status bar. It shows the top item's title (or
// title view), its left items or a back button, and its right items.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <functional>
#include <memory>
#include <vector>

#include "uikit/UINavigationItem.h"
#include "uikit/UIView.h"
#include "uikit/graphics/NSAttributedString.h"

class UIImage;
class UIImageView;
class UILabel;

enum class UIBarMetrics { Default, Compact, DefaultPrompt, CompactPrompt };

class UINavigationBar : public UIView {
public:
    static constexpr CGFloat kStatusBarHeight = 20;
    static constexpr CGFloat kBarHeight = 44;

    explicit UINavigationBar(CGRect frame = CGRectZero);
    std::string className() const override { return "UINavigationBar"; }

    const std::vector<std::shared_ptr<UINavigationItem>>& items() const { return items_; }
    void setItems(std::vector<std::shared_ptr<UINavigationItem>> items, bool animated = false);
    void pushNavigationItem(std::shared_ptr<UINavigationItem> item, bool animated = false);
    void popNavigationItemAnimated(bool animated = false);
    std::shared_ptr<UINavigationItem> topItem() const { return items_.empty() ? nullptr : items_.back(); }
    std::shared_ptr<UINavigationItem> backItem() const { return items_.size() < 2 ? nullptr : items_[items_.size() - 2]; }

    bool isTranslucent() const { return translucent_; }
    void setTranslucent(bool translucent);
    std::shared_ptr<UIColor> barTintColor() const { return barTintColor_; }
    void setBarTintColor(std::shared_ptr<UIColor> color);
    // Title font and colour (unset ones take the bar's defaults: bold 17, black).
    const NSTextAttributes& titleTextAttributes() const { return titleTextAttributes_; }
    void setTitleTextAttributes(NSTextAttributes attributes);
    std::shared_ptr<UIImage> backgroundImageForBarMetrics(UIBarMetrics metrics = UIBarMetrics::Default) const;
    void setBackgroundImage(std::shared_ptr<UIImage> image, UIBarMetrics metrics = UIBarMetrics::Default);
    std::shared_ptr<UIImage> shadowImage() const { return shadowImage_; }
    void setShadowImage(std::shared_ptr<UIImage> image);

    // What the back button does (the navigation controller pops).
    void setBackAction(std::function<void()> action) { backAction_ = std::move(action); }

    // The views showing the top item, for tests and the driver.
    std::shared_ptr<UILabel> titleLabel() const { return titleLabel_; }
    std::shared_ptr<UIView> backButton() const { return backButton_; }

    void layoutSubviews() override;
    CGSize sizeThatFits(CGSize size) const override;
    void tintColorDidChange() override { rebuild(); }

private:
    void rebuild();
    void applyBackground();
    std::shared_ptr<UIView> viewForItem(const std::shared_ptr<UIBarButtonItem>& item);

    std::vector<std::shared_ptr<UINavigationItem>> items_;
    std::shared_ptr<UIImageView> background_;
    std::shared_ptr<UIView> hairline_;
    std::shared_ptr<UIView> content_;
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UIView> backButton_;
    std::vector<std::pair<std::shared_ptr<UIView>, CGFloat>> leftViews_;   // view and the space before it
    std::vector<std::pair<std::shared_ptr<UIView>, CGFloat>> rightViews_;  // from the right edge inward
    std::shared_ptr<UIView> titleView_;
    std::shared_ptr<UIColor> barTintColor_;
    std::shared_ptr<UIImage> backgroundImage_;
    std::shared_ptr<UIImage> shadowImage_;
    NSTextAttributes titleTextAttributes_;
    std::function<void()> backAction_;
    bool translucent_ = true;
};

VELMORA_PLATFORM_EXPORT_END
