#pragma once
// Content records, the app's one format for anything a tap opens: {ActionData, ShowData}.
// Feeds in the demo files name their content by reference and the shop writes the
// records from the catalogue, so prices and pictures always match the goods:
//   {"Goods": 1001}               ActionType 40
//   {"Class": 1}                  10, 20 or 30 by the class's level
//   {"Brand": 3}                  50
//   {"Collection": 2}             90
//   {"Web": {"Url", "Title", "ImgUrl"}}  60
// A reference may carry "ImgUrl" and "Title" that replace the catalogue's.

#include <nlohmann/json.hpp>

#include "CatalogueStore.h"

namespace testshop {

class ShopState;

nlohmann::json goodsContentRecord(const GoodsSummary& goods, const ShopState& state);
// Null for a reference to nothing the catalogue holds.
nlohmann::json contentRecord(const nlohmann::json& reference, ShopState& state);

}  // namespace testshop
