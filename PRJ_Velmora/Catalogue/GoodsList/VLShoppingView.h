#pragma once
// The goods tile of the goods grids: a square picture, the name in up to two lines, the
// current price in red, the old price struck through and a small add-to-cart icon. The
// row that holds the tile handles taps on it.

#include <memory>

#include "uikit/UIView.h"

class NSObject;
class UIButton;
class UIImageView;
class UILabel;
class UICustomLineLabel;

class VLShoppingView : public UIView {
public:
    explicit VLShoppingView(CGRect frame);
    std::string className() const override { return "VLShoppingView"; }

    // Shows a goods (VLShopping); anything else is ignored. The tile keeps no reference.
    void fillDataShoppingView(const std::shared_ptr<NSObject>& model);

    const std::shared_ptr<UIImageView>& headerImage() const { return headerImage_; }
    const std::shared_ptr<UILabel>& title() const { return title_; }
    const std::shared_ptr<UILabel>& priceLabel() const { return priceLabel_; }
    const std::shared_ptr<UICustomLineLabel>& originalPrice() const { return originalPrice_; }
    const std::shared_ptr<UIButton>& shopBtn() const { return shopBtn_; }

private:
    std::shared_ptr<UIImageView> headerImage_;
    std::shared_ptr<UILabel> title_;
    std::shared_ptr<UILabel> priceLabel_;
    std::shared_ptr<UICustomLineLabel> originalPrice_;
    std::shared_ptr<UIButton> shopBtn_;
};
