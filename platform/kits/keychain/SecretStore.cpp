/*
 * Keeps small secrets either in the desktop keyring, through a libsecret loaded at run time, or in
 * a property-list dictionary file keyed by service and account. backend() decides once: the file
 * by default, and the Secret Service only when built with libsecret, not forced to the file by
 * VELMORA_SECRET_STORE, and a probe lookup on the session bus answers. setSecret, secret and
 * removeSecret go to the keyring when it was chosen and its library loaded. Otherwise they read
 * the whole file, change one key and write it all back. A file that exists but cannot be read as a
 * dictionary is set aside and treated as empty.
 */
#include "kits/keychain/SecretStore.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "foundation/PropertyList.h"
#include "foundation/Sandbox.h"

#ifdef VELMORA_HAVE_LIBSECRET
#include <libsecret/secret.h>

#include "foundation/LazyLibrary.h"
#include "foundation/Log.h"
#endif

namespace {

// Example: service "mail" and account "user" give "mail\nuser", one entry of the file's
// dictionary.
std::string fileKey(const std::string& service, const std::string& account) { return service + "\n" + account; }

std::string keychainFolder() { return Sandbox::libraryDirectory() + "/Keychain"; }

// A missing file gives an empty mutable dictionary without setting anything aside. An existing
// file that fails to parse, or is not a mutable dictionary, goes to setAsideUnreadableFile with
// the parser's reason or "not a dictionary".
Value readSecretsFile() {
    std::string why;
    Value file =
        PropertyListSerialization::readFile(SecretStore::filePath(), PropertyListSerialization::MutableContainers, &why);
    if (file.isDictionary() && file.isMutable()) return file;
    std::error_code ec;
    if (std::filesystem::exists(SecretStore::filePath(), ec))
        setAsideUnreadableFile(SecretStore::filePath(), file ? "not a dictionary" : why, "SecretStore");
    return Value::mutableDictionary();
}

bool writeSecretsFile(const Value& secrets) {
    std::error_code ec;
    // The error is ignored here; a folder that could not be made fails the chmod below, so nothing
    // is written.
    std::filesystem::create_directories(keychainFolder(), ec);
    // The folder is what keeps others out: the temporary file of the atomic write is
    // made inside it before the rename.
    if (::chmod(keychainFolder().c_str(), 0700) != 0) return false;
    // The file gets 0600 only after the write, while it already sits in the 0700 folder; a failed
    // chmod answers false even though the secrets were written.
    if (!PropertyListSerialization::writeFile(secrets, SecretStore::filePath(), PropertyListSerialization::Format::XML))
        return false;
    return ::chmod(SecretStore::filePath().c_str(), 0600) == 0;
}

#ifdef VELMORA_HAVE_LIBSECRET
// libsecret (with the libraries under it) is opened when the keyring is first asked
// about, on a desktop session only: a start without one never loads it.
struct SecretFunctions {
    // Each pointer stays null until LazyLibrary fills it.
    decltype(&::secret_password_lookup_sync) secret_password_lookup_sync = nullptr;
    decltype(&::secret_password_store_sync) secret_password_store_sync = nullptr;
    decltype(&::secret_password_clear_sync) secret_password_clear_sync = nullptr;
    decltype(&::secret_password_free) secret_password_free = nullptr;
};

const SecretFunctions* secretLibrary() {
    // Runs once per process, even if threads race. On success the table is never freed; on failure
    // the message is logged once and nullptr is answered from then on.
    static const SecretFunctions* loaded = [] {
        auto* f = new SecretFunctions();
        std::string why = LazyLibrary::open(VELMORA_SECRET_SONAME, {VELMORA_LAZY_FUNCTION(*f, secret_password_lookup_sync),
                                                                    VELMORA_LAZY_FUNCTION(*f, secret_password_store_sync),
                                                                    VELMORA_LAZY_FUNCTION(*f, secret_password_clear_sync),
                                                                    VELMORA_LAZY_FUNCTION(*f, secret_password_free)});
        // An empty reason means all four functions were found.
        if (why.empty()) return static_cast<const SecretFunctions*>(f);
        NSLog("SecretStore: the keyring library could not be loaded (%s); secrets go to a file", why.c_str());
        delete f;
        return static_cast<const SecretFunctions*>(nullptr);
    }();
    return loaded;
}

const SecretSchema* schema() {
    // Static so the pointer handed to libsecret stays valid. Entries past the second stay zeroed
    // from made{}, which ends the attribute list.
    static const SecretSchema s = [] {
        SecretSchema made{};
        made.name = "com.velmora.Keychain";
        made.flags = SECRET_SCHEMA_NONE;
        made.attributes[0] = {"service", SECRET_SCHEMA_ATTRIBUTE_STRING};
        made.attributes[1] = {"account", SECRET_SCHEMA_ATTRIBUTE_STRING};
        return made;
    }();
    return &s;
}

// A lookup that answers (found or not) shows a service is running.
bool secretServiceAnswers() {
    // Without a session bus address the library is not even loaded.
    if (!std::getenv("DBUS_SESSION_BUS_ADDRESS")) return false;
    const SecretFunctions* secret = secretLibrary();
    if (!secret) return false;
    GError* error = nullptr;
    // A fixed probe entry is looked up; finding nothing still counts as an answer, and only an
    // error means no service.
    gchar* found = secret->secret_password_lookup_sync(schema(), nullptr, &error, "service", "com.velmora.probe", "account",
                                               "probe", nullptr);
    if (found) secret->secret_password_free(found);
    if (error) {
        g_error_free(error);
        return false;
    }
    return true;
}
#endif

}  // namespace

SecretStore& SecretStore::shared() {
    static SecretStore store;
    return store;
}

std::string SecretStore::filePath() { return keychainFolder() + "/secrets.plist"; }

SecretStore::Backend SecretStore::backend() {
    if (!backend_) {
        // Decided once and kept in backend_; setBackend fills it and so skips the probe.
        backend_ = Backend::File;
#ifdef VELMORA_HAVE_LIBSECRET
        const char* forced = std::getenv("VELMORA_SECRET_STORE");
        // The variable is checked first, so forcing the file never loads libsecret or touches the
        // bus.
        if (!(forced && std::string(forced) == "file") && secretServiceAnswers()) backend_ = Backend::SecretService;
#endif
    }
    return *backend_;
}

void SecretStore::setBackend(Backend backend) { backend_ = backend; }

bool SecretStore::setSecret(const std::string& service, const std::string& account, const std::string& secret) {
#ifdef VELMORA_HAVE_LIBSECRET
    // If the Secret Service was set by setBackend but the library cannot load, the file is used
    // instead.
    if (backend() == Backend::SecretService && secretLibrary()) {
        GError* error = nullptr;
        // The label the keyring shows, e.g. "mail (user)".
        const std::string label = service + " (" + account + ")";
        gboolean ok = secretLibrary()->secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), secret.c_str(),
                                                 nullptr, &error, "service", service.c_str(), "account",
                                                 account.c_str(), nullptr);
        if (error) g_error_free(error);
        return ok;
    }
#endif
    Value secrets = readSecretsFile();
    secrets.set(fileKey(service, account), Value(secret));
    return writeSecretsFile(secrets);
}

std::optional<std::string> SecretStore::secret(const std::string& service, const std::string& account) {
#ifdef VELMORA_HAVE_LIBSECRET
    if (backend() == Backend::SecretService && secretLibrary()) {
        GError* error = nullptr;
        gchar* found = secretLibrary()->secret_password_lookup_sync(schema(), nullptr, &error, "service", service.c_str(), "account",
                                                   account.c_str(), nullptr);
        // An error and an entry that was not found both answer nullopt.
        if (error) g_error_free(error);
        if (!found) return std::nullopt;
        std::string result = found;
        secretLibrary()->secret_password_free(found);
        return result;
    }
#endif
    // The file is read on each call, so a write by another process is seen; a missing key or a
    // value that is not text answers nullopt.
    Value value = readSecretsFile()[fileKey(service, account)];
    if (!value.isText()) return std::nullopt;
    return value.text();
}

bool SecretStore::removeSecret(const std::string& service, const std::string& account) {
#ifdef VELMORA_HAVE_LIBSECRET
    if (backend() == Backend::SecretService && secretLibrary()) {
        GError* error = nullptr;
        secretLibrary()->secret_password_clear_sync(schema(), nullptr, &error, "service", service.c_str(), "account", account.c_str(),
                                   nullptr);
        // Only an error counts as failure; clearing an entry that is not there answers true.
        if (error) {
            g_error_free(error);
            return false;
        }
        return true;
    }
#endif
    Value secrets = readSecretsFile();
    // An absent entry counts as removed and nothing is written, so the file is not created for it.
    if (!secrets.contains(fileKey(service, account))) return true;
    secrets.remove(fileKey(service, account));
    return writeSecretsFile(secrets);
}
