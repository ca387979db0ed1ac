#pragma once
// The find-goods board: classes on the left, their sub-classes as tiles. A tapped tile
// goes to the owner's item block. For now only the board the tab shell needs.

#include <functional>
#include <memory>

#include "AppCore/Base/VLTableViewBoard.h"

class VLClassificationBoard : public VLTableViewBoard {
public:
    using ItemBlock = std::function<void(const std::shared_ptr<NSObject>& model)>;

    // Type 1 is the tab's root (logo in the bar), type 0 the board pushed from home.
    explicit VLClassificationBoard(int type = 0) : type_(type) {}
    std::string className() const override { return "VLClassificationBoard"; }
    void viewDidLoad() override;

    int type() const { return type_; }
    void itemClick(ItemBlock block) { itemBlock_ = std::move(block); }
    // What a tile tap does with its list model.
    void selectItem(const std::shared_ptr<NSObject>& model) {
        if (itemBlock_) itemBlock_(model);
    }

private:
    int type_;
    ItemBlock itemBlock_;
};
