#pragma once
// "团购规则": the four steps of a group buy under a marker that shows how far this one
// has come, and the shop's rules picture.

#include <memory>

#include "uikit/scroll/UITableViewCell.h"

class UIImageView;
class VLGroupListModel;

class VLGroupRullsCell : public UITableViewCell {
public:
    VLGroupRullsCell(UITableViewCellStyle style, std::string reuseIdentifier);
    std::string className() const override { return "VLGroupRullsCell"; }

    static CGFloat rowHeight();
    // The marker by the state; states it has no picture for leave it as it was.
    void setDataGroupRull(const std::shared_ptr<VLGroupListModel>& groupBuy);

    const std::shared_ptr<UIImageView>& groupStatusView() const { return groupStatusView_; }
    // The name of the marker picture shown.
    const std::string& markerName() const { return markerName_; }

private:
    void showMarker(const std::string& name);

    std::shared_ptr<UIImageView> groupStatusView_;
    std::string markerName_;
};
