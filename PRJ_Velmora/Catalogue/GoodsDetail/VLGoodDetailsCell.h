#pragma once
// One picture of a goods description at full screen width, as high as its model says.

#include <memory>

#include "uikit/scroll/UITableViewCell.h"

class UIImageView;
class VLWebImageModel;

class VLGoodDetailsCell : public UITableViewCell {
public:
    VLGoodDetailsCell(UITableViewCellStyle style, std::string reuseIdentifier);
    std::string className() const override { return "VLGoodDetailsCell"; }

    void setDataImageView(const std::shared_ptr<VLWebImageModel>& picture);

    const std::shared_ptr<UIView>& container() const { return container_; }
    const std::shared_ptr<UIImageView>& m_imageView() const { return imageView_; }

private:
    std::shared_ptr<UIView> container_;
    std::shared_ptr<UIImageView> imageView_;
};
