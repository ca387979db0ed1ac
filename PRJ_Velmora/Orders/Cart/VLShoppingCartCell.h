/*
 * Declares the cart's goods row and the single row shown for an empty cart. The goods row owns its
 * subviews through shared pointers and exposes them read-only. Callers fill it from a product with
 * fillShopCart and register the tick and count callbacks with initWithSelectClick. It reaches its
 * goods board only through a weak pointer, so the cell never keeps that board alive.
 */
#pragma once
// A line of the cart: the select tick, the goods picture, name, colour and style, price
// and struck-through old price, and a count box with "-" and "+" (1 to 99 for any goods).

#include <functional>
#include <memory>
#include <string>

#include "uikit/scroll/UITableViewCell.h"

class QXViewBoard;
class UIButton;
class UICustomLineLabel;
class UIImageView;
class UILabel;
class VLProduct;

class VLShoppingCartCell : public UITableViewCell {
public:
    static constexpr CGFloat kRowHeight = 120;
    using SelectBlock = std::function<void(UIButton&)>;
    using CountBlock = std::function<void(int count)>;

    explicit VLShoppingCartCell(std::string reuseIdentifier);
    std::string className() const override { return "VLShoppingCartCell"; }

    void fillShopCart(const std::shared_ptr<VLProduct>& line);
    // Stores the three callbacks in selectShop_, jianBlock_ and jiaBlock_, replacing any set
    // before; a reused cell keeps the last ones given until this is called again.
    void initWithSelectClick(SelectBlock select, CountBlock jian, CountBlock jia);
    void selectClick(UIButton& button);
    void setGoodsBoard(const std::shared_ptr<QXViewBoard>& board) { goodsBoard_ = board; }

    const std::shared_ptr<UIButton>& selectedButton() const { return selectedButton_; }
    const std::shared_ptr<UILabel>& numberLabel() const { return numberLabel_; }
    const std::shared_ptr<UILabel>& title() const { return title_; }
    const std::shared_ptr<UILabel>& subscript() const { return subscript_; }
    const std::shared_ptr<UILabel>& price() const { return price_; }
    const std::shared_ptr<UIButton>& minusButton() const { return minus_; }
    const std::shared_ptr<UIButton>& plusButton() const { return plus_; }

private:
    std::shared_ptr<UIImageView> listImage_;
    std::shared_ptr<UILabel> title_, subscript_, price_, numberLabel_;
    std::shared_ptr<UICustomLineLabel> oraganPrice_;
    std::shared_ptr<UIButton> selectedButton_, minus_, plus_;
    // Weak, so whoever uses it must lock it first and cope with a board that has already gone.
    std::weak_ptr<QXViewBoard> goodsBoard_;
    SelectBlock selectShop_;
    CountBlock jianBlock_, jiaBlock_;
};

// The one row of an empty cart.
class VLShopEmptyCell : public UITableViewCell {
public:
    // A fixed height, independent of the goods row's 120.
    static constexpr CGFloat kRowHeight = 200;
    explicit VLShopEmptyCell(std::string reuseIdentifier);
    std::string className() const override { return "VLShopEmptyCell"; }
};
