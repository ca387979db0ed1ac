/*
 * A two-section table that serves as its own data source and delegate. Section 0 shows the hot
 * words in searchArray and section 1 the stored word history, each as a single VLSearchCell row.
 * Row heights come from the shared VLSearch, which lays out the same words the cell does. A tapped
 * word goes from the cell's block through this view's word block to the owner.
 */
#include "Catalogue/Search/VLSearchView.h"

#include "AppCore/Base/VLHeadersScrollAway.h"
#include "AppCore/Base/VLScreen.h"
#include "Catalogue/Search/VLSearch.h"
#include "Catalogue/Search/VLSearchCell.h"
#include "Catalogue/Search/VLSearchHistoryUtil.h"
#include "Catalogue/VLCatalogueColors.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/UIImageView.h"
#include "uikit/UILabel.h"
#include "uikit/graphics/UIFont.h"
#include "uikit/graphics/UIImage.h"

namespace {
constexpr CGFloat kSearchHeaderHeight = 40;
}

VLSearchView::VLSearchView(CGRect frame) : QXTableView(frame), search_(std::make_shared<VLSearch>()) {}

std::shared_ptr<VLSearchView> VLSearchView::initWithFrame(CGRect frame) {
    auto view = std::make_shared<VLSearchView>(frame);
    // The constructor sets neither data source nor delegate; only initWithFrame does.
    view->setDataSource(view);
    view->setDelegate(view);
    view->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    return view;
}

Value VLSearchView::wordsOf(long section) const {
    // The history is read from user defaults on every call, so a word searched meanwhile shows at
    // the next reload.
    return section == 0 ? searchArray : VLSearchHistoryUtil::getHistory();
}

std::shared_ptr<UITableViewCell> VLSearchView::tableViewCellForRowAtIndexPath(UITableView& table, NSIndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<VLSearchCell>(table.dequeueReusableCellWithIdentifier("index_search"));
    if (!cell) {
        cell = std::make_shared<VLSearchCell>("index_search");
        cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
    }
    cell->setDataSearchArray(wordsOf(indexPath.section));
    // The cell holds this view only weakly, so a reused cell does not keep the view alive.
    std::weak_ptr<VLSearchView> weak = sharedAs<VLSearchView>();
    cell->clickSearchButtonBlock([weak](const std::string& word) {
        if (auto self = weak.lock(); self && self->searchStrBlock_) self->searchStrBlock_(word);
    });
    return cell;
}

std::optional<CGFloat> VLSearchView::tableViewHeightForRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    // With no hot words, section 0 keeps a 40-point row. An empty history falls through to
    // adjuctSearchCellHeight, which returns the last height it computed (0 at first).
    if (indexPath.section == 0 && searchArray.count() == 0) return 40;
    return search_->adjuctSearchCellHeight(wordsOf(indexPath.section));
}

std::shared_ptr<UIView> VLSearchView::tableViewViewForHeaderInSection(UITableView&, long section) {
    CGFloat w = VLScreen::share().width();
    auto header = std::make_shared<UIView>(CGRectMake(0, 0, w, kSearchHeaderHeight));
    header->setBackgroundColor(UIColor::whiteColor());
    auto icon = std::make_shared<UIImageView>(CGRectMake(10, (kSearchHeaderHeight - 12) / 2, 12, 12));
    icon->setImage(UIImage::imageNamed(section == 0 ? "hot" : "time"));
    header->addSubview(icon);
    auto label = std::make_shared<UILabel>(CGRectMake(icon->frame().maxX() + 10, 0, w - 15 - (icon->frame().maxX() + 10), kSearchHeaderHeight));
    label->setBackgroundColor(UIColor::clearColor());
    label->setText(section == 0 ? "热门搜索" : "最近搜索");
    label->setFont(UIFont::systemFontOfSize(16));
    label->setTextColor(vlAccentColor());
    header->addSubview(label);
    // A half-point rule one point above the header's bottom, inset 10 points on each side.
    auto line = std::make_shared<UIView>(CGRectMake(10, kSearchHeaderHeight - 1 - 0.5, w - 20, 0.5));
    line->setBackgroundColor(vlLineGreyColor());
    header->addSubview(line);
    return header;
}

// Headers scroll away with the words instead of sticking.
void VLSearchView::scrollViewDidScroll(UIScrollView& scrollView) { scrollHeadersAway(scrollView, 0, kSearchHeaderHeight); }
