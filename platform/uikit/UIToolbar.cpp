/*
 * Lays out the toolbar's items and paints its background. setItems drops null items and rebuild
 * makes a fresh view for each item, then lays them out. Layout places them left to right from a
 * 16-point margin, with 8 points after each item view, and splits the width left over equally
 * among flexible spaces. The style, translucency and tint setters all repaint one background
 * subview that sits behind the items.
 */
#include "uikit/UIToolbar.h"

#include <algorithm>

#include "uikit/UIBarButtonItemView.h"
#include "uikit/graphics/UIColor.h"

namespace {
constexpr CGFloat kToolbarEdgeMargin = 16;
constexpr CGFloat kToolbarItemSpacing = 8;
}  // namespace

UIToolbar::UIToolbar(CGRect frame) : UIView(frame) {
    // The background follows the toolbar's size through autoresizing and takes no touches, so taps
    // fall through to the items. Because it is added first, every item view sits above it.
    background_ = std::make_shared<UIView>(bounds());
    background_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    background_->setUserInteractionEnabled(false);
    addSubview(background_);
    applyBackground();
}

void UIToolbar::setItems(UIBarButtonItems items, bool) {
    // With nulls gone, layoutSubviews can dereference every item.
    std::erase(items, nullptr);
    items_ = std::move(items);
    rebuild();
}

void UIToolbar::setBarStyle(UIBarStyle style) {
    barStyle_ = style;
    applyBackground();
}
void UIToolbar::setTranslucent(bool translucent) {
    translucent_ = translucent;
    applyBackground();
}
void UIToolbar::setBarTintColor(std::shared_ptr<UIColor> color) {
    barTintColor_ = std::move(color);
    applyBackground();
}

void UIToolbar::applyBackground() {
    auto color = barTintColor_;
    // With no tint, the Default style is a light gray and every other style is near-black.
    if (!color)
        color = barStyle_ == UIBarStyle::Default ? UIColor::colorWithRed(247 / 255.0, 247 / 255.0, 247 / 255.0, 1)
                                                 : UIColor::colorWithWhite(0.1, 1);
    // The colour keeps 85% of its alpha, so an opaque colour becomes 0.85.
    if (translucent_ || barStyle_ == UIBarStyle::BlackTranslucent) color = color->colorWithAlphaComponent(color->alpha() * 0.85);
    background_->setBackgroundColor(color);
}

void UIToolbar::rebuild() {
    // Views of the old items are removed before the new ones are made.
    for (auto& v : itemViews_)
        if (v) v->removeFromSuperview();
    itemViews_.clear();
    for (auto& item : items_) {
        auto view = makeBarButtonItemView(item, tintColor());
        if (view) addSubview(view);
        // A null view is still pushed, so itemViews_ stays index-aligned with items_.
        itemViews_.push_back(view);
    }
    layoutSubviews();
}

void UIToolbar::layoutSubviews() {
    CGRect b = bounds();
    CGFloat used = 0;
    int flexible = 0;
    // First pass measures what is taken: fixed spaces add their width, item views add their width
    // plus spacing, and flexible spaces are counted.
    for (std::size_t i = 0; i < items_.size(); ++i) {
        auto& item = items_[i];
        if (item->isSystemItem() && *item->systemItem() == UIBarButtonSystemItem::FlexibleSpace) ++flexible;
        else if (item->isSystemItem() && *item->systemItem() == UIBarButtonSystemItem::FixedSpace) used += item->width();
        else if (itemViews_[i]) used += itemViews_[i]->frame().size.width + kToolbarItemSpacing;
    }
    // The spacing after the last item is given back. For example, width 320 with two 40-point
    // items and one flexible space gives used 96 and room 320 - 32 - 96 + 8 = 200. Room never
    // drops below zero.
    CGFloat room = std::max(0.0, b.size.width - 2 * kToolbarEdgeMargin - used + (used > 0 ? kToolbarItemSpacing : 0));
    CGFloat x = kToolbarEdgeMargin;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        auto& item = items_[i];
        if (item->isSystemItem() && *item->systemItem() == UIBarButtonSystemItem::FlexibleSpace) {
            // Each flexible space advances x by an equal share. In the example the second item
            // starts at 16 + 48 + 200 = 264 and ends at 304, leaving the 16-point right margin.
            x += flexible ? room / flexible : 0;
        } else if (item->isSystemItem() && *item->systemItem() == UIBarButtonSystemItem::FixedSpace) {
            x += item->width();
        } else if (auto& view = itemViews_[i]) {
            CGSize s = view->frame().size;
            // Each item keeps its own size and is centred vertically.
            view->setFrame(CGRectMake(x, (b.size.height - s.height) / 2, s.width, s.height));
            x += s.width + kToolbarItemSpacing;
        }
    }
}
