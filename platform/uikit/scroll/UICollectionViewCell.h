/*
 * Declares reusable views and cells. A reusable view carries a reuse identifier that only
 * UICollectionView can write, and a prepareForReuse hook. A cell adds three part views and
 * selected and highlighted flags; its .cpp decides which parts are subviews and in what order.
 */
#pragma once
// The views a collection view places: reusable views for headers and footers, and cells
// with a content view, a background and a selected background.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <memory>
#include <string>

#include "uikit/UIView.h"

class UICollectionReusableView : public UIView {
public:
    using UIView::UIView;
    std::string className() const override { return "UICollectionReusableView"; }
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    // Called before the collection view hands the view out again.
    virtual void prepareForReuse() {}

private:
    friend class UICollectionView;
    // Empty until the collection view, as a friend, fills it in.
    std::string reuseIdentifier_;
};

class UICollectionViewCell : public UICollectionReusableView {
public:
    explicit UICollectionViewCell(CGRect frame = CGRectZero);
    std::string className() const override { return "UICollectionViewCell"; }

    // Always present: the constructor creates it, and no setter replaces it.
    const std::shared_ptr<UIView>& contentView() const { return contentView_; }
    std::shared_ptr<UIView> backgroundView() const { return backgroundView_; }
    void setBackgroundView(std::shared_ptr<UIView> view);
    std::shared_ptr<UIView> selectedBackgroundView() const { return selectedBackgroundView_; }
    void setSelectedBackgroundView(std::shared_ptr<UIView> view);
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted);

    void prepareForReuse() override;
    void layoutSubviews() override;
    void willMoveToSuperview(UIView* newSuperview) override;

private:
    void attachParts();
    void updateBackground();
    // Created in the constructor, but it becomes a subview only through attachParts.
    std::shared_ptr<UIView> contentView_;
    // Both optional; null means the part is absent, and attachParts skips it.
    std::shared_ptr<UIView> backgroundView_;
    std::shared_ptr<UIView> selectedBackgroundView_;
    // Selected or highlighted decides whether selectedBackgroundView_ is a subview.
    bool selected_ = false;
    bool highlighted_ = false;
};

VELMORA_PLATFORM_EXPORT_END
