#pragma once
// The review form: the text and up to three pictures. The text goes to the board when
// its editing ends, the pictures after each pick (the form and the board hold the same
// picture list).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Orders/AfterSale/VLPickedPictures.h"
#include "kits/photopicker/PhotoPickerController.h"
#include "uikit/scroll/UITableViewCell.h"
#include "uikit/text/UITextView.h"

class PlaceholderTextView;
class UIButton;
class UIViewController;

class VLEvaluateCell : public UITableViewCell, public UITextViewDelegate, public PhotoPickerControllerDelegate {
public:
    static constexpr std::size_t kMostPictures = 3;

    using TextBlock = std::function<void(const std::string&)>;
    using PickBlock = std::function<void(const std::shared_ptr<VLPictureList>&)>;

    static std::shared_ptr<VLEvaluateCell> cell(const std::string& reuseIdentifier);
    explicit VLEvaluateCell(const std::string& reuseIdentifier);
    std::string className() const override { return "VLEvaluateCell"; }

    void applyPickerBlock(PickBlock pick, TextBlock content);
    // The board that presents the picker; not retained, as the board holds the cell.
    void setTableSelf(std::weak_ptr<UIViewController> board) { tableSelf_ = std::move(board); }

    const std::shared_ptr<PlaceholderTextView>& contentTextView() const { return contentTextView_; }
    const std::shared_ptr<UIButton>& phoneButton() const { return phoneButton_; }
    const std::shared_ptr<VLPictureList>& imageArray() const { return imageArray_; }

    bool textViewShouldChangeTextInRange(UITextView& view, NSRange range, const std::string& text) override;
    void textViewDidEndEditing(UITextView& view) override;
    void photoPickerDidFinishPickingAssets(PhotoPickerController& picker,
                                           const std::vector<std::shared_ptr<PhotoAsset>>& assets) override;

private:
    void wireUp();

    std::weak_ptr<UIViewController> tableSelf_;
    std::shared_ptr<PlaceholderTextView> contentTextView_;
    std::shared_ptr<UIButton> phoneButton_;
    std::shared_ptr<VLPictureList> imageArray_ = std::make_shared<VLPictureList>();
    std::shared_ptr<std::vector<std::shared_ptr<UIView>>> removeArray_ =
        std::make_shared<std::vector<std::shared_ptr<UIView>>>();
    PickBlock pickBlock_;
    TextBlock contentBlock_;
};
