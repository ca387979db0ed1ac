#pragma once
// The rows of the points centre: the header (avatar, nickname, points total, the points
// plan and the bill's column titles), one bill line, the curved end of the bill, and the
// notice of an empty bill.

#include <memory>
#include <string>

#include "uikit/scroll/UITableViewCell.h"

class IntegralListModel;
class UIImageView;
class UILabel;

// The header picture's height for a screen width: the picture is drawn for 320, 375 and
// 414 points wide; other widths take the 320 proportion.
CGFloat integralHeaderFactor(CGFloat width);

class VLIntegralHeadCell : public UITableViewCell {
public:
    explicit VLIntegralHeadCell(std::string reuseIdentifier);
    std::string className() const override { return "VLIntegralHeadCell"; }
    // Avatar, nickname and total from the signed-in user.
    void setDataWithUserData();

    const std::shared_ptr<UIImageView>& headPic() const { return headPic_; }
    const std::shared_ptr<UILabel>& nickLab() const { return nickLab_; }
    const std::shared_ptr<UILabel>& integralNum() const { return integralNum_; }
    const std::shared_ptr<UIView>& introuceView() const { return introuceView_; }

private:
    std::shared_ptr<UIImageView> headPic_;
    std::shared_ptr<UILabel> nickLab_, integralNum_;
    std::shared_ptr<UIView> introuceView_;
};

class VLIntegralListCell : public UITableViewCell {
public:
    explicit VLIntegralListCell(std::string reuseIdentifier);
    std::string className() const override { return "VLIntegralListCell"; }
    void setDataWithModel(const std::shared_ptr<IntegralListModel>& model);

    const std::shared_ptr<UILabel>& dateLab() const { return dateLab_; }
    const std::shared_ptr<UILabel>& nameLab() const { return nameLab_; }
    const std::shared_ptr<UILabel>& interalLab() const { return interalLab_; }

private:
    std::shared_ptr<UILabel> dateLab_, nameLab_, interalLab_;
};

class VLIntegralViewCell : public UITableViewCell {
public:
    explicit VLIntegralViewCell(std::string reuseIdentifier);
    std::string className() const override { return "VLIntegralViewCell"; }
};

class VLNoArrayCell : public UITableViewCell {
public:
    explicit VLNoArrayCell(std::string reuseIdentifier);
    std::string className() const override { return "VLNoArrayCell"; }
};
