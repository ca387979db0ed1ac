/*
 * Shared behaviour of the two-level page's header and footer. The constructor only clears the
 * background. buildCommon lays a label across the top kThreshold points and centres a 20-point
 * spinner in that band, and setOwner attaches the view to its scroll view, which it holds only
 * weakly. Subclasses supply the scroll and loading hooks.
 */
#include "AppCore/Widgets/TwoLevel/NQRefreshView.h"

#include "uikit/UIActivityIndicatorView.h"
#include "uikit/UILabel.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIFont.h"
#include "uikit/scroll/UIScrollView.h"

NQRefreshView::NQRefreshView(CGRect frame) : UIView(frame) { setBackgroundColor(UIColor::clearColor()); }

void NQRefreshView::buildCommon() {
    CGFloat w = frame().size.width;
    refreshLabel_ = std::make_shared<UILabel>(CGRectMake(0, 0, w, kThreshold));
    refreshLabel_->setBackgroundColor(UIColor::clearColor());
    refreshLabel_->setFont(UIFont::boldSystemFontOfSize(12));
    refreshLabel_->setTextAlignment(NSTextAlignmentCenter);
    addSubview(refreshLabel_);

    refreshSpinner_ = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyle::Gray);
    // On a 320-point width the spinner sits at x 150, y 15, inside the 50-point label band.
    refreshSpinner_->setFrame(CGRectMake((w - 20) / 2, 15, 20, 20));
    refreshSpinner_->setHidesWhenStopped(true);
    addSubview(refreshSpinner_);
}

void NQRefreshView::setOwner(const std::shared_ptr<UIScrollView>& owner) {
    owner_ = owner;
    // The owner keeps the view as a subview, while owner_ is only a weak link back.
    if (owner) owner->addSubview(sharedAs<UIView>());
}

void NQRefreshView::scrollViewWillBeginDragging(UIScrollView&) {
    // A drag that begins during a load leaves dragging_ unset.
    if (!loading_) dragging_ = true;
}
