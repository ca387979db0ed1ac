#pragma once
// The run command's main: the application with the delegate the factory makes, in a
// desktop window when a display is there, otherwise its first screen in a PNG.
//
// The window host and SDL live in a library of their own (platform_window), loaded only
// when a display is asked for, so a run without one never loads them.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <functional>
#include <memory>

#include "host/WindowHostOptions.h"

class UIApplicationDelegate;
using MakeApplicationDelegate = std::function<std::shared_ptr<UIApplicationDelegate>()>;

int runInWindow(int argc, char** argv, const MakeApplicationDelegate& makeDelegate, WindowHostOptions options = {});

// What the window library's entry answers when no window could be opened.
constexpr int kNoWindowOpened = -1000;
extern "C" {
// The window library's entry: opens the window, launches the app and runs it; on failure
// sets why and answers kNoWindowOpened before anything was launched.
using RunInWindowEntry = int (*)(int argc, char** argv, const MakeApplicationDelegate& makeDelegate,
                                 const WindowHostOptions& options, std::string& why);
}

VELMORA_PLATFORM_EXPORT_END
