#pragma once
// What the home feed and a class page of the home tab are alike in: a table that is its
// own data source and delegate, a carousel of the head pictures in its first row, taps on
// content handed to the owner's image block as content models, and section headers that
// scroll away with the rows (up to 108 points) instead of sticking.

#include <functional>
#include <memory>
#include <vector>

#include "AppCore/Widgets/Carousel/CZScrollerView.h"
#include "QXControls/Utils/QXTableViewBoard/QXTableView.h"

class UIColor;

class VLFeedPage : public QXTableView,
                   public UITableViewDataSource,
                   public UITableViewDelegate,
                   public CZScrollerDataSource,
                   public CZScrollerDelegate {
public:
    using ImageBlock = std::function<void(const std::shared_ptr<NSObject>& model)>;

    explicit VLFeedPage(CGRect frame) : QXTableView(frame) {}

    void clickDetailsImage(ImageBlock block) { imageBlock_ = std::move(block); }
    const std::vector<std::shared_ptr<NSObject>>& headPicsArray() const { return headPicsArray_; }
    const std::shared_ptr<CZScrollerView>& scroller() const { return scroller_; }

    void scrollViewDidScroll(UIScrollView& scrollView) override;

    long numberOfImages() override { return long(headPicsArray_.size()); }
    std::shared_ptr<UIView> imageViewAtIndex(long index) override;
    void scrollerDidSelectAtIndex(CZScrollerView& scroller, long index) override;

protected:
    void tapped(const std::shared_ptr<NSObject>& model) const {
        if (imageBlock_ && model) imageBlock_(model);
    }
    // The carousel's row ("index_scroller"): one carousel, made at first use, the screen's
    // width by 1/2.25 of it, on the background when one is given; it turns on by itself.
    std::shared_ptr<UITableViewCell> carouselCell(UITableView& table, const std::shared_ptr<UIColor>& background);

    std::vector<std::shared_ptr<NSObject>> headPicsArray_;
    std::shared_ptr<CZScrollerView> scroller_;

private:
    ImageBlock imageBlock_;
};
