/*
 * Building blocks shared by the feed cells: a picture lookup by model type, pre-styled picture
 * buttons and bands, a tap hookup, and a goods tile that combines them. pictureOf picks the image
 * address from the first matching model type, and both showFeedPicture overloads pass it to
 * setRemoteImage only on a match. feedGoodsTile uses onFeedTap for its tap and the VLShopping cast
 * for its content.
 */
#include "Catalogue/Home/Feed/VLFeedPicture.h"

#include "AppCore/Widgets/VLRemoteImage.h"
#include "Catalogue/Goods/VLShopping.h"
#include "Catalogue/Router/VLAlbumModel.h"
#include "Catalogue/VLCatalogueColors.h"
#include "Catalogue/Web/VLWebUrlModel.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/UIButton.h"
#include "uikit/UIImageView.h"
#include "uikit/UILabel.h"
#include "uikit/UITapGestureRecognizer.h"
#include "uikit/graphics/UIFont.h"

namespace {

// False for a model without a picture of its own.
bool pictureOf(const std::shared_ptr<NSObject>& model, std::optional<std::string>& address) {
    // The casts are tried in this order; a model of none of the three types leaves address
    // untouched and returns false.
    if (auto goods = std::dynamic_pointer_cast<VLShopping>(model)) address = goods->urlImage;
    else if (auto page = std::dynamic_pointer_cast<VLWebUrlModel>(model)) address = page->urlImage;
    else if (auto album = std::dynamic_pointer_cast<VLAlbumModel>(model)) address = album->thumb;
    else return false;
    return true;
}

}  // namespace

void showFeedPicture(UIImageView& view, const std::shared_ptr<NSObject>& model) {
    std::optional<std::string> address;
    if (pictureOf(model, address)) setRemoteImage(view, address);
}

void showFeedPicture(UIButton& button, const std::shared_ptr<NSObject>& model) {
    std::optional<std::string> address;
    if (pictureOf(model, address)) setRemoteImage(button, address);
}

std::shared_ptr<UIButton> feedPictureButton(CGRect frame) {
    auto button = UIButton::buttonWithType(UIButtonType::Custom);
    button->setFrame(frame);
    button->setBackgroundColor(vlLineGreyColor());
    button->setAdjustsImageWhenHighlighted(false);
    return button;
}

std::shared_ptr<UIView> feedBand(CGRect frame) {
    auto band = std::make_shared<UIView>(frame);
    band->setBackgroundColor(vlPageGreyColor());
    return band;
}

void onFeedTap(UIView& view, const std::shared_ptr<NSObject>& model, const VLFeedTapBlock& block) {
    // Turned on so the recognizer gets touches even on views that start with interaction off, such
    // as image views.
    view.setUserInteractionEnabled(true);
    // The closure keeps its own copies of the model and the block, so the view keeps the model
    // alive. An empty block makes the tap do nothing.
    view.addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([model, block](UIGestureRecognizer&) {
        if (block) block(model);
    }));
}

std::shared_ptr<UIView> feedGoodsTile(CGRect frame, CGFloat side, const std::shared_ptr<NSObject>& model,
                                      const VLFeedTapBlock& block) {
    auto tile = std::make_shared<UIView>(frame);
    tile->setBackgroundColor(UIColor::clearColor());
    onFeedTap(*tile, model, block);

    auto picture = std::make_shared<UIImageView>(CGRectMake(0, 0, side, side));
    picture->setBackgroundColor(vlLineGreyColor());
    // A model other than a VLShopping still gets a tappable tile, but with a bare grey square and
    // an empty name and price.
    auto goods = std::dynamic_pointer_cast<VLShopping>(model);
    if (goods) setRemoteImage(*picture, goods->urlImage);
    tile->addSubview(picture);

    auto name = std::make_shared<UILabel>(CGRectMake(0, side, side, 35));
    name->setText(goods ? goods->name : "");
    name->setFont(UIFont::systemFontOfSize(14));
    name->setNumberOfLines(2);
    name->setTextAlignment(NSTextAlignmentCenter);
    name->setTextColor(UIColor::grayColor());
    name->setBackgroundColor(UIColor::clearColor());
    tile->addSubview(name);

    // Stacked under the picture: the name at side and the price at side + 35, so the tile needs
    // side + 55 of height, which the cells give it.
    auto price = std::make_shared<UILabel>(CGRectMake(0, side + 35, side, 20));
    price->setText(goods ? "￥" + goods->present : "");
    price->setFont(UIFont::systemFontOfSize(14));
    price->setTextAlignment(NSTextAlignmentCenter);
    price->setTextColor(vlAccentColor());
    price->setBackgroundColor(UIColor::clearColor());
    tile->addSubview(price);
    return tile;
}
