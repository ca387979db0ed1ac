#include "host/AppRunner.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "foundation/RunLoop.h"
#include "foundation/Sandbox.h"
#include "host/FirstScreen.h"
#include "host/LaunchHeap.h"
#include "render/Renderer.h"
#include "uikit/UIApplication.h"
#include "uikit/UIApplicationLaunchOptions.h"
#include "uikit/UIScreen.h"
#include "uikit/graphics/TextEngine.h"

namespace {

constexpr const char* kWindowLibrary = "libplatform_window.so";

bool hasEnv(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// The window library: by the search path first, then next to the executable's libraries.
void* loadWindowLibrary(std::string& why) {
    if (void* library = dlopen(kWindowLibrary, RTLD_NOW | RTLD_LOCAL)) return library;
    why = dlerror();
    std::error_code error;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return nullptr;
    auto beside = exe.parent_path().parent_path() / "lib" / kWindowLibrary;
    if (void* library = dlopen(beside.c_str(), RTLD_NOW | RTLD_LOCAL)) return library;
    return nullptr;
}

int runWindowed(int argc, char** argv, const MakeApplicationDelegate& makeDelegate, const WindowHostOptions& options,
                std::string& why) {
    void* library = loadWindowLibrary(why);
    if (!library) return kNoWindowOpened;
    auto entry = reinterpret_cast<RunInWindowEntry>(dlsym(library, "velmoraRunInWindow"));
    if (!entry) {
        why = dlerror();
        return kNoWindowOpened;
    }
    return entry(argc, argv, makeDelegate, options, why);
}

// An app that carries its own font configuration (Fonts/fonts.conf among its resources)
// finds and matches its fonts with that one, before any text is laid out.
void useAppFontConfiguration() {
    std::string path = Sandbox::resourcePath() + "/Fonts/fonts.conf";
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error)) TextEngine::useFontConfiguration(path);
}

}  // namespace

int runInWindow(int argc, char** argv, const MakeApplicationDelegate& makeDelegate, WindowHostOptions options) {
    prepareLaunchHeap();
    useAppFontConfiguration();
    if (!(options.size.width > 0 && options.size.height > 0)) options.size = {375, 667};
    std::string why;
    // SDL_VIDEODRIVER asks for a driver by name (tests ask for the off-screen one).
    if (hasEnv("DISPLAY") || hasEnv("WAYLAND_DISPLAY") || hasEnv("SDL_VIDEODRIVER")) {
        int code = runWindowed(argc, argv, makeDelegate, options, why);
        if (code != kNoWindowOpened) return code;
    }
    if (options.starting) options.starting();
    // Headless: the clock is manual from the real time on, so timers such as the launch
    // overlay's pass at once while dates and signatures stay current.
    RunLoop::main().setClock(std::make_shared<ManualClock>(SystemClock().now()));
    UIScreen::mainScreen()->setBounds({{0, 0}, options.size});
    UIScreen::mainScreen()->setScale(2);
    Renderer renderer(2);
    auto app = UIApplication::sharedApplication();
    if (makeDelegate) app->setDelegate(makeDelegate());
    app->launch(UIApplicationLaunchOptionsFromArguments(argc, argv));
    return writeFirstScreen(why, options, renderer);
}
