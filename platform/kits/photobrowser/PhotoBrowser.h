#pragma once
// A full-screen photo browser: opened on one picture of a set, it pages through all of
// them (sideways), shows "n/count" at the top, and loads each picture from the address
// its source gives, over the source's placeholder. Two fingers zoom a picture about the
// point between them, from its own size up to four times it (drawn closer than its own
// size, it springs back on release); a zoomed picture follows one finger within its
// edges instead of paging, and turning the page shows the next picture at its own size.
// A double tap zooms to twice the size and back; a single tap closes the browser,
// shrinking the picture back towards the thumbnail it was opened from when the source
// container holds one for that index.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <memory>
#include <string>
#include <vector>

#include "uikit/UIView.h"
#include "uikit/scroll/UIScrollView.h"

class PhotoBrowser;
class UIImage;
class UIPanGestureRecognizer;
class UIPinchGestureRecognizer;
class UIImageView;
class UILabel;

class PhotoBrowserDelegate {
public:
    virtual ~PhotoBrowserDelegate() = default;
    // The full-quality address of the picture at the index; empty for none.
    virtual std::string photoBrowserHighQualityImageURLForIndex(PhotoBrowser& browser, long index) = 0;
    virtual std::shared_ptr<UIImage> photoBrowserPlaceholderImageForIndex(PhotoBrowser&, long) { return nullptr; }
};

class PhotoBrowser : public UIView, public UIScrollViewDelegate {
public:
    static constexpr double kZoomScale = 2;  // a double tap's
    static constexpr double kMaximumZoomScale = 4;
    static constexpr double kAnimationSeconds = 0.3;

    PhotoBrowser();
    std::string className() const override { return "PhotoBrowser"; }

    // The view holding the thumbnails, one subview per index in order; may be none.
    void setSourceImagesContainerView(const std::shared_ptr<UIView>& container) { container_ = container; }
    void setCurrentImageIndex(long index) { currentIndex_ = index; }
    void setImageCount(long count) { imageCount_ = count; }
    // Not retained.
    void setDelegate(std::weak_ptr<PhotoBrowserDelegate> delegate) { delegate_ = std::move(delegate); }

    // Covers the key window and shows the current picture.
    void show();
    // Closes, as a single tap does.
    void close();

    long currentImageIndex() const { return currentIndex_; }
    long imageCount() const { return imageCount_; }
    bool isZoomed() const { return zoomed_; }
    // The current picture's zoom: its scale and how far its middle is moved from the
    // page's middle.
    CGFloat zoomScale() const { return zoomScale_; }
    CGPoint zoomTranslation() const { return zoomTranslation_; }
    const std::shared_ptr<UILabel>& indexLabel() const { return indexLabel_; }
    const std::shared_ptr<UIScrollView>& scrollView() const { return scrollView_; }
    // The picture view of a page; nothing before the page was first shown.
    std::shared_ptr<UIImageView> imageViewAtIndex(long index) const;
    // What the picture at the index was asked from (the delegate's answer).
    std::string imageURLAtIndex(long index) const;

    void scrollViewDidEndDecelerating(UIScrollView& scrollView) override;
    void scrollViewDidScroll(UIScrollView& scrollView) override;

private:
    void layoutPages();
    void loadPage(long index);
    void pageChanged(long index);
    void toggleZoom();
    void pinched(UIPinchGestureRecognizer& pinch);
    void panned(UIPanGestureRecognizer& pan);
    // Shows the current picture at the scale and translation; settling keeps them within
    // what the page can show, with an animation.
    void applyZoom(CGFloat scale, CGPoint translation, bool animated);
    void settleZoom();
    CGPoint pageMiddle() const;
    CGRect sourceFrame(long index) const;

    std::weak_ptr<UIView> container_;
    std::weak_ptr<PhotoBrowserDelegate> delegate_;
    long currentIndex_ = 0;
    long imageCount_ = 0;
    bool zoomed_ = false;
    CGFloat zoomScale_ = 1;
    CGPoint zoomTranslation_{0, 0};
    // At the start of a pinch or a drag of the zoomed picture.
    CGFloat gestureScale_ = 1;
    CGPoint gestureTranslation_{0, 0};
    CGPoint pinchAnchor_{0, 0};  // the picture's point under the fingers, from its middle at scale 1
    std::shared_ptr<UIPanGestureRecognizer> zoomedPan_;
    std::shared_ptr<UIScrollView> scrollView_;
    std::shared_ptr<UILabel> indexLabel_;
    std::vector<std::shared_ptr<UIImageView>> pages_;
    std::vector<std::string> urls_;
};

VELMORA_PLATFORM_EXPORT_END
