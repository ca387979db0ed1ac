#pragma once
// The home feed's row of five quick entries: coupons, group buying, scan, points and
// classes. A tap hands the entry's index (0 to 4) to the row's block.

#include <functional>
#include <memory>
#include <vector>

#include "uikit/scroll/UITableViewCell.h"

class UIButton;

class VLClassificationCell : public UITableViewCell {
public:
    using ClassBlock = std::function<void(long index)>;

    explicit VLClassificationCell(std::string reuseIdentifier);
    std::string className() const override { return "VLClassificationCell"; }

    void clickClassificationButton(ClassBlock block) { classBlock_ = std::move(block); }
    const ClassBlock& classBlock() const { return classBlock_; }
    void setClassBlock(ClassBlock block) { classBlock_ = std::move(block); }

    const std::vector<std::shared_ptr<UIButton>>& buttons() const { return buttons_; }

private:
    ClassBlock classBlock_;
    std::vector<std::shared_ptr<UIButton>> buttons_;
};
