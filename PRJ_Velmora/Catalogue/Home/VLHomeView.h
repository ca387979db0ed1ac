#pragma once
// The home feed, page 0 of the home tab: a table in five sections (carousel, quick
// entries, hot-sell blocks, class blocks, brand pictures) filled from one "HomePage"
// request when the page is made and again on every pull-down. Taps on content go to the
// owner's image block as content models; quick entries go to its class block as indexes.

#include <functional>
#include <memory>
#include <vector>

#include "Catalogue/Home/VLFeedPage.h"

class VLClassificationModel;
class VLHotSellModel;

class VLHomeView : public VLFeedPage {
public:
    using ClassBlock = std::function<void(long index)>;

    // Builds the page and starts loading the feed.
    static std::shared_ptr<VLHomeView> initWithFrame(CGRect frame);
    explicit VLHomeView(CGRect frame) : VLFeedPage(frame) {}
    std::string className() const override { return "VLHomeView"; }

    void getDatas();
    void clickButtonClassification(ClassBlock block) { classClickBlock_ = std::move(block); }

    const std::vector<std::shared_ptr<VLHotSellModel>>& hotSellArray() const { return hotSellArray_; }
    const std::vector<std::shared_ptr<VLClassificationModel>>& tailClassesArray() const { return tailClassesArray_; }
    const std::vector<std::shared_ptr<NSObject>>& specialArray() const { return specialArray_; }

    // What a "HomePage" reply's Data does to the lists; a missing or empty list keeps
    // what the page had.
    void takeFeed(const Value& data);

    long numberOfSectionsInTableView(UITableView&) override { return 5; }
    long tableViewNumberOfRowsInSection(UITableView& table, long section) override;
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override;
    std::optional<CGFloat> tableViewHeightForRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override;
    std::optional<CGFloat> tableViewHeightForHeaderInSection(UITableView& table, long section) override;
    std::shared_ptr<UIView> tableViewViewForHeaderInSection(UITableView& table, long section) override;
    bool tableViewShouldHighlightRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override;
    void tableViewDidSelectRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override;

private:
    std::vector<std::shared_ptr<VLHotSellModel>> hotSellArray_;
    std::vector<std::shared_ptr<VLClassificationModel>> tailClassesArray_;
    std::vector<std::shared_ptr<NSObject>> specialArray_;
    ClassBlock classClickBlock_;
};
