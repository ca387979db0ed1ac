#pragma once
// The cart, which lives on the server: its lines with a tick each, "全选", counts of 1 to
// 99, the total of the ticked lines, swipe to delete, goods recommended below, and
// "结算" to confirm the ticked lines. Ticks and counts set here live in memory only: the
// shop is not told, and every load of the cart brings back the shop's lines and counts.
// The root of the cart tab, and pushed by the goods pages' cart buttons.

#include <memory>
#include <string>
#include <vector>

#include "AppCore/Base/VLTableViewBoard.h"

class UIButton;
class UILabel;
class VLProduct;
class VLShopping;

class VLShopBoard : public VLTableViewBoard {
public:
    std::string className() const override { return "VLShopBoard"; }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Pushed from a goods page rather than shown as the tab's root.
    bool isFirst() const { return isFirst_; }
    void setIsFirst(bool isFirst) { isFirst_ = isFirst; }

    void postCartList();
    void goodsDeleteProductId(const std::string& productId, const std::string& colorId, const std::string& styleId);
    void reCountPay();
    void reloadShopCar();
    void chooseClick(UIButton& button);
    void clickPay();

    const std::vector<std::shared_ptr<VLProduct>>& listArray() const { return listArray_; }
    const std::shared_ptr<UILabel>& price() const { return price_; }
    const std::shared_ptr<UIButton>& selectedAll() const { return selectedAll_; }

    long numberOfSectionsInTableView(UITableView&) override { return 2; }
    long tableViewNumberOfRowsInSection(UITableView& table, long section) override;
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override;
    std::optional<CGFloat> tableViewHeightForRowAtIndexPath(UITableView&, NSIndexPath indexPath) override;
    std::optional<CGFloat> tableViewHeightForHeaderInSection(UITableView&, long section) override;
    std::shared_ptr<UIView> tableViewViewForHeaderInSection(UITableView&, long section) override;
    void tableViewDidSelectRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override;
    bool tableViewCanEditRowAtIndexPath(UITableView&, NSIndexPath indexPath) override;
    void tableViewCommitEditingStyle(UITableView& table, UITableViewCellEditingStyle style, NSIndexPath indexPath) override;
    // The "全选" and recommendation headers scroll away with the rows.
    void scrollViewDidScroll(UIScrollView& scrollView) override;

private:
    void allchoose();
    void pushGoodsPage(const std::shared_ptr<VLShopping>& goods);
    void selectLine(const std::shared_ptr<VLProduct>& line, UIButton& button);
    // Deletes on the shop; a line taken off the list at `row` comes back when the shop
    // refuses or cannot be reached.
    void deleteLine(const std::string& productId, const std::string& colorId, const std::string& styleId,
                    const std::shared_ptr<VLProduct>& line, std::size_t row);
    void restoreLine(const std::shared_ptr<VLProduct>& line, std::size_t row);

    bool isFirst_ = false;
    std::vector<std::shared_ptr<VLProduct>> listArray_;
    std::vector<std::shared_ptr<NSObject>> headPicsArray_;
    int selectedCount_ = 0;
    bool isCheckAll_ = false;
    std::shared_ptr<UIButton> selectedAll_;
    std::shared_ptr<UILabel> price_, freightLabel_;
};
