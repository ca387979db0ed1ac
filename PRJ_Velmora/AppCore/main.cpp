// Velmora: the application with its delegate, in a window, or without a display its
// first screen rendered to a PNG.

#include "AppCore/AppDelegate/AppDelegate.h"
#include "AppCore/AppDelegate/MainStoryboard.h"
#include "foundation/ProcessExit.h"
#include "host/AppRunner.h"
#include "kits/imagecache/ImageDownloadCache.h"
#include "kits/wechat/WXApi.h"
#include "net/HTTPEngine.h"

int main(int argc, char** argv) {
    WindowHostOptions options;
    // Without a display the picture shows the tabs: the launch overlay's 3 s and fade have passed.
    options.settleSeconds = 4.5;
    // Settled once the replies are in and their pictures drawn.
    options.idle = [] {
        return HTTPEngine::shared().activeCount() == 0 && ImageDownloadCache::shared().loadingCount() == 0;
    };
    int status = runInWindow(
        argc, argv,
        [] {
            // The WeChat stand-in is on this device, so WeChat Pay can be chosen.
            UIApplication::sharedApplication()->setSchemeInstalled(WXApi::kAppScheme, true);
            auto delegate = std::make_shared<AppDelegate>();
            MainStoryboard::instantiateInitialWindow(*delegate);
            return delegate;
        },
        options);
    // The picture queues and the network library's load stop before exit tears libraries down.
    return ProcessExit::finish(status);
}
