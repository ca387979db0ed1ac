#pragma once
// The search board, pushed from the menus of the goods page, the group-buy detail and the
// message detail: a search field in the bar and, under it, the hot words (asked for at
// every appearance) and the words searched before. A chosen or typed word is recorded
// and its goods list opened.

#include <memory>

#include "AppCore/Base/VLTableViewBoard.h"
#include "foundation/Value.h"
#include "uikit/text/UITextField.h"

class VLSearchText;
class VLSearchView;

class VLSearchBoard : public VLTableViewBoard, public UITextFieldDelegate {
public:
    // A new search board pushed, animated, on the navigation controller of the board whose
    // "more" menu asked for it; nothing when that board is not in one.
    static void pushFromMenu(const std::shared_ptr<UIViewController>& board);

    std::string className() const override { return "VLSearchBoard"; }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    bool textFieldShouldReturn(UITextField& field) override;

    const std::shared_ptr<VLSearchText>& searchField() const { return searchField_; }
    const std::shared_ptr<VLSearchView>& searchView() const { return searchView_; }
    const Value& searchArray() const { return searchArray_; }

private:
    std::shared_ptr<VLSearchBoard> self() { return std::static_pointer_cast<VLSearchBoard>(shared_from_this()); }
    void takeHotWords(const Value& data);
    void search(const std::string& word);

    std::shared_ptr<VLSearchText> searchField_;
    Value searchArray_ = Value::mutableArray();
    std::shared_ptr<VLSearchView> searchView_;
};
