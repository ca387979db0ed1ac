#pragma once
// The promotion block of a goods page: coupons to take, the gift, points earned and the
// postage, each a red tag with a description. The rows that apply stand one under the
// other; the postage description takes up to two lines, except with both coupons and a
// gift, when all four rows keep the places they were made in.

#include <memory>

#include "uikit/scroll/UITableViewCell.h"

class UIImageView;
class UILabel;
class VLShopping;

class VLDiscountCell : public UITableViewCell {
public:
    enum Row { Coupon = 0, Gift, Points, Postage, RowCount };

    VLDiscountCell(UITableViewCellStyle style, std::string reuseIdentifier);
    std::string className() const override { return "VLDiscountCell"; }

    // Fills the points and postage texts and shows the rows that apply.
    void setDataDiscount(const std::shared_ptr<VLShopping>& goods);

    const std::shared_ptr<UILabel>& tagLabel(Row row) const { return tags_[row]; }
    const std::shared_ptr<UILabel>& descriptionLabel(Row row) const { return descriptions_[row]; }
    const std::shared_ptr<UIImageView>& arrow() const { return arrow_; }

    void layoutSubviews() override;

private:
    void placeAsCreated();
    void placeRow(Row row, CGFloat y, CGFloat descriptionHeight, CGFloat postageInset);

    std::shared_ptr<UILabel> tags_[RowCount];
    std::shared_ptr<UILabel> descriptions_[RowCount];
    std::shared_ptr<UIImageView> arrow_;
    std::shared_ptr<UIView> band_;
};
