#pragma once
// The standard accessories a cell draws on its right: the disclosure chevron and the
// check mark.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include "uikit/UIView.h"
#include "uikit/scroll/UITableViewCell.h"

class UITableViewCellAccessory : public UIView {
public:
    explicit UITableViewCellAccessory(UITableViewCellAccessoryType type);
    std::string className() const override { return "UITableViewCellAccessory"; }
    UITableViewCellAccessoryType type() const { return type_; }
    void drawRect(CGRect rect) override;

private:
    UITableViewCellAccessoryType type_;
};

VELMORA_PLATFORM_EXPORT_END
