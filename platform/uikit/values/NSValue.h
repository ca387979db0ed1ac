#pragma once
// A geometry value boxed as an object, for user-info dictionaries (the keyboard's
// frames, a picker's crop rectangle). Reading a value of another kind gives zero.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <memory>

#include "foundation/Value.h"
#include "uikit/CGGeometry.h"

class NSValue : public NSObject {
public:
    static Value valueWithCGRect(CGRect rect);
    static Value valueWithCGPoint(CGPoint point);
    static Value valueWithCGSize(CGSize size);

    std::string className() const override { return "NSValue"; }
    std::string description() const override;
    bool isEqual(const NSObject& other) const override;

    CGRect CGRectValue() const { return rect_; }
    CGPoint CGPointValue() const { return rect_.origin; }
    CGSize CGSizeValue() const { return rect_.size; }

    explicit NSValue(CGRect rect) : rect_(rect) {}

private:
    CGRect rect_;
};

// The rectangle in a boxed value; the zero rectangle for anything else.
CGRect CGRectFromValue(const Value& value);

VELMORA_PLATFORM_EXPORT_END
