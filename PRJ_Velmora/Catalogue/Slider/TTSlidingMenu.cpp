/*
 * A scrolling row of title buttons, built by reloadMenus from the data source, with bottomLayer_
 * as the marker. Buttons are found again by the tag kTagBase + index. setControlState clears every
 * title, selects one, scrolls it into view and slides the marker under it. setSelectedIndex does
 * the same and also tells the delegate. itemCount_ holds the count from the last reload and bounds
 * every loop over the tags.
 */
#include "Catalogue/Slider/TTSlidingMenu.h"

#include <algorithm>
#include <cmath>

#include "Catalogue/VLCatalogueColors.h"
#include "QXControls/Categories/UIView/UIView+Mainpulation.h"
#include "foundation/RunLoop.h"
#include "kits/textsize/TextMeasure.h"
#include "uikit/UIButton.h"
#include "uikit/UIImageView.h"
#include "uikit/UILabel.h"
#include "uikit/graphics/UIFont.h"
#include "uikit/graphics/UIImage.h"

namespace {
constexpr CGFloat kMenuFontSize = 14;
constexpr CGFloat kMaxTitleWidth = 150;
}  // namespace

TTSlidingMenu::TTSlidingMenu(CGRect frame) : UIScrollView(frame) {
    setBackgroundColor(UIColor::clearColor());
    setBounces(true);
    setAlwaysBounceHorizontal(true);
    setAlwaysBounceVertical(false);
    setShowsHorizontalScrollIndicator(false);
    setShowsVerticalScrollIndicator(false);
    bottomLayer_ = std::make_shared<UIImageView>(CGRectZero);
    bottomLayer_->setImage(UIImage::imageNamed("top_nav_bluewave"));
    bottomLayer_->setBackgroundColor(vlAccentColor());
    addSubview(bottomLayer_);
}

void TTSlidingMenu::styleButton(UIButton& button) const {
    button.setTitleColor(UIColor::grayColor());
    button.setTitleColor(vlAccentColor(), UIControlStateSelected);
}

void TTSlidingMenu::reloadMenus() {
    auto source = dataSource();
    itemCount_ = source ? source->numberOfItemsForMenu(*this) : 0;
    // Clearing every subview also removes the marker. setControlState adds it back once a title is
    // selected.
    removeAllSubviews(*this);
    CGFloat height = bounds().size.height;
    CGFloat x = 0;
    auto font = UIFont::systemFontOfSize(kMenuFontSize);
    for (long i = 0; i < itemCount_; ++i) {
        std::string title = source->slidingMenuTitleForItemAtIndex(*this, i);
        // Titles are measured up to 150 points, and each button is 15 points wider than its title.
        CGFloat w = TextMeasure::width(title, font, kMaxTitleWidth);
        auto button = UIButton::buttonWithType(UIButtonType::Custom);
        button->setFrame(CGRectMake(x, 0, w + 15, height));
        button->setTag(kTagBase + i);
        button->titleLabel()->setFont(font);
        button->setTitle(title);
        styleButton(*button);
        button->setSelected(i == 0);
        auto* self = this;
        button->addTarget(this, [self](UIControl& sender) { self->buttonTapped(static_cast<UIButton&>(sender)); },
                          UIControlEventTouchUpInside);
        addSubview(button);
        // Example: titles 40.6 and 52 points wide give buttons at x 0 and x 55, and a content
        // width of 122.
        x = std::floor(x + w) + 15;
    }
    setContentSize(CGSizeMake(x, height));
    layoutIfNeeded();
    std::weak_ptr<NSObject> alive = weak_from_this();  // nothing runs for a freed view
    auto* self = this;
    // Runs on the next turn of the main queue. With no titles no button is marked, but the
    // delegate is still told of index 0.
    RunLoop::main().dispatchAsync([alive, self] {
        if (alive.lock()) self->setSelectedIndex(0, true);
    });
    // The marker first spans the whole width, 4 points high along the bottom, until a selection
    // moves it.
    bottomLayer_->setFrame(CGRectMake(0, height - 4, bounds().size.width, 4));
}

void TTSlidingMenu::setSelectedIndex(long index, bool) {
    setControlState(kSelectedState, index);
    if (auto delegate = itemSelectedDelegate()) delegate->slidingMenuItemSelectedAtIndex(*this, index);
}

void TTSlidingMenu::setControlState(unsigned state, long index) {
    // Every title is cleared first, so at most one stays selected.
    for (long i = 0; i < itemCount_; ++i)
        if (auto button = std::dynamic_pointer_cast<UIButton>(viewWithTag(kTagBase + i))) button->setSelected(false);
    auto button = std::dynamic_pointer_cast<UIButton>(viewWithTag(kTagBase + index));
    // An index with no button leaves every title unselected and the marker where it was.
    if (!button) return;
    button->setSelected(state == kSelectedState);
    scrollRectToVisible(button->frame(), true);
    // Adding the marker again puts it back after a reload removed it, and above the buttons.
    addSubview(bottomLayer_);
    // The marker becomes 3 points high along the button's bottom edge, as wide as the button.
    CGRect target = CGRectMake(button->frame().origin.x, button->frame().size.height - 3, button->frame().size.width, 3);
    auto marker = bottomLayer_;
    UIView::animateWithDuration(0.3, [marker, target] { marker->setFrame(target); });
}

// The tag maps back to the index: tag 10002 selects index 2.
void TTSlidingMenu::buttonTapped(UIButton& button) { setSelectedIndex(button.tag() - kTagBase, true); }

void TTSlidingMenu::refreshViews() {
    // Applies the grey and accent title colours again to every button from the last reload.
    for (long i = 0; i < itemCount_; ++i)
        if (auto button = std::dynamic_pointer_cast<UIButton>(viewWithTag(kTagBase + i))) styleButton(*button);
}
