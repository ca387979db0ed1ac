// A button laid out as an icon over its caption by its insets, as tab-like bars do: the
// image insets leave exactly the icon's width, the title's pull it back under the icon.

#include <gtest/gtest.h>

#include "uikit/UIButton.h"
#include "uikit/UIImageView.h"
#include "uikit/UILabel.h"
#include "uikit/graphics/UIGraphics.h"
#include "uikit/graphics/UIImage.h"

namespace {

std::shared_ptr<UIImage> icon(CGSize size) {
    UIGraphicsBeginImageContextWithOptions(size, false, 2);
    auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return image;
}

TEST(IconOverCaptionButton, CentresTheIconAboveTheCaption) {
    for (double iconWidth : {17.0, 19.5}) {
        const double width = 62.5, height = 50;
        auto button = std::make_shared<UIButton>(CGRect{{0, 0}, {width, height}});
        button->setImage(icon({iconWidth, 18}));
        button->setTitle("购物车");
        double side = (width - iconWidth) / 2;
        button->setImageEdgeInsets(UIEdgeInsetsMake(5, side, 20, side));
        button->setTitleEdgeInsets(UIEdgeInsetsMake(height - 5, -iconWidth, 20, 0));
        button->layoutIfNeeded();
        EXPECT_NEAR(button->imageView()->frame().midX(), width / 2, 0.5) << iconWidth;
        EXPECT_NEAR(button->titleLabel()->frame().midX(), width / 2, 0.5) << iconWidth;
        EXPECT_LT(button->imageView()->frame().maxY(), button->titleLabel()->frame().minY() + 1) << iconWidth;
    }
}

TEST(IconOverCaptionButton, ImageAndTitleWithoutInsetsStaySideBySide) {
    auto button = std::make_shared<UIButton>(CGRect{{0, 0}, {200, 44}});
    button->setImage(icon({20, 20}));
    button->setTitle("收藏");
    button->layoutIfNeeded();
    auto image = button->imageView()->frame(), title = button->titleLabel()->frame();
    EXPECT_DOUBLE_EQ(image.maxX(), title.minX());
    EXPECT_NEAR((image.minX() + title.maxX()) / 2, 100, 0.5);
}

}  // namespace
