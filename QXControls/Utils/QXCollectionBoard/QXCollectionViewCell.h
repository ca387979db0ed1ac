#pragma once
// The recyclable item view of the waterfall: a content view that always fills it and takes
// no touches, so a touch anywhere on the cell hits the cell itself.

#include "QXControls/QXControlsExport.h"
QXCONTROLS_EXPORT_BEGIN

#include <memory>

#include "uikit/UIView.h"

class QXCollectionViewCell : public UIView {
public:
    explicit QXCollectionViewCell(CGRect frame = CGRectZero);
    std::string className() const override { return "QXCollectionViewCell"; }

    void setFrame(CGRect frame) override;
    // Subclasses reset their content here; called when the collection view pools the cell.
    virtual void prepareForReuse() {}

    const std::shared_ptr<UIView>& contentView() const { return contentView_; }
    // Only keeps the reference: the new view is not added and the old one stays.
    void setContentView(std::shared_ptr<UIView> view) { contentView_ = std::move(view); }

private:
    std::shared_ptr<UIView> contentView_;
};

QXCONTROLS_EXPORT_END
