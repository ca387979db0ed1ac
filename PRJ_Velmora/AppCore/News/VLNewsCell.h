#pragma once
// A row of the message centre: the message's icon (customer service, a system or a
// discount message), its title, time and content, over a thin line.

#include <memory>

#include "uikit/scroll/UITableViewCell.h"

class UIImageView;
class UILabel;
class VLNewsModel;

class VLNewsCell : public UITableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "index_news";
    explicit VLNewsCell(const std::string& reuseIdentifier);
    std::string className() const override { return "VLNewsCell"; }

    void fillSetDataNews(const VLNewsModel& news);

    const std::shared_ptr<UIImageView>& iconView() const { return imageView_; }
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UILabel>& contentLabel() const { return contentLabel_; }
    const std::shared_ptr<UILabel>& timeLabel() const { return timeLabel_; }

private:
    std::shared_ptr<UIImageView> imageView_;
    std::shared_ptr<UILabel> titleLabel_, contentLabel_, timeLabel_;
};
