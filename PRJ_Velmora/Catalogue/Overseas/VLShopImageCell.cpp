/*
 * Lays four sample pictures in a two-by-two grid inside the cell's content view, each framed by a
 * one-point grey border and filled by its picture.
 */
#include "Catalogue/Overseas/VLShopImageCell.h"

#include "AppCore/Base/VLScreen.h"
#include "Catalogue/Overseas/VLSamplePictures.h"
#include "Catalogue/VLCatalogueColors.h"
#include "uikit/CALayer.h"
#include "uikit/UIImageView.h"
#include "uikit/graphics/UIImage.h"

VLShopImageCell::VLShopImageCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {
    // The margins and the gutter are 15 points. On a 375-point screen W is 165, so the tiles are
    // 165 by about 77.8. They sit at x 15 or 195 and at y 15 or about 107.8.
    double W = (VLScreen::share().width() - 45) / 2;
    for (int i = 0; i < 4; ++i) {
        auto frame = std::make_shared<UIView>(CGRectMake((W + 15) * (i % 2) + 15, (W / 2.12 + 15) * (i / 2) + 15, W, W / 2.12));
        frame->layer()->setBorderWidth(1);
        frame->layer()->setBorderColor(vlLineGreyColor());
        auto picture = std::make_shared<UIImageView>(frame->bounds());
        picture->setImage(UIImage::imageNamed(vlSamplePictureName(int(i))));
        frame->addSubview(picture);
        contentView()->addSubview(frame);
    }
}
