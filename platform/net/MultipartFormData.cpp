#include "net/MultipartFormData.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include <curl/curl.h>

namespace {

std::string lowercase(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// The type a file is sent with, from its extension; anything unknown goes as bytes.
std::string mimeTypeForPath(const std::string& path) {
    static const std::pair<const char*, const char*> kTypes[] = {
        {"jpg", "image/jpeg"}, {"jpeg", "image/jpeg"}, {"png", "image/png"},      {"gif", "image/gif"},
        {"webp", "image/webp"}, {"txt", "text/plain"}, {"json", "application/json"}, {"html", "text/html"},
        {"mp4", "video/mp4"},  {"mov", "video/quicktime"},
    };
    auto dot = path.find_last_of('.');
    auto slash = path.find_last_of('/');
    // A dot before the last slash belongs to a directory, so "dir.v2/notes" has no extension and
    // is sent as application/octet-stream.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "application/octet-stream";
    // Lowercased so that "PHOTO.JPG" matches the "jpg" entry.
    std::string ext = lowercase(path.substr(dot + 1));
    for (auto& [e, type] : kTypes)
        if (ext == e) return type;
    return "application/octet-stream";
}

std::string pathFromFileURL(const std::string& pathOrURL) {
    constexpr std::string_view kScheme = "file://";
    if (pathOrURL.rfind(kScheme, 0) != 0) return pathOrURL;
    std::string rest = pathOrURL.substr(kScheme.size());
    if (rest.rfind("localhost/", 0) == 0) rest.erase(0, 9);
    int length = 0;
    // Percent escapes are decoded, so "%20" becomes a space; if curl returns nothing, the
    // undecoded text is used as the path.
    char* decoded = curl_easy_unescape(nullptr, rest.c_str(), static_cast<int>(rest.size()), &length);
    std::string path = decoded ? std::string(decoded, length) : rest;
    curl_free(decoded);
    return path;
}

}  // namespace

void MultipartFormData::appendPartWithFormData(std::string data, std::string name) {
    parts_.push_back({std::move(name), std::move(data), {}, {}});
}

void MultipartFormData::appendPartWithFileData(std::string data, std::string name, std::string fileName,
                                               std::string mimeType) {
    parts_.push_back({std::move(name), std::move(data), std::move(fileName), std::move(mimeType)});
}

void MultipartFormData::appendPartWithFileData(const Bytes& data, std::string name, std::string fileName,
                                               std::string mimeType) {
    appendPartWithFileData(std::string(data.begin(), data.end()), std::move(name), std::move(fileName),
                           std::move(mimeType));
}

bool MultipartFormData::appendPartWithFileURL(const std::string& pathOrFileURL, std::string name,
                                              std::shared_ptr<NSError>* error) {
    std::string path = pathFromFileURL(pathOrFileURL);
    std::error_code ec;
    // With the error_code overload, a missing or unreadable path reads as false instead of
    // throwing, and so does a directory.
    bool readable = std::filesystem::is_regular_file(path, ec);
    std::ifstream in;
    std::string data;
    if (readable) {
        in.open(path, std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        // A failed open leaves is_open false, and bad() catches a read that broke partway, so
        // neither appends a partial part.
        readable = in.is_open() && !in.bad();
        data = content.str();
    }
    if (!readable) {
        if (error)
            *error = NSError::withDescription(NSCocoaErrorDomain, NSFileReadNoSuchFileError,
                                              "The file \u201c" + path + "\u201d could not be read.");
        return false;
    }
    auto slash = path.find_last_of('/');
    std::string fileName = slash == std::string::npos ? path : path.substr(slash + 1);
    parts_.push_back({std::move(name), std::move(data), fileName, mimeTypeForPath(path)});
    return true;
}
