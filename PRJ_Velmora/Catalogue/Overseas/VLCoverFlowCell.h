#pragma once
// A sample row of the overseas board: five pictures on an endless horizontal picker.

#include <memory>

#include "uikit/scroll/UITableViewCell.h"

class EndlessPicturePicker;

class VLCoverFlowCell : public UITableViewCell {
public:
    VLCoverFlowCell(UITableViewCellStyle style, std::string reuseIdentifier);
    std::string className() const override { return "VLCoverFlowCell"; }
    const std::shared_ptr<EndlessPicturePicker>& picker() const { return picker_; }

private:
    std::shared_ptr<EndlessPicturePicker> picker_;
};
