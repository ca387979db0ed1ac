/*
 * Turns a shared picture value into the text that a share record keeps for it.
 */
#include "kits/share/SocialShareContent.h"

#include "uikit/graphics/UIImage.h"

std::string describeSharedImage(const Value& image) {
    if (image.isText()) return image.text();
    if (auto picture = image.objectAs<UIImage>()) {
        if (!picture->name().empty()) return picture->name();
        // An unnamed image is described by its size cut to whole points; 120.7 by 80.2 gives
        // "image 120x80".
        CGSize size = picture->size();
        return "image " + std::to_string(static_cast<int>(size.width)) + "x" +
               std::to_string(static_cast<int>(size.height));
    }
    // Absent and null give the empty text; any other value falls back to its own description.
    if (image.isAbsent() || image.isNull()) return {};
    return image.description();
}
