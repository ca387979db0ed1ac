#pragma once
// One top class of the find-goods tab: its name and the tail classes shown as tiles, each
// a goods list filtered by that class.

#include <memory>
#include <string>
#include <vector>

#include "Catalogue/Router/VLAlbumModel.h"

class VLGoodsClassModel : public NSObject {
public:
    std::string className() const override { return "VLGoodsClassModel"; }

    // The most tail classes a class takes from a reply, far beyond any class: the grid lays
    // out a tile for each, so the rest of a class that claims more are left out with a line.
    static constexpr std::size_t kMaxTailClasses = 1000;

    std::string name;
    std::vector<std::shared_ptr<VLAlbumModel>> goodsClassArray;  // each of type 30
    std::string good;                                            // not filled

    // A class {Name, TailClasses: [{Name, ImgUrl, ID}]}; nullptr unless a dictionary.
    static std::shared_ptr<VLGoodsClassModel> modelGoodsClassDic(const Value& entry);
    // Entries that are not dictionaries are skipped; the earlier entries go. At most
    // kMaxTailClasses are kept.
    void fillGoodsClassDic(const Value& entry);
};
