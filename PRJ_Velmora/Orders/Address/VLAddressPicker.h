#pragma once
// One level of the region choice: provinces ("省"), a province's cities ("市"), a city's
// areas ("区") or an area's streets ("街道"), as the server lists them. A province or city
// pushes the next level; an area ends the region row and a street the street row: both
// are posted as DONE_CHOISED (an address with province, city and area, or the street)
// before the picker returns to the form.

#include <memory>
#include <string>
#include <vector>

#include "AppCore/Base/VLTableViewBoard.h"

class VLEntity;

class VLAddressPicker : public VLTableViewBoard {
public:
    // "notify.VLAddressPicker.DONE_CHOISED".
    static std::string DONE_CHOISED();
    std::string className() const override { return "VLAddressPicker"; }

    // 0 province, 1 city, 2 area, 3 street.
    int displayType() const { return displayType_; }
    void setDisplayType(int type) { displayType_ = type; }
    void setSelectedProvince(std::shared_ptr<VLEntity> region) { selectedProvince_ = std::move(region); }
    void setSelectedCity(std::shared_ptr<VLEntity> region) { selectedCity_ = std::move(region); }
    void setSelectedArea(std::shared_ptr<VLEntity> region) { selectedArea_ = std::move(region); }
    const std::vector<std::shared_ptr<VLEntity>>& nodes() const { return nodes_; }

    void viewDidLoad() override;
    void configureTitle();
    void configureData();

    long tableViewNumberOfRowsInSection(UITableView& table, long section) override;
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override;
    void tableViewDidSelectRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override;

private:
    int displayType_ = 0;
    std::shared_ptr<VLEntity> selectedProvince_, selectedCity_, selectedArea_;
    std::vector<std::shared_ptr<VLEntity>> nodes_;
};
