/*
 * Turns an address a client sends back into the stored picture's path, and only when it starts
 * with the shop's own link for /uploads/ and names an existing generated file.
 */
#include "UploadedPictures.h"

#include <filesystem>

#include "ShopState.h"
#include "UploadNames.h"

namespace testshop {

std::optional<std::string> uploadedPicturePath(const std::string& address, const ShopState& state) {
    auto prefix = state.link("/uploads/");
    if (address.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    auto name = address.substr(prefix.size());
    std::error_code error;
    // The error_code overload turns a failed file check into false instead of an exception.
    if (!isUploadName(name) || !std::filesystem::is_regular_file(std::filesystem::path(state.uploadsDir) / name, error))
        return std::nullopt;
    return "/uploads/" + name;
}

}  // namespace testshop
