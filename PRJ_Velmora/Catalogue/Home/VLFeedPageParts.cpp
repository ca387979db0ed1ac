/*
 * Free functions the feed pages build their parts with: a centred section header with rules, the
 * carousel's picture views, and two readers that turn a reply's list into records and then into
 * content models. feedModels builds on feedElements, so both accept a lone object as a list of
 * one.
 */
#include "Catalogue/Home/VLFeedPageParts.h"

#include <algorithm>

#include "AppCore/Base/VLScreen.h"
#include "Catalogue/Home/Feed/VLFeedPicture.h"
#include "Catalogue/Router/VLCellFinder.h"
#include "Catalogue/VLCatalogueColors.h"
#include "kits/textsize/TextMeasure.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/UIImageView.h"
#include "uikit/UILabel.h"
#include "uikit/graphics/UIFont.h"
#include "uikit/graphics/UIImage.h"
#include "uikit/scroll/UIScrollView.h"

namespace {

constexpr CGFloat kHeaderHeight = 40;

std::shared_ptr<UILabel> centredLabel(const std::string& text, std::shared_ptr<UIFont> font,
                                      std::shared_ptr<UIColor> colour, CGRect frame) {
    auto label = std::make_shared<UILabel>(frame);
    label->setText(text);
    label->setFont(std::move(font));
    label->setTextColor(std::move(colour));
    label->setTextAlignment(NSTextAlignmentCenter);
    label->setBackgroundColor(UIColor::clearColor());
    return label;
}

}  // namespace

std::shared_ptr<UIView> feedSectionHeader(const std::string& title, const std::string& subtitle) {
    CGFloat w = VLScreen::share().width();
    auto header = std::make_shared<UIView>(CGRectMake(0, 0, w, kHeaderHeight));
    header->setBackgroundColor(UIColor::whiteColor());
    auto titleFont = UIFont::boldSystemFontOfSize(16);
    auto subtitleFont = UIFont::systemFontOfSize(12);
    CGFloat m = TextMeasure::width(title, titleFont, 250);
    if (!subtitle.empty()) m = std::max(m, TextMeasure::width(subtitle, subtitleFont, 250));
    // The labels are m + 10 wide and centred. For example, w = 375 and m = 64 give left = 187.5 -
    // 37 = 150.5, so the title spans 150.5 to 224.5.
    CGFloat left = w / 2 - (m + 10) / 2;
    auto titleLabel = centredLabel(title, titleFont, UIColor::blackColor(), CGRectMake(left, 0, m + 10, 20));
    // Alone, the title moves down to 10..30 so its middle meets the rules at y 20. With a
    // subtitle, the title takes 0..20 and the subtitle 20..40.
    if (subtitle.empty()) titleLabel->setFrame(CGRectMake(left, 10, m + 10, 20));
    header->addSubview(titleLabel);
    if (!subtitle.empty())
        header->addSubview(centredLabel(subtitle, subtitleFont, UIColor::grayColor(), CGRectMake(left, 20, m + 10, 20)));

    // Rules from 15 points inside the edges to 10 points off the title, each with its mark
    // at the end nearest the title.
    CGFloat leftEnd = left - 10, rightStart = left + m + 10 + 10;
    auto rule = [&](CGFloat x0, CGFloat x1) {
        auto line = std::make_shared<UIView>(CGRectMake(x0, 20 - 0.25, x1 - x0, 0.5));
        line->setBackgroundColor(vlLineGreyColor());
        header->addSubview(line);
    };
    auto mark = [&](CGFloat x) {
        auto image = std::make_shared<UIImageView>(CGRectMake(x, 20 - 3.75, 7.5, 7.5));
        image->setImage(UIImage::imageNamed("lineImage"));
        header->addSubview(image);
    };
    // In the example the left rule runs 15..140.5 with its mark at 140.5..148. The right mark sits
    // at 227..234.5 and its rule starts at 234.5. Both stop short of the title's 150.5..224.5.
    rule(15, leftEnd);
    mark(leftEnd);
    rule(rightStart, w - 15);
    mark(rightStart - 7.5);
    return header;
}

std::shared_ptr<UIView> feedCarouselPicture(const std::vector<std::shared_ptr<NSObject>>& models, long index) {
    CGFloat w = VLScreen::share().width();
    auto view = std::make_shared<UIImageView>(CGRectMake(0, 0, w, w / 2.25));
    view->setBackgroundColor(vlLineGreyColor());
    // A bad index still gives the grey placeholder at the carousel's size.
    if (index >= 0 && std::size_t(index) < models.size()) showFeedPicture(*view, models[std::size_t(index)]);
    return view;
}

std::vector<Value> feedElements(const Value& list) {
    std::vector<Value> elements;
    // An array gives its elements in order and a non-empty dictionary gives itself alone. Anything
    // else, an empty dictionary included, gives nothing.
    if (list.isArray()) {
        for (std::size_t i = 0; i < list.count(); ++i) elements.push_back(list[i]);
    } else if (list.isDictionary() && list.count() > 0) {
        elements.push_back(list);
    }
    return elements;
}

std::vector<std::shared_ptr<NSObject>> feedModels(const Value& list) {
    std::vector<std::shared_ptr<NSObject>> models;
    for (auto& record : feedElements(list))
        if (auto model = VLCellFinder::modelFromDic(record)) models.push_back(std::move(model));
    return models;
}
