#pragma once
// What the message centre's rows and a message's detail row share: the message's icon,
// title, content and time, the time sized to its text (at most 100 points) and kept 10
// points from the right edge.

#include <memory>
#include <string>

#include "uikit/scroll/UITableViewCell.h"

class UIColor;
class UIImageView;
class UILabel;

class VLNewsRowCell : public UITableViewCell {
public:
    explicit VLNewsRowCell(const std::string& reuseIdentifier)
        : UITableViewCell(UITableViewCellStyle::Default, reuseIdentifier) {}

    const std::shared_ptr<UIImageView>& iconView() const { return imageView_; }
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UILabel>& contentLabel() const { return contentLabel_; }
    const std::shared_ptr<UILabel>& timeLabel() const { return timeLabel_; }

protected:
    // A clear label in the system font of that size, added to the content view.
    std::shared_ptr<UILabel> addLabel(CGRect frame, CGFloat fontSize, std::shared_ptr<UIColor> colour);
    // Shows the time and fits the time label to it.
    void showTime(const std::string& time);

    std::shared_ptr<UIImageView> imageView_;
    std::shared_ptr<UILabel> titleLabel_, contentLabel_, timeLabel_;
};
