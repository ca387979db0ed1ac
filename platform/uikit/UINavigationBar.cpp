/*
 * Builds the bar's views in three layers: a background image view and a hairline, both styled by
 * applyBackground, and a content view above them. rebuild fills the content view with the top
 * item's left item views, a back button, the title view or label, and the right item views.
 * setItems, and the push and pop calls that route through it, replace the item list and subscribe
 * to the top item's changes so that edits rebuild the bar. layoutSubviews lays the items in from
 * each edge and centres the title in the room left between them.
 */
#include "uikit/UINavigationBar.h"

#include <algorithm>

#include "uikit/UIBarButtonItemView.h"
#include "uikit/UIButton.h"
#include "uikit/BarBackground.h"
#include "uikit/UIImageView.h"
#include "uikit/UILabel.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIFont.h"
#include "uikit/graphics/UIImage.h"

namespace {
constexpr CGFloat kEdgeMargin = 16;   // from the screen edge to the first item
constexpr CGFloat kItemSpacing = 8;   // between items
// The back button's tint when the bar has no tint colour of its own.
std::shared_ptr<UIColor> defaultTint() { return UIColor::colorWithRed(0, 122 / 255.0, 1, 1); }
}  // namespace

UINavigationBar::UINavigationBar(CGRect frame) : UIView(frame) {
    // Subviews are added in this order, so the content view draws above the hairline and the
    // background; the title label is added only by rebuild.
    background_ = std::make_shared<UIImageView>();
    background_->setContentMode(UIViewContentMode::ScaleToFill);
    addSubview(background_);
    hairline_ = std::make_shared<UIView>();
    hairline_->setBackgroundColor(UIColor::colorWithWhite(0, 0.3));
    addSubview(hairline_);
    content_ = std::make_shared<UIView>();
    addSubview(content_);
    titleLabel_ = std::make_shared<UILabel>();
    titleLabel_->setTextAlignment(NSTextAlignmentCenter);
    applyBackground();
}

CGSize UINavigationBar::sizeThatFits(CGSize size) const { return {size.width, kBarHeight}; }

void UINavigationBar::setItems(std::vector<std::shared_ptr<UINavigationItem>> items, bool) {
    // Old items stop reporting changes, so an item that is no longer on top cannot trigger a
    // rebuild.
    for (auto& item : items_) item->setChangeHandler(nullptr);
    // Null entries are dropped, so topItem and backItem are null only when the list is too short.
    std::erase(items, nullptr);
    items_ = std::move(items);
    // The handler lives in the item, which the bar holds; capturing the bar strongly would make
    // the two own each other.
    std::weak_ptr<UINavigationBar> weak = sharedAs<UINavigationBar>();
    if (auto top = topItem())
        top->setChangeHandler([weak] {
            if (auto bar = weak.lock()) bar->rebuild();
        });
    rebuild();
}

void UINavigationBar::pushNavigationItem(std::shared_ptr<UINavigationItem> item, bool animated) {
    if (!item) return;
    // A copy is passed, so setItems still sees the old list in items_ and can detach its handlers.
    auto items = items_;
    items.push_back(std::move(item));
    setItems(std::move(items), animated);
}

void UINavigationBar::popNavigationItemAnimated(bool animated) {
    // Popping an empty list does nothing; popping the last item leaves a bar with no top item,
    // which rebuild empties.
    if (items_.empty()) return;
    auto items = items_;
    items.pop_back();
    setItems(std::move(items), animated);
}

void UINavigationBar::setTranslucent(bool translucent) {
    if (translucent_ == translucent) return;
    translucent_ = translucent;
    applyBackground();
}

void UINavigationBar::setBarTintColor(std::shared_ptr<UIColor> color) {
    barTintColor_ = std::move(color);
    applyBackground();
}

void UINavigationBar::setTitleTextAttributes(NSTextAttributes attributes) {
    titleTextAttributes_ = std::move(attributes);
    rebuild();
}

std::shared_ptr<UIImage> UINavigationBar::backgroundImageForBarMetrics(UIBarMetrics metrics) const {
    // Only Default metrics keep an image; every other metric reads as null.
    return metrics == UIBarMetrics::Default ? backgroundImage_ : nullptr;
}

void UINavigationBar::setBackgroundImage(std::shared_ptr<UIImage> image, UIBarMetrics metrics) {
    if (metrics != UIBarMetrics::Default) return;
    backgroundImage_ = std::move(image);
    applyBackground();
}

void UINavigationBar::setShadowImage(std::shared_ptr<UIImage> image) {
    shadowImage_ = std::move(image);
    applyBackground();
}

void UINavigationBar::applyBackground() {
    // Passes the image, tint, shadow and translucency to applyBarBackground together with the two
    // views it works on, then relays out.
    applyBarBackground({backgroundImage_, barTintColor_, shadowImage_, translucent_}, *background_, *hairline_);
    setNeedsLayout();
}

std::shared_ptr<UIView> UINavigationBar::viewForItem(const std::shared_ptr<UIBarButtonItem>& item) {
    return makeBarButtonItemView(item, tintColor());
}

void UINavigationBar::rebuild() {
    // A title view that stays is only reordered, never taken out of the window: a field
    // being edited there keeps the keyboard while the bar's buttons change.
    auto top = topItem();
    auto staying = top ? top->titleView() : nullptr;
    // The subviews are copied first because removeFromSuperview changes the content view's list
    // while it is being walked.
    auto shown = content_->subviews();
    for (auto& v : shown)
        if (v != staying) v->removeFromSuperview();
    auto clear = [&](auto& list) {
        for (auto& [view, space] : list) view->removeFromSuperview();
        list.clear();
    };
    clear(leftViews_);
    clear(rightViews_);
    titleView_.reset();
    backButton_.reset();
    // With no top item, only the background and hairline remain.
    if (!top) return setNeedsLayout();

    // Fixed spaces make no view: their widths add up and sit before the next real view, so fixed
    // 10, fixed 6, then a button gives the button a space of 16. Spaces after the last view, or
    // before an item with no view, carry on or are dropped.
    auto collect = [&](const UIBarButtonItems& items, auto& into) {
        CGFloat space = 0;
        for (auto& item : items) {
            if (item->isSystemItem() && *item->systemItem() == UIBarButtonSystemItem::FixedSpace) {
                space += item->width();
                continue;
            }
            if (auto view = viewForItem(item)) {
                into.emplace_back(view, space);
                content_->addSubview(view);
                space = 0;
            }
        }
    };
    collect(top->leftBarButtonItems(), leftViews_);
    collect(top->rightBarButtonItems(), rightViews_);

    // The back button shows the previous item's back title, else its title.
    auto back = backItem();
    // The back button appears only when there is a previous item, the top item has no left items
    // and does not hide it.
    if (back && top->leftBarButtonItems().empty() && !top->hidesBackButton()) {
        auto button = UIButton::buttonWithType(UIButtonType::System);
        button->setTintColor(tintColor() ? tintColor() : defaultTint());
        std::string title = back->backBarButtonItem() ? back->backBarButtonItem()->title() : back->title();
        // An empty title from both the back item and the previous item falls back to "‹ Back".
        button->setTitle("‹ " + (title.empty() ? std::string("Back") : title));
        button->titleLabel()->setFont(UIFont::systemFontOfSize(17));
        button->setAccessibilityLabel("Back");
        std::weak_ptr<UINavigationBar> weak = sharedAs<UINavigationBar>();
        // The button calls back through a weak pointer and does nothing when no back action is
        // set.
        button->addTarget(nullptr, [weak](UIControl&) {
            if (auto bar = weak.lock(); bar && bar->backAction_) bar->backAction_();
        }, UIControlEventTouchUpInside);
        // Sizing it here fixes its size; layoutSubviews only moves it.
        button->sizeToFit();
        content_->addSubview(button);
        backButton_ = button;
    }

    if (auto view = top->titleView()) {
        titleView_ = view;
        content_->addSubview(view);
    } else {
        titleLabel_->setText(top->title());
        // The single title label is reused, so the font and colour are set again on every rebuild
        // in case the attributes were cleared.
        titleLabel_->setFont(titleTextAttributes_.font ? titleTextAttributes_.font : UIFont::boldSystemFontOfSize(17));
        titleLabel_->setTextColor(titleTextAttributes_.foregroundColor ? titleTextAttributes_.foregroundColor
                                                                       : UIColor::blackColor());
        content_->addSubview(titleLabel_);
    }
    layoutSubviews();  // new item views take their places at once
}

void UINavigationBar::layoutSubviews() {
    CGRect b = bounds();
    // The bar sits 20 points down, so a 320×44 bar gets a background at (0, -20, 320, 64), behind
    // the status bar.
    background_->setFrame(CGRectMake(0, -kStatusBarHeight, b.size.width, b.size.height + kStatusBarHeight));
    // The hairline hangs just below the bar's bottom edge, half a point tall.
    hairline_->setFrame(CGRectMake(0, b.size.height, b.size.width, 0.5));
    content_->setFrame(b);
    CGFloat left = kEdgeMargin;
    if (backButton_) {
        CGSize s = backButton_->frame().size;
        // The back button sits 8 points in, closer than kEdgeMargin; with a width of 60, left
        // items then start at 76.
        backButton_->setFrame(CGRectMake(8, (b.size.height - s.height) / 2, s.width, s.height));
        left = 8 + s.width + kItemSpacing;
    }
    for (auto& [view, space] : leftViews_) {
        CGSize s = view->frame().size;
        left += space;
        // Each left view keeps its size and moves right by its fixed space before it is placed.
        view->setFrame(CGRectMake(left, (b.size.height - s.height) / 2, s.width, s.height));
        left += s.width + kItemSpacing;
    }
    CGFloat right = b.size.width - kEdgeMargin;
    // The first right item sits rightmost: on a 320-point bar a 30-point view with no space goes
    // at x 274, and the next view ends at 266.
    for (auto& [view, space] : rightViews_) {
        CGSize s = view->frame().size;
        right -= space + s.width;
        view->setFrame(CGRectMake(right, (b.size.height - s.height) / 2, s.width, s.height));
        right -= kItemSpacing;
    }
    // The title is centred on the bar when it fits between the items, else in the room left.
    std::shared_ptr<UIView> title = titleView_ ? titleView_ : std::static_pointer_cast<UIView>(titleLabel_);
    // The title is in the content view only when there is a top item.
    if (!title->superview()) return;
    // A title view keeps its own size; the label is measured on one unbounded line.
    CGSize s = titleView_ ? titleView_->frame().size : titleLabel_->sizeThatFits(CGSizeZero);
    CGFloat room = std::max(0.0, right - left);
    s.width = std::min(s.width, room);
    s.height = std::min(s.height, b.size.height);
    CGFloat x = (b.size.width - s.width) / 2;
    // With left 76 and right 274, a 150-point title centres at 85; a 180-point one would centre at
    // 70, so it is clamped to 76.
    x = std::clamp(x, left, std::max(left, right - s.width));
    title->setFrame(CGRectMake(x, (b.size.height - s.height) / 2, s.width, s.height));
}
