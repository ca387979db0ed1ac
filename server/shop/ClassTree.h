#pragma once
// The class tree of the demo catalogue as the home tab asks for it: the classes under a
// parent (0 for the top classes), the brands of a top class and the hot words.

#include <cstdint>
#include <string>
#include <vector>

#include "ShopDatabase.h"

namespace testshop {

struct ClassEntry {
    std::int64_t id = 0;
    std::string name, imgUrl, banner;
    std::int64_t bannerClassId = 0;  // a top class's banner opens this tail class's list
};

std::vector<ClassEntry> childClasses(ShopDatabase& database, std::int64_t parentId);
// The class of that id at the level (1 top, 2 sub, 3 tail), if there is one.
bool classExists(ShopDatabase& database, std::int64_t id, int level);
std::vector<std::int64_t> brandsOfTopClass(ShopDatabase& database, std::int64_t topClassId);
std::vector<std::string> hotWords(ShopDatabase& database);

}  // namespace testshop
