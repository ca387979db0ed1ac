#pragma once
// The head row of the group-buy list: a red half saying what is about to happen or is
// happening, a countdown plate with hours, minutes and seconds, and the daily-opening line.

#include <memory>
#include <string>

#include "uikit/scroll/UITableViewCell.h"

class UILabel;
class VLGroupListModel;

class VLGroupBuyTimeCell : public UITableViewCell {
public:
    static constexpr long kHoursTag = 3521, kMinutesTag = 3522, kSecondsTag = 3523;

    VLGroupBuyTimeCell(UITableViewCellStyle style, std::string reuseIdentifier);
    std::string className() const override { return "VLGroupBuyTimeCell"; }

    // Fills the row from a record; nothing happens for none.
    void setCellDataWithModell(const std::shared_ptr<VLGroupListModel>& model);
    void setTitleOfimageWith(const std::string& begin, const std::string& countDown);
    // Whole hours, minutes and seconds, without leading zeros.
    void countDownTimeWith(int seconds);

    const std::shared_ptr<UILabel>& begainLab() const { return begainLab_; }
    const std::shared_ptr<UILabel>& countDownLab() const { return countDownLab_; }
    const std::shared_ptr<UILabel>& freshTime() const { return freshTime_; }

private:
    std::shared_ptr<UILabel> begainLab_, countDownLab_, freshTime_;
};
