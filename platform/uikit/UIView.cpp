/*
 * Runs the view tree: each view owns its layer and subviews and keeps a raw pointer to its
 * superview, with layer order mirroring subview order. Adding, moving and removing all pass
 * through attachSubview and detachSubview, which call the will and did hooks and pass window
 * changes down the subtree. Size changes autoresize subviews and ask for layout, and one deferred
 * pass per main-loop turn lays out every window from the top down. Live views are registered for
 * counting, points and rects convert through the chain of layer transforms, and hit-testing walks
 * subviews front to back.
 */
#include "uikit/UIView.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <unordered_set>

#include "foundation/RunLoop.h"
#include "uikit/LiveCounts.h"
#include "uikit/UIGestureRecognizer.h"
#include "uikit/UIViewController.h"
#include "uikit/UIWindow.h"

namespace {
// Set from scheduling until the queued pass runs, so any number of setNeedsLayout calls in one
// turn queue a single block.
bool gLayoutScheduled = false;
std::atomic<long> gLiveViews{0};

// Every live view, for counting them by class: only read when someone asks.
std::mutex& liveViewsLock() {
    static std::mutex lock;
    return lock;
}
std::unordered_set<const UIView*>& liveViews() {
    // Created with new and never deleted, so views destroyed at program exit can still erase
    // themselves.
    static auto* views = new std::unordered_set<const UIView*>;
    return *views;
}

// One layout pass per turn of the main loop serves every window that asked for one.
void scheduleLayoutPass() {
    if (gLayoutScheduled) return;
    gLayoutScheduled = true;
    RunLoop::main().dispatchAsync([] {
        // Cleared before laying out, so setNeedsLayout calls made during the pass queue another
        // one.
        gLayoutScheduled = false;
        for (auto& window : UIWindow::allWindows()) window->layoutIfNeeded();
    });
}
}  // namespace

UIView::UIView(CGRect frame) : layer_(std::make_shared<CALayer>()) {
    ++gLiveViews;
    {
        std::lock_guard hold(liveViewsLock());
        liveViews().insert(this);
    }
    // Back-pointer from layer to view; the destructor clears it.
    layer_->view_ = this;
    layer_->setFrame(frame);
}

UIView::~UIView() {
    --gLiveViews;
    {
        std::lock_guard hold(liveViewsLock());
        liveViews().erase(this);
    }
    layer_->view_ = nullptr;
    // Subviews and recognizers may outlive this view through other owners, so their raw
    // back-pointers are cleared.
    for (auto& sub : subviews_) sub->superview_ = nullptr;
    for (auto& gr : gestureRecognizers_) gr->view_ = nullptr;
}

long LiveCounts::views() { return gLiveViews; }

std::map<std::string, long> LiveCounts::viewsByClass() {
    std::map<std::string, long> counts;
    std::lock_guard hold(liveViewsLock());
    for (auto view : liveViews()) ++counts[view->className()];
    return counts;
}

std::map<std::string, long> LiveCounts::viewsByTree() {
    std::map<std::string, long> counts;
    std::lock_guard hold(liveViewsLock());
    for (auto view : liveViews()) {
        // Climbs to the root. Counts are keyed by the root's class, plus its controller's class
        // when it has one. Roots that are not windows are prefixed with "- ", so views detached
        // from any window stand apart.
        const UIView* top = view;
        while (auto up = top->superviewPointer()) top = up;
        std::string name = top->className();
        if (auto board = top->viewController()) name += " of " + board->className();
        ++counts[dynamic_cast<const UIWindow*>(top) ? name : "- " + name];
    }
    return counts;
}

std::string UIView::description() const {
    CGRect f = frame();
    char buf[160];
    // Output longer than the buffer is cut off by snprintf.
    std::snprintf(buf, sizeof buf, "<%s frame=(%g %g; %g %g)>", className().c_str(), f.origin.x, f.origin.y,
                  f.size.width, f.size.height);
    return buf;
}

void UIView::setFrame(CGRect frame) {
    // Read before the layer changes so boundsSizeChanged can compare old and new sizes.
    CGSize oldSize = bounds().size;
    layer_->setFrame(frame);
    boundsSizeChanged(oldSize);
}

void UIView::setBounds(CGRect bounds) {
    CGSize oldSize = this->bounds().size;
    // A standardized rect has non-negative width and height.
    layer_->setBounds(CGRectStandardize(bounds));
    boundsSizeChanged(oldSize);
}

void UIView::boundsSizeChanged(CGSize oldSize) {
    // A move with no size change autoresizes nothing and asks for no layout.
    if (bounds().size == oldSize) return;
    if (autoresizesSubviews_) resizeSubviews(oldSize);
    setNeedsLayout();
    if (contentMode_ == UIViewContentMode::Redraw) setNeedsDisplay();
}

// Flexible parts of an axis share the change in proportion to their current lengths
// (equally when all of them are zero).
static void resizeAxis(CGFloat& margin1, CGFloat& length, CGFloat& margin2, bool flex1, bool flexLength, bool flex2,
                       CGFloat delta) {
    // For example, a flexible left margin 10 and width 100 with a fixed right margin and a delta
    // of +55 give sum 110, so the margin gains 5 and the width gains 50.
    CGFloat parts[3] = {margin1, length, margin2};
    bool flex[3] = {flex1, flexLength, flex2};
    int count = 0;
    CGFloat sum = 0;
    for (int i = 0; i < 3; ++i)
        if (flex[i]) {
            ++count;
            sum += std::max(0.0, parts[i]);
        }
    // With no flexible part, the subview keeps its frame and only the far margin changes.
    if (count == 0) return;
    for (int i = 0; i < 3; ++i) {
        if (!flex[i]) continue;
        CGFloat share = sum > 0 ? std::max(0.0, parts[i]) / sum : 1.0 / count;
        parts[i] += delta * share;
    }
    margin1 = parts[0];
    // Only the length is clamped; margins may go negative.
    length = std::max(0.0, parts[1]);
    margin2 = parts[2];
}

void UIView::resizeSubviews(CGSize oldSize) {
    CGSize newSize = bounds().size;
    for (auto& sub : subviews_) {
        auto mask = sub->autoresizingMask_;
        if (mask == UIViewAutoresizingNone) continue;
        CGRect f = sub->frame();
        // The far margins are measured against the old size.
        CGFloat left = f.origin.x, width = f.size.width, right = oldSize.width - f.origin.x - f.size.width;
        CGFloat top = f.origin.y, height = f.size.height, bottom = oldSize.height - f.origin.y - f.size.height;
        resizeAxis(left, width, right, mask & UIViewAutoresizingFlexibleLeftMargin, mask & UIViewAutoresizingFlexibleWidth,
                   mask & UIViewAutoresizingFlexibleRightMargin, newSize.width - oldSize.width);
        resizeAxis(top, height, bottom, mask & UIViewAutoresizingFlexibleTopMargin, mask & UIViewAutoresizingFlexibleHeight,
                   mask & UIViewAutoresizingFlexibleBottomMargin, newSize.height - oldSize.height);
        sub->setFrame(CGRectMake(left, top, width, height));
    }
}

std::shared_ptr<UIColor> UIView::tintColor() const {
    // The nearest view up the chain with its own tint wins; null when none has one.
    for (auto v = this; v; v = v->superview_)
        if (v->tintColor_) return v->tintColor_;
    return nullptr;
}

void UIView::setTintColor(std::shared_ptr<UIColor> color) {
    tintColor_ = std::move(color);
    tintColorDidChange();
    setNeedsDisplay();
    // Only direct subviews that inherit the colour are told here.
    for (auto& sub : subviews_)
        if (!sub->tintColor_) sub->tintColorDidChange();
}

void UIView::setContentMode(UIViewContentMode mode) {
    // Setting the same mode again skips the redraw.
    if (contentMode_ == mode) return;
    contentMode_ = mode;
    setNeedsDisplay();
}

// ---- tree

std::shared_ptr<UIWindow> UIView::window() const {
    const UIView* v = this;
    while (v->superview_) v = v->superview_;
    // Null when the root is not a window or is not held by a shared_ptr.
    auto root = std::const_pointer_cast<NSObject>(v->weak_from_this().lock());
    return std::dynamic_pointer_cast<UIWindow>(root);
}

bool UIView::isDescendantOfView(const UIView* view) const {
    if (!view) return false;
    // A view counts as its own descendant.
    for (auto v = this; v; v = v->superview_)
        if (v == view) return true;
    return false;
}

void UIView::notifyWindowChange(UIWindow* newWindow, bool did) {
    if (did) didMoveToWindow();
    else willMoveToWindow(newWindow);
    // Pre-order: each view hears before its subviews, for both the will and the did call.
    for (auto& sub : subviews_) sub->notifyWindowChange(newWindow, did);
}

void UIView::attachSubview(const std::shared_ptr<UIView>& view, std::size_t index) {
    // A view cannot hold itself or an ancestor of its own.
    if (!view || isDescendantOfView(view.get())) return;
    // Holds the view so it survives being detached from its old parent.
    auto keep = view;
    UIView* oldParent = view->superview_;
    auto oldWindow = view->window();
    auto newWindow = window();
    // Same parent means only a restack: no hooks and no window change.
    if (oldParent == this) {
        detachSubview(view.get());
    } else {
        view->willMoveToSuperview(this);
        if (oldWindow != newWindow) view->notifyWindowChange(newWindow.get(), false);
        if (oldParent) {
            oldParent->willRemoveSubview(view.get());
            oldParent->detachSubview(view.get());
        }
    }
    // An index past the end appends.
    index = std::min(index, subviews_.size());
    // The layer goes right below the layer of the subview it is placed under.
    if (index < subviews_.size()) layer_->insertSublayerBelow(keep->layer_, subviews_[index]->layer_.get());
    else layer_->addSublayer(keep->layer_);
    subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), keep);
    // Subview list and layer list are updated together so their orders stay in step.
    keep->superview_ = this;
    // A new subview asks for a layout; one only moved in front of or behind its siblings
    // changes no frame and asks for none, so a layout pass may restack without looping.
    if (oldParent != this) {
        didAddSubview(keep.get());
        keep->didMoveToSuperview();
        if (oldWindow != newWindow) keep->notifyWindowChange(newWindow.get(), true);
        // Both the new subview and this view ask for layout.
        keep->setNeedsLayout();
        setNeedsLayout();
    }
}

void UIView::detachSubview(UIView* view) {
    // Looked for from the back: taking every subview away, last first, costs a step each.
    auto it = std::find_if(subviews_.rbegin(), subviews_.rend(), [&](auto& v) { return v.get() == view; });
    if (it == subviews_.rend()) return;
    // The layer leaves with the view so the two lists stay aligned.
    view->layer_->removeFromSuperlayer();
    // std::next(it).base() turns the reverse iterator into a forward one for the same element.
    subviews_.erase(std::next(it).base());
}

void UIView::addSubview(const std::shared_ptr<UIView>& view) { attachSubview(view, subviews_.size()); }

void UIView::insertSubview(const std::shared_ptr<UIView>& view, std::size_t index) {
    // An index counts among the other subviews when the view already is one of them.
    attachSubview(view, index);
}

void UIView::insertSubviewBelow(const std::shared_ptr<UIView>& view, const UIView* sibling) {
    if (!view || view.get() == sibling) return;
    // The position counts subviews other than view itself; a missing sibling means the end.
    // Subviews [A, V, B] with V placed below B give position 1 and leave [A, V, B].
    auto position = [&] {
        std::size_t i = 0;
        for (auto& s : subviews_) {
            if (s.get() == view.get()) continue;
            if (s.get() == sibling) return i;
            ++i;
        }
        return i;
    }();
    attachSubview(view, position);
}

void UIView::insertSubviewAbove(const std::shared_ptr<UIView>& view, const UIView* sibling) {
    if (!view || view.get() == sibling) return;
    std::size_t i = 0, found = std::size_t(-1);
    for (auto& s : subviews_) {
        if (s.get() == view.get()) continue;
        if (s.get() == sibling) found = i;
        ++i;
    }
    // One past the sibling, or the end when the sibling is missing. Subviews [V, A, B] with V
    // placed above A give position 1 and yield [A, V, B].
    attachSubview(view, found == std::size_t(-1) ? i : found + 1);
}

void UIView::removeFromSuperview() {
    UIView* parent = superview_;
    if (!parent) return;
    // Both views are held so the hooks cannot free either one mid-removal.
    auto keep = sharedAs<UIView>();
    auto keepParent = parent->sharedAs<UIView>();
    auto oldWindow = window();
    willMoveToSuperview(nullptr);
    if (oldWindow) notifyWindowChange(nullptr, false);
    parent->willRemoveSubview(this);
    // A first responder inside this subtree resigns before the view leaves a window.
    if (UIResponder::currentFirstResponder() && oldWindow) {
        // The first responder leaves the screen with its view.
        if (auto fr = std::dynamic_pointer_cast<UIView>(UIResponder::currentFirstResponder()); fr && fr->isDescendantOfView(this))
            fr->resignFirstResponder();
    }
    parent->detachSubview(this);
    // Cleared only after the will-hooks, so they still see the old parent.
    superview_ = nullptr;
    didMoveToSuperview();
    if (oldWindow) notifyWindowChange(nullptr, true);
    // The parent lays out again without this view; no layout is asked of the removed view.
    parent->setNeedsLayout();
}

void UIView::bringSubviewToFront(const UIView* view) {
    for (auto& s : subviews_)
        if (s.get() == view) {
            auto keep = s;
            // Goes through the same-parent path, so it only restacks and asks for no layout. A
            // view that is not a subview is ignored.
            attachSubview(keep, subviews_.size());
            return;
        }
}

void UIView::sendSubviewToBack(const UIView* view) {
    for (auto& s : subviews_)
        if (s.get() == view) {
            auto keep = s;
            attachSubview(keep, 0);
            return;
        }
}

void UIView::exchangeSubview(std::size_t index1, std::size_t index2) {
    if (index1 >= subviews_.size() || index2 >= subviews_.size() || index1 == index2) return;
    std::swap(subviews_[index1], subviews_[index2]);
    // Rebuild the order of the view layers, keeping free-standing sublayers where they are.
    std::vector<std::size_t> slots;
    // Layers with a view back-pointer hold the view slots, which are refilled in the new subview
    // order. Layers [A, extra, B] use slots 0 and 2, and after a swap to [B, A] they become [B,
    // extra, A].
    auto& layers = layer_->sublayers_;
    for (std::size_t i = 0; i < layers.size(); ++i)
        if (layers[i]->view_) slots.push_back(i);
    for (std::size_t i = 0; i < slots.size() && i < subviews_.size(); ++i) layers[slots[i]] = subviews_[i]->layer_;
    layer_->changed();
}

std::shared_ptr<UIView> UIView::viewWithTag(long tag) {
    // Depth-first and self first; the first match wins.
    if (tag_ == tag) return sharedAs<UIView>();
    for (auto& s : subviews_)
        if (auto found = s->viewWithTag(tag)) return found;
    return nullptr;
}

// ---- layout

void UIView::markSubtreeNeedsLayout() {
    // Stops at the first ancestor already marked, because everything above it is marked too.
    for (auto v = this; v && !v->subtreeNeedsLayout_; v = v->superview_) v->subtreeNeedsLayout_ = true;
}

void UIView::setNeedsLayout() {
    needsLayout_ = true;
    subtreeNeedsLayout_ = false;  // walk up again so every ancestor is marked
    markSubtreeNeedsLayout();
    scheduleLayoutPass();
}

void UIView::layoutIfNeeded() {
    // Neither this view nor any view below it asked for layout.
    if (!subtreeNeedsLayout_ && !needsLayout_) return;
    auto keep = sharedAs<UIView>();  // a layout may remove this view from its superview
    if (needsLayout_) {
        // Cleared before layoutSubviews, so a layout that asks for itself again is picked up by a
        // later pass rather than lost.
        needsLayout_ = false;
        auto controller = viewController();
        if (controller) controller->viewWillLayoutSubviews();
        layoutSubviews();
        if (controller) controller->viewDidLayoutSubviews();
    }
    subtreeNeedsLayout_ = false;
    auto children = subviews_;  // layoutSubviews of a child may change the list
    for (auto& child : children) child->layoutIfNeeded();
}

CGSize UIView::sizeThatFits(CGSize) const { return bounds().size; }

void UIView::sizeToFit() {
    CGSize size = sizeThatFits(bounds().size);
    CGRect f = frame();
    // Negative sizes from sizeThatFits are clamped to zero.
    setFrame(CGRectMake(f.origin.x, f.origin.y, std::max(0.0, size.width), std::max(0.0, size.height)));
}

// ---- content

void UIView::drawRect(CGRect) { baseDrawRan_ = true; }

bool UIView::drawContent(CGRect rect) {
    baseDrawRan_ = false;
    drawRect(rect);
    // True only when an override of drawRect ran without calling the base version, which sets the
    // flag.
    return !baseDrawRan_;
}

// ---- coordinates

CGAffineTransform UIView::transformToRoot() const {
    // Composes from this view upward. Each step maps bounds coordinates into the superview:
    // subtract the bounds origin and anchor offset, apply the view's transform, then add its
    // position.
    CGAffineTransform total = CGAffineTransformIdentity;
    for (auto v = this; v; v = v->superview_) {
        if (!v->superview_) break;  // the root's own placement does not count
        const auto& s = v->layer_->model();
        CGAffineTransform step = CGAffineTransformMakeTranslation(-s.bounds.origin.x - s.bounds.size.width * s.anchorPoint.x,
                                                                  -s.bounds.origin.y - s.bounds.size.height * s.anchorPoint.y);
        step = CGAffineTransformConcat(step, v->transform());
        step = CGAffineTransformConcat(step, CGAffineTransformMakeTranslation(s.position.x, s.position.y));
        total = CGAffineTransformConcat(total, step);
    }
    return total;
}

CGPoint UIView::convertPointToView(CGPoint point, const UIView* view) const {
    CGPoint inRoot = CGPointApplyAffineTransform(point, transformToRoot());
    // A null view means the root's coordinates.
    if (!view) return inRoot;
    return CGPointApplyAffineTransform(inRoot, CGAffineTransformInvert(view->transformToRoot()));
}

CGPoint UIView::convertPointFromView(CGPoint point, const UIView* view) const {
    // A null source view means the point is already in root coordinates.
    CGPoint inRoot = view ? CGPointApplyAffineTransform(point, view->transformToRoot()) : point;
    return CGPointApplyAffineTransform(inRoot, CGAffineTransformInvert(transformToRoot()));
}

CGRect UIView::convertRectToView(CGRect rect, const UIView* view) const {
    CGAffineTransform t = transformToRoot();
    if (view) t = CGAffineTransformConcat(t, CGAffineTransformInvert(view->transformToRoot()));
    return CGRectApplyAffineTransform(CGRectStandardize(rect), t);
}

CGRect UIView::convertRectFromView(CGRect rect, const UIView* view) const {
    CGAffineTransform t = view ? view->transformToRoot() : CGAffineTransformIdentity;
    t = CGAffineTransformConcat(t, CGAffineTransformInvert(transformToRoot()));
    return CGRectApplyAffineTransform(CGRectStandardize(rect), t);
}

// ---- touches

bool UIView::pointInside(CGPoint point, UIEvent*) const { return bounds().contains(point); }

std::shared_ptr<UIView> UIView::hitTest(CGPoint point, UIEvent* event) {
    // A hidden, non-interactive or nearly transparent view hides its whole subtree from hits.
    if (isHidden() || !userInteractionEnabled_ || alpha() < 0.01) return nullptr;
    // Subviews reaching outside the bounds cannot be hit there.
    if (!pointInside(point, event)) return nullptr;
    auto children = subviews_;
    // Walked last to first so the topmost subview wins; the copy survives changes to the list.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto& child = *it;
        CGPoint inChild = child->layer_->convertPointFromSuperlayer(point);
        if (auto hit = child->hitTest(inChild, event)) return hit;
    }
    // No subview took the point, so this view is the hit.
    return sharedAs<UIView>();
}

void UIView::addGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& recognizer) {
    if (!recognizer) return;
    // A recognizer moves here from any other view, and adding it twice is ignored.
    if (auto old = recognizer->view(); old && old.get() != this) old->removeGestureRecognizer(recognizer.get());
    if (std::find(gestureRecognizers_.begin(), gestureRecognizers_.end(), recognizer) != gestureRecognizers_.end()) return;
    gestureRecognizers_.push_back(recognizer);
    recognizer->view_ = this;
}

void UIView::removeGestureRecognizer(const UIGestureRecognizer* recognizer) {
    auto it = std::find_if(gestureRecognizers_.begin(), gestureRecognizers_.end(),
                           [&](auto& g) { return g.get() == recognizer; });
    if (it == gestureRecognizers_.end()) return;
    (*it)->view_ = nullptr;
    gestureRecognizers_.erase(it);
}

bool UIView::gestureRecognizerShouldBegin(UIGestureRecognizer&) { return true; }

bool UIView::endEditing(bool force) {
    auto fr = std::dynamic_pointer_cast<UIView>(UIResponder::currentFirstResponder());
    // No first responder inside this view counts as done.
    if (!fr || !fr->isDescendantOfView(this)) return true;
    if (fr->resignFirstResponder()) return true;
    if (!force) return false;
    // With force, a first responder that refuses to resign is resigned anyway.
    UIResponder::forceResignFirstResponder();
    return true;
}

std::shared_ptr<UIResponder> UIView::nextResponder() const {
    // A loaded controller's root view passes events to the controller; other views pass them to
    // the superview.
    if (auto controller = viewController_.lock(); controller && controller->isViewLoaded() && controller->view().get() == this)
        return controller;
    return superview();
}
