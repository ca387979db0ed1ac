#pragma once
// The after-sale form: type (退货 or 换货), count, refund, description and up to nine
// pictures. Every entry goes to the board through its block: the type at once, the count
// and refund when their fields end editing, the description on every change, the
// pictures after each pick (the form and the board hold the same picture list).

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Orders/AfterSale/VLPickedPictures.h"
#include "kits/photopicker/PhotoPickerController.h"
#include "uikit/scroll/UITableViewCell.h"
#include "uikit/text/UITextField.h"
#include "uikit/text/UITextView.h"

class PlaceholderTextView;
class UIButton;
class UIViewController;

class VLApplyCell : public UITableViewCell,
                    public UITextFieldDelegate,
                    public UITextViewDelegate,
                    public PhotoPickerControllerDelegate {
public:
    static constexpr long kReturnTag = 9687;
    static constexpr long kExchangeTag = 9688;
    static constexpr long kCountTag = 6724;
    static constexpr long kAmountTag = 6725;
    static constexpr long kFirstLineTag = 2312;
    static constexpr std::size_t kMostPictures = 9;
    static constexpr long kNoType = std::numeric_limits<long>::max();

    using TextBlock = std::function<void(const std::string&)>;
    using PickBlock = std::function<void(const std::shared_ptr<VLPictureList>&)>;

    static std::shared_ptr<VLApplyCell> cell(const std::string& reuseIdentifier);
    explicit VLApplyCell(const std::string& reuseIdentifier);
    std::string className() const override { return "VLApplyCell"; }

    void applyActionType(TextBlock block) { actionTypeBlock_ = std::move(block); }
    void applyNumText(TextBlock num, TextBlock price, TextBlock content);
    void applyPickerBlock(PickBlock block) { pickBlock_ = std::move(block); }
    // The board that presents the picker; not retained, as the board holds the cell.
    void setTableSelf(std::weak_ptr<UIViewController> board) { tableSelf_ = std::move(board); }

    long selectIndex() const { return selectIndex_; }
    const std::shared_ptr<VLPictureList>& imageArray() const { return imageArray_; }
    const std::shared_ptr<UIButton>& phoneButton() const { return phoneButton_; }
    const std::shared_ptr<PlaceholderTextView>& descriptionView() const { return description_; }

    bool textFieldShouldEndEditing(UITextField& field) override;
    bool textViewShouldChangeTextInRange(UITextView& view, NSRange range, const std::string& text) override;
    void textViewDidChange(UITextView& view) override;
    void photoPickerDidFinishPickingAssets(PhotoPickerController& picker,
                                           const std::vector<std::shared_ptr<PhotoAsset>>& assets) override;

private:
    void wireUp();
    void chooseType(UIButton& button);
    void pickPictures();

    std::weak_ptr<UIViewController> tableSelf_;
    std::shared_ptr<VLPictureList> imageArray_ = std::make_shared<VLPictureList>();
    std::shared_ptr<std::vector<std::shared_ptr<UIView>>> removeArray_ =
        std::make_shared<std::vector<std::shared_ptr<UIView>>>();
    long selectIndex_ = kNoType;
    std::shared_ptr<UIButton> phoneButton_;
    std::shared_ptr<UITextField> countField_, amountField_;
    std::shared_ptr<PlaceholderTextView> description_;
    std::vector<std::shared_ptr<UIButton>> typeButtons_;
    TextBlock actionTypeBlock_, numBlock_, priceBlock_, contentBlock_;
    PickBlock pickBlock_;
};
