#pragma once
// The one reader of content records (what a feed item, push, message, scanned code or web
// link opens) and the router that opens what it reads.

#include <memory>

#include "foundation/Value.h"

class UIViewController;

class VLCellFinder {
public:
    // A goods list (VLAlbumModel), a goods (VLShopping) or a web page (VLWebUrlModel);
    // nullptr for anything that is not a record of a known ActionType.
    static std::shared_ptr<NSObject> modelFromDic(const Value& record);
    // Pushes the board for the model on the board's navigation controller; nothing for
    // a missing or foreign model, or a board outside a navigation controller.
    static void modelClick(const std::shared_ptr<NSObject>& model, const std::shared_ptr<UIViewController>& board);
};
