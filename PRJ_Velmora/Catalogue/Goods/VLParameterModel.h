#pragma once
// One parameter row of the goods page: {Name, Value}, with the height its value takes.

#include <memory>
#include <optional>
#include <string>

#include "foundation/Value.h"

class VLParameterModel : public NSObject {
public:
    std::string className() const override { return "VLParameterModel"; }

    std::optional<std::string> name;
    std::optional<std::string> value;
    double valueHeight = 0;  // value in 14-pt text at screen width − 135, plus 15

    // nullptr unless the row is a dictionary.
    static std::shared_ptr<VLParameterModel> modelParameterDic(const Value& row);
    void fillParameterDic(const Value& row);
};
