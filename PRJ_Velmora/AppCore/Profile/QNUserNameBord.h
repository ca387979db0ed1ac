#pragma once
// "昵称": one field for a new nickname, with "取消" and "保存" in the bar. An empty or
// unchanged nickname closes the form without asking the server.

#include <memory>
#include <string>

#include "AppCore/Base/VLBaseBoard.h"
#include "uikit/text/UITextField.h"

class UIImageView;

class QNUserNameBord : public VLBaseBoard, public UITextFieldDelegate {
public:
    std::string className() const override { return "QNUserNameBord"; }
    void viewDidLoad() override;

    void inputSubView();
    void initNavButtons();
    void saveButtonClick();
    void dismissSelf();
    bool textFieldShouldReturn(UITextField& field) override;
    void textFieldDidEndEditing(UITextField&) override {}
    void addLine(CGFloat y);

    // The current nickname, shown as the field's placeholder.
    const std::string& string() const { return string_; }
    void setString(std::string string) { string_ = std::move(string); }
    const std::shared_ptr<UITextField>& nameText() const { return nameText_; }

private:
    std::shared_ptr<UITextField> nameText_;
    std::shared_ptr<UIImageView> bgView_;
    std::string string_;
};
