#pragma once
// The keychain: small secrets (passwords) kept out of plain settings files.
//
// Secrets live in the desktop's Secret Service (through libsecret) when one answers on
// the session bus; otherwise in a property-list file inside a folder that only the user
// can open (<home>/Library/Keychain, mode 0700, the file 0600). VELMORA_SECRET_STORE=file
// forces the file.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <optional>
#include <string>

class SecretStore {
public:
    enum class Backend { SecretService, File };

    static SecretStore& shared();

    // Where secrets go; chosen on first use unless set.
    Backend backend();
    void setBackend(Backend backend);

    bool setSecret(const std::string& service, const std::string& account, const std::string& secret);
    std::optional<std::string> secret(const std::string& service, const std::string& account);
    bool removeSecret(const std::string& service, const std::string& account);

    // The file the file backend uses.
    static std::string filePath();

private:
    SecretStore() = default;
    std::optional<Backend> backend_;
};

VELMORA_PLATFORM_EXPORT_END
