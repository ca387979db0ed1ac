/*
 * Shows the customer's cart in a two-section table: section 0 lists the cart lines, or one
 * empty-cart row, and section 1 shows recommended goods two per row. A fixed bottom bar holds the
 * total and the pay button. postCartList fetches both lists, rebuilds listArray_ and
 * headPicsArray_, resets the tick count and retotals. Ticks, "全选" and the count buttons change the
 * VLProduct objects in listArray_ directly, and reCountPay reads them again. A delete drops the
 * row at once and posts to the shop, putting the line back if the shop refuses or cannot be
 * reached.
 */
#include "Orders/Cart/VLShopBoard.h"

#include <algorithm>
#include <cstdio>
#include <tuple>

#include "AppCore/Account/FKUser.h"
#include "AppCore/Base/QXViewBoard+HUD.h"
#include "AppCore/Base/VLAmount.h"
#include "AppCore/Base/VLScreen.h"
#include "AppCore/Base/VLSection.h"
#include "AppCore/Config/VLAppConfig.h"
#include "AppCore/Network/QNEncryption.h"
#include "AppCore/Network/VLReplyMessage.h"
#include "AppCore/Network/ZWNetworkManager.h"
#include "Catalogue/Goods/VLDetailsColorModel.h"
#include "Catalogue/Goods/VLShopping.h"
#include "Catalogue/GoodsList/VLShoppingCell.h"
#include "Catalogue/GoodsDetail/VLShopDetailsBoard.h"
#include "Catalogue/Router/VLCellFinder.h"
#include "Orders/Cart/VLShoppingCartCell.h"
#include "AppCore/Base/VLBoardStyle.h"
#include "AppCore/Base/VLHeadersScrollAway.h"
#include "Orders/Common/VLOrderLabel.h"
#include "Orders/Common/VLOrderStyle.h"
#include "Orders/ConfirmOrder/VLConfirmOrderBoard.h"
#include "Orders/Order/VLProduct.h"
#include "QXServices/Categories/NSObject/NSObject+TypeConversion.h"
#include "foundation/Value.h"
#include "uikit/UIButton.h"
#include "uikit/UILabel.h"
#include "uikit/UINavigationController.h"
#include "uikit/graphics/UIFont.h"
#include "uikit/graphics/UIImage.h"

namespace {

// Heights in points: the bottom total bar, the tab bar that the root cart sits above, and each
// section header band (10 grey plus 40 white).
constexpr CGFloat kBarHeight = 40;
constexpr CGFloat kCartTabBarHeight = 49;
constexpr CGFloat kCartHeaderHeight = 50;
constexpr int kBarTag = 2314;

std::string cartPath(const std::string& action) { return "Account/" + action; }

// Posts to webApiBase plus "Account/<action>", with a body made by QNEncryption::encryption from
// the parameters and the same path with a leading slash, e.g. "/Account/CartList".
void postCartSigned(const std::string& action, const Value& parameters, ZWNetworkManager::SuccessBlock success,
                ZWNetworkManager::FailureBlock failure) {
    ZWNetworkManager::POST(VLAppConfig::sharedInstance().webApiBase() + cartPath(action),
                           QNEncryption::encryption(parameters, "/" + cartPath(action)), std::move(success),
                           std::move(failure));
}

// The logged-in user's id as a decimal string, sent as CusNo.
std::string userNumber() { return std::to_string(FKUser::sharedInstance()->userid()); }

}  // namespace

void VLShopBoard::viewDidLoad() {
    VLTableViewBoard::viewDidLoad();
    setTitle("购物车");
    listArray_.clear();
    headPicsArray_.clear();
    const auto& screen = VLScreen::share();
    // The table ends where the bottom bar begins: on a screen 667 high the root board's table is
    // 667 − 40 − 49 = 578 and a pushed one is 627, and allchoose puts the bar at that same y.
    CGFloat height = screen.height() - kBarHeight - (isFirst_ ? 0 : kCartTabBarHeight);
    tableView()->setFrame(CGRectMake(0, 0, screen.width(), height));
    tableView()->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    showsRefreshHeader();
    std::weak_ptr<VLShopBoard> weak = sharedAs<VLShopBoard>();
    // Pull to refresh reloads the cart; the weak pointer keeps the block from holding the board.
    setRefreshingBlock([weak](std::int64_t) {
        if (auto board = weak.lock()) board->postCartList();
    });
    // The bar is built here, once, so price_ and freightLabel_ exist before any reply reaches
    // reCountPay.
    allchoose();
    isCheckAll_ = false;
    selectedCount_ = 0;
}

void VLShopBoard::viewWillAppear(bool animated) {
    VLTableViewBoard::viewWillAppear(animated);
    // Every appearance loads the cart again, so counts and ticks set on an earlier visit are
    // replaced by the shop's lines.
    postCartList();
}

void VLShopBoard::allchoose() {
    const auto& screen = VLScreen::share();
    CGFloat y = isFirst_ ? screen.height() - kBarHeight : screen.height() - kCartTabBarHeight - kBarHeight;
    auto bar = std::make_shared<UIView>(CGRectMake(0, y, screen.width(), kBarHeight));
    bar->setTag(kBarTag);
    bar->setBackgroundColor(UIColor::whiteColor());
    auto line = std::make_shared<UIView>(CGRectMake(0, 0, screen.width(), 0.5));
    line->setBackgroundColor(orderstyle::lineGrey());
    bar->addSubview(line);

    auto totalFont = UIFont::systemFontOfSize(15);
    // The labels are sized to their text (capped at 80 and 60 points), so the price sits right
    // after "总计 :" and the freight note right after the price.
    CGFloat totalWidth = orderstyle::textWidth("总计 :", totalFont, 80);
    bar->addSubview(
        orderstyle::label(CGRectMake(15, 0, totalWidth, kBarHeight), "总计 :", totalFont, UIColor::blackColor()));
    auto priceFont = UIFont::boldSystemFontOfSize(15);
    price_ =
        orderstyle::label(CGRectMake(15 + totalWidth, 0, orderstyle::textWidth("￥0.00", priceFont, 80), kBarHeight),
                          "￥0.00", priceFont, orderstyle::red());
    price_->setAccessibilityIdentifier("CartTotal");
    bar->addSubview(price_);
    auto freightFont = UIFont::systemFontOfSize(12);
    freightLabel_ = orderstyle::label(CGRectMake(price_->frame().origin.x + price_->frame().size.width + 5, 0,
                                                 orderstyle::textWidth("(不含运费)", freightFont, 60), kBarHeight),
                                      "(不含运费)", freightFont, UIColor::grayColor());
    bar->addSubview(freightLabel_);

    auto pay = UIButton::buttonWithType(UIButtonType::Custom);
    pay->setFrame(CGRectMake(screen.width() - 100, 0, 100, kBarHeight));
    pay->setBackgroundColor(orderstyle::red());
    pay->setTitle("结算");
    pay->setTitleColor(UIColor::whiteColor());
    pay->titleLabel()->setFont(UIFont::systemFontOfSize(14));
    pay->addTarget(this, [this](UIControl&) { clickPay(); }, UIControlEventTouchUpInside);
    bar->addSubview(pay);
    view()->addSubview(bar);
}

void VLShopBoard::postCartList() {
    std::weak_ptr<VLShopBoard> weak = sharedAs<VLShopBoard>();
    postCartSigned(
        "CartList", Value::dictionary({{"CusNo", Value(userNumber())}}),
        [weak](const Value& reply) {
            auto board = weak.lock();
            if (!board) return;
            Value data = reply["Data"];
            // The reply is used only when Data.ADList is an array, even if CartList came back;
            // otherwise nothing below runs.
            if (!data["ADList"].isArray()) {
                board->reloadData();  // ends a running refresh; the cart stays as it was
                return;
            }
            Value lines = data["CartList"];
            // The title counts the lines in the reply, e.g. "购物车(3)", including any that
            // modelShopListDic rejects below.
            board->setTitle("购物车(" + std::to_string(lines.isArray() ? lines.count() : 0) + ")");
            board->listArray_.clear();
            // Lines are rebuilt from the reply, and entries that modelShopListDic cannot read are
            // skipped.
            if (lines.isArray())
                for (std::size_t i = 0; i < lines.count(); ++i)
                    if (auto line = VLProduct::modelShopListDic(lines[i])) board->listArray_.push_back(line);
            Value goods = data["ADList"];
            // An empty ADList leaves the previous recommendations in place; only a non-empty one
            // replaces them, and entries that VLCellFinder does not turn into VLShopping are
            // dropped.
            if (goods.count() > 0) {
                board->headPicsArray_.clear();
                for (std::size_t i = 0; i < goods.count(); ++i)
                    if (auto model = std::dynamic_pointer_cast<VLShopping>(VLCellFinder::modelFromDic(goods[i])))
                        board->headPicsArray_.push_back(model);
            }
            // selectedCount_ restarts at zero with the new lines; reCountPay then totals whichever
            // of them are ticked.
            board->selectedCount_ = 0;
            board->reCountPay();
            board->reloadData();
        },
        [weak](const std::shared_ptr<NSError>&) {
            // On failure the table reloads with what it already had, which ends a pull-to-refresh.
            if (auto board = weak.lock()) board->reloadData();
        });
}

void VLShopBoard::goodsDeleteProductId(const std::string& productId, const std::string& colorId,
                                       const std::string& styleId) {
    // No row was removed locally here, so the null line makes restoreLine do nothing on failure;
    // only the message shows.
    deleteLine(productId, colorId, styleId, nullptr, 0);
}

void VLShopBoard::deleteLine(const std::string& productId, const std::string& colorId, const std::string& styleId,
                             const std::shared_ptr<VLProduct>& line, std::size_t row) {
    std::weak_ptr<VLShopBoard> weak = sharedAs<VLShopBoard>();
    postCartSigned(
        "CartDelete",
        Value::dictionary({{"Product_ID", Value(productId)}, {"CusNo", Value(userNumber())},
                           {"Color_ID", Value(colorId)}, {"Style_ID", Value(styleId)}}),
        [weak, line, row](const Value& reply) {
            auto board = weak.lock();
            if (!board) return;
            // Success means a Code of exactly "200" as text; any other value counts as a refusal.
            if (asNSString(reply["Code"]).text() != "200") {
                // The shop kept the line, so the cart shows it again, with the shop's reason.
                board->restoreLine(line, row);
                showError(*board, replyMessage(reply, "删除失败"));
                return;
            }
            // After a delete the cart is fetched again so the lines and title follow the shop;
            // reloadData redraws now, with the row already gone.
            showSuccess(*board, "删除成功");
            board->postCartList();
            board->reloadData();
        },
        [weak, line, row](const std::shared_ptr<NSError>&) {
            auto board = weak.lock();
            if (!board) return;
            board->restoreLine(line, row);
            showError(*board, "网络错误或超时");
        });
}

// A line the shop did not delete goes back where it was.
void VLShopBoard::restoreLine(const std::shared_ptr<VLProduct>& line, std::size_t row) {
    if (!line) return;
    // A load since the delete may have brought it back already.
    auto same = [&](const std::shared_ptr<VLProduct>& other) {
        // Lines match on product, color and style ids compared as optionals, so a missing id
        // equals only another missing id.
        auto id = [](const VLProduct& l) {
            return std::tuple(l.goods ? l.goods->product_ID : std::nullopt, l.color ? l.color->color_ID : std::nullopt,
                              l.color ? l.color->style_ID : std::nullopt);
        };
        return other && id(*other) == id(*line);
    };
    if (std::any_of(listArray_.begin(), listArray_.end(), same)) return;
    // The row is clamped to the current length: a line taken from row 5 when a load since has left
    // 3 lines goes back at index 3, the end.
    row = std::min(row, listArray_.size());
    listArray_.insert(listArray_.begin() + static_cast<long>(row), line);
    reCountPay();
    reloadData();
}

void VLShopBoard::reCountPay() {
    double total = 0;
    for (auto& line : listArray_)
        if (line->goods && line->goods->isSelected) total += amountOf(line->goods->present) * line->num;
    char text[64];
    std::snprintf(text, sizeof text, "￥%.2lf", shownSum(total));
    price_->setText(text);
    auto frame = price_->frame();
    // The price label is refit to its text (at most 100 points), and the freight note moves to 5
    // points past the price's right edge.
    frame.size.width = orderstyle::textWidth(text, price_->font(), 100);
    price_->setFrame(frame);
    auto freight = freightLabel_->frame();
    freight.origin.x = frame.origin.x + frame.size.width + 5;
    freightLabel_->setFrame(freight);
}

void VLShopBoard::reloadShopCar() {
    // Only visible rows are reloaded; offscreen cells pick up ticks when they are next filled.
    auto visible = tableView()->indexPathsForVisibleRows();
    tableView()->reloadRowsAtIndexPaths(visible, UITableViewRowAnimation::None);
    // "全选" shows ticked only when isCheckAll_ is set and every line is ticked.
    if (selectedAll_) selectedAll_->setSelected(isCheckAll_ && selectedCount_ == static_cast<int>(listArray_.size()));
    reCountPay();
}

void VLShopBoard::selectLine(const std::shared_ptr<VLProduct>& line, UIButton& button) {
    // Toggles both the row's button and the line's isSelected, keeping selectedCount_ equal to the
    // number of ticked lines. With 3 lines all ticked, unticking one leaves 2 and clears "全选";
    // ticking it again reaches 3 and sets it back. line->goods must not be null, which the cell's
    // block checks.
    button.setSelected(!button.isSelected());
    if (line->goods->isSelected) {
        --selectedCount_;
        line->goods->isSelected = false;
    } else {
        ++selectedCount_;
        line->goods->isSelected = true;
    }
    if (isCheckAll_ && selectedAll_) selectedAll_->setSelected(false);
    if (selectedCount_ == static_cast<int>(listArray_.size())) {
        if (selectedAll_) selectedAll_->setSelected(true);
        isCheckAll_ = true;
    }
    reloadShopCar();
}

void VLShopBoard::chooseClick(UIButton& button) {
    button.setSelected(!button.isSelected());
    // Ticking "全选" ticks every line that has goods and sets selectedCount_ to the line count;
    // unticking clears them all and counts zero.
    if (button.isSelected()) {
        isCheckAll_ = true;
        for (auto& line : listArray_)
            if (line->goods) line->goods->isSelected = true;
        selectedCount_ = static_cast<int>(listArray_.size());
    } else {
        for (auto& line : listArray_)
            if (line->goods) line->goods->isSelected = false;
        isCheckAll_ = false;
        price_->setText("￥0.00");
        selectedCount_ = 0;
    }
    reloadShopCar();
}

void VLShopBoard::clickPay() {
    std::vector<std::shared_ptr<VLProduct>> chosen;
    for (auto& line : listArray_)
        if (line->goods && line->goods->isSelected) chosen.push_back(line);
    if (chosen.empty()) {
        showWithStatus(*this, "未选中商品");
        return;
    }
    auto confirm = std::make_shared<VLConfirmOrderBoard>();
    confirm->setProducts(chosen);
    // The confirm board gets the total as shown, without its leading "￥": "￥28.00" becomes
    // "28.00".
    std::string total = price_->text();
    const std::string sign = "￥";
    if (total.compare(0, sign.size(), sign) == 0) total.erase(0, sign.size());
    confirm->setTotalPrice(total);
    // Nothing is pushed when the board has no navigation controller.
    if (auto nav = navigationController()) nav->pushViewController(confirm, true);
}

long VLShopBoard::tableViewNumberOfRowsInSection(UITableView&, long section) {
    // With no lines, section 0 still has one row for the empty-cart cell. Section 1 holds two
    // recommendations per row, rounding up: 5 goods make 3 rows, the last with one.
    if (section == 0) return listArray_.empty() ? 1 : static_cast<long>(listArray_.size());
    return static_cast<long>((headPicsArray_.size() + 1) / 2);
}

std::shared_ptr<UITableViewCell> VLShopBoard::tableViewCellForRowAtIndexPath(UITableView& table, NSIndexPath indexPath) {
    if (indexPath.section == 0 && listArray_.empty()) {
        auto cell = table.dequeueReusableCellWithIdentifier("identifier_empty");
        return cell ? cell : std::make_shared<VLShopEmptyCell>("identifier_empty");
    }
    // The blocks handed to cells hold the board and the line weakly, so they do nothing once
    // either is gone.
    std::weak_ptr<VLShopBoard> weak = sharedAs<VLShopBoard>();
    if (indexPath.section == 0) {
        auto cell = std::dynamic_pointer_cast<VLShoppingCartCell>(table.dequeueReusableCellWithIdentifier("identifier_list"));
        if (!cell) cell = std::make_shared<VLShoppingCartCell>("identifier_list");
        auto line = listArray_[static_cast<std::size_t>(indexPath.row)];
        cell->fillShopCart(line);
        cell->setGoodsBoard(sharedAs<QXViewBoard>());
        std::weak_ptr<VLProduct> weakLine = line;
        // Minus and plus share this block: it stores the new count in the line and retotals, and
        // the shop is not told.
        auto recount = [weak, weakLine](int count) {
            auto board = weak.lock();
            auto product = weakLine.lock();
            if (!board || !product) return;
            product->num = count;
            board->reCountPay();
        };
        cell->initWithSelectClick(
            [weak, weakLine](UIButton& button) {
                auto board = weak.lock();
                auto product = weakLine.lock();
                if (board && product && product->goods) board->selectLine(product, button);
            },
            recount, recount);
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<VLShoppingCell>(table.dequeueReusableCellWithIdentifier("identifier_shop"));
    if (!cell) cell = std::make_shared<VLShoppingCell>(UITableViewCellStyle::Default, "identifier_shop");
    cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
    // Row r shows recommendations 2r and 2r + 1 (e.g. row 2 shows indices 4 and 5), stopping at
    // the end of the list.
    for (std::size_t index = static_cast<std::size_t>(indexPath.row) * 2;
         index < headPicsArray_.size() && index < static_cast<std::size_t>(indexPath.row) * 2 + 2; ++index) {
        auto goods = headPicsArray_[index];
        cell->setDataShopping(goods, static_cast<long>(index), [weak, goods] {
            if (auto board = weak.lock()) board->pushGoodsPage(std::dynamic_pointer_cast<VLShopping>(goods));
        });
    }
    return cell;
}

std::optional<CGFloat> VLShopBoard::tableViewHeightForRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    if (indexPath.section == 0) return listArray_.empty() ? VLShopEmptyCell::kRowHeight : VLShoppingCartCell::kRowHeight;
    // Recommendation rows scale with the screen width: at 375 points, (375 − 45) × 0.5 / 0.69 + 20
    // ≈ 259.1.
    return (VLScreen::share().width() - 45) * 0.5 / 0.69 + 20;
}

std::optional<CGFloat> VLShopBoard::tableViewHeightForHeaderInSection(UITableView&, long section) {
    // The empty cart gets no header band in section 0.
    return section == 0 && listArray_.empty() ? 0 : kCartHeaderHeight;
}

std::shared_ptr<UIView> VLShopBoard::tableViewViewForHeaderInSection(UITableView&, long section) {
    const CGFloat width = VLScreen::share().width();
    auto band = std::make_shared<UIView>(CGRectMake(0, 0, width, kCartHeaderHeight));
    band->setBackgroundColor(orderstyle::pageGrey());
    auto white = std::make_shared<UIView>(CGRectMake(0, 10, width, 40));
    white->setBackgroundColor(UIColor::whiteColor());
    band->addSubview(white);
    if (section == 0 && !listArray_.empty()) {
        // A new "全选" button is made each time the header is requested and replaces selectedAll_.
        // It starts ticked when every line is ticked, which also sets isCheckAll_.
        selectedAll_ = UIButton::buttonWithType(UIButtonType::Custom);
        selectedAll_->setFrame(CGRectMake(10, 5, 30, 30));
        selectedAll_->setImage(UIImage::imageNamed("selected_no"), UIControlStateNormal);
        selectedAll_->setImage(UIImage::imageNamed("selected"), UIControlStateSelected);
        selectedAll_->setBackgroundColor(UIColor::clearColor());
        selectedAll_->setAccessibilityIdentifier("CartSelectAll");
        selectedAll_->addTarget(this, [this](UIControl& control) { chooseClick(static_cast<UIButton&>(control)); },
                                UIControlEventTouchUpInside);
        bool all = selectedCount_ == static_cast<int>(listArray_.size());
        selectedAll_->setSelected(all);
        if (all) isCheckAll_ = true;
        white->addSubview(selectedAll_);
        white->addSubview(
            orderstyle::label(CGRectMake(50, 0, 80, 40), "全选", UIFont::systemFontOfSize(14), UIColor::blackColor()));
        return band;
    }
    // Other headers (the recommendations, or an empty section 0 whose height is 0) get VLSection's
    // header in the white strip.
    VLSection::sctionHeaderView(white);
    return band;
}

void VLShopBoard::tableViewDidSelectRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    // Taps on the empty-cart row and on recommendation rows do nothing here; recommendations open
    // through their own block.
    if (indexPath.section != 0 || listArray_.empty()) return;
    auto goods = listArray_[static_cast<std::size_t>(indexPath.row)]->goods;
    if (!goods) return;
    pushGoodsPage(goods);
}

// The goods page's cart button then comes back here rather than opening another cart.
void VLShopBoard::pushGoodsPage(const std::shared_ptr<VLShopping>& goods) {
    if (!goods || !navigationController()) return;
    auto page = std::make_shared<VLShopDetailsBoard>();
    page->setShop(goods);
    page->setDetail(true);
    navigationController()->pushViewController(page, true);
}

bool VLShopBoard::tableViewCanEditRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    return indexPath.section == 0 && !listArray_.empty();
}

void VLShopBoard::tableViewCommitEditingStyle(UITableView& table, UITableViewCellEditingStyle style, NSIndexPath indexPath) {
    if (style != UITableViewCellEditingStyle::Delete || indexPath.section != 0) return;
    auto row = static_cast<std::size_t>(indexPath.row);
    if (row >= listArray_.size()) return;
    auto line = listArray_[row];
    // The request goes out before the row is removed, with missing ids sent as empty strings; the
    // line and its row are passed along so a failure can put it back.
    deleteLine(line->goods ? line->goods->product_ID.value_or("") : "",
               line->color ? line->color->color_ID.value_or("") : "",
               line->color ? line->color->style_ID.value_or("") : "", line, row);
    listArray_.erase(listArray_.begin() + static_cast<long>(row));
    if (listArray_.empty()) return;  // the empty-cart row comes with the next reload
    // With lines still left, the row count falls by one, which matches the animated deletion of
    // this row.
    table.beginUpdates();
    table.deleteRowsAtIndexPaths({indexPath}, UITableViewRowAnimation::Left);
    table.endUpdates();
}

void VLShopBoard::scrollViewDidScroll(UIScrollView& scrollView) {
    // From as far down as the bars reach while the list is pulled, up to the header's height.
    if (&scrollView == tableView().get()) scrollHeadersAway(scrollView, -barsBottom(), 50);
}
