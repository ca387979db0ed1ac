/*
 * Binds remote pictures to image views and buttons by keeping, on the view under one key per kind
 * and control state, a PendingImageLoad with the address and the cache's token. Each public setter
 * works out the ImageFit the view needs and passes it, with a function that sets the picture, to
 * bindRemoteImage. bindRemoteImage cancels the earlier load under that key and answers from memory
 * when it can; otherwise it shows the placeholder and asks the cache. A completion sets its
 * picture only while the object under the key is still the one made for that request, so a newer
 * address wins. cancelImageLoad and imageURL read the same keys.
 */
#include "kits/imagecache/RemoteImage.h"

#include <cmath>

#include "uikit/UIButton.h"
#include "uikit/UIImageView.h"
#include "uikit/UIScreen.h"

namespace {

// The load a view waits for under one key: its address and the cache's token.
class PendingImageLoad : public NSObject {
public:
    PendingImageLoad(std::string url, std::uint64_t token) : url(std::move(url)), token(token) {}
    std::string className() const override { return "PendingImageLoad"; }
    std::string url;
    // Set to 0 for a picture answered from memory and once the completion has run; otherwise it
    // holds what loadImage returned.
    std::uint64_t token;
};

constexpr const char* kPrefix = "imagecache.";

// The key is the prefix, the kind, a dot and the state's number, so each kind and state of a
// button has a slot of its own.
std::string keyFor(const char* kind, UIControlState state) {
    return std::string(kPrefix) + kind + "." + std::to_string(state);
}

// nullptr when nothing is kept under the key, which is how a slot cleared with an empty Value
// reads.
std::shared_ptr<PendingImageLoad> pendingOf(const UIView& view, const std::string& key) {
    return view.associatedObject(std::string_view(key)).objectAs<PendingImageLoad>();
}

using Apply = std::function<void(UIView& view, std::shared_ptr<UIImage> image)>;

// The pixels a picture drawn scaled into the view's bounds can cover at most; whole when
// the view has no size yet.
ImageFit fitOf(const UIView& view) {
    CGSize size = view.bounds().size;
    double scale = UIScreen::mainScreen()->scale();
    // The negated test also turns a NaN size or scale into a whole picture. Example: bounds of 100
    // x 50.3 points at scale 2 ask for 200 x 101 pixels, since 100.6 rounds up.
    if (!(size.width > 0 && size.height > 0 && scale > 0)) return {};
    return {int(std::ceil(size.width * scale)), int(std::ceil(size.height * scale))};
}

// Asks the cache for the copy of the picture that a view filling `size` draws from.
void withScaledCopy(ImageFit& fit, CGSize size, UIViewContentMode mode) {
    // The bounds stay in points; the nonzero screen scale is what asks the decode queue for the
    // scaled copy.
    fit.boundsWidth = size.width;
    fit.boundsHeight = size.height;
    fit.screenScale = UIScreen::mainScreen()->scale();
    fit.contentMode = mode;
}

// A button with an image and no title lays its image view at the picture's size, no
// larger than its content box, unless it stretches the image to fill that box.
ImageFit buttonImageFit(const UIButton& button) {
    ImageFit fit = fitOf(button);
    // A title, image insets or a fill alignment lay the image out other than at its own size in
    // the content box, so only the pixel bound of the whole button is asked.
    if (fit.whole() || !button.currentTitle().empty() || button.attributedTitleForState(button.state()) ||
        button.imageEdgeInsets() != UIEdgeInsetsZero ||
        button.contentHorizontalAlignment() == UIControlContentHorizontalAlignment::Fill ||
        button.contentVerticalAlignment() == UIControlContentVerticalAlignment::Fill)
        return fit;
    // The copy is sized to the content rect rather than the whole bounds, because that box is what
    // bounds the button's image view.
    withScaledCopy(fit, button.contentRectForBounds(button.bounds()).size, UIViewContentMode::ScaleToFill);
    fit.atMostImageSize = true;
    return fit;
}

// Other modes draw the picture at its own size, so their views ask for it whole.
bool scalesItsImage(UIViewContentMode mode) {
    return mode == UIViewContentMode::ScaleToFill || mode == UIViewContentMode::ScaleAspectFit ||
           mode == UIViewContentMode::ScaleAspectFill;
}

// The key must be the one pendingOf reads back; `apply` sets the picture for that kind and state,
// and `fit` is passed both to the memory lookup and to the load.
void bindRemoteImage(const std::shared_ptr<UIView>& view, const std::string& key, const std::string& url, ImageFit fit,
          std::shared_ptr<UIImage> placeholder, const Apply& apply, ImageLoadCompletion completion) {
    if (!view) return;
    // The earlier load under this key is cancelled first so its completion cannot set an older
    // picture after this one.
    if (auto earlier = pendingOf(*view, key)) ImageDownloadCache::shared().cancel(earlier->token);
    view->setAssociatedObject(std::string_view(key), Value());

    auto& cache = ImageDownloadCache::shared();
    // An empty address never reads memory; it falls through to the placeholder and the cache.
    if (auto image = url.empty() ? nullptr : cache.imageFromMemory(url, fit)) {
        // A memory hit still keeps an object with the address, with token 0, so imageURL reports
        // it.
        view->setAssociatedObject(std::string_view(key), Value::object(std::make_shared<PendingImageLoad>(url, 0)));
        apply(*view, image);
        if (completion) completion(image, nullptr, ImageCacheSource::Memory);
        return;
    }
    // The placeholder goes in before loadImage, because a completion that runs before loadImage
    // returns must not be overwritten by it.
    apply(*view, placeholder);
    auto pending = std::make_shared<PendingImageLoad>(url, 0);
    view->setAssociatedObject(std::string_view(key), Value::object(pending));
    // Weak pointers keep the cache's completion from holding the view; the pending object is owned
    // only by the view's slot, so replacing it lets weakPending expire.
    std::weak_ptr<UIView> weakView = view;
    std::weak_ptr<PendingImageLoad> weakPending = pending;
    pending->token = cache.loadImage(url, [weakView, weakPending, key, apply, completion = std::move(completion)](
                                              std::shared_ptr<UIImage> image, std::shared_ptr<NSError> error,
                                              ImageCacheSource source) {
        auto view = weakView.lock();
        auto pending = weakPending.lock();
        // The view went away, or was given another address since.
        if (!view || !pending || pendingOf(*view, key) != pending) return;
        pending->token = 0;
        if (image) {
            apply(*view, image);
            // The new picture can differ in size from the placeholder, and a button sizes its
            // image view from its image.
            view->setNeedsLayout();
        }
        // Also runs for a failure, with a null image, leaving the placeholder shown.
        if (completion) completion(image, error, source);
    }, fit);
}

}  // namespace

void setImageWithURL(const std::shared_ptr<UIImageView>& imageView, const std::string& url,
                     std::shared_ptr<UIImage> placeholder, ImageLoadCompletion completion) {
    ImageFit fit = imageView && scalesItsImage(imageView->contentMode()) ? fitOf(*imageView) : ImageFit{};
    // The copy follows the view's own content mode; a view with no size yet skips this and asks
    // whole.
    if (!fit.whole()) withScaledCopy(fit, imageView->bounds().size, imageView->contentMode());
    bindRemoteImage(imageView, keyFor("view", UIControlStateNormal), url, fit, std::move(placeholder),
         [](UIView& view, std::shared_ptr<UIImage> image) { static_cast<UIImageView&>(view).setImage(std::move(image)); },
         std::move(completion));
}

void setImageWithURL(const std::shared_ptr<UIButton>& button, const std::string& url, UIControlState state,
                     std::shared_ptr<UIImage> placeholder, ImageLoadCompletion completion) {
    // A button shows its image no larger than itself.
    bindRemoteImage(button, keyFor("image", state), url, button ? buttonImageFit(*button) : ImageFit{}, std::move(placeholder),
         [state](UIView& view, std::shared_ptr<UIImage> image) {
             static_cast<UIButton&>(view).setImage(std::move(image), state);
         },
         std::move(completion));
}

void setBackgroundImageWithURL(const std::shared_ptr<UIButton>& button, const std::string& url, UIControlState state,
                               std::shared_ptr<UIImage> placeholder, ImageLoadCompletion completion) {
    // Its background fills it, stretched.
    ImageFit fit = button ? fitOf(*button) : ImageFit{};
    if (!fit.whole()) withScaledCopy(fit, button->bounds().size, UIViewContentMode::ScaleToFill);
    bindRemoteImage(button, keyFor("background", state), url, fit, std::move(placeholder),
         [state](UIView& view, std::shared_ptr<UIImage> image) {
             static_cast<UIButton&>(view).setBackgroundImage(std::move(image), state);
         },
         std::move(completion));
}

// Checks twelve keys: the three kinds in each of the four listed states.
void cancelImageLoad(UIView& view) {
    // Every key this file uses; a button has at most a few states in use.
    for (const char* kind : {"view", "image", "background"})
        for (UIControlState state : {UIControlStateNormal, UIControlStateHighlighted, UIControlStateDisabled,
                                     UIControlStateSelected}) {
            std::string key = keyFor(kind, state);
            if (auto pending = pendingOf(view, key)) {
                ImageDownloadCache::shared().cancel(pending->token);
                view.setAssociatedObject(std::string_view(key), Value());
            }
        }
}

std::string imageURL(const UIView& view) {
    bool isButton = dynamic_cast<const UIButton*>(&view) != nullptr;
    // A button answers for its normal-state image, any other view for its image; background
    // addresses are not reported.
    auto pending = pendingOf(view, keyFor(isButton ? "image" : "view", UIControlStateNormal));
    return pending ? pending->url : std::string();
}
