// The goods pages' detail request and their table.

#include "AppCore/Base/QXViewBoard+HUD.h"
#include "AppCore/Base/VLScreen.h"
#include "AppCore/Config/VLAppConfig.h"
#include "AppCore/Network/QNEncryption.h"
#include "AppCore/Network/ZWNetworkManager.h"
#include "Catalogue/Goods/VLDetailsColorModel.h"
#include "Catalogue/Goods/VLParameterModel.h"
#include "Catalogue/Goods/VLShopping.h"
#include "Catalogue/Goods/VLWebImageModel.h"
#include "Catalogue/GoodsDetail/VLDiscountCell.h"
#include "Catalogue/GoodsDetail/VLGoodDetailsCell.h"
#include "Catalogue/GoodsDetail/VLGoodsPageBoard.h"
#include "Catalogue/GoodsDetail/VLParameterCell.h"
#include "Catalogue/Router/VLCellFinder.h"
#include "Catalogue/VLCatalogueColors.h"
#include "Orders/Review/VLCommentModel.h"
#include "foundation/Log.h"
#include "QXServices/Categories/NSObject/NSObject+TypeConversion.h"
#include "uikit/UILabel.h"
#include "uikit/graphics/UIFont.h"

namespace {

// An absent name and an empty one count the same, so neither of them changes the option row text.
bool hasText(const std::optional<std::string>& text) { return text && !text->empty(); }

}  // namespace

// Gives an empty ID when there is no goods model or the model has no product ID; requests still go
// out with that empty ID.
std::string VLGoodsPageBoard::goodsID() const { return shop_ ? shop_->product_ID.value_or("") : std::string(); }

void VLGoodsPageBoard::setUpGoodsTable() {
    CGFloat W = VLScreen::share().width(), H = VLScreen::share().height();
    // A goods model passed in before setup is kept, and an empty one is made otherwise, so later
    // code that dereferences shop_ has a model to use.
    if (!shop_) shop_ = std::make_shared<VLShopping>();
    selectedColorModel_ = std::make_shared<VLDetailsColorModel>();
    // Leaves the bottom 50 points of the screen for the bar that addBottomBar makes.
    tableView()->setFrame(CGRectMake(0, 0, W, H - 50));
    // A negative top inset of the bar's height lets the carousel start under the navigation bar;
    // scrollViewDidScroll shrinks this inset as the page scrolls.
    tableView()->setContentInset(UIEdgeInsetsMake(-barHeight(), 0, 0, 0));
    // Every list starts empty, so the table shows only the five fixed sections until replies
    // arrive.
    imageArray_.clear();
    goodsArray_.clear();
    webImageArray_.clear();
    parameterArray_.clear();
    commentArray_.clear();
    showsRefreshHeader();
    hidesRefreshFooter();
    std::weak_ptr<VLGoodsPageBoard> weak = sharedAs<VLGoodsPageBoard>();
    // The pull-down block holds the board weakly, so a refresh that fires after the board is gone
    // does nothing.
    setRefreshingBlock([weak](std::int64_t) {
        if (auto self = weak.lock()) self->getDatas();
    });
}

// ---- the detail

void VLGoodsPageBoard::getDatas() {
    // The HUD stays up until takeDetailReply or the failure block hides it.
    showLoadingWithStatus(*this, detailLoadingText());
    std::weak_ptr<VLGoodsPageBoard> weak = sharedAs<VLGoodsPageBoard>();
    ZWNetworkManager::POST(
        VLAppConfig::sharedInstance().webApiBase() + "Product/ProductDetailV2",
        QNEncryption::encryption(Value::mutableDictionary({{"Product_ID", Value(goodsID())}}), "/Product/ProductDetailV2"),
        [weak](const Value& reply) {
            if (auto self = weak.lock()) self->takeDetailReply(reply);
        },
        [weak](const std::shared_ptr<NSError>&) {
            auto self = weak.lock();
            if (!self) return;
            hideHud(*self);
            // What the page shows stays; the pull-down ends so it can be tried again.
            self->reloadData();
        });
}

// Each list the reply carries replaces the old one, so a refresh shows everything once.
void VLGoodsPageBoard::takeDetailReply(const Value& reply) {
    // The HUD is hidden on any reply. A code other than 200 changes no data, yet the table still
    // reloads below, so the pull-down ends.
    hideHud(*this);
    if (asNSString(reply["Code"]).text() == "200") {
        Value data = asNSDictionary(reply["Data"]);
        // Pictures are replaced only when the reply carries an Imgs array. An entry without a Url
        // is skipped and does not count toward kMaxPictures.
        if (data["Imgs"].isArray()) {
            imageArray_.clear();
            Value images = data["Imgs"];
            for (std::size_t i = 0; i < images.count(); ++i) {
                // A page turn costs the same whatever the count, but every picture still
                // holds its address, a page dot and a page in the photo browser.
                if (imageArray_.size() == kMaxPictures) {
                    NSLog("VLGoodsPageBoard: ProductDetailV2 answered %zu pictures; showing the first %zu",
                          images.count(), kMaxPictures);
                    break;
                }
                Value url = asNSDictionary(images[i])["Url"];
                if (!url.isAbsent()) imageArray_.push_back(asNSString(url).text());
            }
        }
        // detailWillFill and detailFilled bracket the goods model's update from the whole reply,
        // so these two hooks see the model before and after it changes.
        detailWillFill();
        shop_->modelGoodDic(reply);
        detailFilled();
        // An ADList that is present replaces the gift list, even when it yields no models; entries
        // for which VLCellFinder gives no model are dropped.
        if (!data["ADList"].isAbsent()) {
            goodsArray_.clear();
            Value gifts = asNSArray(data["ADList"]);
            for (std::size_t i = 0; i < gifts.count(); ++i)
                if (auto model = VLCellFinder::modelFromDic(gifts[i])) goodsArray_.push_back(model);
        }
        if (data["ProductParams"].isArray()) {
            parameterArray_.clear();
            Value params = data["ProductParams"];
            for (std::size_t i = 0; i < params.count(); ++i)
                if (auto parameter = VLParameterModel::modelParameterDic(params[i])) parameterArray_.push_back(parameter);
        }
        // When ProductDesc or its List is missing, items is not an array and the description
        // pictures stay as they were.
        Value items = asNSDictionary(data["ProductDesc"])["List"];
        if (items.isArray()) {
            webImageArray_.clear();
            for (std::size_t i = 0; i < items.count(); ++i)
                if (auto picture = VLWebImageModel::modelWebImageDic(items[i])) webImageArray_.push_back(picture);
        }
    }
    // The table reloads on every reply, so the sections and heights follow whatever the lists now
    // hold.
    reloadData();
}

// ---- the table

std::vector<VLGoodsPageBoard::Section> VLGoodsPageBoard::fixedSections() const {
    // These five sections always come first, in this order, whatever the lists hold.
    return {Section::Pictures, Section::Header, Section::Options, Section::Promotions, Section::Description};
}

// The order is rebuilt on each call: the fixed five, then Parameters when there are parameters,
// then Reviews and AllReviews together when there are comments. Example: with no parameters and
// three comments, section 5 is Reviews and section 6 is AllReviews; any index outside the list
// maps to None.
VLGoodsPageBoard::Section VLGoodsPageBoard::sectionKind(long section) const {
    std::vector<Section> sections = fixedSections();
    if (!parameterArray_.empty()) sections.push_back(Section::Parameters);
    if (!commentArray_.empty()) {
        sections.push_back(Section::Reviews);
        sections.push_back(Section::AllReviews);
    }
    return section >= 0 && std::size_t(section) < sections.size() ? sections[std::size_t(section)] : Section::None;
}

long VLGoodsPageBoard::numberOfSectionsInTableView(UITableView&) {
    // This count must match the sections that sectionKind builds; an index past its list comes
    // back as None, with no rows.
    return long(fixedSections().size()) + (parameterArray_.empty() ? 0 : 1) + (commentArray_.empty() ? 0 : 2);
}

long VLGoodsPageBoard::tableViewNumberOfRowsInSection(UITableView&, long section) {
    switch (sectionKind(section)) {
        // Only these sections have one row per list entry; every other known section has exactly
        // one row.
        case Section::Description: return long(webImageArray_.size());
        case Section::Parameters: return long(parameterArray_.size());
        case Section::Reviews: return long(commentArray_.size());
        case Section::None: return 0;
        default: return 1;
    }
}

std::optional<CGFloat> VLGoodsPageBoard::tableViewHeightForRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    auto row = std::size_t(indexPath.row);
    switch (auto kind = sectionKind(indexPath.section)) {
        // The carousel row is square: its height equals the screen width.
        case Section::Pictures: return VLScreen::share().width();
        case Section::Header:
        case Section::Rules: return pageRowHeight(kind);
        case Section::Options: return 44;
        case Section::Promotions:
            // Example: coupons and a gift together give 105, either one alone gives 75, and
            // neither gives the postage description's height plus 28, so a postageHeight of 17
            // gives 45.
            if (shop_->haveTicket && shop_->havegift) return 105;
            if (shop_->haveTicket || shop_->havegift) return 75;
            return shop_->postageHeight + 28;
        // A row outside the list gets a height of 0 rather than reading past the end.
        case Section::Description: return row < webImageArray_.size() ? webImageArray_[row]->webImageHeight : 0;
        case Section::Parameters: return row < parameterArray_.size() ? parameterArray_[row]->valueHeight : 0;
        case Section::Reviews: return row < commentArray_.size() ? commentArray_[row]->rowHeight() : 0;
        case Section::AllReviews: return 50;
        case Section::None: break;
    }
    return 0;
}

std::optional<CGFloat> VLGoodsPageBoard::tableViewHeightForHeaderInSection(UITableView&, long section) {
    switch (sectionKind(section)) {
        // The promotion block gets a 15-point grey band above it; the list sections get a 40-point
        // title header.
        case Section::Promotions: return 15;
        case Section::Description:
        case Section::Parameters:
        case Section::Reviews: return 40;
        default: return 0;
    }
}

std::shared_ptr<UIView> VLGoodsPageBoard::tableViewViewForHeaderInSection(UITableView&, long section) {
    switch (sectionKind(section)) {
        case Section::Promotions: {
            auto band = std::make_shared<UIView>(CGRectMake(0, 0, VLScreen::share().width(), 15));
            band->setBackgroundColor(vlPageGreyColor());
            return band;
        }
        case Section::Description: return centredTitleHeader("商品详情");
        case Section::Parameters: return greyTitleHeader("产品参数");
        case Section::Reviews: return greyTitleHeader("尔莫评论");
        default: return nullptr;
    }
}

std::shared_ptr<UITableViewCell> VLGoodsPageBoard::tableViewCellForRowAtIndexPath(UITableView& table, NSIndexPath indexPath) {
    auto row = std::size_t(indexPath.row);
    // Dequeues a cell of the type that make returns. Only a new cell is built and given the
    // no-selection style. The dynamic cast yields null for a reused cell of another type, and a
    // new cell is then built.
    auto reuse = [&table](const char* identifier, auto make) {
        using Cell = typename decltype(make())::element_type;
        auto cell = std::dynamic_pointer_cast<Cell>(table.dequeueReusableCellWithIdentifier(identifier));
        if (!cell) {
            cell = make();
            cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
        }
        return cell;
    };
    switch (auto kind = sectionKind(indexPath.section)) {
        case Section::Pictures: return carouselCell(table);
        case Section::Header:
        case Section::Rules: return pageCell(table, kind);
        case Section::Options: {
            auto cell = reuse("index_choice", [] {
                auto made = std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, "index_choice");
                made->setAccessoryType(UITableViewCellAccessoryType::DisclosureIndicator);
                made->textLabel()->setFont(UIFont::systemFontOfSize(14));
                made->textLabel()->setTextColor(UIColor::darkGrayColor());
                return made;
            });
            // optionRowText_ keeps its last text while no colour name is chosen. A colour alone
            // gives 已选 plus the colour; with a style, 、 and the style are added.
            auto& chosen = *selectedColorModel_;
            if (hasText(chosen.color_Nm))
                optionRowText_ = hasText(chosen.style_Nm) ? "已选" + *chosen.color_Nm + "、" + *chosen.style_Nm
                                                          : "已选" + *chosen.color_Nm;
            cell->textLabel()->setText(optionRowText_);
            return cell;
        }
        case Section::Promotions: {
            auto cell = reuse("index_discount", [] {
                return std::make_shared<VLDiscountCell>(UITableViewCellStyle::Default, "index_discount");
            });
            // A reused cell is refilled from the goods model on every dequeue, so it never shows
            // an earlier goods' promotions.
            cell->setDataDiscount(shop_);
            return cell;
        }
        case Section::Description: {
            auto cell = reuse("index_webImage", [] {
                return std::make_shared<VLGoodDetailsCell>(UITableViewCellStyle::Default, "index_webImage");
            });
            // A row outside the list leaves the reused cell showing its previous picture.
            if (row < webImageArray_.size()) cell->setDataImageView(webImageArray_[row]);
            return cell;
        }
        case Section::Parameters: {
            auto cell = reuse("index_parameter", [] {
                return std::make_shared<VLParameterCell>(UITableViewCellStyle::Default, "index_parameter");
            });
            if (row < parameterArray_.size()) cell->setDataParameterList(parameterArray_[row]);
            return cell;
        }
        case Section::Reviews: return commentCell(table, row);
        case Section::AllReviews: return moreCommentsCell(table);
        case Section::None: break;
    }
    // Reached only for a section that maps to None, so the table always gets a cell back.
    return std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, "unknow");
}

void VLGoodsPageBoard::tableViewDidSelectRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    switch (sectionKind(indexPath.section)) {
        // Options, Promotions, Description and AllReviews react to a tap; other sections ignore
        // it. openDiscountPanel itself does nothing without coupons.
        case Section::Options: optionRowTapped(); break;
        case Section::Promotions: openDiscountPanel(); break;
        case Section::Description: openDescriptionPicture(indexPath.row); break;
        case Section::AllReviews: pushCommentList(); break;
        default: break;
    }
}
