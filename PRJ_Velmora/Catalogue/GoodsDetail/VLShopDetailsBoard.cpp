#include "Catalogue/GoodsDetail/VLShopDetailsBoard.h"

#include <cstdio>
#include <cstdlib>

#include "AppCore/Account/FKUser.h"
#include "AppCore/Account/QNLoginBoard.h"
#include "AppCore/Base/QXViewBoard+HUD.h"
#include "AppCore/Base/VLScreen.h"
#include "AppCore/Config/VLAppConfig.h"
#include "AppCore/Network/QNEncryption.h"
#include "AppCore/Network/ZWNetworkManager.h"
#include "Catalogue/Goods/VLDetailsColorModel.h"
#include "Catalogue/Goods/VLParameterModel.h"
#include "Catalogue/Goods/VLShopping.h"
#include "Catalogue/Goods/VLWebImageModel.h"
#include "Catalogue/GoodsDetail/VLChoiceView.h"
#include "Catalogue/GoodsDetail/VLDiscountCell.h"
#include "Catalogue/GoodsDetail/VLGoodDetailsCell.h"
#include "Catalogue/GoodsDetail/VLGoodsPageLinks.h"
#include "Catalogue/GoodsDetail/VLParameterCell.h"
#include "Catalogue/GoodsDetail/VLShopDetailsCell.h"
#include "Catalogue/Router/VLCellFinder.h"
#include "Catalogue/VLCatalogueColors.h"
#include "Orders/Cart/VLShopBoard.h"
#include "Orders/ConfirmOrder/VLConfirmOrderBoard.h"
#include "Orders/Order/VLProduct.h"
#include "Orders/Review/VLCommentModel.h"
#include "QXControls/Categories/UIButton/UIButton+Block.h"
#include "QXServices/Categories/NSObject/NSObject+TypeConversion.h"
#include "uikit/UIButton.h"
#include "uikit/UILabel.h"
#include "uikit/UINavigationController.h"
#include "uikit/graphics/UIFont.h"
#include "uikit/graphics/UIImage.h"

namespace {

Value goodsParameters(const std::shared_ptr<VLShopping>& shop) {
    return Value::mutableDictionary({{"Product_ID", Value(shop ? shop->product_ID.value_or("") : std::string())}});
}

bool hasText(const std::optional<std::string>& text) { return text && !text->empty(); }

}  // namespace

void VLShopDetailsBoard::viewDidLoad() {
    VLGoodsPageBoard::viewDidLoad();
    CGFloat W = VLScreen::share().width(), H = VLScreen::share().height();
    if (!shop_) shop_ = std::make_shared<VLShopping>();
    tableView()->setFrame(CGRectMake(0, 0, W, H - 50));
    tableView()->setContentInset(UIEdgeInsetsMake(-barHeight(), 0, 0, 0));
    imageArray_.clear();
    goodsArray_.clear();
    webImageArray_.clear();
    parameterArray_.clear();
    commentArray_.clear();
    showsRefreshHeader();
    hidesRefreshFooter();
    std::weak_ptr<VLShopDetailsBoard> weak = sharedAs<VLShopDetailsBoard>();
    setRefreshingBlock([weak](std::int64_t) {
        if (auto self = weak.lock()) self->getDatas();
    });
    getDatas();
    setUpGoodsPage();
    shopClickView();
    postCommentList();
    buttonIndex_ = 0;
}

void VLShopDetailsBoard::leftButtonItem() {
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

// ---- loading

void VLShopDetailsBoard::getDatas() {
    showLoadingWithStatus(*this, "拼命加载中...");
    std::weak_ptr<VLShopDetailsBoard> weak = sharedAs<VLShopDetailsBoard>();
    ZWNetworkManager::POST(
        VLAppConfig::sharedInstance().webApiBase() + "Product/ProductDetailV2",
        QNEncryption::encryption(goodsParameters(shop_), "/Product/ProductDetailV2"),
        [weak](const Value& reply) {
            if (auto self = weak.lock()) self->takeDetailReply(reply);
        },
        [weak](const std::shared_ptr<NSError>&) {
            if (auto self = weak.lock()) hideHud(*self);
        });
}

void VLShopDetailsBoard::takeDetailReply(const Value& reply) {
    hideHud(*this);
    if (asNSString(reply["Code"]).text() == "200") {
        Value data = asNSDictionary(reply["Data"]);
        if (data["Imgs"].isArray()) {
            imageArray_.clear();
            Value images = data["Imgs"];
            for (std::size_t i = 0; i < images.count(); ++i) {
                Value url = asNSDictionary(images[i])["Url"];
                if (!url.isAbsent()) imageArray_.push_back(asNSString(url).text());
            }
        }
        shop_->modelGoodDic(reply);
        vlRecordGoodsVisit(shop_);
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
        Value items = asNSDictionary(data["ProductDesc"])["List"];
        if (items.isArray()) {
            webImageArray_.clear();
            for (std::size_t i = 0; i < items.count(); ++i)
                if (auto picture = VLWebImageModel::modelWebImageDic(items[i])) webImageArray_.push_back(picture);
        }
    }
    reloadData();
}

// ---- the table

VLShopDetailsBoard::Section VLShopDetailsBoard::sectionKind(long section) const {
    if (section >= 0 && section <= 4) return Section(section);
    std::vector<Section> lists;
    if (!parameterArray_.empty()) lists.push_back(Section::Parameters);
    if (!commentArray_.empty()) {
        lists.push_back(Section::Reviews);
        lists.push_back(Section::AllReviews);
    }
    std::size_t index = std::size_t(section - 5);
    return index < lists.size() ? lists[index] : Section::None;
}

long VLShopDetailsBoard::numberOfSectionsInTableView(UITableView&) {
    return 5 + (parameterArray_.empty() ? 0 : 1) + (commentArray_.empty() ? 0 : 2);
}

long VLShopDetailsBoard::tableViewNumberOfRowsInSection(UITableView&, long section) {
    switch (sectionKind(section)) {
        case Section::Description: return long(webImageArray_.size());
        case Section::Parameters: return long(parameterArray_.size());
        case Section::Reviews: return long(commentArray_.size());
        case Section::None: return 0;
        default: return 1;
    }
}

std::optional<CGFloat> VLShopDetailsBoard::tableViewHeightForRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    auto row = std::size_t(indexPath.row);
    switch (sectionKind(indexPath.section)) {
        case Section::Pictures: return VLScreen::share().width();
        case Section::Header: return shop_->nameHeight + 75;
        case Section::Options: return 44;
        case Section::Promotions:
            if (shop_->haveTicket && shop_->havegift) return 105;
            if (shop_->haveTicket || shop_->havegift) return 75;
            return shop_->postageHeight + 28;
        case Section::Description: return webImageArray_[row]->webImageHeight;
        case Section::Parameters: return parameterArray_[row]->valueHeight;
        case Section::Reviews: return commentArray_[row]->rowHeight();
        case Section::AllReviews: return 50;
        case Section::None: break;
    }
    return 0;
}

std::optional<CGFloat> VLShopDetailsBoard::tableViewHeightForHeaderInSection(UITableView&, long section) {
    switch (sectionKind(section)) {
        case Section::Promotions: return 15;
        case Section::Description:
        case Section::Parameters:
        case Section::Reviews: return 40;
        default: return 0;
    }
}

std::shared_ptr<UIView> VLShopDetailsBoard::tableViewViewForHeaderInSection(UITableView&, long section) {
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

std::shared_ptr<UITableViewCell> VLShopDetailsBoard::tableViewCellForRowAtIndexPath(UITableView& table, NSIndexPath indexPath) {
    auto row = std::size_t(indexPath.row);
    auto reuse = [&table](const char* identifier, auto make) {
        using Cell = typename decltype(make())::element_type;
        auto cell = std::dynamic_pointer_cast<Cell>(table.dequeueReusableCellWithIdentifier(identifier));
        if (!cell) {
            cell = make();
            cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
        }
        return cell;
    };
    switch (sectionKind(indexPath.section)) {
        case Section::Pictures: return carouselCell(table);
        case Section::Header: {
            auto cell = reuse("index_shopNew", [] {
                return std::make_shared<VLShopDetailsCell>(UITableViewCellStyle::Default, "index_shopNew");
            });
            cell->setDataShopNew(shop_);
            return cell;
        }
        case Section::Options: {
            auto cell = reuse("index_choice", [] {
                auto made = std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, "index_choice");
                made->setAccessoryType(UITableViewCellAccessoryType::DisclosureIndicator);
                made->textLabel()->setFont(UIFont::systemFontOfSize(14));
                made->textLabel()->setTextColor(UIColor::darkGrayColor());
                return made;
            });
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
            cell->setDataDiscount(shop_);
            return cell;
        }
        case Section::Description: {
            auto cell = reuse("index_webImage", [] {
                return std::make_shared<VLGoodDetailsCell>(UITableViewCellStyle::Default, "index_webImage");
            });
            cell->setDataImageView(webImageArray_[row]);
            return cell;
        }
        case Section::Parameters: {
            auto cell = reuse("index_parameter", [] {
                return std::make_shared<VLParameterCell>(UITableViewCellStyle::Default, "index_parameter");
            });
            cell->setDataParameterList(parameterArray_[row]);
            return cell;
        }
        case Section::Reviews: return commentCell(table, row);
        case Section::AllReviews: return moreCommentsCell(table);
        case Section::None: break;
    }
    return std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, "unknow");
}

void VLShopDetailsBoard::tableViewDidSelectRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    switch (sectionKind(indexPath.section)) {
        case Section::Options: postGoodsClassify(); break;
        case Section::Promotions: openDiscountPanel(); break;
        case Section::Description: openDescriptionPicture(indexPath.row); break;
        case Section::AllReviews: pushCommentList(); break;
        default: break;
    }
}

// ---- the bottom bar

void VLShopDetailsBoard::shopClickView() {
    number_ = 1;
    CGFloat W = VLScreen::share().width(), H = VLScreen::share().height();
    auto bar = std::make_shared<UIView>(CGRectMake(0, H - 50, W, 50));
    bar->setBackgroundColor(UIColor::whiteColor());
    auto line = std::make_shared<UIView>(CGRectMake(0, 0, W, 0.5));
    line->setBackgroundColor(vlLineGreyColor());
    bar->addSubview(line);
    view()->addSubview(bar);

    std::weak_ptr<VLShopDetailsBoard> weak = sharedAs<VLShopDetailsBoard>();
    const char* icons[] = {"客服", "收藏", "购物车"};
    const CGFloat iconWidths[] = {17, 18, 19.5};
    CGFloat w = W / 6;
    for (int i = 0; i < 3; ++i) {
        auto button = UIButton::buttonWithType(UIButtonType::Custom);
        button->setFrame(CGRectMake(w * i, 0, w, 50));
        button->setBackgroundColor(UIColor::whiteColor());
        button->setTitle(icons[i], UIControlStateNormal);
        button->titleLabel()->setFont(UIFont::systemFontOfSize(13));
        button->setTitleColor(UIColor::grayColor(), UIControlStateNormal);
        button->setTitleColor(vlAccentColor(), UIControlStateHighlighted);
        button->setTitleColor(vlAccentColor(), UIControlStateSelected);
        button->setImage(UIImage::imageNamed(icons[i]), UIControlStateNormal);
        auto lit = UIImage::imageNamed(std::string(icons[i]) + "_h");
        button->setImage(lit, UIControlStateHighlighted);
        button->setImage(lit, UIControlStateSelected);
        CGFloat side = (w - iconWidths[i]) / 2;
        button->setImageEdgeInsets(UIEdgeInsetsMake(5, side, 20, side));
        button->setTitleEdgeInsets(UIEdgeInsetsMake(50 - 5, -iconWidths[i], 20, 0));
        barButtons_[i] = button;
        bar->addSubview(button);
    }
    const char* purchases[] = {"加入购物车", "立即购买"};
    std::shared_ptr<UIColor> colours[] = {UIColor::colorWithRed(241 / 255.0, 137 / 255.0, 61 / 255.0, 1), vlAccentColor()};
    for (int i = 0; i < 2; ++i) {
        auto button = UIButton::buttonWithType(UIButtonType::Custom);
        button->setFrame(CGRectMake(W / 2 + W / 4 * i, 0, W / 4, 50));
        button->setBackgroundColor(colours[i]);
        button->setTitle(purchases[i], UIControlStateNormal);
        button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
        button->titleLabel()->setFont(UIFont::systemFontOfSize(14));
        barButtons_[3 + i] = button;
        bar->addSubview(button);
    }
    for (int i = 0; i < 5; ++i)
        addTouchUpInsideEventHandler(*barButtons_[i], [weak, i](UIButton&) {
            if (auto self = weak.lock()) self->barTapped(i);
        });
}

// Nobody signed in: the login board, and the shopper taps again afterwards.
bool VLShopDetailsBoard::needsUser() {
    if (FKUser::sharedInstance()->userid() != 0) return false;
    QNLoginBoard::pushLoginBoard(sharedAs<UIViewController>(), {});
    return true;
}

void VLShopDetailsBoard::barTapped(int index) {
    if (index == 0) {
        openCustomerService();
        return;
    }
    if (needsUser()) return;
    switch (index) {
        case 1:
            if (barButtons_[1]->isSelected()) postDelete(barButtons_[1]);
            else productFavAdd(barButtons_[1]);
            break;
        case 2:
            if (detail_) {
                leftButtonItem();
            } else if (auto nav = navigationController()) {
                auto cart = std::make_shared<VLShopBoard>();
                cart->setIsFirst(true);
                nav->pushViewController(cart, true);
            }
            break;
        default: {
            bool adding = index == 3;
            // Goods sold without options cannot be put in the cart or bought as a line.
            if (shop_->haveitems == "0") {
                showError(*this, adding ? "该商品没有分类,不能加入购物车" : "该商品没有分类,不能购买");
            } else if (!selectedColorModel_->color_Nm) {
                postGoodsClassify();
            } else if (adding) {
                cartAdd();
            } else {
                pushConfirmBoard();
            }
        }
    }
}

// ---- options, cart and buying

void VLShopDetailsBoard::postGoodsClassify() {
    showLoadingWithStatus(*this, "加载中...");
    selectedColorModel_ = std::make_shared<VLDetailsColorModel>();
    std::weak_ptr<VLShopDetailsBoard> weak = sharedAs<VLShopDetailsBoard>();
    ZWNetworkManager::POST(
        VLAppConfig::sharedInstance().webApiBase() + "Product/ProductItem",
        QNEncryption::encryption(goodsParameters(shop_), "/Product/ProductItem"),
        [weak](const Value& reply) {
            auto self = weak.lock();
            if (!self) return;
            auto code = asNSString(reply["Code"]).text();
            if (code == "200") {
                hideHud(*self);
                self->selectedColorModel_->modelDetailsColorDic(reply);
                self->popView_->fillSetDataChoice(self->selectedColorModel_, self->shop_, self->buttonIndex_);
                self->show();
            } else if (code == "505") {
                showWithStatus(*self, "该商品没有分类");
            } else {
                hideHud(*self);
            }
        },
        [weak](const std::shared_ptr<NSError>&) {
            if (auto self = weak.lock()) hideHud(*self);
        });
}

void VLShopDetailsBoard::purchaseTapped(long index) {
    if (index == 1) {
        if (!selectedColorModel_->color_Nm) {
            showError(*this, "请选择商品分类");
            return;
        }
        close();
        if (!needsUser()) pushConfirmBoard();
        return;
    }
    close();
    if (needsUser()) return;
    cartAdd();
    reloadData();
}

void VLShopDetailsBoard::cartAdd() {
    auto& chosen = *selectedColorModel_;
    auto parameters = Value::mutableDictionary({
        {"Product_ID", Value(shop_->product_ID.value_or(""))},
        {"Num", Value(std::to_string(number_))},
        {"CusNo", Value(std::to_string(FKUser::sharedInstance()->userid()))},
        {"Color_ID", Value(chosen.color_ID.value_or(""))},
        {"Style_ID", Value(chosen.style_ID.value_or(""))},
        {"ClientType", Value("0")},
    });
    std::weak_ptr<VLShopDetailsBoard> weak = sharedAs<VLShopDetailsBoard>();
    ZWNetworkManager::POST(
        VLAppConfig::sharedInstance().webApiBase() + "Account/CartAdd",
        QNEncryption::encryption(parameters, "/Account/CartAdd"),
        [weak](const Value& reply) {
            auto self = weak.lock();
            if (!self) return;
            if (asNSString(reply["Code"]).text() == "200") showSuccess(*self, "添加成功,在购物车等亲~");
            else showError(*self, asNSString(reply["Message"]).text());
        },
        [](const std::shared_ptr<NSError>&) {});
}

void VLShopDetailsBoard::pushConfirmBoard() {
    auto line = std::make_shared<VLProduct>();
    line->color = selectedColorModel_;
    line->goods = shop_;
    line->num = number_;
    char total[64];
    std::snprintf(total, sizeof total, "%.2f", double(std::strtof(shop_->present.c_str(), nullptr)) * number_);
    auto board = std::make_shared<VLConfirmOrderBoard>();
    board->setProducts({line});
    board->setTotalPrice(total);
    if (auto nav = navigationController()) nav->pushViewController(board, true);
}
