/*
 * Maps image names to files under the sandbox's resource folder. The first lookup for a folder
 * walks it once into files_. Each image is keyed by its lower-case name and by its path inside the
 * folder, without scale suffix or extension, and only the best-ranked file per key is kept.
 * imageNamed turns a name into the same kind of key, decodes the file and caches the image under
 * the name exactly as asked.
 */
#include "uikit/graphics/ResourceImages.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <set>

#include "foundation/Sandbox.h"
#include "uikit/graphics/UIImage.h"

namespace fs = std::filesystem;

namespace {

std::string lowerName(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

bool isImageExtension(const std::string& ext) {
    return ext == ".svg" || ext == ".png" || ext == ".jpg" || ext == ".jpeg";
}

// "icon@2x.png" -> ("icon", 2)
std::pair<std::string, int> stemAndScale(std::string stem) {
    for (int scale : {2, 3}) {
        // Builds "@2x" or "@3x". The stem must be longer than the suffix, so a file named just
        // "@2x" keeps that name at scale 1.
        const std::string suffix{'@', char('0' + scale), 'x'};
        if (stem.size() > suffix.size() && stem.compare(stem.size() - suffix.size(), suffix.size(), suffix) == 0)
            return {stem.substr(0, stem.size() - suffix.size()), scale};
    }
    return {stem, 1};
}

// An SVG picture is sharp at every scale; among bitmaps the screen's scale is best.
int rankOf(const std::string& ext, int scale) {
    if (ext == ".svg") return 4;
    return scale == 2 ? 3 : scale == 3 ? 2 : 1;
}

}  // namespace

ResourceImages& ResourceImages::shared() {
    static ResourceImages images;
    return images;
}

void ResourceImages::useFolder(const std::string& folder) {
    folder_ = folder;
    indexed_ = false;
    files_.clear();
    cache_.clear();
}

void ResourceImages::buildIndex() {
    // Set before the walk, so a missing or unreadable folder is not walked again on every lookup
    // until useFolder resets the flag.
    indexed_ = true;
    std::error_code error;
    if (folder_.empty() || !fs::is_directory(folder_, error)) return;
    // The walk yields paths under the folder as given, so names inside it come by
    // comparing the words of the paths (no file-system look-up per picture).
    const fs::path root = fs::path(folder_).lexically_normal();
    fs::recursive_directory_iterator it(folder_, fs::directory_options::skip_permission_denied, error), end;
    for (; !error && it != end; it.increment(error)) {
        if (!it->is_regular_file(error)) continue;
        fs::path path = it->path();
        if (!isImageExtension(lowerName(path.extension().string()))) continue;
        auto [stem, scale] = stemAndScale(path.stem().string());
        Candidate candidate{path.string(), rankOf(lowerName(path.extension().string()), scale)};
        // Found by plain name, and by its path inside the folder.
        fs::path relative = path.parent_path().lexically_normal().lexically_relative(root) / stem;
        for (const std::string& key : {lowerName(stem), lowerName(relative.generic_string())}) {
            auto found = files_.find(key);
            if (found == files_.end() || found->second.rank < candidate.rank) files_[key] = candidate;
        }
    }
}

std::shared_ptr<UIImage> ResourceImages::imageNamed(const std::string& name) {
    // Checked on every call, so a changed resource folder empties the index and the cache before
    // any lookup.
    if (std::string folder = Sandbox::resourcePath(); folder != folder_) useFolder(folder);
    if (auto cached = cache_.find(name); cached != cache_.end()) return cached->second;
    if (!indexed_) buildIndex();
    std::string key = name;
    fs::path asPath(name);
    if (isImageExtension(lowerName(asPath.extension().string()))) key = (asPath.parent_path() / asPath.stem()).generic_string();
    key = lowerName(stemAndScale(key).first);

    std::shared_ptr<UIImage> image;
    if (auto file = files_.find(key); file != files_.end()) image = UIImage::imageWithContentsOfFile(file->second.path);
    if (!image) {
        std::fprintf(stderr, "UIImage: no image named \"%s\" in %s\n", name.c_str(),
                     folder_.empty() ? "(no resource folder)" : folder_.c_str());
        return nullptr;  // asked again, it is looked up and logged again
    }
    cache_[name] = image;
    return image;
}
