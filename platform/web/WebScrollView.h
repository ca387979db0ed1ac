#pragma once
// The scroll view of a web view. The page is drawn by one view the size of the visible
// area that follows the content offset, so a long page costs what one screen costs.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <functional>
#include <memory>

#include "uikit/scroll/UIScrollView.h"

class WebDocument;

// Draws the part of the page under it and reports taps in page coordinates.
class WebPageView final : public UIView {
public:
    using Document = std::function<std::shared_ptr<WebDocument>()>;
    using Tap = std::function<void(CGPoint pagePoint)>;
    WebPageView(Document document, Tap tap);
    std::string className() const override { return "WebPageView"; }

    void drawRect(CGRect rect) override;
    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void touchesCancelled(const UITouchSet& touches, UIEvent* event) override;

private:
    Document document_;
    Tap tap_;
    bool touchDown_ = false;
};

class WebScrollView final : public UIScrollView {
public:
    explicit WebScrollView(std::shared_ptr<WebPageView> pageView);
    void layoutSubviews() override;
    // The page or its layout changed: draw it again.
    void pageChanged() { placePageView(); }

protected:
    void contentOffsetDidChange() override;

private:
    void placePageView();
    std::shared_ptr<WebPageView> pageView_;
};

VELMORA_PLATFORM_EXPORT_END
