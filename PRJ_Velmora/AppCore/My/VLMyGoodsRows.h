#pragma once
// What the favourites and history lists share: their goods rows and the goods page a tap opens.

#include <memory>
#include <vector>

#include "uikit/scroll/UITableView.h"

class UIViewController;
class VLShopping;

std::shared_ptr<UITableViewCell> goodsRowCell(UITableView& table, const std::vector<std::shared_ptr<VLShopping>>& goods,
                                              NSIndexPath indexPath);
void openGoodsRow(const std::vector<std::shared_ptr<VLShopping>>& goods, NSIndexPath indexPath,
                  const std::shared_ptr<UIViewController>& board);
