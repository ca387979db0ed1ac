/*
 * Builds a sample row of the overseas board from fixed data. The constructor lays a white banner
 * block on a grey page colour, setCellData adds one tile per sample name below the banner, and
 * drawRect paints a red corner triangle. The banner and the tiles take taps with recognizers whose
 * action is empty. Names and prices are paired by index, so both lists must stay the same length.
 */
#include "Catalogue/Overseas/VLOverListCell.h"

#include "AppCore/Base/VLScreen.h"
#include "Catalogue/Overseas/VLSamplePictures.h"
#include "Catalogue/Overseas/VLTriangleView.h"
#include "Catalogue/VLCatalogueColors.h"
#include "kits/textsize/TextMeasure.h"
#include "uikit/UIButton.h"
#include "uikit/UIImageView.h"
#include "uikit/UILabel.h"
#include "uikit/UITapGestureRecognizer.h"
#include "uikit/graphics/CGContext.h"
#include "uikit/graphics/UIFont.h"
#include "uikit/graphics/UIGraphics.h"
#include "uikit/graphics/UIImage.h"

namespace {

// Sample goods of the coming-soon page; they stand for nothing.
const std::vector<std::string> kSampleNames = {"澳洲进口 天然羊毛围巾", "日本直邮 保湿洁面乳",  "德国原装 不锈钢保温杯",
                                               "韩国进口 轻薄防晒霜",   "新西兰 高钙全脂奶粉",  "法国直采 香氛沐浴露",
                                               "意大利 手工皮质钱包"};
const std::vector<std::string> kSamplePrices = {"199.00", "89.00", "159.00", "128.00", "238.00", "99.00", "459.00"};

// Attached so that a tap on a tile or on the banner is taken by the recognizer and runs nothing.
std::shared_ptr<UITapGestureRecognizer> tapThatDoesNothing() {
    return std::make_shared<UITapGestureRecognizer>([](UIGestureRecognizer&) {});
}

}  // namespace

VLOverListCell::VLOverListCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {
    double w = VLScreen::share().width();
    contentView()->setBackgroundColor(vlPageGreyColor());
    backView_ = std::make_shared<UIView>(CGRectMake(0, 0, w, w / 2.26 + 20));
    backView_->setBackgroundColor(UIColor::whiteColor());
    backView_->addGestureRecognizer(tapThatDoesNothing());
    imageView_ = std::make_shared<UIImageView>(CGRectMake(15, 10, w - 30, w / 2.26));
    imageView_->setImage(UIImage::imageNamed("overImage"));
    backView_->addSubview(imageView_);
    contentView()->addSubview(backView_);
}

void VLOverListCell::setCellData(const std::shared_ptr<NSObject>&) {
    // W is the tile width: three 15-point gaps and two tiles fill the screen, so W is 165 on a
    // 375-point screen.
    double w = VLScreen::share().width(), W = (w - 45) / 2;
    shopListArray_ = kSampleNames;
    auto bold = UIFont::boldSystemFontOfSize(15);
    for (std::size_t i = 0; i < shopListArray_.size(); ++i) {
        // The column is i % 2 and the row is i / 2. Rows are W / 0.69 + 15 apart and start 30
        // points below the banner picture's height. On 375 points, tile 3 sits at x 195, y ≈
        // 450.1.
        auto tile = std::make_shared<UIView>(
            CGRectMake((W + 15) * double(i % 2) + 15, (W / 0.69 + 15) * double(i / 2) + w / 2.26 + 30, W, W / 0.69));
        tile->setBackgroundColor(UIColor::whiteColor());
        tile->addGestureRecognizer(tapThatDoesNothing());

        auto picture = std::make_shared<UIImageView>(CGRectMake(0, 0, W, W));
        picture->setImage(UIImage::imageNamed(vlSamplePictureName(int(i))));
        tile->addSubview(picture);

        auto badge = std::make_shared<VLTriangleView>(CGRectMake(0, 0, 50, 50));
        auto off = std::make_shared<UILabel>(CGRectMake(2, 2, 25, 25));
        off->setText("4折");
        off->setFont(UIFont::systemFontOfSize(15));
        off->setTextAlignment(NSTextAlignmentCenter);
        off->setTextColor(UIColor::whiteColor());
        badge->addSubview(off);
        tile->addSubview(badge);

        auto name = std::make_shared<UILabel>(CGRectMake(10, W + 5, W - 20, 35));
        name->setText(shopListArray_[i]);
        name->setFont(UIFont::systemFontOfSize(13));
        name->setNumberOfLines(2);
        tile->addSubview(name);

        std::string priceText = "￥" + kSamplePrices[i];
        // The price label is the measured width of the bold text plus 30.
        double priceWidth = TextMeasure::width(priceText, bold, 200) + 30;
        // The price strip fills the tile below the name, W / 0.69 − W − 40 high, about 34.1 on a
        // 375-point screen.
        auto price = std::make_shared<UILabel>(CGRectMake(10, W + 40, priceWidth, W / 0.69 - W - 40));
        price->setText(priceText);
        price->setFont(bold);
        price->setTextColor(vlAccentColor());
        tile->addSubview(price);

        auto cart = UIButton::buttonWithType(UIButtonType::Custom);
        // The cart button sits 10 points in from the tile's right edge and is centred vertically
        // in the price strip.
        cart->setFrame(CGRectMake(W - 10 - 18, W + 40 + (W / 0.69 - W - 40 - 17.5) / 2, 18, 17.5));
        cart->setImage(UIImage::imageNamed("addShop"));
        tile->addSubview(cart);

        contentView()->addSubview(tile);
    }
}

void VLOverListCell::drawRect(CGRect) {
    auto context = UIGraphicsGetCurrentContext();
    if (!context) return;
    // The bounds are filled clear first; then the triangle (0,0), (165,0), (165,105) is filled red
    // and outlined white.
    context->setFillColor(UIColor::clearColor());
    context->fillRect(bounds());
    auto path = [&] {
        context->beginPath();
        context->moveToPoint(CGPointMake(0, 0));
        context->addLineToPoint(CGPointMake(165, 0));
        context->addLineToPoint(CGPointMake(165, 105));
        context->closePath();
    };
    context->setFillColor(UIColor::redColor());
    context->setStrokeColor(UIColor::whiteColor());
    // The path is built twice because filling consumes the current path, which would leave nothing
    // to stroke.
    path();
    context->fillPath();
    path();
    context->strokePath();
}
