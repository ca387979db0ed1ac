/*
 * Declares the toolbar's bar style, its items and its appearance. Setting the style, translucency
 * or tint repaints the background, and setting items rebuilds the item views. sizeThatFits keeps
 * the proposed width and fixes the height.
 */
#pragma once
// A 44-point bar of bar-button items laid out left to right; flexible spaces share what
// is left over, fixed spaces take their width.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <memory>

#include "uikit/UINavigationItem.h"
#include "uikit/UIView.h"

enum class UIBarStyle { Default, Black, BlackTranslucent };

class UIToolbar : public UIView {
public:
    // sizeThatFits returns this height whatever height is proposed.
    static constexpr CGFloat kHeight = 44;

    explicit UIToolbar(CGRect frame = CGRectZero);
    std::string className() const override { return "UIToolbar"; }

    const UIBarButtonItems& items() const { return items_; }
    void setItems(UIBarButtonItems items, bool animated = false);
    UIBarStyle barStyle() const { return barStyle_; }
    void setBarStyle(UIBarStyle style);
    bool isTranslucent() const { return translucent_; }
    void setTranslucent(bool translucent);
    std::shared_ptr<UIColor> barTintColor() const { return barTintColor_; }
    void setBarTintColor(std::shared_ptr<UIColor> color);

    void layoutSubviews() override;
    CGSize sizeThatFits(CGSize size) const override { return {size.width, kHeight}; }

private:
    void rebuild();
    void applyBackground();
    UIBarButtonItems items_;
    // Index-aligned with items_.
    std::vector<std::shared_ptr<UIView>> itemViews_;  // nothing for spaces
    std::shared_ptr<UIView> background_;
    std::shared_ptr<UIColor> barTintColor_;
    UIBarStyle barStyle_ = UIBarStyle::Default;
    // On by default, so a default toolbar's background is 85% opaque.
    bool translucent_ = true;
};

VELMORA_PLATFORM_EXPORT_END
