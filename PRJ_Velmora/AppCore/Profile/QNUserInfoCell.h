#pragma once
// A row of the profile board: a title on the left and, on the right, either a text (the
// nickname) or the round avatar.

#include <memory>
#include <optional>
#include <string>

#include "uikit/scroll/UITableViewCell.h"

class UIImageView;
class UILabel;

class QNUserInfoCell : public UITableViewCell {
public:
    explicit QNUserInfoCell(std::string reuseIdentifier = "Cell");
    std::string className() const override { return "QNUserInfoCell"; }

    // With a name the text shows it and the avatar hides; without one the avatar shows the
    // picture at the address ("user_default_icon" until it arrives) and the text hides.
    void setTitleNameIconUrl(const std::string& title, const std::optional<std::string>& name,
                             const std::optional<std::string>& iconUrl);

    const std::shared_ptr<UILabel>& title() const { return title_; }
    const std::shared_ptr<UILabel>& text() const { return text_; }
    const std::shared_ptr<UIImageView>& icon() const { return icon_; }

private:
    std::shared_ptr<UILabel> title_;
    std::shared_ptr<UILabel> text_;
    std::shared_ptr<UIImageView> icon_;
};
