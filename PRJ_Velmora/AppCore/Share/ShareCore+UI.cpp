/*
 * Opens the share sheet: showShareActionSheet passes the key window to showShareActionSheetFrom,
 * which builds a payload with platform -1 for presentShareActionSheet, and each call presents a
 * new sheet.
 */
#include "AppCore/Share/ShareCore+UI.h"

#include "AppCore/Share/ShareActionSheet.h"
#include "AppCore/Share/ShareObj.h"
#include "foundation/NSURL.h"
#include "uikit/UIApplication.h"
#include "uikit/UIWindow.h"

void presentShareActionSheet(const std::shared_ptr<UIView>& view, const std::shared_ptr<ShareObj>& object) {
    std::shared_ptr<UIView> host = view;
    // Without a view, the key window hosts the sheet; with neither, no sheet is made.
    if (!host) host = UIApplication::sharedApplication()->keyWindow();
    if (!host) return;
    ShareActionSheet::init()->presentFrom(host, object);
}

void showShareActionSheetFrom(const std::shared_ptr<UIView>& view, const std::string& text, const Value& image,
                              const std::string& url, const std::string& title) {
    // Unlike presentShareActionSheet, a missing view here shows nothing rather than falling back
    // to the key window.
    if (!view) return;
    auto object = std::make_shared<ShareObj>();
    object->setPlatform(-1);
    object->setShareSubject(title);
    object->setShareText(text);
    object->setShareImage(image);
    object->setShareUrl(NSURL::URLWithString(url));
    presentShareActionSheet(view, object);
}

void showShareActionSheet(const std::string& text, const Value& image, const std::string& url,
                          const std::string& title) {
    auto window = UIApplication::sharedApplication()->keyWindow();
    if (window) showShareActionSheetFrom(window, text, image, url, title);
}
