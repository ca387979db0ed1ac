/*
 * Names stored picture uploads: 32 random lower-case hex digits followed by an extension chosen
 * from the content's first bytes. A file being written carries a hidden ".<name>.part" name until
 * it is finished. At start-up removePartialUploads deletes leftover partial files and sums the
 * disk cost of the rest.
 */
#include "UploadNames.h"

#include <algorithm>
#include <filesystem>

#include "PasswordHash.h"
#include "UploadRoom.h"

namespace testshop {

namespace {
// randomHex is asked for half this count, 16, to yield 32 hex digits.
constexpr std::size_t kNameDigits = 32;
}

// The type comes only from the leading bytes compared here; shorter content or any other start
// gives nullptr.
const char* pictureExtension(const std::string& content) {
    if (content.size() >= 3 && content.compare(0, 3, "\xFF\xD8\xFF") == 0) return ".jpg";
    if (content.size() >= 8 && content.compare(0, 8, "\x89PNG\r\n\x1A\n") == 0) return ".png";
    return nullptr;
}

std::string newUploadName(const std::string& content) { return randomHex(kNameDigits / 2) + pictureExtension(content); }

// Only a name of exactly 36 characters passes, with lower-case hex before ".jpg" or ".png";
// upper-case digits are rejected.
bool isUploadName(const std::string& name) {
    if (name.size() != kNameDigits + 4) return false;
    auto extension = name.substr(kNameDigits);
    if (extension != ".jpg" && extension != ".png") return false;
    return std::all_of(name.begin(), name.begin() + kNameDigits,
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::string partialUploadName(const std::string& name) { return "." + name + ".part"; }

namespace {

bool isPartialUploadName(const std::string& name) {
    static const std::string kPrefix = ".", kSuffix = ".part";
    return name.size() > kPrefix.size() + kSuffix.size() && name.starts_with(kPrefix) && name.ends_with(kSuffix) &&
           isUploadName(name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size()));
}

}  // namespace

// An error while listing stops the walk and returns what was counted so far. symlink_status does
// not follow links, so links and other non-regular entries cost nothing, and files whose size
// cannot be read are skipped.
std::uint64_t removePartialUploads(const std::string& folder, std::uint64_t blockBytes) {
    namespace fs = std::filesystem;
    std::uint64_t kept = 0;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        std::error_code ignored;
        if (isPartialUploadName(entry->path().filename().string())) {
            fs::remove(entry->path(), ignored);
            continue;
        }
        if (entry->symlink_status(ignored).type() != fs::file_type::regular) continue;
        auto size = entry->file_size(ignored);
        if (!ignored) kept += diskCost(size, blockBytes);
    }
    return kept;
}

}  // namespace testshop
