/*
 * Exercises KPSegmentControl, a row of equal-width titled segments with a stripe under the
 * selected one. The fixture's show builds a control from KPColumn names, appends each index the
 * creation block reports to picked and counts value-changed events, so tests can tell block calls
 * from control events and see when each arrives around the stripe's 0.2-second slide.
 * differingPixels compares two screenshots pixel by pixel; the last test uses it to show that a
 * setter called after drawing gives the same picture as the same setter called before the first
 * drawing.
 */
#include "WidgetFixture.h"

#include <functional>

#include "AppCore/Widgets/Segment/KPSegmentControl.h"
#include "tests/support/ImagePixels.h"
#include "uikit/graphics/NSStringDrawing.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIFont.h"
#include "uikit/graphics/UIImage.h"

namespace {

// Wraps each name in a fresh KPColumn, the form setSectionTitles takes; only column_name is
// filled.
std::vector<std::shared_ptr<KPColumn>> columns(std::initializer_list<const char*> names) {
    std::vector<std::shared_ptr<KPColumn>> result;
    for (const char* name : names) {
        result.push_back(std::make_shared<KPColumn>());
        result.back()->column_name = name;
    }
    return result;
}

class SegmentControlTest : public WidgetTest {
protected:
    std::shared_ptr<KPSegmentControl> show(std::initializer_list<const char*> names, CGRect frame) {
        // The block and the target are two separate channels, kept in picked and valueChanged, so
        // each can be checked on its own.
        auto control = KPSegmentControl::initWithFrame(frame, [this](long index) { picked.push_back(index); });
        control->setSectionTitles(columns(names));
        control->addTarget(this, [this](UIControl&) { ++valueChanged; }, UIControlEventValueChanged);
        host.window()->addSubview(control);
        // Lets layout and the first drawing happen before the test reads any frame.
        host.runPending();
        return control;
    }
    std::vector<long> picked;
    int valueChanged = 0;
};

// How many pixels of two screenshots of the same size differ.
long differingPixels(const UIImage& a, const UIImage& b) {
    cairo_surface_t* sa = a.surface();
    cairo_surface_t* sb = b.surface();
    const int width = cairo_image_surface_get_width(sa), height = cairo_image_surface_get_height(sa);
    // Returns -1 for images of different sizes, so a size change can never pass a check that
    // expects 0.
    if (width != cairo_image_surface_get_width(sb) || height != cairo_image_surface_get_height(sb)) return -1;
    long differing = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (!(pixel(a, x, y) == pixel(b, x, y))) ++differing;
    return differing;
}

TEST_F(SegmentControlTest, ATouchSlidesTheStripeThenReportsTheNewIndex) {
    auto control = show({"全部", "待付款", "待收货"}, CGRectMake(0, 100, 300, 40));
    // Creation already reported the first selection, before anyone could listen for the event.
    EXPECT_EQ(picked, std::vector<long>{0});
    // 300 points over three titles gives 100 points per segment; the height follows the 40-point
    // frame.
    EXPECT_EQ(control->segmentWidth(), 100);
    EXPECT_EQ(control->height(), 40);

    auto stripe = control->selectedSegmentLayer();
    CGFloat firstWidth = sizeWithFont("全部", control->font()).width;
    // Segment 0 is centred at 50, the stripe is as wide as the title, and a 3-point stripe at the
    // bottom of 40 points sits at y 37.
    EXPECT_EQ(stripe->frame(), CGRectMake(50 - firstWidth / 2, 37, firstWidth, 3));

    // A touch on the segment already selected changes nothing.
    ASSERT_TRUE(driver.tapPoint({50, 120}));
    host.advance(0.5);
    EXPECT_EQ(picked.size(), 1u);

    // x = 2.5 segments selects index 2; the stripe slides for 0.2 s before anyone hears of it.
    ASSERT_TRUE(driver.tapPoint({250, 120}));
    // The index and the stripe's model frame change at once; only the presentation frame lags
    // behind.
    EXPECT_EQ(control->selectedIndex(), 2);
    CGFloat thirdWidth = sizeWithFont("待收货", control->font()).width;
    CGRect end = CGRectMake(250 - thirdWidth / 2, 37, thirdWidth, 3);
    EXPECT_EQ(stripe->frame(), end);
    host.advance(0.1);
    CGFloat shownX = stripe->presentation().frame().origin.x;
    EXPECT_GT(shownX, 50 - firstWidth / 2);
    EXPECT_LT(shownX, end.origin.x);
    EXPECT_EQ(valueChanged, 0);
    // At 0.25 s the 0.2-second slide has ended, so the block and the event have each fired once
    // for index 2.
    host.advance(0.15);
    EXPECT_EQ(stripe->presentation().frame(), end);
    EXPECT_EQ(picked, (std::vector<long>{0, 2}));
    EXPECT_EQ(valueChanged, 1);
    keepScreenshot("segment-control");

    // Without animation the event and the block follow at once.
    control->setSelectedIndex(1);
    // setSelectedIndex reports through both channels within the same call.
    EXPECT_EQ(picked, (std::vector<long>{0, 2, 1}));
    EXPECT_EQ(valueChanged, 2);
}

TEST_F(SegmentControlTest, SegmentAndStripeSizes) {
    auto font = UIFont::systemFontOfSize(14);
    // With an empty frame the widest title plus the insets sizes every segment.
    auto sized = KPSegmentControl::initWithSectionTitles(columns({"评价", "评价/售后"}), nullptr);
    host.window()->addSubview(sized);
    // The expected width assumes the 14-point system font: widest title plus 10, so two segments
    // span 2 × widest, with a height of 32.
    CGFloat widest = sizeWithFont("评价/售后", font).width + 10;
    EXPECT_EQ(sized->segmentWidth(), widest);
    EXPECT_EQ(sized->bounds(), CGRectMake(0, 0, 2 * widest, 32));

    // Mode 0 centres a stripe as wide as the title; other modes fill the segment less 5 each side.
    auto control = show({"一", "二二二", "三"}, CGRectMake(0, 0, 300, 32));
    control->setSelectedIndex(1);
    CGFloat tw = sizeWithFont("二二二", font).width;
    // Index 1 of three 100-point segments is centred at 150; in a 32-point control the 3-point
    // stripe sits at y 29.
    EXPECT_EQ(control->frameForSelectionIndicator(), CGRectMake(150 - tw / 2, 29, tw, 3));
    control->setSelectionIndicatorMode(1);
    // Mode 1 covers segment 100..200 less 5 on each side: x 105, width 90.
    EXPECT_EQ(control->frameForSelectionIndicator(), CGRectMake(105, 29, 90, 3));
    // Redrawing never piles up the marks between segments.
    for (int i = 0; i < 3; ++i) {
        control->setSelectedIndex(i);
        host.runPending();
        host.screenshot();
    }
    // The count is still four after three redraws, so drawing does not add subviews each time.
    EXPECT_EQ(control->subviews().size(), 1u + 3u);
}

// A control changed after it was drawn looks exactly as one that had the change before its
// first drawing: titles, marks and the stripe all follow at once, without a new selection.
TEST_F(SegmentControlTest, EveryChangeAfterDrawingRedrawsTheSegmentsAndTheStripe) {
    using Change = std::function<void(KPSegmentControl&)>;
    // Each case names one setter call, which is applied once before and once after the first
    // drawing.
    struct Case {
        const char* name;
        Change change;
    };
    const CGRect frame = CGRectMake(0, 100, 300, 40);
    const Case cases[] = {
        {"a wider frame", [](KPSegmentControl& c) { c.setFrame(CGRectMake(0, 100, 360, 44)); }},
        {"narrower bounds", [](KPSegmentControl& c) { c.setBounds(CGRectMake(0, 0, 240, 40)); }},
        {"a larger font", [](KPSegmentControl& c) { c.setFont(UIFont::systemFontOfSize(18)); }},
        {"other titles", [](KPSegmentControl& c) { c.setSectionTitles(columns({"一", "评价/售后", "三", "四"})); }},
        {"the segment-wide stripe", [](KPSegmentControl& c) { c.setSelectionIndicatorMode(1); }},
        {"a thicker stripe", [](KPSegmentControl& c) { c.setSelectionIndicatorHeight(6); }},
        {"a given segment width", [](KPSegmentControl& c) { c.setSegmentWidth(80); }},
        {"a blue stripe", [](KPSegmentControl& c) { c.setSelectionIndicatorColor(UIColor::blueColor()); }},
        {"green titles", [](KPSegmentControl& c) { c.setTextColor(UIColor::greenColor()); }},
        {"a blue selected title", [](KPSegmentControl& c) { c.setSelectionTextColor(UIColor::blueColor()); }},
        {"a grey background", [](KPSegmentControl& c) { c.setBackgroundColor(UIColor::lightGrayColor()); }},
    };
    struct Drawn {
        std::shared_ptr<KPSegmentControl> control;
        CGRect stripeShownAtOnce;
        std::shared_ptr<UIImage> settled;
    };
    // Builds a fresh control with index 1 selected, applies one change before and one after half a
    // second of drawing, then waits another half second, takes a screenshot and removes the
    // control, so each run starts on an empty window.
    auto drawn = [&](const Change& beforeDrawing, const Change& afterDrawing) {
        auto control = KPSegmentControl::initWithFrame(frame, nullptr);
        control->setSectionTitles(columns({"全部", "待付款", "待收货"}));
        control->setSelectedIndex(1);
        host.window()->addSubview(control);
        beforeDrawing(*control);
        host.advance(0.5);
        afterDrawing(*control);
        host.runPending();
        // Read before any time passes, so a stripe that slid would show here as a frame that
        // differs from the model frame.
        Drawn result{control, control->selectedSegmentLayer()->presentation().frame(), nullptr};
        host.advance(0.5);
        result.settled = host.screenshot();
        control->removeFromSuperview();
        host.runPending();
        return result;
    };
    const Change nothing = [](KPSegmentControl&) {};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // made gets the change before drawing and changed gets it after; their stripe frames,
        // settled screenshots and selected index must all match.
        const Drawn made = drawn(c.change, nothing);
        const Drawn changed = drawn(nothing, c.change);
        const CGRect stripe = changed.control->selectedSegmentLayer()->frame();
        EXPECT_EQ(stripe, made.control->selectedSegmentLayer()->frame());
        EXPECT_EQ(changed.stripeShownAtOnce, stripe) << "in place at once, not sliding";
        EXPECT_EQ(differingPixels(*changed.settled, *made.settled), 0);
        // Changes such as new titles must leave the selection at index 1.
        EXPECT_EQ(changed.control->selectedIndex(), 1);
    }
}

}  // namespace
