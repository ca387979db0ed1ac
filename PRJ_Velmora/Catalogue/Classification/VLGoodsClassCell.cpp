/*
 * Each fill rebuilds the cell's content: every old subview goes, and a null class leaves the cell
 * empty. Each tail class becomes a tile with a square picture over its name, in a three-column
 * grid with 10-point gaps and margins, and a tap on a tile passes its entry to the block.
 */
#include "Catalogue/Classification/VLGoodsClassCell.h"

#include "AppCore/Base/VLScreen.h"
#include "AppCore/Widgets/VLRemoteImage.h"
#include "Catalogue/Classification/VLGoodsClassModel.h"
#include "Catalogue/VLCatalogueColors.h"
#include "QXControls/Categories/UIView/UIView+Mainpulation.h"
#include "uikit/UIImageView.h"
#include "uikit/UITapGestureRecognizer.h"
#include "uikit/graphics/UIFont.h"
#include "uikit/text/UITextView.h"

void VLGoodsClassCell::setDataGoodsClass(const std::shared_ptr<VLGoodsClassModel>& goodsClass, TapBlock block) {
    removeAllSubviews(*contentView());
    if (!goodsClass) return;

    // On a 375-point screen s ≈ 81.67 and h ≈ 138.42, leaving about 56.75 points for the name
    // under the picture.
    double w = VLScreen::share().width(), s = tileWidth(w), h = tileHeight(w);
    for (std::size_t i = 0; i < goodsClass->goodsClassArray.size(); ++i) {
        auto entry = goodsClass->goodsClassArray[i];
        // Entry i goes to column i % 3 and row i / 3. Entry 4, for example, sits at x ≈ 101.7 (s +
        // 20) and y ≈ 158.4 (h + 20).
        auto tile = std::make_shared<UIView>(CGRectMake((s + 10) * double(i % 3) + 10, (h + 10) * double(i / 3) + 10, s, h));
        tile->setBackgroundColor(UIColor::clearColor());
        // The block and the entry are captured by value. A null block makes the tap do nothing.
        tile->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([block, entry](UIGestureRecognizer&) {
            if (block) block(entry);
        }));
        contentView()->addSubview(tile);

        auto picture = std::make_shared<UIImageView>(CGRectMake(0, 0, s, s));
        // The grey background shows until a picture is set, and stays when thumb is missing or
        // empty.
        picture->setBackgroundColor(vlLineGreyColor());
        setRemoteImage(*picture, entry->thumb);
        tile->addSubview(picture);

        auto name = std::make_shared<UITextView>(CGRectMake(0, s, s, h - s));
        name->setText(entry->title);
        name->setTextColor(UIColor::grayColor());
        name->setTextAlignment(NSTextAlignmentCenter);
        name->setFont(UIFont::systemFontOfSize(VLScreen::fixPix(11)));
        name->setBackgroundColor(UIColor::clearColor());
        // With scrolling and editing off, the text view acts as a centred multi-line label.
        name->setScrollEnabled(false);
        name->setEditable(false);
        tile->addSubview(name);
    }
}
