/*
 * Boxes one CGRect in an object. Points and sizes are stored as rectangles whose other half is
 * zero, so a point equals a rectangle at that origin with zero size, and description always prints
 * an NSRect.
 */
#include "uikit/values/NSValue.h"

#include <cstdio>

Value NSValue::valueWithCGRect(CGRect rect) { return Value::object(std::make_shared<NSValue>(rect)); }
Value NSValue::valueWithCGPoint(CGPoint point) { return valueWithCGRect({point, {0, 0}}); }
Value NSValue::valueWithCGSize(CGSize size) { return valueWithCGRect({{0, 0}, size}); }

std::string NSValue::description() const {
    char text[128];
    std::snprintf(text, sizeof text, "NSRect: {{%g, %g}, {%g, %g}}", rect_.origin.x, rect_.origin.y, rect_.size.width,
                  rect_.size.height);
    return text;
}

bool NSValue::isEqual(const NSObject& other) const {
    auto value = dynamic_cast<const NSValue*>(&other);
    // Only another NSValue can be equal, and only with the same rectangle.
    return value && value->rect_ == rect_;
}

CGRect CGRectFromValue(const Value& value) {
    if (auto boxed = value.objectAs<NSValue>()) return boxed->CGRectValue();
    return CGRectZero;
}
