#pragma once
// The one row of a message's detail: icon, title, time and the whole content.

#include <memory>

#include "uikit/scroll/UITableViewCell.h"

class UIImageView;
class UILabel;
class VLNewsModel;

class VLNewsDetailsCell : public UITableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "index_newsDetails";
    explicit VLNewsDetailsCell(const std::string& reuseIdentifier);
    std::string className() const override { return "VLNewsDetailsCell"; }

    void setDataNewsDetails(const VLNewsModel& news);

    const std::shared_ptr<UIImageView>& iconView() const { return imageView_; }
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UILabel>& contentLabel() const { return contentLabel_; }
    const std::shared_ptr<UILabel>& timeLabel() const { return timeLabel_; }

private:
    std::shared_ptr<UIImageView> imageView_;
    std::shared_ptr<UILabel> titleLabel_, contentLabel_, timeLabel_;
};
