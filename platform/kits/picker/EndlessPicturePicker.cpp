/*
 * Lays the pictures out three times in a row inside a scroll view. Whenever the offset strays out
 * of the middle copy, it jumps by one copy, so scrolling seems endless. Each layout and each
 * scroll repositions the items from the current offset and raises the one in the middle.
 */
#include "kits/picker/EndlessPicturePicker.h"

#include <cmath>

#include "uikit/UIImageView.h"
#include "uikit/graphics/UIColor.h"

EndlessPicturePicker::EndlessPicturePicker(CGRect frame) : UIView(frame) {
    scrollView_ = std::make_shared<UIScrollView>(bounds());
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setShowsVerticalScrollIndicator(false);
    scrollView_->setBackgroundColor(UIColor::clearColor());
    addSubview(scrollView_);
}

void EndlessPicturePicker::setImages(std::vector<std::shared_ptr<UIImage>> images) {
    images_ = std::move(images);
    rebuild();
}

void EndlessPicturePicker::setItemSize(CGSize size) {
    itemSize_ = size;
    rebuild();
}

void EndlessPicturePicker::setHeightOffset(double offset) {
    heightOffset_ = offset;
    placeItems();
}

void EndlessPicturePicker::setPositionRatio(double ratio) {
    positionRatio_ = ratio > 0 ? ratio : 2;
    rebuild();
}

void EndlessPicturePicker::setSideItemAlpha(double alpha) {
    sideItemAlpha_ = alpha;
    placeItems();
}

void EndlessPicturePicker::layoutSubviews() {
    scrollView_->setFrame(bounds());
    placeItems();
}

void EndlessPicturePicker::rebuild() {
    // The delegate is set once the picker is owned, which is by now.
    scrollView_->setDelegate(std::static_pointer_cast<EndlessPicturePicker>(shared_from_this()));
    for (auto& item : items_) item->removeFromSuperview();
    items_.clear();
    if (images_.empty()) return;
    for (int copy = 0; copy < 3; ++copy)
        for (auto& image : images_) {
            auto item = std::make_shared<UIImageView>(CGRectMake(0, 0, itemSize_.width, itemSize_.height));
            item->setImage(image);
            scrollView_->addSubview(item);
            items_.push_back(item);
        }
    // The extra view width lets the last copy's items scroll to the middle. For example, 5
    // pictures 100 apart make copies 500 wide and content 1500 plus the view width.
    scrollView_->setContentSize(CGSizeMake(copyWidth() * 3 + bounds().size.width, bounds().size.height));
    // Start on the middle copy's first picture.
    scrollView_->setContentOffset(CGPointMake(copyWidth(), 0), false);
    placeItems();
}

void EndlessPicturePicker::placeItems() {
    if (items_.empty()) return;
    double middle = scrollView_->contentOffset().x + bounds().size.width / 2;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        double centre = double(i) * spacing() + bounds().size.width / 2;
        // Item i is in front when i × spacing is within half a spacing of the content offset, so
        // at most one item is in front at a time.
        bool front = std::abs(centre - middle) < spacing() / 2;
        items_[i]->setFrame(CGRectMake(centre - itemSize_.width / 2, front ? 0 : heightOffset_, itemSize_.width, itemSize_.height));
        items_[i]->setAlpha(front ? 1 : sideItemAlpha_);
    }
}

std::size_t EndlessPicturePicker::selectedIndex() const {
    if (images_.empty() || spacing() <= 0) return 0;
    // The offset rounds to the nearest item and wraps modulo the count. With 5 pictures 100 apart,
    // the middle copy's start at offset 500 gives 500 / 100 = 5, which wraps to 0.
    auto index = long(std::lround(scrollView_->contentOffset().x / spacing()));
    long count = long(images_.size());
    return std::size_t(((index % count) + count) % count);
}

void EndlessPicturePicker::scrollViewDidScroll(UIScrollView& scrollView) {
    if (recentring_ || images_.empty()) return;
    // Outside the middle copy the offset jumps by one copy, which shows the same pictures.
    double x = scrollView.contentOffset().x, width = copyWidth();
    // With copies 500 wide, an offset of 240 jumps to 740 and an offset of 760 jumps to 260. The
    // flag makes any scroll callback caused by this jump return at once.
    if (x < width / 2 || x > width * 1.5 + 1) {
        recentring_ = true;
        scrollView.setContentOffset(CGPointMake(x < width / 2 ? x + width : x - width, 0), false);
        recentring_ = false;
    }
    placeItems();
}
