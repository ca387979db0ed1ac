#pragma once
// The one reader of content records ({ActionData, ShowData}: what a feed item, tile, gift,
// push, message, scanned code or web link opens) and the router that opens what it reads.
//
//   modelFromDic(record)        → VLAlbumModel (ActionType 10, 20, 30, 50, 90), VLShopping (40),
//                                 VLWebUrlModel (60), or nullptr
//   modelClick(model, board)    pushes the board for the model, animated, on the board's
//                                 navigation controller (VLContentRoutes.cpp holds the table)
//   cellFromModel(model, table, block) / cellHeightFromModel(model)  the home feed's rows

#include <functional>
#include <memory>

#include "foundation/Value.h"

class UITableView;
class UITableViewCell;
class UIViewController;

class VLCellFinder {
public:
    using ModelBlock = std::function<void(const std::shared_ptr<NSObject>&)>;

    // nullptr for anything that is not a dictionary, has no usable ActionData or an
    // ActionType outside the table.
    static std::shared_ptr<NSObject> modelFromDic(const Value& record);
    // Nothing for a missing or foreign model (a line in the log says which), or a board
    // outside a navigation controller.
    static void modelClick(const std::shared_ptr<NSObject>& model, const std::shared_ptr<UIViewController>& board);
    // A reused or new home-feed cell for the model, given the model and a block that
    // passes a tapped content model on; an empty plain cell for models without a cell.
    static std::shared_ptr<UITableViewCell> cellFromModel(const std::shared_ptr<NSObject>& model, UITableView& table,
                                                          ModelBlock block);
    static double cellHeightFromModel(const std::shared_ptr<NSObject>& model);
};
