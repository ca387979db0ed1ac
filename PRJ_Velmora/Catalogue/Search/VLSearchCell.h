#pragma once
// A row of searched words as grey buttons laid out by VLSearch; a tap hands the word to
// the row's block.

#include <functional>
#include <memory>
#include <string>

#include "foundation/Value.h"
#include "uikit/scroll/UITableViewCell.h"

class VLSearchCell : public UITableViewCell {
public:
    using SearchBlock = std::function<void(const std::string& word)>;

    explicit VLSearchCell(std::string reuseIdentifier)
        : UITableViewCell(UITableViewCellStyle::Default, std::move(reuseIdentifier)) {}
    std::string className() const override { return "VLSearchCell"; }

    // An array of {Name} dictionaries; the buttons of the last setting go.
    void setDataSearchArray(const Value& words);
    void clickSearchButtonBlock(SearchBlock block) { searchBlock_ = std::move(block); }

private:
    SearchBlock searchBlock_;
};
