/*
 * Loads fonts from TrueType files, turning a URL into a local path first. Each failure is logged
 * and answered with the system font of the requested size instead of null.
 */
#include "QXControls/Categories/UIFont/UIFont+TTF.h"

#include <filesystem>

#include <glib.h>

#include "foundation/Log.h"

namespace {

constexpr const char* kNotAFileURL =
    "TTF files may only be loaded from local file paths. Remote files must first be cached locally, this "
    "category does not handle such cases natively.\n\n"
    "If, however, the provided URL is indeed a reference to a local file.\n\n"
    "1. Ensure it was created via a method such as [NSURL fileURLWithPath:] and NOT [NSURL URLWithString:].\n\n"
    "2. Ensure the URL returns YES to isFileURL.";

// The file-system path a file URL names (percent escapes decoded); empty for any other URL.
std::string pathOfFileURL(const NSURL& url) {
    if (url.scheme() != "file") return {};
    gchar* path = g_filename_from_uri(url.absoluteString().c_str(), nullptr, nullptr);
    std::string result = path ? path : "";
    g_free(path);
    return result;
}

}  // namespace

std::shared_ptr<UIFont> fontWithTTFAtURL(const std::shared_ptr<NSURL>& url, CGFloat size) {
    std::string path = url ? pathOfFileURL(*url) : std::string();
    if (path.empty()) {
        NSLog("%s", kNotAFileURL);
        return UIFont::systemFontOfSize(size);
    }
    return fontWithTTFAtPath(path, size);
}

std::shared_ptr<UIFont> fontWithTTFAtPath(const std::string& path, CGFloat size) {
    std::error_code error;
    // The error-code overload keeps a failing check from throwing; such a path is reported as not
    // found.
    if (path.empty() || !std::filesystem::exists(path, error)) {
        NSLog("The font at: \"%s\" was not found.", path.c_str());
        return UIFont::systemFontOfSize(size);
    }
    if (auto font = UIFont::fontWithFile(path, size)) return font;
    NSLog("The font at: \"%s\" holds no usable font.", path.c_str());
    return UIFont::systemFontOfSize(size);
}
