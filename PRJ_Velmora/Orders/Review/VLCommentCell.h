#pragma once
// A review row: avatar, nickname, time, the text in as many lines as it takes, and up to
// three thumbnails of its pictures, each opening the photo browser on that picture.

#include <memory>

#include "kits/photobrowser/PhotoBrowser.h"
#include "uikit/scroll/UITableViewCell.h"

class UIImageView;
class UILabel;
class VLCommentModel;

class VLCommentCell : public UITableViewCell, public PhotoBrowserDelegate {
public:
    static constexpr std::size_t kThumbnails = 3;

    VLCommentCell(UITableViewCellStyle style, std::string reuseIdentifier);
    std::string className() const override { return "VLCommentCell"; }

    void setDataCommentList(const std::shared_ptr<VLCommentModel>& review);

    std::string photoBrowserHighQualityImageURLForIndex(PhotoBrowser& browser, long index) override;

    const std::shared_ptr<VLCommentModel>& review() const { return review_; }
    const std::shared_ptr<UIImageView>& avatar() const { return avatar_; }
    const std::shared_ptr<UILabel>& textLabelView() const { return text_; }
    // The strip of thumbnails; nothing for a review without pictures.
    const std::shared_ptr<UIView>& pictureStrip() const { return strip_; }
    // The browser the last thumbnail tap opened.
    const std::shared_ptr<PhotoBrowser>& photoBrowser() const { return browser_; }

    void layoutSubviews() override;

private:
    void openPicture(long index);

    std::shared_ptr<VLCommentModel> review_;
    std::shared_ptr<UIImageView> avatar_;
    std::shared_ptr<UILabel> nickName_, time_, text_;
    std::shared_ptr<UIView> strip_, line_;
    std::shared_ptr<PhotoBrowser> browser_;
};
