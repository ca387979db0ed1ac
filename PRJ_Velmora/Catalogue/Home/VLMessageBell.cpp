/*
 * Builds the bars' message bell. The unread dot is not kept in a member: each unread call finds it
 * again by kDotTag, so both methods act on whatever subview carries that tag.
 */
#include "Catalogue/Home/VLMessageBell.h"

#include "Catalogue/VLCatalogueColors.h"
#include "uikit/CALayer.h"
#include "uikit/UIImageView.h"
#include "uikit/UITapGestureRecognizer.h"
#include "uikit/graphics/UIImage.h"

VLMessageBell::VLMessageBell(std::function<void()> onTap) : UIView(CGRectMake(0, 0, 37, 44)) {
    setBackgroundColor(UIColor::clearColor());
    // The 27-point picture sits flush right (x 10) and is centred vertically (y 8.5) in the 37 ×
    // 44 view.
    auto bell = std::make_shared<UIImageView>(CGRectMake(37 - 27, (44 - 27) / 2.0, 27, 27));
    bell->setImage(UIImage::imageNamed("news"));
    addSubview(bell);
    auto dot = std::make_shared<UIView>(CGRectMake(37 - 6, 7, 8, 8));
    dot->setBackgroundColor(vlAccentColor());
    dot->layer()->setCornerRadius(4);
    dot->setTag(kDotTag);
    dot->setHidden(true);
    addSubview(dot);
    // The block may be empty; it is checked so that a tap then does nothing.
    addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([onTap = std::move(onTap)](UIGestureRecognizer&) {
        if (onTap) onTap();
    }));
}

void VLMessageBell::setUnreadShown(bool shown) {
    if (auto dot = viewWithTag(kDotTag)) dot->setHidden(!shown);
}

bool VLMessageBell::isUnreadShown() {
    auto dot = viewWithTag(kDotTag);
    // Without a dot subview this reports false.
    return dot && !dot->isHidden();
}
