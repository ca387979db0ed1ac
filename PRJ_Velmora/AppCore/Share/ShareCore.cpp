/*
 * Connects the app to the shared share library. Each public call runs initialize before reaching
 * the library, and most take an app share index that platformTypeChanged turns into a library
 * code. A share builds a SocialShareContent from a ShareObj, with the text picked per target, and
 * first fetches a picture given as an http text. Web parameters become a ShareObj first and go to
 * the share sheet when no target is named.
 */
#include "AppCore/Share/ShareCore.h"

#include "AppCore/Config/VLAppConfig.h"
#include "AppCore/Share/ShareCore+UI.h"
#include "AppCore/Share/ShareObj.h"
#include "foundation/Log.h"
#include "kits/share/ShareLibrary.h"
#include "kits/imagecache/ImageDownloadCache.h"
#include "uikit/graphics/UIImage.h"

namespace {

// The library calls this for each registered platform and fills it from the app configuration; a
// type without a case leaves config as it came in.
void configurePlatform(int platformType, ShareLibrary::PlatformConfig& config) {
    const VLAppConfig& app = VLAppConfig::sharedInstance();
    switch (platformType) {
        case SocialPlatformTypeSinaWeibo:
            config = {app.weiboAppKey(), app.weiboAppSecret(), app.weiboRedirectURL(), "both"};
            break;
        case SocialPlatformTypeTencentWeibo:
            config = {app.tencentWeiboAppKey(), app.tencentWeiboAppSecret(), app.tencentWeiboRedirectURL(), ""};
            break;
        case SocialPlatformTypeWechat: config = {app.weChatAppId(), app.weChatAppSecret(), "", ""}; break;
        case SocialPlatformTypeQQ: config = {app.qqAppId(), app.qqAppKey(), "", "both"}; break;
        default: break;
    }
}

// The sign-in scopes requested on each authorisation, built anew per call.
Value authorizationSettings() {
    return Value::dictionary(
        {{"scopes", Value::array({Value("get_info"), Value("get_user_info"), Value("get_simple_userinfo")})}});
}

// The text each target gets: Weibo the title and the page, Moments the title, the
// others the body.
std::string shareTextFor(const ShareObj& object) {
    switch (object.platform()) {
        // Weibo gets the title, then a space and the page when there is one: title "Sale" with
        // page "P" gives "Sale P", and with no page just "Sale".
        case 3: {
            const std::string url = object.shareUrl() ? object.shareUrl()->absoluteString() : std::string();
            return url.empty() ? object.shareSubject() : object.shareSubject() + " " + url;
        }
        case 2: return object.shareSubject();
        default: return object.shareText();
    }
}

void shareNow(int platform, const SocialShareContent& content, const ShareCore::ShareBlock& completion) {
    ShareLibrary::shared().share(ShareCore::platformTypeChanged(platform), content, completion);
}

// A match must be exact, so a name with different casing gives -1 and opens the sheet.
int platformIndexFromText(const std::string& text) {
    if (text == "FSocialSnsTypeQQ") return 0;
    if (text == "FSocialSnsTypeWechatSession") return 1;
    if (text == "FSocialSnsTypeWechatTimeline") return 2;
    if (text == "FSocialSnsTypeSinaWeibo") return 3;
    return -1;  // "FSocialSnsTypeAll" and anything unknown
}

// A missing or non-text parameter reads as an empty text.
std::string textOf(const Value& value) { return value.isText() ? value.text() : std::string(); }

}  // namespace

void ShareCore::initialize() {
    ShareLibrary& library = ShareLibrary::shared();
    // When the app is already registered, a later call does nothing, so every public call can
    // safely run it first.
    if (library.isRegistered()) return;
    // The stand-in library carries its own QQ and WeChat connections: nothing to import.
    library.registerApp(VLAppConfig::sharedInstance().shareAppKey(),
                        {SocialPlatformTypeSinaWeibo, SocialPlatformTypeTencentWeibo, SocialPlatformTypeWechat,
                         SocialPlatformTypeQQ},
                        nullptr, configurePlatform);
}

// Any index outside 0 to 4, including -1, gives the unknown code.
int ShareCore::platformTypeChanged(int platform) {
    switch (platform) {
        case 0: return SocialPlatformTypeQQ;
        case 1: return SocialPlatformTypeWechatSession;
        case 2: return SocialPlatformTypeWechatTimeline;
        case 3: return SocialPlatformTypeSinaWeibo;
        case 4: return SocialPlatformTypeQZone;
        default: return SocialPlatformTypeUnknown;
    }
}

void ShareCore::oauthWithPlatform(int platform, StateBlock completion) {
    oauthWithPlatformType(platformTypeChanged(platform), std::move(completion));
}

// Takes a library code as it is; oauthWithPlatform converts an app index to one first.
void ShareCore::oauthWithPlatformType(int platformType, StateBlock completion) {
    initialize();
    ShareLibrary::shared().authorize(platformType, authorizationSettings(), std::move(completion));
}

void ShareCore::unOauthWithPlatform(int platform) {
    initialize();
    ShareLibrary::shared().cancelAuthorize(platformTypeChanged(platform));
}

bool ShareCore::isOauthWithPlatform(int platform) {
    initialize();
    return ShareLibrary::shared().hasAuthorized(platformTypeChanged(platform));
}

void ShareCore::getUserInfo(int platform, StateBlock completion) {
    getUserInfoWithPlatformType(platformTypeChanged(platform), std::move(completion));
}

void ShareCore::getUserInfoWithPlatformType(int platformType, StateBlock completion) {
    initialize();
    ShareLibrary::shared().getUserInfo(platformType, std::move(completion));
}

void ShareCore::postSnsWithObject(const std::shared_ptr<ShareObj>& object, ShareBlock completion) {
    // A null payload ends here with no completion.
    if (!object) return;
    initialize();
    SocialShareContent content;
    content.text = shareTextFor(*object);
    content.images = {object->shareImage()};
    content.url = object->shareUrl() ? object->shareUrl()->absoluteString() : std::string();
    content.title = object->shareSubject();
    content.type = SocialContentType::Auto;
    const int platform = object->platform();

    const Value& image = object->shareImage();
    // Only a text containing "http" anywhere is fetched first; a picture object, a name or an
    // empty value is shared at once.
    if (!(image.isText() && image.text().find("http") != std::string::npos)) {
        shareNow(platform, content, completion);
        return;
    }
    // The share's picture goes first: every other picture waiting for the cache is let go.
    auto& cache = ImageDownloadCache::shared();
    cache.cancelAll();
    // The closure holds copies of platform, content and completion, so the share can run after
    // this call has returned.
    cache.loadImage(image.text(), [platform, content, completion](std::shared_ptr<UIImage> picture,
                                                                  std::shared_ptr<NSError> error, ImageCacheSource) {
        // On failure, the reason is logged and the completion is never called.
        if (!picture) {
            NSLog("ShareCore: the picture to share could not be fetched (%s)",
                  error ? error->localizedDescription().c_str() : "no picture");
            return;
        }
        shareNow(platform, content, completion);
    });
}

void ShareCore::postWebSnsWithParameters(const Value& parameters, ShareBlock completion) {
    auto object = std::make_shared<ShareObj>();
    // Missing keys read as empty texts, and an absent or unrecognised platform text becomes -1.
    object->setPlatform(platformIndexFromText(textOf(parameters["platform"])));
    object->setShareSubject(textOf(parameters["title"]));
    object->setShareText(textOf(parameters["content"]));
    object->setShareImage(parameters["image"]);
    object->setShareUrl(NSURL::URLWithString(textOf(parameters["webUrl"])));
    // The sheet opens over the key window, and this completion is dropped.
    if (object->platform() == -1) {
        presentShareActionSheet(nullptr, object);
        return;
    }
    postSnsWithObject(object, std::move(completion));
}
