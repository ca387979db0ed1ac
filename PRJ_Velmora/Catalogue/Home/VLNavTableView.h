#pragma once
// A page of the home tab for one top class: the class's carousel, a grid of its class
// icons and one goods group per sub-class. Nothing loads until the home board first
// turns to the page; then "Class/<id>" (and after it "Class/ClassData") and the first
// page of the class's goods list are asked for. Taps on content go to the owner's image
// block as content models.

#include <functional>
#include <memory>
#include <vector>

#include "Catalogue/Home/VLFeedPage.h"

class TTSlidingMenuItem;
class VLClassificationModel;
class VLShopping;
class VLSortFilterView;

class VLNavTableView : public VLFeedPage {
public:
    static constexpr int kPageSize = 10;
    // The most class icons the grid takes from a reply, far beyond any class: every icon is
    // a tile of three views in the one row, so the rest of a reply that claims more are left
    // out with a line.
    static constexpr std::size_t kMaxClassIcons = 1000;

    // Builds the page; it loads nothing yet.
    static std::shared_ptr<VLNavTableView> initWithFrame(CGRect frame);
    explicit VLNavTableView(CGRect frame) : VLFeedPage(frame) {}
    std::string className() const override { return "VLNavTableView"; }

    // The first load, for the class of the item, on the next turn of the main queue.
    void reloadListBySlidingMenuItem(const std::shared_ptr<TTSlidingMenuItem>& item);
    void getDatas();
    void getDataClass();
    void getDataWithPageIndex(int page);

    const std::shared_ptr<TTSlidingMenuItem>& item() const { return m_item_; }
    const std::vector<std::shared_ptr<NSObject>>& classIconsArray() const { return classIconsArray_; }
    const std::vector<std::shared_ptr<VLClassificationModel>>& goodsArray() const { return goodsArray_; }
    const std::vector<std::shared_ptr<VLShopping>>& recommendArray() const { return recommendArray_; }

    // What the replies do: the class head's Data, "Class/ClassData"'s Data and the goods
    // list's whole reply.
    void takeHead(const Value& data);
    void takeClassData(const Value& data);
    void takeGoods(const Value& reply, int page);

    long numberOfSectionsInTableView(UITableView&) override { return long(goodsArray_.size()) + 2; }
    long tableViewNumberOfRowsInSection(UITableView&, long) override { return 1; }
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override;
    std::optional<CGFloat> tableViewHeightForRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override;
    std::optional<CGFloat> tableViewHeightForHeaderInSection(UITableView& table, long section) override;
    std::shared_ptr<UIView> tableViewViewForHeaderInSection(UITableView& table, long section) override;
    void tableViewDidSelectRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override;
    void tableViewDidEndDisplayingCell(UITableView& table, UITableViewCell& cell, NSIndexPath indexPath) override;

private:
    std::int32_t classId() const;
    void takeClassIcons(const Value& icons);

    std::shared_ptr<TTSlidingMenuItem> m_item_;
    std::vector<std::shared_ptr<NSObject>> classIconsArray_;
    std::vector<std::shared_ptr<VLClassificationModel>> goodsArray_;
    std::vector<std::shared_ptr<VLShopping>> recommendArray_;
    std::shared_ptr<VLSortFilterView> productView_;
};
