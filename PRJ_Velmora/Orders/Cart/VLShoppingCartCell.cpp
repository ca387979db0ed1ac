/*
 * Builds the cart line cell and the empty-cart cell. The constructor lays out a tick button,
 * picture, title, option, price and old-price labels, and a "-", count, "+" box. fillShopCart sets
 * their text from a VLProduct, repositions them by measured text and binds the minus and plus
 * handlers. The board supplies the tick and count callbacks through initWithSelectClick, and a
 * board for messages through setGoodsBoard. The cell keeps no reference to the line and reports
 * counts only through those callbacks.
 */
#include "Orders/Cart/VLShoppingCartCell.h"

#include "AppCore/Base/QXViewBoard+HUD.h"
#include "AppCore/Base/VLScreen.h"
#include "AppCore/Widgets/Small/UICustomLineLabel.h"
#include "AppCore/Widgets/VLRemoteImage.h"
#include "Catalogue/Goods/VLDetailsColorModel.h"
#include "Catalogue/Goods/VLShopping.h"
#include "Orders/Common/VLOrderLabel.h"
#include "Orders/Common/VLOrderStyle.h"
#include "Orders/Order/VLGoodsLineViews.h"
#include "Orders/Order/VLProduct.h"
#include "QXControls/Categories/UIButton/UIButton+Block.h"
#include "QXControls/Utils/QXViewBoard/QXViewBoard.h"
#include "uikit/CALayer.h"
#include "uikit/UIButton.h"
#include "uikit/UIImageView.h"
#include "uikit/UILabel.h"
#include "uikit/graphics/NSStringDrawing.h"
#include "uikit/graphics/UIFont.h"
#include "uikit/graphics/UIImage.h"

namespace {

constexpr int kMinusTag = 4564;
constexpr int kPlusTag = 4565;
// Counts stay between 1 and 99; the buttons refuse to go past either end.
constexpr int kLowestCount = 1;
constexpr int kHighestCount = 99;

// Measures text wrapped to the given width, with the height as a ceiling; fillShopCart uses it for
// the title.
CGSize textSize(const std::string& text, const std::shared_ptr<UIFont>& font, CGFloat width, CGFloat height) {
    NSTextAttributes attributes;
    attributes.font = font;
    return boundingRectWithSize(text, CGSizeMake(width, height), NSStringDrawingUsesLineFragmentOrigin, attributes).size;
}

// Shared look of the "-" and "+" buttons: grey title, hairline border and a tag.
std::shared_ptr<UIButton> countButton(CGRect frame, const std::string& title, int tag) {
    auto button = UIButton::buttonWithType(UIButtonType::Custom);
    button->setFrame(frame);
    button->setTitle(title);
    button->setTitleColor(UIColor::lightGrayColor());
    button->setBackgroundColor(UIColor::clearColor());
    button->layer()->setBorderWidth(0.5);
    button->layer()->setBorderColor(orderstyle::hairlineGrey());
    button->setTag(tag);
    return button;
}

}  // namespace

VLShoppingCartCell::VLShoppingCartCell(std::string reuseIdentifier)
    : UITableViewCell(UITableViewCellStyle::Default, std::move(reuseIdentifier)) {
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    const CGFloat width = VLScreen::share().width();
    goodsline::addTopSeparator(*contentView());
    listImage_ = goodsline::addPicture(*contentView(), CGRectMake(45, 20, 80, 80));

    selectedButton_ = UIButton::buttonWithType(UIButtonType::Custom);
    selectedButton_->setFrame(CGRectMake(10, 45, 30, 30));
    selectedButton_->setImage(UIImage::imageNamed("selected_no"), UIControlStateNormal);
    selectedButton_->setImage(UIImage::imageNamed("selected"), UIControlStateSelected);
    selectedButton_->setBackgroundColor(UIColor::clearColor());
    selectedButton_->setAccessibilityIdentifier("CartLineSelect");
    selectedButton_->addTarget(this, [this](UIControl& control) { selectClick(static_cast<UIButton&>(control)); },
                               UIControlEventTouchUpInside);
    contentView()->addSubview(selectedButton_);

    // Text starts at x 135: the picture's left of 45, plus its width of 80, plus a 10-point gap.
    const CGFloat left = 45 + 80 + 10;
    title_ = orderstyle::label(CGRectMake(left, 20, width - left - 10, 35), "", UIFont::systemFontOfSize(14),
                               orderstyle::buttonText());
    title_->setNumberOfLines(2);
    contentView()->addSubview(title_);
    subscript_ =
        orderstyle::label(CGRectMake(left, 60, 150, 20), "", UIFont::systemFontOfSize(13), UIColor::lightGrayColor());
    contentView()->addSubview(subscript_);
    price_ = orderstyle::label(CGRectMake(left, 80, 100, 30), "", UIFont::systemFontOfSize(14), orderstyle::red());
    contentView()->addSubview(price_);
    oraganPrice_ = goodsline::addOldPrice(*contentView(), CGRectMake(left + 100, 80, 100, 30));

    // The 65-point count box (20 minus, 25 count, 20 plus) sits 5 points from the right edge and
    // 10 above the row's bottom.
    auto box = std::make_shared<UIView>(CGRectMake(width - 65 - 5, kRowHeight - 10 - 20, 65, 20));
    minus_ = countButton(CGRectMake(0, 0, 20, 20), "-", kMinusTag);
    plus_ = countButton(CGRectMake(45, 0, 20, 20), "+", kPlusTag);
    numberLabel_ =
        orderstyle::label(CGRectMake(20, 0, 25, 20), "", UIFont::systemFontOfSize(14), UIColor::blackColor());
    numberLabel_->setTextAlignment(NSTextAlignmentCenter);
    numberLabel_->layer()->setBorderWidth(0.5);
    numberLabel_->layer()->setBorderColor(orderstyle::hairlineGrey());
    for (auto view : std::initializer_list<std::shared_ptr<UIView>>{minus_, numberLabel_, plus_}) box->addSubview(view);
    contentView()->addSubview(box);
}

// Replaces the callbacks from earlier fills; jian gets the count after "-" and jia the count after
// "+".
void VLShoppingCartCell::initWithSelectClick(SelectBlock select, CountBlock jian, CountBlock jia) {
    selectShop_ = std::move(select);
    jianBlock_ = std::move(jian);
    jiaBlock_ = std::move(jia);
}

void VLShoppingCartCell::selectClick(UIButton& button) {
    if (selectShop_) selectShop_(button);
}

void VLShoppingCartCell::fillShopCart(const std::shared_ptr<VLProduct>& line) {
    if (!line) return;
    const CGFloat width = VLScreen::share().width();
    const auto& goods = line->goods;
    setRemoteImage(*listImage_, goods ? goods->urlImage : std::nullopt);
    const std::string name = goods ? goods->name : "";
    title_->setText(name);
    // The title wraps in width − 145 (135 on the left plus 10 on the right); a measured height
    // over 40 is cut to 35, so a measure of 51 gives 35.
    CGFloat titleHeight = textSize(name, title_->font(), width - 145, 1000).height;
    if (titleHeight > 40) titleHeight = 35;
    title_->setFrame(CGRectMake(title_->frame().origin.x, 20, width - 145, titleHeight));
    const CGFloat left = title_->frame().origin.x;

    const std::string colorName = line->color ? line->color->color_Nm.value_or("") : "";
    const std::string styleName = line->color ? line->color->style_Nm.value_or("") : "";
    const std::string option = "颜色分类：" + colorName + " " + styleName;
    subscript_->setText(option);
    // The option label is hidden when there is no color name, though its text and frame are still
    // set.
    subscript_->setHidden(colorName.empty());
    // Option and prices stack under the title: with a 17-point title, the option sits at y 42 and
    // the prices at y 62.
    CGFloat top = 20 + titleHeight + 5;
    subscript_->setFrame(CGRectMake(left, top, orderstyle::textWidth(option, subscript_->font(), 150), 20));

    const std::string price = "￥" + (goods ? goods->present : "");
    price_->setText(price);
    CGFloat priceWidth = orderstyle::textWidth(price, price_->font(), 100);
    // The old price begins right where the measured price ends.
    price_->setFrame(CGRectMake(left, top + 20, priceWidth, 30));
    const std::string old = "￥" + (goods ? goods->original : "");
    oraganPrice_->setText(old);
    oraganPrice_->setFrame(
        CGRectMake(left + priceWidth, top + 20, orderstyle::textWidth(old, oraganPrice_->font(), 100), 30));

    // The buttons below read their count back from this label, not from the line.
    numberLabel_->setText(std::to_string(line->num));
    selectedButton_->setSelected(goods && goods->isSelected);

    // The blocks count from the line's count as it is now; each fill replaces them.
    std::weak_ptr<VLShoppingCartCell> weak = sharedAs<VLShoppingCartCell>();
    addTouchUpInsideEventHandler(*minus_, [weak](UIButton&) {
        auto cell = weak.lock();
        if (!cell) return;
        // Each tap parses the shown count, updates the label first and then passes the new value
        // on: at "1" minus only shows a message, while at "4" it shows 3 and calls jianBlock_ with
        // 3.
        int count = std::atoi(cell->numberLabel_->text().c_str());
        if (count <= kLowestCount) {
            if (auto board = cell->goodsBoard_.lock()) showWithStatus(*board, "受不了了，宝贝不能再减少了哦");
            return;
        }
        cell->numberLabel_->setText(std::to_string(count - 1));
        if (cell->jianBlock_) cell->jianBlock_(count - 1);
    });
    addTouchUpInsideEventHandler(*plus_, [weak](UIButton&) {
        auto cell = weak.lock();
        if (!cell) return;
        int count = std::atoi(cell->numberLabel_->text().c_str());
        // At 99, plus only shows "商品过多"; both messages appear only while the board set through
        // setGoodsBoard is alive.
        if (count >= kHighestCount) {
            if (auto board = cell->goodsBoard_.lock()) showWithStatus(*board, "商品过多");
            return;
        }
        cell->numberLabel_->setText(std::to_string(count + 1));
        if (cell->jiaBlock_) cell->jiaBlock_(count + 1);
    });
}

VLShopEmptyCell::VLShopEmptyCell(std::string reuseIdentifier)
    : UITableViewCell(UITableViewCellStyle::Default, std::move(reuseIdentifier)) {
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    const CGFloat width = VLScreen::share().width();
    contentView()->setBackgroundColor(orderstyle::pageGrey());
    auto picture = std::make_shared<UIImageView>(CGRectMake((width - 65) / 2, 40, 65, 79));
    picture->setImage(UIImage::imageNamed("empty"));
    contentView()->addSubview(picture);
    // The picture is centered at 65×79 from y 40, and the two-line message is centered below it
    // from y 124.
    auto label = orderstyle::label(CGRectMake((width - 120) / 2, 40 + 79 + 5, 120, 41), "",
                                   UIFont::systemFontOfSize(14), UIColor::darkGrayColor());
    label->setText("你的购物车好干净快去挑选好货吧！");
    label->setTextAlignment(NSTextAlignmentCenter);
    label->setNumberOfLines(2);
    contentView()->addSubview(label);
}
