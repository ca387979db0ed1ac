#pragma once
// The sort bar of the goods lists: "最新", "销量" and the price control, each a third of
// the bar. The owner reads typeString (OrderBy) and order (OrderByDesc) when it builds
// a request; every change calls the block with the two.

#include <functional>
#include <memory>
#include <string>

#include "uikit/UIView.h"

class UIButton;
class VLSortFilterButton;

class VLSortFilterView : public UIView {
public:
    using SortBlock = std::function<void(const std::string& typeString, const std::string& order)>;

    VLSortFilterView(CGRect frame, SortBlock block);
    std::string className() const override { return "VLSortFilterView"; }

    const std::string& typeString() const { return typeString_; }
    const std::string& order() const { return order_; }

    const std::shared_ptr<UIButton>& newestButton() const { return newest_; }
    const std::shared_ptr<UIButton>& salesButton() const { return sales_; }
    const std::shared_ptr<VLSortFilterButton>& priceButton() const { return price_; }

private:
    void choose(const std::shared_ptr<UIButton>& button, const char* typeString);
    void turnPrice();

    std::string typeString_ = "new";
    std::string order_;
    SortBlock block_;
    std::shared_ptr<UIButton> newest_, sales_;
    std::shared_ptr<VLSortFilterButton> price_;
};
