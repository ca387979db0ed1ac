/*
 * Moves a button's image and title relative to each other through edge insets. The insets are
 * worked out from the image size, the measured title and the spacing; positions outside 0 to 3
 * leave the insets as they were.
 */
#include "QXControls/Categories/UIButton/UIButton+IMGPosition.h"

#include "uikit/UIButton.h"
#include "uikit/UIImageView.h"
#include "uikit/UILabel.h"
#include "uikit/graphics/NSStringDrawing.h"
#include "uikit/graphics/UIImage.h"

void setImagePosition(UIButton& button, long position, CGFloat s) {
    auto image = button.imageView()->image();
    CGFloat iw = image ? image->size().width : 0, ih = image ? image->size().height : 0;
    auto label = button.titleLabel();
    CGSize text = label->text().empty() ? CGSizeZero : sizeWithFont(label->text(), label->font());
    CGFloat tw = text.width, th = text.height;

    // ix works out to half the title width and tx to half the image width: with an image 20 wide
    // and a title 60 wide they are 30 and 10. iy and ty shift each part by half its height plus
    // half the spacing.
    CGFloat ix = (iw + tw) / 2 - iw / 2, iy = ih / 2 + s / 2;
    CGFloat tx = (iw + tw / 2) - (iw + tw) / 2, ty = th / 2 + s / 2;
    switch (position) {
        case 0:
            button.setImageEdgeInsets({0, -s / 2, 0, s / 2});
            button.setTitleEdgeInsets({0, s / 2, 0, -s / 2});
            break;
        case 1:
            button.setImageEdgeInsets({0, tw + s / 2, 0, -(tw + s / 2)});
            button.setTitleEdgeInsets({0, -(iw + s / 2), 0, iw + s / 2});
            break;
        case 2:
            button.setImageEdgeInsets({-iy, ix, iy, -ix});
            button.setTitleEdgeInsets({ty, -tx, -ty, tx});
            break;
        case 3:
            button.setImageEdgeInsets({iy, ix, -iy, -ix});
            button.setTitleEdgeInsets({-ty, -tx, ty, tx});
            break;
        default:
            break;
    }
}
