/*
 * Makes bar items. Spaces come straight from system items. Image and title items are custom
 * buttons sized by the frame helpers below; each gets its handler through the button's
 * touch-up-inside block and then becomes the item's custom view.
 */
#include "QXControls/Categories/UIBarButtonItem/UIBarButtonItem+Expand.h"

#include <algorithm>

#include "uikit/UIBarButtonItem.h"
#include "uikit/UIButton.h"
#include "uikit/UILabel.h"
#include "uikit/graphics/NSStringDrawing.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIFont.h"
#include "uikit/graphics/UIImage.h"

namespace UIBarButtonItemExpand {

namespace {
std::shared_ptr<UIBarButtonItem> wrap(const std::shared_ptr<UIButton>& button, UIButtonHandler handler) {
    // The handler is checked at tap time, so an empty handler gives a button that does nothing;
    // attaching replaces any handler the button already had.
    addTouchUpInsideEventHandler(*button, [handler](UIButton& sender) {
        if (handler) handler(sender);
    });
    return UIBarButtonItem::initWithCustomView(button);
}
}  // namespace

std::shared_ptr<UIBarButtonItem> flexibleSpaceItem() {
    return UIBarButtonItem::initWithBarButtonSystemItem(UIBarButtonSystemItem::FlexibleSpace, {});
}

std::shared_ptr<UIBarButtonItem> fixedSpaceItemWithWidth(CGFloat width) {
    auto item = UIBarButtonItem::initWithBarButtonSystemItem(UIBarButtonSystemItem::FixedSpace, {});
    item->setWidth(width);
    return item;
}

std::shared_ptr<UIBarButtonItem> itemWithImage(std::shared_ptr<UIImage> image, UIButtonHandler handler) {
    auto button = UIButton::buttonWithType(UIButtonType::Custom);
    // The frame is taken from the image before the image is moved into the button.
    button->setFrame(buttonFrameWithImage(image));
    button->setBackgroundColor(UIColor::clearColor());
    button->setContentMode(UIViewContentMode::ScaleAspectFit);
    button->setImage(std::move(image));
    return wrap(button, std::move(handler));
}

std::shared_ptr<UIBarButtonItem> itemWithTitle(const std::string& title, std::shared_ptr<UIColor> color,
                                               UIButtonHandler handler) {
    auto button = UIButton::buttonWithType(UIButtonType::Custom);
    button->setFrame(buttonFrameWithText(title));
    button->setBackgroundColor(UIColor::clearColor());
    button->setContentMode(UIViewContentMode::ScaleAspectFit);
    button->titleLabel()->setFont(UIFont::systemFontOfSize(16));
    button->setTitleColor(std::move(color));
    button->setTitle(title);
    return wrap(button, std::move(handler));
}

CGRect buttonFrameWithImage(const std::shared_ptr<UIImage>& image) {
    CGFloat width = image ? image->size().width : 0;
    // A null image counts as width 0. An image 24 points wide gives 40 by 44; one 60 wide gives 60
    // by 44.
    return CGRectMake(0, 0, std::max<CGFloat>(width, 40), 44);
}

CGRect buttonFrameWithText(const std::string& text) {
    NSTextAttributes attributes;
    attributes.font = UIFont::boldSystemFontOfSize(16);
    // The 999999 width leaves the text room to be measured at its full width; empty text ignores
    // the measurement and gives a zero-wide frame.
    CGRect measured = boundingRectWithSize(text, CGSizeMake(999999, 44), NSStringDrawingUsesLineFragmentOrigin, attributes);
    return CGRectMake(0, 0, text.empty() ? 0 : measured.size.width, 44);
}

}  // namespace UIBarButtonItemExpand
