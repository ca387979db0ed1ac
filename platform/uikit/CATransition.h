#pragma once
// A transition animation on a layer: for its duration the layer's new look cross-fades
// from what was on screen there before (the fade type, the only one drawn).

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <memory>
#include <string>

#include "foundation/Value.h"
#include "uikit/CAMediaTiming.h"

class CATransition : public NSObject {
public:
    static std::shared_ptr<CATransition> animation() { return std::make_shared<CATransition>(); }
    std::string className() const override { return "CATransition"; }

    std::string type = "fade";
    double duration = 0.25;
    CAMediaTimingFunction timingFunction = CAMediaTimingFunction::Default;
    double beginTime = 0;  // run-loop clock; set when added to a layer
};

VELMORA_PLATFORM_EXPORT_END
