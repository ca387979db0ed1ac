#pragma once
// The router's table: which board opens each kind of content model. One entry per model
// class; boards of later work replace their entry's factory here and nowhere else.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Value.h"

class UIViewController;

struct VLContentRoute {
    std::string modelClass;  // className() of the content model
    std::function<std::shared_ptr<UIViewController>(const std::shared_ptr<NSObject>& model)> makeBoard;
};

const std::vector<VLContentRoute>& vlContentRoutes();
