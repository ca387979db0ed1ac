#pragma once
// The app's sandbox: a home folder with Documents, Library (Caches, Preferences) and
// tmp, and the folder of the app's bundled resources.
//
// The home is chosen by the host: setHomeDirectory(), else the environment variable
// VELMORA_HOME, else ~/.local/share/Velmora. Tests take a fresh one with
// useTemporaryHome(). Resources: setResourcePath(), else VELMORA_RESOURCES, else the
// "Resources" folder next to the executable.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <string>

class Sandbox {
public:
    static std::string homeDirectory();
    static void setHomeDirectory(const std::string& path);
    // Makes a new empty home under the system's temporary folder and uses it; it is
    // removed when the process ends.
    static std::string useTemporaryHome();

    static std::string documentsDirectory();     // <home>/Documents
    static std::string libraryDirectory();       // <home>/Library
    static std::string cachesDirectory();        // <home>/Library/Caches
    static std::string preferencesDirectory();   // <home>/Library/Preferences
    static std::string applicationsDirectory();  // <home>/Applications
    static std::string temporaryDirectory();     // <home>/tmp/ (with the trailing slash)

    static std::string resourcePath();
    static void setResourcePath(const std::string& path);
    // A file of the app's resources, or the empty text when it is not there.
    static std::string pathForResource(const std::string& name, const std::string& type = {});
};

// Platform-named shortcuts.
inline std::string NSHomeDirectory() { return Sandbox::homeDirectory(); }
inline std::string NSTemporaryDirectory() { return Sandbox::temporaryDirectory(); }

VELMORA_PLATFORM_EXPORT_END
