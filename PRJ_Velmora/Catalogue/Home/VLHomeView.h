#pragma once
// The home feed, page 0 of the home tab: a table in five sections (carousel, quick
// entries, hot-sell blocks, class blocks, brand pictures) filled from one "HomePage"
// request when the page is made and again on every pull-down. Taps on content go to the
// owner's image block as content models; quick entries go to its class block as indexes.

#include <functional>
#include <memory>
#include <vector>

#include "AppCore/Widgets/Carousel/CZScrollerView.h"
#include "QXControls/Utils/QXTableViewBoard/QXTableView.h"

class VLClassificationModel;
class VLHotSellModel;

class VLHomeView : public QXTableView,
                   public UITableViewDataSource,
                   public UITableViewDelegate,
                   public CZScrollerDataSource,
                   public CZScrollerDelegate {
public:
    using ImageBlock = std::function<void(const std::shared_ptr<NSObject>& model)>;
    using ClassBlock = std::function<void(long index)>;

    // Builds the page and starts loading the feed.
    static std::shared_ptr<VLHomeView> initWithFrame(CGRect frame);
    explicit VLHomeView(CGRect frame) : QXTableView(frame) {}
    std::string className() const override { return "VLHomeView"; }

    void getDatas();
    void clickDetailsImage(ImageBlock block) { imageBlock_ = std::move(block); }
    void clickButtonClassification(ClassBlock block) { classClickBlock_ = std::move(block); }

    const std::vector<std::shared_ptr<NSObject>>& headPicsArray() const { return headPicsArray_; }
    const std::vector<std::shared_ptr<VLHotSellModel>>& hotSellArray() const { return hotSellArray_; }
    const std::vector<std::shared_ptr<VLClassificationModel>>& tailClassesArray() const { return tailClassesArray_; }
    const std::vector<std::shared_ptr<NSObject>>& specialArray() const { return specialArray_; }
    const std::shared_ptr<CZScrollerView>& scroller() const { return scroller_; }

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
    void scrollViewDidScroll(UIScrollView& scrollView) override;

    long numberOfImages() override { return long(headPicsArray_.size()); }
    std::shared_ptr<UIView> imageViewAtIndex(long index) override;
    void scrollerDidSelectAtIndex(CZScrollerView& scroller, long index) override;

private:
    void tapped(const std::shared_ptr<NSObject>& model) const {
        if (imageBlock_ && model) imageBlock_(model);
    }

    std::vector<std::shared_ptr<NSObject>> headPicsArray_;
    std::vector<std::shared_ptr<VLHotSellModel>> hotSellArray_;
    std::vector<std::shared_ptr<VLClassificationModel>> tailClassesArray_;
    std::vector<std::shared_ptr<NSObject>> specialArray_;
    ImageBlock imageBlock_;
    ClassBlock classClickBlock_;
    std::shared_ptr<CZScrollerView> scroller_;
};
