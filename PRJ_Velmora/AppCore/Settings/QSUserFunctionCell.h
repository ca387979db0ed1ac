#pragma once
// A row of the "my" and settings lists, made for rows 52 points high: an icon, a title
// and either the "进入" arrow or a switch. The switch writes the push-message setting.

#include <memory>
#include <string>

#include "uikit/scroll/UITableViewCell.h"

class UIImageView;
class UILabel;
class UISwitch;

class QSUserFunctionCell : public UITableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "activityIdentifier";

    explicit QSUserFunctionCell(std::string reuseIdentifier = kReuseIdentifier);
    std::string className() const override { return "QSUserFunctionCell"; }

    // The icon is the picture of that name; the arrow shows, the switch hides.
    void setIconTitle(const std::string& icon, const std::string& title);
    // The switch shows with that value, the arrow hides.
    void setSwitch(bool on);
    void onSwithChanged();

    const std::shared_ptr<UIImageView>& icon() const { return icon_; }
    const std::shared_ptr<UILabel>& name() const { return name_; }
    const std::shared_ptr<UIImageView>& arrow() const { return arrow_; }
    const std::shared_ptr<UISwitch>& switchBtn() const { return switchBtn_; }

private:
    std::shared_ptr<UIImageView> icon_;
    std::shared_ptr<UILabel> name_;
    std::shared_ptr<UIImageView> arrow_;
    std::shared_ptr<UISwitch> switchBtn_;
};
