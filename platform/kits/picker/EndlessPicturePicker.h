#pragma once
// A horizontal strip of pictures that scrolls round without end. Items have a fixed size;
// their centres stand itemSize.width × positionRatio / 2 apart, so a ratio of 2 sets them
// edge to edge. The item nearest the middle stands at the top, the others are lowered by
// the height offset and drawn at the side-item alpha.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <memory>
#include <vector>

#include "uikit/UIView.h"
#include "uikit/scroll/UIScrollView.h"

class UIImage;
class UIImageView;

class EndlessPicturePicker : public UIView, public UIScrollViewDelegate {
public:
    explicit EndlessPicturePicker(CGRect frame);
    std::string className() const override { return "EndlessPicturePicker"; }

    void setImages(std::vector<std::shared_ptr<UIImage>> images);
    void setItemSize(CGSize size);
    void setHeightOffset(double offset);
    void setPositionRatio(double ratio);
    void setSideItemAlpha(double alpha);
    CGSize itemSize() const { return itemSize_; }
    double heightOffset() const { return heightOffset_; }
    double positionRatio() const { return positionRatio_; }
    double sideItemAlpha() const { return sideItemAlpha_; }

    // The picture nearest the middle.
    std::size_t selectedIndex() const;
    const std::shared_ptr<UIScrollView>& scrollView() const { return scrollView_; }

    void layoutSubviews() override;
    void scrollViewDidScroll(UIScrollView& scrollView) override;

private:
    double spacing() const { return itemSize_.width * positionRatio_ / 2; }
    double copyWidth() const { return spacing() * double(images_.size()); }
    void rebuild();
    void placeItems();

    std::shared_ptr<UIScrollView> scrollView_;
    std::vector<std::shared_ptr<UIImage>> images_;
    std::vector<std::shared_ptr<UIImageView>> items_;  // the pictures three times over
    CGSize itemSize_{100, 80};
    double heightOffset_ = 0;
    double positionRatio_ = 2;
    double sideItemAlpha_ = 1;
    bool recentring_ = false;
};

VELMORA_PLATFORM_EXPORT_END
