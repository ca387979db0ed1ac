#pragma once
// A section's header or footer: a text label over a plain background, shown for the
// titles a data source gives; custom header views come from the delegate instead.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <memory>
#include <string>

#include "uikit/UIView.h"

class UILabel;

class UITableViewHeaderFooterView : public UIView {
public:
    // grouped: the grey small-caps look of a grouped table, else the plain bar.
    UITableViewHeaderFooterView(std::string reuseIdentifier = {}, bool grouped = false, bool footer = false);
    std::string className() const override { return "UITableViewHeaderFooterView"; }
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    const std::shared_ptr<UIView>& contentView() const { return contentView_; }
    std::shared_ptr<UILabel> textLabel() const { return textLabel_; }
    void layoutSubviews() override;
    void willMoveToSuperview(UIView* newSuperview) override;

private:
    std::string reuseIdentifier_;
    std::shared_ptr<UIView> contentView_;
    std::shared_ptr<UILabel> textLabel_;
    bool grouped_;
    bool footer_;
};

VELMORA_PLATFORM_EXPORT_END
