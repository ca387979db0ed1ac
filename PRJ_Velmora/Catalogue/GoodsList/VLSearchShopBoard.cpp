/*
 * Runs a paged goods grid under a sort bar. The VLListPaging member decides which page to fetch
 * and calls one of two request builders, depending on whether the list is a collection. Both go
 * through send(), which signs the parameters and posts them. Replies land in takeListReply, which
 * fills goods_ and reports back to the pager. The table shows goods_ two to a row, and a floating
 * button scrolls back to the top.
 */
#include "Catalogue/GoodsList/VLSearchShopBoard.h"
#include "AppCore/Base/VLBoardStyle.h"

#include <cmath>
#include <cstdlib>

#include "AppCore/Base/QXViewBoard+HUD.h"
#include "AppCore/Base/VLScreen.h"
#include "AppCore/Config/VLAppConfig.h"
#include "AppCore/Network/QNEncryption.h"
#include "AppCore/Network/ZWNetworkManager.h"
#include "Catalogue/Goods/VLShopping.h"
#include "Catalogue/GoodsList/VLShoppingCell.h"
#include "Catalogue/GoodsList/VLSortFilterView.h"
#include "Catalogue/Router/VLAlbumModel.h"
#include "Catalogue/Router/VLCellFinder.h"
#include "QXControls/Categories/UIButton/UIButton+Block.h"
#include "QXControls/Categories/UITableViewCell/UITableViewCell+Expand.h"
#include "QXServices/Categories/NSObject/NSObject+TypeConversion.h"
#include "foundation/HostDevice.h"
#include "uikit/UIButton.h"
#include "uikit/UIImageView.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIImage.h"

namespace {

// Used both as the request's page size and as the pager's page size, so the pager's idea of a full
// page matches the request.
constexpr std::int64_t kPageSize = 10;
constexpr const char* kListPath = "/Product/ProductList";


}  // namespace

// Album type 90 switches both the request and the first page number.
bool VLSearchShopBoard::isCollection() const { return album_ && album_->type == 90; }

void VLSearchShopBoard::viewDidLoad() {
    VLTableViewBoard::viewDidLoad();
    CGFloat W = VLScreen::share().width(), H = VLScreen::share().height(), B = barsBottom();
    // A search word gives a quoted "…的搜索结果" title. Otherwise the album's title is used, and with
    // neither the title is empty.
    setTitle(!searchKey_.empty() ? "\"" + searchKey_ + "\"的搜索结果" : album_ ? album_->title : std::string());

    // The sort bar holds the current order; every request reads it. Any change simply restarts
    // from the first page.
    std::weak_ptr<VLSearchShopBoard> weak = std::static_pointer_cast<VLSearchShopBoard>(shared_from_this());
    // The requests read the sort from the bar; a change starts again from the first page.
    sortBar_ = std::make_shared<VLSortFilterView>(CGRectMake(0, B, W, 44), [weak](const std::string&, const std::string&) {
        if (auto self = weak.lock()) self->paging_.loadFirstPage();
    });
    view()->addSubview(sortBar_);

    tableView()->setFrame(CGRectMake(0, 44, W, H - 44));
    // The collection list counts its pages from 1, the goods list from 0.
    paging_.attach(*this, {.firstPage = isCollection() ? 1 : 0, .pageSize = std::size_t(kPageSize)},
                   [this](std::int64_t page) {
                       if (isCollection()) getDataWithPageListIndex(page);
                       else getDataWithPageIndex(page);
                   });
    paging_.loadFirstPage();

    topButton_ = UIButton::buttonWithType(UIButtonType::Custom);
    topButton_->setFrame(CGRectMake(W - 65, H - B, 50, 50));
    topButton_->setBackgroundColor(UIColor::clearColor());
    auto arrow = std::make_shared<UIImageView>(CGRectMake(5, 5, 40, 40));
    arrow->setImage(UIImage::imageNamed("置顶2"));
    topButton_->addSubview(arrow);
    addTouchUpInsideEventHandler(*topButton_, [weak](UIButton&) {
        if (auto self = weak.lock()) self->tableView()->setContentOffset(CGPointMake(0, -self->tableView()->contentInset().top), true);
    });
    view()->addSubview(topButton_);
}

void VLSearchShopBoard::getDataWithPageIndex(std::int64_t page) {
    // Brand and class default to "0". Type 30 fills only CateId and type 50 only Brand_Id, so
    // other album types send both as "0".
    std::string brand = "0", cate = "0";
    if (album_ && album_->type == 30) cate = album_->albumId;
    if (album_ && album_->type == 50) brand = album_->albumId;
    // Pages count from 0 here and turn into an offset: page 2 asks for Skip 20, Take 10.
    auto parameters = Value::mutableDictionary({
        {"Skip", Value(page * kPageSize)},
        {"Take", Value(kPageSize)},
        {"Brand_Id", Value(brand)},
        {"CateId", Value(cate)},
        {"OrderBy", Value(sortBar_->typeString())},
        {"OrderByDesc", Value(sortBar_->order())},
    });
    // KeyWord is sent only for a search; an album list has none.
    if (!searchKey_.empty()) parameters.set("KeyWord", Value(searchKey_));
    send("Product/ProductList", parameters, page);
}

void VLSearchShopBoard::getDataWithPageListIndex(std::int64_t page) {
    // Collection pages count from 1 and go out as PageNo unchanged.
    auto parameters = Value::mutableDictionary({
        {"PageNo", Value(page)},
        {"Num", Value(kPageSize)},
        {"OrderBy", Value(sortBar_->typeString())},
        {"OrderByDesc", Value(sortBar_->order())},
    });
    if (album_) parameters.set("CollectionID", Value(album_->albumId));
    send("Product/ProductCollectionList", parameters, page);
}

void VLSearchShopBoard::send(const std::string& path, Value parameters, std::int64_t page) {
    showLoadingWithStatus(*this, "加载中");
    // Both lists are signed under the goods list's path, as the shop expects.
    auto signedParameters = QNEncryption::encryption(parameters, kListPath);
    std::weak_ptr<VLSearchShopBoard> weak = std::static_pointer_cast<VLSearchShopBoard>(shared_from_this());
    // Both callbacks hold the board weakly, so a reply after the board closes is dropped. A
    // failure hides the HUD and hands the page back to the pager.
    ZWNetworkManager::JSON(
        VLAppConfig::sharedInstance().webApiBase() + path, signedParameters,
        [weak, page](const Value& reply) {
            if (auto self = weak.lock()) self->takeListReply(reply, page);
        },
        [weak, page](const std::shared_ptr<NSError>&) {
            auto self = weak.lock();
            if (!self) return;
            hideHud(*self);
            self->paging_.pageFailed(page);
        });
}

void VLSearchShopBoard::takeListReply(const Value& reply, std::int64_t page) {
    hideHud(*this);
    // Any Code other than 200 shows the shop's Message and counts as a failed page; goods_ is left
    // untouched.
    if (asInteger(reply["Code"]) != 200) {
        showWithStatus(*this, asNSString(reply["Message"]).text());
        paging_.pageFailed(page);
        return;
    }
    // The first page replaces the list; later pages append.
    const bool firstPage = paging_.isFirstPage(page);
    if (firstPage) goods_.clear();
    Value data = reply["Data"];
    // A Data value that is not an array counts as zero records.
    std::size_t received = data.isArray() ? data.count() : 0;
    for (std::size_t i = 0; i < received; ++i)
        if (auto goods = std::dynamic_pointer_cast<VLShopping>(VLCellFinder::modelFromDic(data[i]))) goods_.push_back(goods);
    // A new first page jumps to the top without animation, e.g. after a sort change.
    if (firstPage) tableView()->setContentOffset(CGPointMake(0, -tableView()->contentInset().top), false);
    paging_.pageArrived(page, received);
}

// Rows round up: 5 goods give 3 rows, the last holding one tile.
long VLSearchShopBoard::tableViewNumberOfRowsInSection(UITableView&, long) { return long(goods_.size() + 1) / 2; }

std::optional<CGFloat> VLSearchShopBoard::tableViewHeightForRowAtIndexPath(UITableView&, NSIndexPath) {
    // The tile height plus 10 points above and below.
    return VLShoppingCell::tileSize(VLScreen::share().width()).height + 20;
}

std::shared_ptr<UITableViewCell> VLSearchShopBoard::tableViewCellForRowAtIndexPath(UITableView& table, NSIndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<VLShoppingCell>(table.dequeueReusableCellWithIdentifier("identifier_shop"));
    if (!cell) {
        cell = initWithReuseIdentifier<VLShoppingCell>("identifier_shop");
        cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
    }
    std::weak_ptr<VLSearchShopBoard> weak = std::static_pointer_cast<VLSearchShopBoard>(shared_from_this());
    // Row r fills goods 2r and 2r+1 in that order. The even one hides the right tile first, and
    // the odd one shows it again. With 5 goods, row 2 fills only index 4 and its right tile stays
    // hidden.
    for (std::size_t i = std::size_t(indexPath.row) * 2; i < std::size_t(indexPath.row) * 2 + 2 && i < goods_.size(); ++i) {
        auto goods = goods_[i];
        // Each tile's block holds the board weakly and opens its own goods.
        cell->setDataShopping(goods, long(i), [weak, goods] {
            if (auto self = weak.lock()) VLCellFinder::modelClick(goods, self);
        });
    }
    return cell;
}
