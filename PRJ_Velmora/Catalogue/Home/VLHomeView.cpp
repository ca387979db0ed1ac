/*
 * The home feed page: a table in five fixed sections (carousel, quick entries, hot sells, class
 * blocks, brands) filled from one HomePage reply. getDatas fetches the reply, takeFeed keeps or
 * replaces each list, and reloadData redraws and ends the pull-down. Rows after the first two
 * become cells through VLCellFinder from their model, and any tap inside them reaches tapped().
 * Quick-entry taps go by index to classClickBlock_.
 */
#include "Catalogue/Home/VLHomeView.h"

#include "AppCore/Base/VLScreen.h"
#include "AppCore/Config/VLAppConfig.h"
#include "AppCore/Network/VLReplyShape.h"
#include "AppCore/Network/ZWNetworkManager.h"
#include "Catalogue/Home/Feed/VLClassificationCell.h"
#include "Catalogue/Home/Feed/VLClassificationModel.h"
#include "Catalogue/Home/Feed/VLHotSellModel.h"
#include "Catalogue/Home/VLFeedPageParts.h"
#include "Catalogue/Router/VLCellFinder.h"
#include "foundation/Log.h"

namespace {

// The values are the table's section numbers, so their order is the on-screen order.
enum Section : long { kCarousel, kQuickEntries, kHotSells, kClassBlocks, kBrands };

struct HeaderTitles {
    const char* title;
    const char* subtitle;
};

HeaderTitles headerTitles(long section) {
    switch (section) {
        case kHotSells: return {"本季热销", "与韦尔莫电视栏目同步"};
        case kClassBlocks: return {"分类精品", ""};
        // The brand section, and any section after it, takes the brand title.
        default: return {"品牌特惠", ""};
    }
}

template <class Model, class Fill>
bool readBlocks(const Value& list, std::vector<std::shared_ptr<Model>>& into, Fill fill) {
    // A non-empty list, or one block sent alone, replaces the blocks.
    bool single = list.isDictionary() && list.count() > 0;
    // Absent, empty or scalar values return false before clear(), so the page keeps its old
    // blocks.
    if (!single && !(list.isArray() && list.count() > 0)) return false;
    into.clear();
    for (auto& element : feedElements(list)) {
        auto model = std::make_shared<Model>();
        // fill decodes one record into the new model; every element makes a model and none are
        // dropped.
        fill(*model, element);
        into.push_back(model);
    }
    return true;
}

}  // namespace

std::shared_ptr<VLHomeView> VLHomeView::initWithFrame(CGRect frame) {
    auto page = std::make_shared<VLHomeView>(frame);
    page->setDataSource(page);
    page->setDelegate(page);
    page->showsRefreshHeader();
    page->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    std::weak_ptr<VLHomeView> weak = page;
    // Only the first page reloads the feed; a request for any later page does nothing.
    page->setRefreshingBlock([weak](std::int64_t pageNumber) {
        if (auto self = weak.lock(); self && pageNumber == 1) self->getDatas();
    });
    // The feed loads as soon as the page is made, not when it first shows.
    page->getDatas();
    return page;
}

void VLHomeView::getDatas() {
    std::weak_ptr<VLHomeView> weak = sharedAs<VLHomeView>();
    ZWNetworkManager::GET(
        VLAppConfig::sharedInstance().webApiBase() + "HomePage", Value(),
        [weak](const Value& data) {
            if (auto self = weak.lock()) self->takeFeed(data);
        },
        // A failed load changes nothing and says nothing; the pull-down ends so it can be tried again.
        [weak](const std::shared_ptr<NSError>&) {
            if (auto self = weak.lock()) self->reloadData();
        });
}

void VLHomeView::takeFeed(const Value& data) {
    if (!data.isDictionary()) {
        // Nothing to take: the page keeps what it shows, and the pull-down ends.
        NSLog("VLHomeView: HomePage answered no feed (%s)", replyShape(data).c_str());
        reloadData();
        return;
    }
    auto heads = feedElements(data["HeadPics"]);
    // HeadPics replaces the carousel only when the list has elements. Those elements may still
    // yield no models, which leaves the carousel empty.
    if (!heads.empty()) headPicsArray_ = feedModels(data["HeadPics"]);
    readBlocks(data["Hots"], hotSellArray_, [](VLHotSellModel& m, const Value& v) { m.modelFromDic(v); });
    readBlocks(data["TailClasses"], tailClassesArray_,
               [](VLClassificationModel& m, const Value& v) { m.modelClassifyDic(v); });
    Value brands = data["Brands"];
    // Brands must come as a non-empty array. A lone object, which Hots and TailClasses accept, is
    // ignored here.
    if (brands.isArray() && brands.count() > 0) specialArray_ = feedModels(brands);
    reloadData();
}

long VLHomeView::tableViewNumberOfRowsInSection(UITableView&, long section) {
    switch (section) {
        case kCarousel:
        case kQuickEntries: return 1;
        case kHotSells: return long(hotSellArray_.size());
        case kClassBlocks: return long(tailClassesArray_.size());
        case kBrands: return long(specialArray_.size());
        default: return 0;
    }
}

std::shared_ptr<UITableViewCell> VLHomeView::tableViewCellForRowAtIndexPath(UITableView& table, NSIndexPath indexPath) {
    std::weak_ptr<VLHomeView> weak = sharedAs<VLHomeView>();
    if (indexPath.section == kCarousel) return carouselCell(table, nullptr);
    if (indexPath.section == kQuickEntries) {
        auto cell = std::dynamic_pointer_cast<VLClassificationCell>(table.dequeueReusableCellWithIdentifier("index_btn"));
        if (!cell) cell = std::make_shared<VLClassificationCell>("index_btn");
        // The handler is set again on each reuse and reads classClickBlock_ at tap time.
        cell->clickClassificationButton([weak](long index) {
            if (auto self = weak.lock(); self && self->classClickBlock_) self->classClickBlock_(index);
        });
        return cell;
    }
    std::shared_ptr<NSObject> model;
    auto row = std::size_t(indexPath.row);
    if (indexPath.section == kHotSells && row < hotSellArray_.size()) model = hotSellArray_[row];
    if (indexPath.section == kClassBlocks && row < tailClassesArray_.size()) model = tailClassesArray_[row];
    // A row past its list leaves model null when it reaches cellFromModel.
    if (indexPath.section == kBrands && row < specialArray_.size()) model = specialArray_[row];
    return VLCellFinder::cellFromModel(model, table, [weak](const std::shared_ptr<NSObject>& tapped) {
        if (auto self = weak.lock()) self->tapped(tapped);
    });
}

std::optional<CGFloat> VLHomeView::tableViewHeightForRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    CGFloat w = VLScreen::share().width();
    switch (indexPath.section) {
        // With w = 375: carousel 166.67; hot sells 152.65 + 100 + 45 = 297.65, where the cell's
        // band ends; class blocks 152.65 + 20 + 93.75 + 55 + 25 = 346.4; brands 187.65.
        case kCarousel: return w / 2.25;
        case kQuickEntries: return 85;
        case kHotSells: return (w - 30) / 2.26 + ((w - 45) * 0.5) / 1.65 + 45;
        case kClassBlocks: return (w - 30) / 2.26 + 20 + w * 0.25 + 55 + 25;
        default: return (w - 30) / 2.26 + 35;
    }
}

std::optional<CGFloat> VLHomeView::tableViewHeightForHeaderInSection(UITableView&, long section) {
    // 40 matches feedSectionHeader's height; the first two sections have no header.
    return section >= kHotSells ? 40 : 0;
}

std::shared_ptr<UIView> VLHomeView::tableViewViewForHeaderInSection(UITableView&, long section) {
    if (section < kHotSells) return nullptr;
    auto titles = headerTitles(section);
    return feedSectionHeader(titles.title, titles.subtitle);
}

bool VLHomeView::tableViewShouldHighlightRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    // The quick-entry row does not highlight; its buttons take the taps.
    return indexPath.section != kQuickEntries;
}

void VLHomeView::tableViewDidSelectRowAtIndexPath(UITableView& table, NSIndexPath indexPath) {
    // Rows deselect at once; the actions come from the taps inside the cells.
    table.deselectRowAtIndexPath(indexPath, true);
}
