/*
 * Implements the button's per-state content and its layout. Setters store values in maps keyed by
 * exact control state and call refresh. Refresh resolves the current state through fallback
 * lookups and pushes the results into the title label, image view and background view, creating
 * them on demand. Layout places the background over the whole bounds and the image and title side
 * by side in the content rect, and sizeThatFits measures the same pieces. State and tint changes
 * also run refresh.
 */
#include "uikit/UIButton.h"

#include <algorithm>
#include <cmath>

#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIFont.h"
#include "uikit/graphics/UIImage.h"

namespace {
std::shared_ptr<UIColor> systemTint() { return UIColor::colorWithRed(0, 122 / 255.0, 1, 1); }
}  // namespace

UIButton::UIButton(CGRect frame, UIButtonType type) : UIControl(frame), type_(type) {
    setOpaque(false);
}

// Made with a zero frame, so callers size it afterwards, for example with sizeToFit.
std::shared_ptr<UIButton> UIButton::buttonWithType(UIButtonType type) { return std::make_shared<UIButton>(CGRectZero, type); }

std::string UIButton::description() const { return UIView::description() + " title=\"" + currentTitle() + "\""; }

// Null entries are skipped for the exact and selected states, but the normal state's entry is
// returned even when null; with no normal entry the answer is an empty T. For example, highlighted
// with only a normal image set yields the normal image.
template <class T>
T UIButton::lookup(const std::map<UIControlState, T>& table, UIControlState state) {
    if (auto it = table.find(state); it != table.end() && it->second) return it->second;
    // Selected and highlighted at once falls back to selected, then to normal.
    if (state & UIControlStateSelected)
        if (auto it = table.find(UIControlStateSelected); it != table.end() && it->second) return it->second;
    if (auto it = table.find(UIControlStateNormal); it != table.end()) return it->second;
    return T{};
}

// Unlike lookup, an exact or selected entry wins even when its string is empty, so setting an
// empty title for a state blanks it there instead of falling back to normal.
std::string UIButton::titleForState(UIControlState state) const {
    if (auto it = titles_.find(state); it != titles_.end()) return it->second;
    if (state & UIControlStateSelected)
        if (auto it = titles_.find(UIControlStateSelected); it != titles_.end()) return it->second;
    if (auto it = titles_.find(UIControlStateNormal); it != titles_.end()) return it->second;
    return {};
}

// An explicit colour from the table wins. Otherwise custom buttons get white, and the other types
// derive from the tint or the fixed system tint. Disabled is checked before highlighted and gives
// grey; highlighted gives the tint at 0.2 alpha.
std::shared_ptr<UIColor> UIButton::titleColorForState(UIControlState state) const {
    if (auto color = lookup(titleColors_, state)) return color;
    if (type_ == UIButtonType::Custom) return UIColor::whiteColor();
    auto tint = tintColor() ? tintColor() : systemTint();
    if (state & UIControlStateDisabled) return UIColor::colorWithWhite(0.56, 1);
    if (state & UIControlStateHighlighted) return tint->colorWithAlphaComponent(0.2);
    return tint;
}

std::shared_ptr<UIImage> UIButton::imageForState(UIControlState state) const { return lookup(images_, state); }
std::shared_ptr<UIImage> UIButton::backgroundImageForState(UIControlState state) const {
    return lookup(backgroundImages_, state);
}
std::shared_ptr<NSAttributedString> UIButton::attributedTitleForState(UIControlState state) const {
    return lookup(attributedTitles_, state);
}

// Each setter stores under the exact state given and refreshes at once, so the change shows
// immediately when that state is current.
void UIButton::setTitle(std::string title, UIControlState state) {
    titles_[state] = std::move(title);
    refresh();
}
void UIButton::setTitleColor(std::shared_ptr<UIColor> color, UIControlState state) {
    titleColors_[state] = std::move(color);
    refresh();
}
void UIButton::setImage(std::shared_ptr<UIImage> image, UIControlState state) {
    images_[state] = std::move(image);
    refresh();
}
void UIButton::setBackgroundImage(std::shared_ptr<UIImage> image, UIControlState state) {
    backgroundImages_[state] = std::move(image);
    refresh();
}
void UIButton::setAttributedTitle(std::shared_ptr<NSAttributedString> title, UIControlState state) {
    attributedTitles_[state] = std::move(title);
    refresh();
}

// Creating the label adds it as a subview and calls refresh, which finds titleLabel_ already set
// and so does not create it again.
std::shared_ptr<UILabel> UIButton::titleLabel() {
    if (!titleLabel_) {
        titleLabel_ = std::make_shared<UILabel>();
        titleLabel_->setFont(UIFont::systemFontOfSize(15));
        titleLabel_->setLineBreakMode(NSLineBreakByTruncatingMiddle);
        addSubview(titleLabel_);
        refresh();
    }
    return titleLabel_;
}

std::shared_ptr<UIImageView> UIButton::imageView() {
    if (!imageView_) {
        imageView_ = std::make_shared<UIImageView>();
        // An image larger than the button is squeezed into it, as on the platform.
        imageView_->setContentMode(UIViewContentMode::ScaleToFill);
        addSubview(imageView_);
        refresh();
    }
    return imageView_;
}

void UIButton::setContentEdgeInsets(UIEdgeInsets insets) {
    contentEdgeInsets_ = insets;
    setNeedsLayout();
}
void UIButton::setTitleEdgeInsets(UIEdgeInsets insets) {
    titleEdgeInsets_ = insets;
    setNeedsLayout();
}
void UIButton::setImageEdgeInsets(UIEdgeInsets insets) {
    imageEdgeInsets_ = insets;
    setNeedsLayout();
}

void UIButton::stateDidChange() { refresh(); }

// Puts what the current state shows into the title label, image view and background.
void UIButton::refresh() {
    UIControlState s = state();
    auto attributed = attributedTitleForState(s);
    std::string title = titleForState(s);
    // The label is made only when there is a title to show or it already exists, so an image-only
    // button never gains one; empty text hides it.
    if (attributed || !title.empty() || titleLabel_) {
        auto label = titleLabel_ ? titleLabel_ : titleLabel();
        if (attributed) label->setAttributedText(attributed);
        else label->setText(title);
        label->setTextColor(titleColorForState(s));
        label->setHidden(label->text().empty());
    }
    auto image = imageForState(s);
    if (image || imageView_) {
        auto view = imageView_ ? imageView_ : imageView();
        view->setImage(image);
        view->setHidden(!image);
        // A highlighted button without an image of its own for that state shows it darker.
        bool ownHighlighted = images_.count(s) && images_.at(s);
        double alpha = 1;
        if ((s & UIControlStateHighlighted) && adjustsImageWhenHighlighted_ && !ownHighlighted) alpha = 0.5;
        // Disabled dims the image the same way, and this too is skipped when the exact current
        // state has its own image.
        if ((s & UIControlStateDisabled) && adjustsImageWhenDisabled_ && !ownHighlighted) alpha = 0.5;
        view->setAlpha(alpha);
    }
    auto background = backgroundImageForState(s);
    if (background && !backgroundView_) {
        backgroundView_ = std::make_shared<UIImageView>();
        // Inserted at index 0 so the background stays behind the image and title.
        insertSubview(backgroundView_, 0);
    }
    if (backgroundView_) {
        backgroundView_->setImage(background);
        backgroundView_->setHidden(!background);
    }
    // System buttons keep the label fully opaque, because their highlight comes through the title
    // colour's alpha instead.
    if (type_ == UIButtonType::System && titleLabel_) titleLabel_->setAlpha(1);
    setNeedsLayout();
}

CGSize UIButton::imageSize() const {
    auto image = imageForState(state());
    return image ? image->size() : CGSizeZero;
}

CGSize UIButton::titleSize(CGFloat maxWidth) const {
    // Width is capped only for a positive maxWidth; 0 leaves the label's measured width uncapped.
    if (!titleLabel_ || titleLabel_->text().empty()) return CGSizeZero;
    CGSize size = titleLabel_->sizeThatFits({maxWidth, 0});
    if (maxWidth > 0) size.width = std::min(size.width, maxWidth);
    return size;
}

CGRect UIButton::contentRectForBounds(CGRect bounds) const { return UIEdgeInsetsInsetRect(bounds, contentEdgeInsets_); }

// Image and title sit side by side, aligned as a group; their insets move each one (half
// of left minus right when centred).
CGRect UIButton::place(CGSize size, CGRect content, UIEdgeInsets insets, CGFloat x) const {
    CGFloat dx = 0, dy = 0;
    switch (contentHorizontalAlignment()) {
        case UIControlContentHorizontalAlignment::Left: dx = insets.left; break;
        case UIControlContentHorizontalAlignment::Right: dx = -insets.right; break;
        default: dx = (insets.left - insets.right) / 2; break;
    }
    CGFloat y = 0;
    switch (contentVerticalAlignment()) {
        case UIControlContentVerticalAlignment::Top: y = content.minY(); dy = insets.top; break;
        case UIControlContentVerticalAlignment::Bottom: y = content.maxY() - size.height; dy = -insets.bottom; break;
        // Fill stretches to the full content height and ignores the vertical insets.
        case UIControlContentVerticalAlignment::Fill: y = content.minY(); size.height = content.size.height; break;
        default: y = content.midY() - size.height / 2; dy = (insets.top - insets.bottom) / 2; break;
    }
    return CGRectMake(x + dx, y + dy, size.width, size.height);
}

CGRect UIButton::imageRectForContentRect(CGRect content) const {
    CGSize image = imageSize();
    // The image is clamped to the content size, so a larger image is squeezed rather than
    // overflowing.
    image.width = std::min(image.width, std::max(0.0, content.size.width));
    image.height = std::min(image.height, std::max(0.0, content.size.height));
    // The image places itself beside as much of the title as its own insets leave room
    // for: insets that narrow it to its own width centre it there (an icon over its caption).
    CGFloat room = std::min(content.size.width, content.size.width - imageEdgeInsets_.left - imageEdgeInsets_.right);
    bool narrowed = room < content.size.width;
    // Example: content 100 wide, an image 20 wide and image insets of 40 and 40 give room 20. The
    // image is narrowed and no wider than the room, so the title counts as zero and the centred
    // image sits at midX - 10. Negative insets never widen room beyond the content.
    CGSize title = narrowed && room <= image.width ? CGSizeZero : titleSize(std::max(0.0, room - image.width));
    CGFloat total = image.width + title.width;
    CGFloat x = content.minX();
    switch (contentHorizontalAlignment()) {
        case UIControlContentHorizontalAlignment::Left: x = content.minX(); break;
        case UIControlContentHorizontalAlignment::Right: x = content.maxX() - total; break;
        case UIControlContentHorizontalAlignment::Fill:
            // Fill widens the image to the whole content only when no title sits beside it.
            if (title.width == 0) image.width = content.size.width;
            break;
        default: x = content.midX() - total / 2; break;
    }
    return place(image, content, imageEdgeInsets_, x);
}

CGRect UIButton::titleRectForContentRect(CGRect content) const {
    CGSize image = imageSize();
    image.width = std::min(image.width, std::max(0.0, content.size.width));
    CGSize title = titleSize(std::max(0.0, content.size.width - image.width));
    CGFloat total = image.width + title.width;
    CGFloat x = content.minX() + image.width;
    switch (contentHorizontalAlignment()) {
        case UIControlContentHorizontalAlignment::Left: break;
        // Right alignment, with content ending at 100, image 20 and title 50, puts the title at 50
        // and the image at 30, still adjacent.
        case UIControlContentHorizontalAlignment::Right: x = content.maxX() - title.width; break;
        case UIControlContentHorizontalAlignment::Fill: title.width = std::max(0.0, content.size.width - image.width); break;
        // Centred, the title starts right after the image: content 0 to 100, image 20 and title 50
        // give total 70, so the image is at 15 and the title at 35.
        default: x = content.midX() - total / 2 + image.width; break;
    }
    return place(title, content, titleEdgeInsets_, x);
}

// The background covers the full bounds, ignoring the content insets, while image and title are
// placed inside the inset content rect.
void UIButton::layoutSubviews() {
    CGRect content = contentRectForBounds(bounds());
    if (backgroundView_) backgroundView_->setFrame(bounds());
    if (imageView_) imageView_->setFrame(imageRectForContentRect(content));
    if (titleLabel_) titleLabel_->setFrame(titleRectForContentRect(content));
}

// Ignores the proposed size and measures the current state's content. Example: image 20x20 and
// title 40x18 give width 60. The height max(20,18)=20 is raised to 18+12=30. A background image
// can then enlarge either side, content insets are added, and both are rounded up.
CGSize UIButton::sizeThatFits(CGSize) const {
    CGSize image = imageSize();
    CGSize title = titleSize(0);
    CGSize size{image.width + title.width, std::max(image.height, title.height)};
    // A titled button keeps some room around its text, as the platform's does.
    if (title.height > 0) size.height = std::max(size.height, title.height + 12);
    if (auto background = backgroundImageForState(state())) {
        size.width = std::max(size.width, background->size().width);
        size.height = std::max(size.height, background->size().height);
    }
    size.width += contentEdgeInsets_.left + contentEdgeInsets_.right;
    size.height += contentEdgeInsets_.top + contentEdgeInsets_.bottom;
    return {std::ceil(size.width), std::ceil(size.height)};
}
