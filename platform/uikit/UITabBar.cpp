/*
 * Lays out one TabButton per item across the bar. Any change to the items, the selection or the
 * tint tears the buttons down and builds them again through rebuild. Each item gets a change
 * handler that triggers that rebuild. Each button reports its index to tapHandler_ and leaves the
 * rest to whoever set it. The background image view and hairline are styled by applyBarBackground
 * from the four bar settings.
 */
#include "uikit/UITabBar.h"

#include <algorithm>

#include "uikit/UIControl.h"
#include "uikit/BarBackground.h"
#include "uikit/UIImageView.h"
#include "uikit/UILabel.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIFont.h"
#include "uikit/graphics/UIImage.h"

namespace {
std::shared_ptr<UIColor> defaultTabTint() { return UIColor::colorWithRed(0, 122 / 255.0, 1, 1); }

// One tab: image centred above a 10-point title, with a red badge at the image's corner.
class TabButton : public UIControl {
public:
    // The subviews are added in the order image, title, badge, so the badge draws over the icon.
    TabButton() {
        image = std::make_shared<UIImageView>();
        image->setContentMode(UIViewContentMode::ScaleAspectFit);
        addSubview(image);
        title = std::make_shared<UILabel>();
        title->setFont(UIFont::systemFontOfSize(10));
        title->setTextAlignment(NSTextAlignmentCenter);
        addSubview(title);
        badge = std::make_shared<UILabel>();
        badge->setFont(UIFont::systemFontOfSize(13));
        badge->setTextColor(UIColor::whiteColor());
        badge->setTextAlignment(NSTextAlignmentCenter);
        badge->setBackgroundColor(UIColor::colorWithRed(1, 59 / 255.0, 48 / 255.0, 1));
        badge->setClipsToBounds(true);
        addSubview(badge);
    }
    std::string className() const override { return "UITabBarButton"; }
    void layoutSubviews() override {
        CGRect b = bounds();
        bool hasTitle = !title->text().empty();
        CGSize is = image->image() ? image->image()->size() : CGSizeZero;
        // Icons keep their size up to the room above the title; bigger ones are scaled down.
        CGFloat limit = hasTitle ? 28 : b.size.height - 8;
        // Scaling keeps the aspect ratio: a 56 × 56 icon under a title becomes 28 × 28 and, on an
        // 80-point-wide button, sits at x = 26, y = 5.
        if (is.height > limit) is = {is.width * limit / is.height, limit};
        CGFloat imageTop = hasTitle ? 5 : (b.size.height - is.height) / 2;
        image->setFrame(CGRectMake((b.size.width - is.width) / 2, imageTop, is.width, is.height));
        title->setFrame(CGRectMake(0, b.size.height - 16, b.size.width, 13));
        CGSize bs = badge->sizeThatFits(CGSizeZero);
        CGFloat w = std::max(18.0, bs.width + 10);
        // The badge's left edge is 6 points inside the icon's right edge, and never closer than 6
        // points to the centre. On that 80-point button with a 28-point icon: 40 + max(8, 6) = 48.
        // The badge is at least 18 wide, or the text width plus 10.
        badge->setFrame(CGRectMake(b.size.width / 2 + std::max(is.width / 2 - 6, 6.0), 2, w, 18));
        // A radius of half the 18-point height makes the badge a pill.
        badge->layer()->setCornerRadius(9);
    }
    std::shared_ptr<UIImageView> image;
    std::shared_ptr<UILabel> title;
    std::shared_ptr<UILabel> badge;
};
}  // namespace

UITabBar::UITabBar(CGRect frame) : UIView(frame) {
    background_ = std::make_shared<UIImageView>();
    addSubview(background_);
    hairline_ = std::make_shared<UIView>();
    hairline_->setBackgroundColor(UIColor::colorWithWhite(0, 0.3));
    addSubview(hairline_);
    applyBackground();
}

void UITabBar::setItems(std::vector<std::shared_ptr<UITabBarItem>> items) {
    // Handlers on the old items are cleared so they no longer rebuild this bar.
    for (auto& item : items_) item->setChangeHandler(nullptr);
    // Null items are dropped before anything else sees the list.
    std::erase(items, nullptr);
    items_ = std::move(items);
    // The selection survives only if its item is still in the new list.
    if (selected_ && std::find(items_.begin(), items_.end(), selected_) == items_.end()) selected_.reset();
    // The handlers hold the bar weakly, so an item does not keep the bar alive.
    std::weak_ptr<UITabBar> weak = sharedAs<UITabBar>();
    for (auto& item : items_)
        item->setChangeHandler([weak] {
            if (auto bar = weak.lock()) bar->rebuild();
        });
    rebuild();
}

void UITabBar::setSelectedItem(std::shared_ptr<UITabBarItem> item) {
    // An item not in the list is ignored. A null item clears the selection.
    if (item && std::find(items_.begin(), items_.end(), item) == items_.end()) return;
    selected_ = std::move(item);
    rebuild();
}

void UITabBar::setBarTintColor(std::shared_ptr<UIColor> color) {
    barTintColor_ = std::move(color);
    applyBackground();
}
void UITabBar::setUnselectedItemTintColor(std::shared_ptr<UIColor> color) {
    unselectedTint_ = std::move(color);
    rebuild();
}
void UITabBar::setTranslucent(bool translucent) {
    translucent_ = translucent;
    applyBackground();
}
void UITabBar::setBackgroundImage(std::shared_ptr<UIImage> image) {
    backgroundImage_ = std::move(image);
    applyBackground();
}
void UITabBar::setShadowImage(std::shared_ptr<UIImage> image) {
    shadowImage_ = std::move(image);
    applyBackground();
}

void UITabBar::applyBackground() {
    applyBarBackground({backgroundImage_, barTintColor_, shadowImage_, translucent_}, *background_, *hairline_);
}

// Out-of-range indexes give null. rebuild replaces every button, so a returned view is stale after
// the next change.
std::shared_ptr<UIView> UITabBar::viewForItemAtIndex(std::size_t index) const {
    return index < buttons_.size() ? buttons_[index] : nullptr;
}

void UITabBar::rebuild() {
    for (auto& b : buttons_) b->removeFromSuperview();
    buttons_.clear();
    auto tint = tintColor() ? tintColor() : defaultTabTint();
    auto plain = unselectedTint_ ? unselectedTint_ : UIColor::colorWithWhite(0.57, 1);
    std::weak_ptr<UITabBar> weak = sharedAs<UITabBar>();
    for (std::size_t i = 0; i < items_.size(); ++i) {
        auto& item = items_[i];
        bool selected = item == selected_;
        auto button = std::make_shared<TabButton>();
        // A selected item shows its selected image when it has one, and otherwise its normal
        // image.
        auto image = selected && item->selectedImage() ? item->selectedImage() : item->image();
        button->image->setImage(image);
        button->title->setText(item->title());
        button->title->setTextColor(selected ? tint : plain);
        button->badge->setText(item->badgeValue().value_or(""));
        // The badge shows whenever badgeValue holds a value, even an empty string, and hides only
        // when there is none.
        button->badge->setHidden(!item->badgeValue());
        button->setSelected(selected);
        button->setEnabled(item->isEnabled());
        button->setAccessibilityLabel(item->title());
        // The closure captures the index, not the item, and reaches the bar weakly. A tap after
        // the bar is gone does nothing.
        button->addTarget(nullptr, [weak, i](UIControl&) {
            if (auto bar = weak.lock(); bar && bar->tapHandler_) bar->tapHandler_(i);
        }, UIControlEventTouchUpInside);
        addSubview(button);
        buttons_.push_back(button);
    }
    layoutSubviews();  // new buttons take their places at once
}

void UITabBar::layoutSubviews() {
    CGRect b = bounds();
    background_->setFrame(b);
    // The hairline sits half a point above the bar's top edge, outside its bounds.
    hairline_->setFrame(CGRectMake(0, -0.5, b.size.width, 0.5));
    if (buttons_.empty()) return;
    // Buttons share the width equally: 375 points over 4 items gives 93.75 each.
    CGFloat width = b.size.width / static_cast<CGFloat>(buttons_.size());
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        buttons_[i]->setFrame(CGRectMake(width * static_cast<CGFloat>(i), 0, width, b.size.height));
}
