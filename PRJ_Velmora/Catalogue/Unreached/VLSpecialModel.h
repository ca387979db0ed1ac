#pragma once
// A special-topic record. It reads nothing yet: no screen shows special topics.

#include <memory>

#include "foundation/Value.h"

class VLSpecialModel : public NSObject {
public:
    std::string className() const override { return "VLSpecialModel"; }
    // nullptr unless a dictionary.
    static std::shared_ptr<VLSpecialModel> modelSpecialDic(const Value& entry) {
        if (!entry.isDictionary()) return nullptr;
        auto model = std::make_shared<VLSpecialModel>();
        model->fillSpecialDic(entry);
        return model;
    }
    void fillSpecialDic(const Value&) {}
};
