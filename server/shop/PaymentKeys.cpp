/*
 * Keeps the three payment keys as files in one folder. loadOrMakePaymentKeys creates the folder
 * and limits it to its owner, then for each of the three file names reads the first line when the
 * file exists, or writes a fresh random key of 32 lower-case hex digits when it does not. Each
 * failure throws std::runtime_error naming the path, so the keys are either all loaded or none are
 * returned.
 */
#include "PaymentKeys.h"

#include <openssl/rand.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "HexText.h"

namespace testshop {

namespace {

// 32 hex digits: the length of a WeChat Pay merchant key.
constexpr std::size_t kKeyDigits = 32;

bool isKey(const std::string& text) {
    return text.size() == kKeyDigits && std::all_of(text.begin(), text.end(), [](unsigned char c) {
               // Only lower-case hex is accepted, so a key written with capitals is refused.
               return std::isdigit(c) || (c >= 'a' && c <= 'f');
           });
}

std::string makeKey(const std::filesystem::path& path) {
    unsigned char bytes[kKeyDigits / 2];
    if (RAND_bytes(bytes, sizeof bytes) != 1) throw std::runtime_error("payment keys: no random bytes for " + path.string());
    std::string key = toHex(bytes, sizeof bytes);
    // Made readable by the owner only before the key is written into it.
    FILE* file = std::fopen(path.c_str(), "wx");
    if (!file) throw std::runtime_error("payment keys: cannot make " + path.string());
    chmod(path.c_str(), 0600);
    bool written = std::fputs((key + "\n").c_str(), file) >= 0;
    if (std::fclose(file) != 0 || !written) throw std::runtime_error("payment keys: cannot write " + path.string());
    return key;
}

std::string readKey(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::string key;
    std::getline(in, key);
    // Reaching the end of a file without a newline is not an error; an empty file fails the key
    // check below instead.
    if (!in && !in.eof()) throw std::runtime_error("payment keys: cannot read " + path.string());
    if (!isKey(key)) throw std::runtime_error("payment keys: " + path.string() + " holds no key (32 hex digits)");
    return key;
}

std::string keyOf(const std::filesystem::path& folder, const char* name) {
    auto path = folder / name;
    // When another process makes the file between the check and makeKey, the exclusive open fails
    // and throws.
    return std::filesystem::exists(path) ? readKey(path) : makeKey(path);
}

}  // namespace

PaymentKeys loadOrMakePaymentKeys(const std::string& folder) {
    std::filesystem::path path(folder);
    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (error) throw std::runtime_error("payment keys: cannot make " + folder + ": " + error.message());
    // The folder is limited to its owner before any key file is made in it.
    chmod(path.c_str(), 0700);
    return {keyOf(path, "merchant.key"), keyOf(path, "alipay.key"), keyOf(path, "wxpay.key")};
}

}  // namespace testshop
