#include "kits/navbar/UINavigationBar+BackgroundHidden.h"

#include <cairo.h>

#include "uikit/UINavigationBar.h"
#include "uikit/graphics/UIImage.h"

namespace {
// What the bar showed before hiding, restored on showing. Distinct addresses are the keys.
const int kSavedBackgroundKey = 0;
const int kSavedShadowKey = 0;
const int kHiddenKey = 0;

// An image of no pixels: as a background it draws nothing, as a shadow it hides the hairline.
std::shared_ptr<UIImage> emptyImage() {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 0, 0);
    auto image = std::make_shared<UIImage>(surface, 1);
    cairo_surface_destroy(surface);
    return image;
}

std::shared_ptr<UIImage> savedImage(const UINavigationBar& bar, const void* key) {
    return bar.associatedObject(key).objectAs<UIImage>();
}
}  // namespace

void setBackgroundHidden(UINavigationBar& bar, bool hidden) {
    if (hidden == isBackgroundHidden(bar)) return;
    if (hidden) {
        bar.setAssociatedObject(&kSavedBackgroundKey, Value::object(bar.backgroundImageForBarMetrics()));
        bar.setAssociatedObject(&kSavedShadowKey, Value::object(bar.shadowImage()));
        bar.setAssociatedObject(&kHiddenKey, Value::boolean(true));
        bar.setBackgroundImage(emptyImage());
        bar.setShadowImage(emptyImage());
    } else {
        bar.setBackgroundImage(savedImage(bar, &kSavedBackgroundKey));
        bar.setShadowImage(savedImage(bar, &kSavedShadowKey));
        for (const int* key : {&kSavedBackgroundKey, &kSavedShadowKey, &kHiddenKey})
            bar.setAssociatedObject(key, Value());
    }
}

bool isBackgroundHidden(const UINavigationBar& bar) { return bar.associatedObject(&kHiddenKey).boolValue(); }
