/*
 * Resolves the app's home and resource folders, keeping each in one mutex-guarded pair of strings
 * that is filled from the environment on first use unless a setter has already stored a path. The
 * folder accessors build paths under the home and create them when asked for, except
 * applicationsDirectory, which is never created. useTemporaryHome makes a fresh folder with
 * mkdtemp, records it and registers an exit hook that deletes every recorded home.
 */
#include "foundation/Sandbox.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "foundation/Log.h"

namespace fs = std::filesystem;

namespace {
// Both strings are guarded by the mutex; an empty string means the root has not been resolved yet.
struct Roots {
    std::mutex mutex;
    std::string home;
    std::string resources;
};
Roots& roots() {
    // Allocated and never freed, so it stays usable in exit-time handlers such as
    // removeTemporaryHomes.
    static Roots* r = new Roots();
    return *r;
}

// Empty variables are skipped like unset ones. Only VELMORA_HOME is used as it stands; the others
// get a subfolder, e.g. HOME=/home/a alone gives /home/a/.local/share/Velmora.
std::string defaultHome() {
    if (const char* env = std::getenv("VELMORA_HOME"); env && *env) return env;
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) return std::string(data) + "/Velmora";
    if (const char* user = std::getenv("HOME"); user && *user) return std::string(user) + "/.local/share/Velmora";
    return (fs::temp_directory_path() / "Velmora").string();
}

std::string defaultResources() {
    if (const char* env = std::getenv("VELMORA_RESOURCES"); env && *env) return env;
    std::error_code ec;
    auto exe = fs::read_symlink("/proc/self/exe", ec);
    // Falls back to a relative path, which the file calls later resolve against the current
    // working directory.
    if (ec) return "Resources";
    return (exe.parent_path() / "Resources").string();
}

// Folders are made when first asked for, as the platform's sandbox always has them.
std::string ensured(const std::string& path) {
    // A failure is only logged, and the path is returned anyway; a folder that already exists is
    // not an error.
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec) NSLog("Sandbox: cannot create %s: %s", path.c_str(), ec.message().c_str());
    return path;
}
}  // namespace

std::string Sandbox::homeDirectory() {
    auto& r = roots();
    std::lock_guard lock(r.mutex);
    // Setting an empty path makes the next call resolve the home from the environment again.
    if (r.home.empty()) r.home = defaultHome();
    return r.home;
}

void Sandbox::setHomeDirectory(const std::string& path) {
    auto& r = roots();
    std::lock_guard lock(r.mutex);
    r.home = path;
}

namespace {
std::vector<std::string>& temporaryHomes() {
    static auto* homes = new std::vector<std::string>();
    return *homes;
}
// Runs at process exit; a home that cannot be removed is skipped without a message.
void removeTemporaryHomes() {
    auto& r = roots();
    std::lock_guard lock(r.mutex);
    for (auto& home : temporaryHomes()) {
        std::error_code ec;
        fs::remove_all(home, ec);
    }
    temporaryHomes().clear();
}
}  // namespace

std::string Sandbox::useTemporaryHome() {
    std::string pattern = (fs::temp_directory_path() / "velmora-home-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX inside the string's buffer; on failure the current home
    // stays and is returned.
    if (!mkdtemp(pattern.data())) {
        NSLog("Sandbox: cannot make a temporary home");
        return homeDirectory();
    }
    {
        auto& r = roots();
        std::lock_guard lock(r.mutex);
        // The list is emptied only by the hook itself, so the hook is registered once, with the
        // first home.
        if (temporaryHomes().empty()) std::atexit(removeTemporaryHomes);
        temporaryHomes().push_back(pattern);
    }
    // Called after the block above releases the lock, because setHomeDirectory takes the same
    // non-recursive mutex.
    setHomeDirectory(pattern);
    return pattern;
}

std::string Sandbox::documentsDirectory() { return ensured(homeDirectory() + "/Documents"); }
std::string Sandbox::libraryDirectory() { return ensured(homeDirectory() + "/Library"); }
std::string Sandbox::cachesDirectory() { return ensured(homeDirectory() + "/Library/Caches"); }
std::string Sandbox::preferencesDirectory() { return ensured(homeDirectory() + "/Library/Preferences"); }
std::string Sandbox::applicationsDirectory() { return homeDirectory() + "/Applications"; }
// The slash is added after ensured, so callers can append a file name directly.
std::string Sandbox::temporaryDirectory() { return ensured(homeDirectory() + "/tmp") + "/"; }

std::string Sandbox::resourcePath() {
    auto& r = roots();
    std::lock_guard lock(r.mutex);
    if (r.resources.empty()) r.resources = defaultResources();
    return r.resources;
}

void Sandbox::setResourcePath(const std::string& path) {
    auto& r = roots();
    std::lock_guard lock(r.mutex);
    r.resources = path;
}

std::string Sandbox::pathForResource(const std::string& name, const std::string& type) {
    if (name.empty()) return {};
    // E.g. name "icon" with type "png" looks for <resources>/icon.png; an error from exists counts
    // as missing.
    std::string file = type.empty() ? name : name + "." + type;
    std::string path = resourcePath() + "/" + file;
    std::error_code ec;
    return fs::exists(path, ec) ? path : std::string();
}
