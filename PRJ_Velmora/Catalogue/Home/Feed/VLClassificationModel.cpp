/*
 * Fills the section from a record. The banner model is always replaced, and each List record that
 * yields a model is appended to dataSource, which is not cleared first. A non-array List adds
 * nothing.
 */
#include "Catalogue/Home/Feed/VLClassificationModel.h"

#include "Catalogue/Router/VLCellFinder.h"

void VLClassificationModel::modelClassifyDic(const Value& section) {
    ablum = VLCellFinder::modelFromDic(section["Banner"]);
    Value list = section["List"];
    if (!list.isArray()) return;
    for (std::size_t i = 0; i < list.count(); ++i)
        if (auto model = VLCellFinder::modelFromDic(list[i])) dataSource.push_back(std::move(model));
}
