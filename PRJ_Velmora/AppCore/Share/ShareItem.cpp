/*
 * Builds share sheet targets; the by-name form loads the icon with UIImage::imageNamed and then
 * goes through initWithImage.
 */
#include "AppCore/Share/ShareItem.h"

#include "uikit/graphics/UIImage.h"

std::shared_ptr<ShareItem> ShareItem::initWithImage(std::shared_ptr<UIImage> image, std::string title, int platform) {
    return std::make_shared<ShareItem>(std::move(image), std::move(title), platform);
}

std::shared_ptr<ShareItem> ShareItem::initWithImageName(const std::string& imageName, std::string title, int platform) {
    return initWithImage(UIImage::imageNamed(imageName), std::move(title), platform);
}
