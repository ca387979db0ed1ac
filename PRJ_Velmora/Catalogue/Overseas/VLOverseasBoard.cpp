/*
 * Builds the overseas board. On load it lays a coming-soon picture over its view. As table data
 * source and delegate it answers for a carousel, a cover-flow row, a goods-list section of two
 * rows and picture sections, and from section 2 on it adds centred headers. Row heights are
 * derived from the screen width. The carousel is one CZScrollerView kept by the board and fed by
 * imageViewAtIndex.
 */
#include "Catalogue/Overseas/VLOverseasBoard.h"
#include "AppCore/Base/VLBoardStyle.h"
#include "AppCore/Base/VLHeadersScrollAway.h"

#include <algorithm>
#include <cstdlib>

#include "AppCore/Base/VLScreen.h"
#include "Catalogue/Overseas/VLCoverFlowCell.h"
#include "Catalogue/Overseas/VLOverListCell.h"
#include "Catalogue/Overseas/VLShopImageCell.h"
#include "Catalogue/VLCatalogueColors.h"
#include "QXControls/Categories/UITableViewCell/UITableViewCell+Expand.h"
#include "foundation/HostDevice.h"
#include "kits/textsize/TextMeasure.h"
#include "uikit/UIImageView.h"
#include "uikit/UILabel.h"
#include "uikit/graphics/UIFont.h"
#include "uikit/graphics/UIImage.h"

namespace {


double screenWidth() { return VLScreen::share().width(); }

// Header texts from section 3 on; later sections keep the last.
std::pair<std::string, std::string> headerTexts(long section) {
    // Section 2 gets a title only and section 3 its own pair; every section after 3 shares the
    // last pair.
    if (section == 2) return {"全球精选好货", ""};
    if (section == 3) return {"玩具", "全球精选大牌"};
    return {"美妆", "全球精选大牌"};
}

}  // namespace

void VLOverseasBoard::viewDidLoad() {
    VLTableViewBoard::viewDidLoad();
    setTitle("找好货");
    double W = VLScreen::share().width(), H = VLScreen::share().height();
    // A 360 × 640 picture, centred horizontally, with its bottom on the screen's bottom edge.
    auto picture = std::make_shared<UIImageView>(CGRectMake((W - 360) / 2, H - 640, 360, 640));
    picture->setImage(UIImage::imageNamed("敬请期待-找好货"));
    view()->addSubview(picture);
}

long VLOverseasBoard::numberOfSectionsInTableView(UITableView&) { return 0; }

// Only the goods-list section has two rows.
long VLOverseasBoard::tableViewNumberOfRowsInSection(UITableView&, long section) { return section == 2 ? 2 : 1; }

std::optional<CGFloat> VLOverseasBoard::tableViewHeightForRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    double W = screenWidth();
    switch (indexPath.section) {
        case 0: return W / 2.25;
        case 1: return W / 2.88;
        case 2: {
            auto n = long(shopListArray.size());
            // Tile rows round up: n / 2 + n % 2 gives 4 rows for 7 goods. On 375 points that is
            // 165.9 + 15 + 265 × 4 ≈ 1240.9.
            return W / 2.26 + 15 + ((W - 45) / 2 / 0.66 + 15) * double(n / 2 + n % 2);
        }
        // Picture sections take two rows of half-width tiles at a 2.12 ratio: on 375 points, (77.8
        // + 15) × 2 + 15 ≈ 200.7.
        default: return ((W - 45) / 2 / 2.12 + 15) * 2 + 15;
    }
}

std::shared_ptr<UITableViewCell> VLOverseasBoard::tableViewCellForRowAtIndexPath(UITableView& table, NSIndexPath indexPath) {
    double W = screenWidth();
    if (indexPath.section == 0) {
        auto cell = table.dequeueReusableCellWithIdentifier("index_scroller");
        if (!cell) cell = initWithReuseIdentifier("index_scroller");
        // The banner is made once and moved into whichever cell is dequeued for section 0, with
        // the board as its delegate and data source.
        if (!banner_) {
            banner_ = CZScrollerView::initWithFrame(CGRectMake(0, 0, W, W / 2.25));
            banner_->setDelegate(std::static_pointer_cast<VLOverseasBoard>(shared_from_this()));
            banner_->setDataSource(std::static_pointer_cast<VLOverseasBoard>(shared_from_this()));
        }
        cell->contentView()->addSubview(banner_);
        return cell;
    }
    if (indexPath.section == 1) {
        auto cell = table.dequeueReusableCellWithIdentifier("index_option");
        if (!cell) cell = initWithReuseIdentifier<VLCoverFlowCell>("index_option");
        cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
        return cell;
    }
    if (indexPath.section == 2) {
        auto cell = std::dynamic_pointer_cast<VLOverListCell>(table.dequeueReusableCellWithIdentifier("index_list"));
        if (!cell) cell = initWithReuseIdentifier<VLOverListCell>("index_list");
        cell->setCellData(scrollerView);
        return cell;
    }
    auto cell = table.dequeueReusableCellWithIdentifier("index_image");
    if (!cell) cell = initWithReuseIdentifier<VLShopImageCell>("index_image");
    cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
    return cell;
}

std::optional<CGFloat> VLOverseasBoard::tableViewHeightForHeaderInSection(UITableView&, long section) {
    // Headers, 40 points high, start at section 2, matching headerTexts.
    return section < 2 ? 0 : 40;
}

std::shared_ptr<UIView> VLOverseasBoard::tableViewViewForHeaderInSection(UITableView&, long section) {
    if (section < 2) return nullptr;
    auto [title, subtitle] = headerTexts(section);
    return headerView(title, subtitle);
}

std::shared_ptr<UIView> VLOverseasBoard::headerView(const std::string& title, const std::string& subtitle) {
    double W = screenWidth();
    auto header = std::make_shared<UIView>(CGRectMake(0, 0, W, 40));
    header->setBackgroundColor(UIColor::whiteColor());
    auto titleFont = UIFont::boldSystemFontOfSize(16), subtitleFont = UIFont::systemFontOfSize(12);
    // Both labels share the wider of the two measured texts plus 10, centred on the screen.
    double width = std::max(TextMeasure::width(title, titleFont, 250), TextMeasure::width(subtitle, subtitleFont, 250)) + 10;
    double titleHeight = 20;
    // Without a subtitle, the 20-point title is centred in the 40-point header at y 10. With one,
    // the title takes the top half and the subtitle the bottom.
    double titleY = subtitle.empty() ? (40 - titleHeight) / 2 : 0;
    auto titleLabel = std::make_shared<UILabel>(CGRectMake((W - width) / 2, titleY, width, titleHeight));
    titleLabel->setText(title);
    titleLabel->setFont(titleFont);
    titleLabel->setTextColor(UIColor::blackColor());
    titleLabel->setTextAlignment(NSTextAlignmentCenter);
    header->addSubview(titleLabel);
    if (!subtitle.empty()) {
        auto subtitleLabel = std::make_shared<UILabel>(CGRectMake((W - width) / 2, titleHeight, width, 20));
        subtitleLabel->setText(subtitle);
        subtitleLabel->setFont(subtitleFont);
        subtitleLabel->setTextColor(UIColor::grayColor());
        subtitleLabel->setTextAlignment(NSTextAlignmentCenter);
        header->addSubview(subtitleLabel);
    }
    // A line from 15 points in to 10 points short of the title, a dot at its inner end; mirrored.
    double lineY = titleY + titleHeight / 2, titleTextWidth = TextMeasure::width(title, titleFont, 250);
    // The inner ends lie 10 points out from the title text; with W 375 and an 80-point title they
    // are 137.5 and 237.5.
    double innerLeft = W / 2 - titleTextWidth / 2 - 10, innerRight = W / 2 + titleTextWidth / 2 + 10;
    for (bool left : {true, false}) {
        double from = left ? 15 : innerRight, to = left ? innerLeft : W - 15;
        // The max with 0 keeps the width from going negative when the title reaches past the
        // 15-point margins.
        auto line = std::make_shared<UIView>(CGRectMake(from, lineY - 0.25, std::max(0.0, to - from), 0.5));
        line->setBackgroundColor(vlLineGreyColor());
        header->addSubview(line);
        // Each dot sits just outside the title: the left one ends at innerLeft and the right one
        // starts at innerRight.
        auto dot = std::make_shared<UIImageView>(CGRectMake(left ? innerLeft - 7.5 : innerRight, lineY - 3.75, 7.5, 7.5));
        dot->setImage(UIImage::imageNamed("lineImage"));
        header->addSubview(dot);
    }
    return header;
}

void VLOverseasBoard::tableViewDidSelectRowAtIndexPath(UITableView& table, NSIndexPath indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
}

void VLOverseasBoard::scrollViewDidScroll(UIScrollView& scrollView) {
    // The headers scroll away with the rows instead of sticking under the bar.
    scrollHeadersAway(scrollView, -barsBottom(), 40);
}

std::shared_ptr<UIView> VLOverseasBoard::imageViewAtIndex(long) {
    double W = screenWidth();
    // Every index gets the same banner picture, sized to the carousel's W / 2.25 height.
    auto picture = std::make_shared<UIImageView>(CGRectMake(0, 0, W, W / 2.25));
    picture->setImage(UIImage::imageNamed("bannerScroller"));
    return picture;
}
