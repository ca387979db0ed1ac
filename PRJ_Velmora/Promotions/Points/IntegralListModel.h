#pragma once
// One line of the points bill: when, what for, and the points gained or spent, as sent.

#include <memory>
#include <string>

#include "foundation/Value.h"

class IntegralListModel : public NSObject {
public:
    // A new model from a bill record; nothing for anything but a dictionary.
    static std::shared_ptr<IntegralListModel> ModesDataWithDic(const Value& record);
    std::string className() const override { return "IntegralListModel"; }
    void analizeModesDataWithDic(const Value& record);

    std::string goodsDate;  // CreateTime
    std::string points;     // Point
    std::string goodsName;  // Memo
};
