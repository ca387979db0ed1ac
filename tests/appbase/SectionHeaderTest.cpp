/*
 * Checks the layout VLSection builds into a given header view: a bold title centred horizontally,
 * a grey hairline on each side, and a small ornament image at each inner end. Frames are compared
 * with values worked out from the header's size and the measured title width. The header is
 * checked first at 375 by 40 and then after a resize.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "AppBaseSupport.h"
#include "AppCore/Base/VLScreen.h"
#include "AppCore/Base/VLSection.h"
#include "uikit/UIImageView.h"
#include "uikit/UILabel.h"
#include "uikit/graphics/NSStringDrawing.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIFont.h"

namespace {

template <class T>
std::vector<std::shared_ptr<T>> subviewsOf(const UIView& view) {
    std::vector<std::shared_ptr<T>> found;
    for (auto& sub : view.subviews())
        if (auto typed = std::dynamic_pointer_cast<T>(sub); typed && typeid(*sub) == typeid(T)) found.push_back(typed);
    return found;
}

TEST(SectionHeaderTest, TheTitleSitsCentredBetweenTwoHairlinesEndingInOrnaments) {
    HeadlessHost host(appbase::withAppResources());
    VLScreen::share().setWidth(375);
    auto header = std::make_shared<UIView>(CGRectMake(0, 0, 375, 40));
    // The builder adds to and returns the header it was given.
    EXPECT_EQ(VLSection::sctionHeaderView(header), header);

    auto labels = subviewsOf<UILabel>(*header);
    ASSERT_EQ(labels.size(), 1u);
    auto title = labels[0];
    EXPECT_EQ(title->text(), "尔莫推荐");
    EXPECT_EQ(title->font()->pointSize(), 16);
    // The label is the measured text width plus 10. In a 375 header its left edge is 187.5 minus
    // half that width, and y 10 with height 20 centres it in 40.
    const CGFloat width = sizeWithFontConstrainedToSize("尔莫推荐", UIFont::boldSystemFontOfSize(16), {250, 1e6}).width + 10;
    EXPECT_EQ(title->frame(), CGRectMake(187.5 - width / 2, 10, width, 20));

    auto lines = subviewsOf<UIView>(*header);
    ASSERT_EQ(lines.size(), 2u);
    std::sort(lines.begin(), lines.end(), [](auto& a, auto& b) { return a->frame().origin.x < b->frame().origin.x; });
    const CGFloat titleLeft = title->frame().origin.x, titleRight = titleLeft + width;
    // Each hairline is 0.5 high at 19.75, centred on y 20. The left one runs from 15 to 10 points
    // short of the title; the right one runs from 10 past it to 15 from the edge.
    EXPECT_EQ(lines[0]->frame(), CGRectMake(15, 19.75, titleLeft - 10 - 15, 0.5));
    EXPECT_EQ(lines[1]->frame(), CGRectMake(titleRight + 10, 19.75, 375 - 15 - titleRight - 10, 0.5));
    EXPECT_TRUE(lines[0]->backgroundColor()->isEqual(*UIColor::colorWithRed(220 / 255.0, 220 / 255.0, 220 / 255.0, 1)));

    auto ornaments = subviewsOf<UIImageView>(*header);
    ASSERT_EQ(ornaments.size(), 2u);
    std::sort(ornaments.begin(), ornaments.end(), [](auto& a, auto& b) { return a->frame().origin.x < b->frame().origin.x; });
    // The 7.5-point ornaments sit at 16.25, also centred on y 20. The left one starts where the
    // left hairline ends, and the right one ends where the right hairline starts.
    EXPECT_EQ(ornaments[0]->frame(), CGRectMake(titleLeft - 10, 16.25, 7.5, 7.5));
    EXPECT_EQ(ornaments[1]->frame(), CGRectMake(titleRight + 10 - 7.5, 16.25, 7.5, 7.5));
    EXPECT_FALSE(ornaments[0]->image()->isPlaceholder());

    // A taller header keeps everything centred; a wider one stretches the right hairline.
    header->setFrame(CGRectMake(0, 0, 395, 60));
    EXPECT_EQ(title->frame().origin.y, 20);
    EXPECT_EQ(lines[1]->frame().size.width, 395 - 15 - titleRight - 10);
    EXPECT_EQ(ornaments[1]->frame().origin.y, 26.25);
}

}  // namespace
