#pragma once
// A class section of the home feed and of a category page: a banner and a row of items,
// each the content model of its record.

#include <memory>
#include <vector>

#include "foundation/Value.h"

class VLShopping;

class VLClassificationModel : public NSObject {
public:
    std::string className() const override { return "VLClassificationModel"; }

    // {Banner: record, List: [record...]}; list records that yield no model are skipped.
    void modelClassifyDic(const Value& section);

    std::shared_ptr<NSObject> ablum;  // the banner, from Banner
    std::shared_ptr<VLShopping> shop;
    std::vector<std::shared_ptr<NSObject>> dataSource;  // the items, from List, in order
};
