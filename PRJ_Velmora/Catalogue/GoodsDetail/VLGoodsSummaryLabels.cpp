/*
 * Builds the goods summary labels with placeholder texts, fonts and colours, for the page to fill
 * and lay out. One shared maker gives every label its font, colour, clear background and text on a
 * zero frame, so each one needs only its own extras afterwards. labelTextWidth measures a label's
 * current text in its font, up to a given width.
 */
#include "Catalogue/GoodsDetail/VLGoodsSummaryLabels.h"

#include "AppCore/Widgets/Small/UICustomLineLabel.h"
#include "Catalogue/VLCatalogueColors.h"
#include "kits/textsize/TextMeasure.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIFont.h"

namespace {

// The light grey for the original price, its strike line and the small follow, freight and sales
// lines.
std::shared_ptr<UIColor> lightTextColor() { return UIColor::colorWithRed(204 / 255.0, 204 / 255.0, 204 / 255.0, 1); }

// A template, so the UICustomLineLabel for the original price gets the same set-up as the plain
// labels; the zero frame gives no size until one is set.
template <class Label>
std::shared_ptr<Label> makeLabel(std::shared_ptr<UIFont> font, std::shared_ptr<UIColor> colour, const std::string& text) {
    auto made = std::make_shared<Label>(CGRectZero);
    made->setFont(std::move(font));
    made->setTextColor(std::move(colour));
    made->setBackgroundColor(UIColor::clearColor());
    made->setText(text);
    return made;
}

std::shared_ptr<UILabel> label(CGFloat size, std::shared_ptr<UIColor> colour, const std::string& text) {
    return makeLabel<UILabel>(UIFont::systemFontOfSize(size), std::move(colour), text);
}

}  // namespace

std::shared_ptr<UILabel> goodsSummaryLabel(std::shared_ptr<UIFont> font, std::shared_ptr<UIColor> colour,
                                           const std::string& text) {
    return makeLabel<UILabel>(std::move(font), std::move(colour), text);
}

VLGoodsSummaryLabels makeGoodsSummaryLabels() {
    VLGoodsSummaryLabels labels;
    labels.name = label(15, UIColor::grayColor(), "商品名称");
    // Zero lines lets a long name wrap onto as many lines as it needs.
    labels.name->setNumberOfLines(0);
    labels.present = label(18, vlAccentColor(), "￥0");
    labels.original = makeLabel<UICustomLineLabel>(UIFont::systemFontOfSize(13), lightTextColor(), "￥0");
    // Strikes through the middle of the original price.
    labels.original->setLineType(UICustomLineLabel::LineTypeMiddle);
    // The same grey is kept as lineColor and given to the strike line.
    labels.lineColor = lightTextColor();
    labels.original->setLineColor(labels.lineColor);
    labels.discount = label(14, UIColor::whiteColor(), "0折");
    // Must come after makeLabel, which set a clear background; this red replaces it.
    labels.discount->setBackgroundColor(UIColor::colorWithRed(240 / 255.0, 45 / 255.0, 41 / 255.0, 1));
    labels.discount->setTextAlignment(NSTextAlignmentCenter);
    labels.phone = label(12, UIColor::whiteColor(), "手机专享价");
    labels.phone->setBackgroundColor(UIColor::colorWithRed(1, 144 / 255.0, 63 / 255.0, 1));
    labels.phone->setTextAlignment(NSTextAlignmentCenter);
    labels.follow = label(12, lightTextColor(), "已有0人关注");
    labels.freight = label(12, lightTextColor(), "快递：10元");
    labels.monthlySales = label(12, lightTextColor(), "月售0笔");
    labels.monthlySales->setTextAlignment(NSTextAlignmentRight);
    labels.band = std::make_shared<UIView>(CGRectZero);
    labels.band->setBackgroundColor(vlPageGreyColor());
    return labels;
}

CGFloat labelTextWidth(const std::shared_ptr<UILabel>& label, CGFloat most) {
    // The text's width in the label's own font, kept at most `most`.
    return TextMeasure::width(label->text(), label->font(), most);
}
