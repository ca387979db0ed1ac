/*
 * A styled text field whose text, editing and placeholder rects all shift right by kIconRoom. This
 * leaves room for the icon that withIcon adds at x 10.
 */
#include "Catalogue/Search/VLSearchText.h"

#include "uikit/CALayer.h"
#include "uikit/UIImageView.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIFont.h"
#include "uikit/graphics/UIImage.h"

namespace {
constexpr CGFloat kIconRoom = 40;
}

VLSearchText::VLSearchText(CGRect frame) : UITextField(frame) {
    layer()->setCornerRadius(5);
    setClipsToBounds(true);
    setReturnKeyType(UIReturnKeyType::Search);
    // The search key stays disabled while the field is empty.
    setEnablesReturnKeyAutomatically(true);
    setContentVerticalAlignment(UIControlContentVerticalAlignment::Center);
    setClearButtonMode(UITextFieldViewMode::WhileEditing);
    setFont(UIFont::systemFontOfSize(14));
    setBackgroundColor(UIColor::colorWithRed(238 / 255.0, 239 / 255.0, 240 / 255.0, 1));
}

CGRect VLSearchText::textRectForBounds(CGRect bounds) const {
    // Only the origin moves. Example: bounds (0, 0, 246, 35) become (40, 0, 246, 35).
    bounds.origin.x += kIconRoom;
    return bounds;
}

CGRect VLSearchText::editingRectForBounds(CGRect bounds) const { return textRectForBounds(bounds); }

std::shared_ptr<VLSearchText> VLSearchText::withIcon(CGRect frame) {
    auto field = std::make_shared<VLSearchText>(frame);
    // The icon is centred vertically: in a 35-point field it sits at y (35 − 18) / 2 = 8.5.
    auto icon = std::make_shared<UIImageView>(CGRectMake(10, (frame.size.height - 18) / 2, 18, 18));
    icon->setImage(UIImage::imageNamed("search"));
    field->addSubview(icon);
    return field;
}
