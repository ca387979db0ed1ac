/*
 * Carousel half of the shared feed page. The table's first row hosts one CZScrollerView. The
 * carousel reads its pictures from headPicsArray_ through imageViewAtIndex and reports taps
 * through scrollerDidSelectAtIndex, which turns an index back into a content model for tapped().
 */
#include "Catalogue/Home/VLFeedPage.h"

#include "AppCore/Base/VLHeadersScrollAway.h"
#include "AppCore/Base/VLScreen.h"
#include "Catalogue/Home/VLFeedPageParts.h"
#include "uikit/graphics/UIColor.h"

namespace {
constexpr CGFloat kHeadersScrollAway = 108;
}  // namespace

// A pull past the top leaves the inset as it is, for the refresh header.
void VLFeedPage::scrollViewDidScroll(UIScrollView& scrollView) { scrollHeadersAway(scrollView, 0, kHeadersScrollAway); }

std::shared_ptr<UIView> VLFeedPage::imageViewAtIndex(long index) { return feedCarouselPicture(headPicsArray_, index); }

void VLFeedPage::scrollerDidSelectAtIndex(CZScrollerView&, long index) {
    // An index outside the head pictures is dropped; tapped() then drops a null model or a missing
    // block.
    if (index >= 0 && std::size_t(index) < headPicsArray_.size()) tapped(headPicsArray_[std::size_t(index)]);
}

std::shared_ptr<UITableViewCell> VLFeedPage::carouselCell(UITableView& table, const std::shared_ptr<UIColor>& background) {
    auto cell = table.dequeueReusableCellWithIdentifier("index_scroller");
    if (!cell) cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, "index_scroller");
    // Only the first call builds the carousel, so a background passed on a later call is not
    // applied. Delegate and data source are weak, so the carousel does not keep the page alive.
    if (!scroller_) {
        CGFloat w = VLScreen::share().width();
        scroller_ = CZScrollerView::initWithFrame(CGRectMake(0, 0, w, w / 2.25));
        if (background) scroller_->setBackgroundColor(background);
        std::weak_ptr<VLFeedPage> weak = sharedAs<VLFeedPage>();
        scroller_->setDelegate(weak);
        scroller_->setDataSource(weak);
    }
    cell->contentView()->addSubview(scroller_);
    scroller_->reloadDataAuto(true);
    return cell;
}
