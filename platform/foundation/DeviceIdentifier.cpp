/*
 * Registers DeviceIdentifier in the class registry under its class name, and keeps a random
 * version 4 UUID in a file in the sandbox's Library folder.
 */
#include "foundation/DeviceIdentifier.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "foundation/ClassRegistry.h"
#include "foundation/Sandbox.h"

namespace {

std::string randomUUID() {
    std::random_device device;
    unsigned char bytes[16];
    for (auto& byte : bytes) byte = static_cast<unsigned char>(device());
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    char text[37];
    // Uppercase hex in the 8-4-4-4-12 layout: 32 digits and 4 hyphens make 36 characters, plus the
    // terminator in the 37-byte buffer.
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X",
                  bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8], bytes[9],
                  bytes[10], bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return text;
}

}  // namespace

void DeviceIdentifier::install() {
    ClassRegistry::registerClass(kClassName, std::make_shared<DeviceIdentifier>());
}

void DeviceIdentifier::uninstall() {
    ClassRegistry::unregisterClass(kClassName);
}

std::string DeviceIdentifier::value() const {
    namespace fs = std::filesystem;
    fs::path file = fs::path(Sandbox::libraryDirectory()) / "device-identifier";
    std::string stored;
    // The file is read on every call; a stored line of any length other than 36 is replaced by a
    // new identifier.
    if (std::ifstream in(file); in && std::getline(in, stored) && stored.size() == 36) return stored;
    std::string made = randomUUID();
    std::error_code error;
    // With the error_code form, a folder that can't be made throws nothing; the new identifier is
    // returned either way.
    fs::create_directories(file.parent_path(), error);
    std::ofstream(file) << made << '\n';
    return made;
}
