#pragma once
// Uploaded pictures are kept under names the shop makes: 32 random hex digits and the
// extension of the kind their bytes show. Names and content types that clients send are
// never used.

#include <cstddef>
#include <cstdint>
#include <string>

namespace testshop {

inline constexpr std::size_t kLargestUpload = 5 * 1024 * 1024;

// ".jpg" or ".png" by the first bytes; nullptr for anything else.
const char* pictureExtension(const std::string& content);
// A fresh name for a picture of a known kind.
std::string newUploadName(const std::string& content);
// Whether the text is a name that newUploadName could have made.
bool isUploadName(const std::string& name);
// The temporary name a picture is written under before it is renamed to its own.
std::string partialUploadName(const std::string& name);
// Removes the temporary files a stopped shop left in the uploads folder (a kill between
// writing a picture and renaming it); nothing else there is touched. Answers what the files
// left there cost on the disk, in whole blocks of that size, which the folder's total
// starts from.
std::uint64_t removePartialUploads(const std::string& folder, std::uint64_t blockBytes);

}  // namespace testshop
