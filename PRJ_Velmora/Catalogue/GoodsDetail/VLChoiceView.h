#pragma once
// The option chooser sheet of the goods pages: a white panel at the bottom of the screen
// with one button per colour and style option of the goods, the quantity (1 to 99) and
// two purchase buttons. It only reports: the chosen option, the quantity and the tapped
// purchase button go to its host through three blocks; the host slides it in and out.

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Value.h"
#include "uikit/UIView.h"

class UIButton;
class UILabel;
class VLDetailsColorModel;
class VLGoodsPageBoard;
class VLShopping;

class VLChoiceView : public UIView {
public:
    static constexpr long kOptionTag = 1231;
    static constexpr long kPurchaseTag = 8273;
    static constexpr int kMostCount = 99;

    using PurchaseBlock = std::function<void(long index)>;
    // colour id, colour name, option index, style name, style id, as the server sent them.
    using OptionBlock = std::function<void(const Value& colorId, const Value& colorName, long index,
                                           const Value& styleName, const Value& styleId)>;
    using NumberBlock = std::function<void(int count)>;

    explicit VLChoiceView(CGRect frame);
    std::string className() const override { return "VLChoiceView"; }

    // The host: the sheet starts from its quantity and shows its messages. Not retained.
    void setParentBoard(const std::shared_ptr<VLGoodsPageBoard>& board) { parentBoard_ = board; }
    std::shared_ptr<VLGoodsPageBoard> parentBoard() const { return parentBoard_.lock(); }
    // 2 switches the purchase buttons to the group-buy texts.
    void setGroupStatus(int status) { groupStatus_ = status; }
    int groupStatus() const { return groupStatus_; }

    void clickClicePurchaseButton(PurchaseBlock purchase, OptionBlock option, NumberBlock number);
    // Rebuilt for the options of the model, the host's quantity, and the option at the
    // index preselected (none when the index is outside the list).
    void fillSetDataChoice(const std::shared_ptr<VLDetailsColorModel>& options, const std::shared_ptr<VLShopping>& goods,
                           long index);
    void clickColorBtn(UIButton& button);

    const Value& btnArray() const { return btnArray_; }
    int num() const { return num_; }
    long btn_Tag() const { return btnTag_; }
    const std::shared_ptr<UIView>& choiceView() const { return choiceView_; }
    const std::shared_ptr<UIView>& colorView() const { return colorView_; }
    const std::shared_ptr<UILabel>& numberLabel() const { return numberLabel_; }
    std::vector<std::shared_ptr<UIButton>> optionButtons() const;
    std::shared_ptr<UIButton> purchaseButton(long index) const;

private:
    void changeCount(int step);
    void addPurchaseButtons();

    std::weak_ptr<VLGoodsPageBoard> parentBoard_;
    int groupStatus_ = 0;
    PurchaseBlock cliceBlock_;
    OptionBlock colorBlock_;
    NumberBlock numberBlock_;
    Value btnArray_ = Value::array();
    int num_ = 1;
    long btnTag_ = LONG_MAX;
    std::shared_ptr<UIView> choiceView_, colorView_, lineView_, numView_;
    std::shared_ptr<UILabel> numLabel_, numberLabel_;
    CGSize numSize_{};
};
