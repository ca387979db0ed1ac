/*
 * Drives one class page of the home tab from three requests: the class head, which on success
 * chains the class data, and the paged goods list. Each reply goes to a take method that replaces
 * a list only when the reply carries a non-empty one, then reloads the table. Failed or empty
 * replies therefore keep what is shown and only end the pull-down or footer load. The table has
 * two fixed sections, carousel and icon grid, plus one per sub-class group, so its section count
 * follows goodsArray_. Blocks capture the page weakly, so the sort bar and refresh control it owns
 * do not keep it alive.
 */
#include "Catalogue/Home/VLNavTableView.h"

#include <cmath>

#include "AppCore/Base/VLScreen.h"
#include "AppCore/Config/VLAppConfig.h"
#include "AppCore/Network/QNEncryption.h"
#include "AppCore/Network/VLReplyShape.h"
#include "AppCore/Network/ZWNetworkManager.h"
#include "Catalogue/Goods/VLShopping.h"
#include "Catalogue/GoodsList/VLSortFilterView.h"
#include "Catalogue/Home/Feed/VLClassificationModel.h"
#include "Catalogue/Home/Feed/VLGoodsCell.h"
#include "Catalogue/Home/Feed/VLHomeClassCell.h"
#include "Catalogue/Home/VLFeedPageParts.h"
#include "Catalogue/Router/VLAlbumModel.h"
#include "Catalogue/Router/VLCellFinder.h"
#include "Catalogue/Slider/TTSlidingMenuItem.h"
#include "Catalogue/VLCatalogueColors.h"
#include "QXServices/Categories/NSObject/NSObject+TypeConversion.h"
#include "foundation/Log.h"
#include "foundation/RunLoop.h"

namespace {
constexpr long kFirstGroupSection = 2;
constexpr const char* kNavListPath = "/Product/ProductList";
}  // namespace

std::shared_ptr<VLNavTableView> VLNavTableView::initWithFrame(CGRect frame) {
    auto page = std::make_shared<VLNavTableView>(frame);
    std::weak_ptr<VLNavTableView> weak = page;
    CGFloat w = VLScreen::share().width();
    // Never placed on screen: every goods request carries the bar's starting sort.
    page->productView_ = std::make_shared<VLSortFilterView>(CGRectMake(0, 50, w, 44), [weak](const std::string&, const std::string&) {
        auto self = weak.lock();
        if (!self) return;
        self->reloadData();
        self->setPageIndex(1);
        self->getDataWithPageIndex(0);
    });
    page->setDataSource(page);
    page->setDelegate(page);
    page->showsRefreshHeader();
    page->hidesRefreshFooter();
    page->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    // The control passes 1 for a pull-down and 2, 3, … for footer loads. n 1 reloads the head and
    // goods page 0; n 3 asks for goods page 2, that is Skip 20.
    page->setRefreshingBlock([weak](std::int64_t n) {
        auto self = weak.lock();
        if (!self) return;
        if (n == 1) {
            self->getDatas();
            self->getDataWithPageIndex(0);
        } else {
            self->getDataWithPageIndex(int(n - 1));
        }
    });
    return page;
}

// This is 0 until a sliding menu item is set, so any request made before then asks for class 0.
std::int32_t VLNavTableView::classId() const { return m_item_ ? m_item_->item_id : 0; }

void VLNavTableView::reloadListBySlidingMenuItem(const std::shared_ptr<TTSlidingMenuItem>& item) {
    m_item_ = item;
    std::weak_ptr<VLNavTableView> weak = sharedAs<VLNavTableView>();
    // The load waits for the next turn of the main queue, and it is dropped if the page is gone by
    // then.
    RunLoop::main().dispatchAsync([weak] {
        if (auto self = weak.lock()) {
            self->getDatas();
            self->getDataWithPageIndex(0);
        }
    });
}

void VLNavTableView::getDatas() {
    std::weak_ptr<VLNavTableView> weak = sharedAs<VLNavTableView>();
    ZWNetworkManager::GET(
        VLAppConfig::sharedInstance().webApiBase() + "Class/" + std::to_string(classId()), Value(),
        [weak](const Value& data) {
            if (auto self = weak.lock()) self->takeHead(data);
        },
        // The page keeps what it shows; the pull-down ends so it can be tried again.
        [weak](const std::shared_ptr<NSError>&) {
            if (auto self = weak.lock()) self->reloadData();
        });
}

void VLNavTableView::takeHead(const Value& data) {
    if (!data.isDictionary())
        NSLog("VLNavTableView: Class/%d answered no class head (%s)", classId(), replyShape(data).c_str());
    // Head pictures are replaced only by a non-empty list, even when the reply was not a
    // dictionary.
    if (!feedElements(data["HeadPics"]).empty()) headPicsArray_ = feedModels(data["HeadPics"]);
    // Class data is asked for only from here, so it follows every successful head reply and never
    // a failed one.
    getDataClass();
    reloadData();
}

void VLNavTableView::getDataClass() {
    std::weak_ptr<VLNavTableView> weak = sharedAs<VLNavTableView>();
    ZWNetworkManager::GET(
        VLAppConfig::sharedInstance().webApiBase() + "Class/ClassData",
        Value::dictionary({{"id", Value(std::to_string(classId()))}}),
        [weak](const Value& data) {
            if (auto self = weak.lock()) self->takeClassData(data);
        },
        // The network layer logs why it failed; the page keeps what it shows.
        [weak](const std::shared_ptr<NSError>&) {
            if (auto self = weak.lock()) self->reloadData();
        });
}

void VLNavTableView::takeClassData(const Value& data) {
    if (!data.isDictionary())
        NSLog("VLNavTableView: Class/ClassData answered no icons or groups (%s)", replyShape(data).c_str());
    takeClassIcons(data["ClassIcons"]);
    Value groups = data["TailClasses"];
    // Groups are replaced as a whole only when the reply has some. Each group becomes one table
    // section after the first two.
    auto elements = feedElements(groups);
    if (!elements.empty()) {
        goodsArray_.clear();
        for (auto& element : elements) {
            auto group = std::make_shared<VLClassificationModel>();
            group->modelClassifyDic(element);
            goodsArray_.push_back(group);
        }
    }
    reloadData();
}

// A reply without icons keeps those shown.
void VLNavTableView::takeClassIcons(const Value& icons) {
    auto records = feedElements(icons);
    if (records.empty()) return;
    classIconsArray_.clear();
    for (auto& record : records) {
        // The cap counts models kept, not records read; records that map to no model are skipped
        // without counting. With 1003 mappable records, the first 1000 are kept and one line is
        // logged.
        if (classIconsArray_.size() == kMaxClassIcons) {
            NSLog("VLNavTableView: Class/ClassData answered %zu class icons; showing the first %zu", records.size(),
                  kMaxClassIcons);
            break;
        }
        if (auto model = VLCellFinder::modelFromDic(record)) classIconsArray_.push_back(std::move(model));
    }
}

void VLNavTableView::getDataWithPageIndex(int page) {
    // Skip counts whole pages, so page 2 gives Skip 20, Take 10. The sort fields are read from the
    // sort bar's current state.
    auto parameters = Value::mutableDictionary({
        {"Skip", Value(page * kPageSize)},
        {"Take", Value(kPageSize)},
        {"Brand_Id", Value("0")},
        {"CateId", Value(std::to_string(classId()))},
        {"OrderBy", Value(productView_->typeString())},
        {"OrderByDesc", Value(productView_->order())},
    });
    std::weak_ptr<VLNavTableView> weak = sharedAs<VLNavTableView>();
    ZWNetworkManager::JSON(
        VLAppConfig::sharedInstance().webApiBase() + "Product/ProductList", QNEncryption::encryption(parameters, kNavListPath),
        [weak, page](const Value& reply) {
            if (auto self = weak.lock()) self->takeGoods(reply, page);
        },
        [weak](const std::shared_ptr<NSError>&) {
            if (auto self = weak.lock()) self->reloadData();
        });
}

void VLNavTableView::takeGoods(const Value& reply, int page) {
    if (asInteger(reply["Code"]) != 200) {
        // The goods stay; the control that asked ends so it can be tried again.
        reloadData();
        return;
    }
    // Page 0 replaces the goods; every later page appends to them.
    if (page == 0) recommendArray_.clear();
    Value data = reply["Data"];
    std::size_t received = data.isArray() ? data.count() : 0;
    // Only elements that map to VLShopping are kept.
    for (std::size_t i = 0; i < received; ++i)
        if (auto goods = std::dynamic_pointer_cast<VLShopping>(VLCellFinder::modelFromDic(data[i])))
            recommendArray_.push_back(goods);
    // The end is judged by elements received, not kept. 7 elements mark no more data, while 10
    // leave the footer able to load again even if some did not map.
    reloadDataWithNoMoreData(received < std::size_t(kPageSize));
}

std::shared_ptr<UITableViewCell> VLNavTableView::tableViewCellForRowAtIndexPath(UITableView& table,
                                                                                NSIndexPath indexPath) {
    std::weak_ptr<VLNavTableView> weak = sharedAs<VLNavTableView>();
    // Cells hold this block, so it captures the page weakly and forwards each tap to tapped.
    auto pass = [weak](const std::shared_ptr<NSObject>& model) {
        if (auto self = weak.lock()) self->tapped(model);
    };
    if (indexPath.section == 0) return carouselCell(table, vlAccentColor());
    if (indexPath.section == 1) {
        auto cell = std::dynamic_pointer_cast<VLHomeClassCell>(table.dequeueReusableCellWithIdentifier("index_homeClass"));
        if (!cell) cell = std::make_shared<VLHomeClassCell>("index_homeClass");
        cell->setDataClass(classIconsArray_, pass);
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<VLGoodsCell>(table.dequeueReusableCellWithIdentifier("index_goods"));
    if (!cell) cell = std::make_shared<VLGoodsCell>("index_goods");
    // Sections from 2 on map to group section − 2. The bounds check keeps an index past
    // goodsArray_ from reading outside it.
    auto group = std::size_t(indexPath.section - kFirstGroupSection);
    if (group < goodsArray_.size()) cell->setDataGoodsList(goodsArray_[group], pass);
    return cell;
}

std::optional<CGFloat> VLNavTableView::tableViewHeightForRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    CGFloat w = VLScreen::share().width();
    // The carousel keeps a 2.25 : 1 width-to-height ratio.
    if (indexPath.section == 0) return w / 2.25;
    if (indexPath.section == 1) return VLHomeClassCell::heightForCount(classIconsArray_.size());
    // c is one row of three tiles; on a 375-point screen it is (375 − 50) / 3 + 55 ≈ 163.3. Groups
    // of fewer than 4 items get one row, ≈ 203.3 with the extra 40, and larger groups get two, ≈
    // 366.7.
    CGFloat c = (w - 50) / 3 + 55;
    auto group = std::size_t(indexPath.section - kFirstGroupSection);
    std::size_t k = group < goodsArray_.size() ? goodsArray_[group]->dataSource.size() : 0;
    return k < 4 ? c + 40 : 2 * c + 40;
}

std::optional<CGFloat> VLNavTableView::tableViewHeightForHeaderInSection(UITableView&, long section) {
    // Only group sections carry a header, 40 points high.
    return section >= kFirstGroupSection ? 40 : 0;
}

std::shared_ptr<UIView> VLNavTableView::tableViewViewForHeaderInSection(UITableView&, long section) {
    if (section < kFirstGroupSection) return nullptr;
    auto group = std::size_t(section - kFirstGroupSection);
    // A banner that is not a list (a goods or a web link) has no title of its own.
    std::string title;
    if (group < goodsArray_.size())
        if (auto album = std::dynamic_pointer_cast<VLAlbumModel>(goodsArray_[group]->ablum)) title = album->title;
    return feedSectionHeader(title, "");
}

// A goods cell waiting for reuse would keep its grid's pictures outside the picture cache's
// bound, on every class page the user has seen.
void VLNavTableView::tableViewDidEndDisplayingCell(UITableView&, UITableViewCell& cell, NSIndexPath) {
    if (auto goods = dynamic_cast<VLGoodsCell*>(&cell)) goods->clearGoodsList();
}

void VLNavTableView::tableViewDidSelectRowAtIndexPath(UITableView& table, NSIndexPath indexPath) {
    // Selection only flashes; content taps reach the page through the block the cells were given.
    table.deselectRowAtIndexPath(indexPath, true);
}
