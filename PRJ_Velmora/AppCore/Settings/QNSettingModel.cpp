/*
 * Keeps the app's settings in a property-list dictionary under the caches folder. A copy of that
 * dictionary stays in memory and is read again only when the file's stamp (inode, size,
 * modification time) changes. Construction fixes the path, writes defaults over a missing, empty
 * or unusable file, moves any password from the file into the keychain, and then loads the display
 * switches and font style into members. Setters update their member first and then call
 * writeValue, which reads the current file, returns when the value is already there and otherwise
 * saves a changed copy. save refreshes the cache and stamp only when the write succeeds.
 */
#include "AppCore/Settings/QNSettingModel.h"

#include <sys/stat.h>

#include <filesystem>

#include "AppCore/Config/VLAppConfig.h"
#include "QXServices/Categories/NSFileManager/NSFileManager+Paths.h"
#include "foundation/PropertyList.h"
#include "kits/keychain/SecretStore.h"

namespace {

// Keys of the settings dictionary. kUserPass appears only in files that still hold a password, and
// migratePassword removes it.
constexpr const char* kMapMode = "SYSTEM_MAP_MODE";
constexpr const char* kPushMode = "SYSTEM_PUSH_MODE";
constexpr const char* kNoImageMode = "SYSTEM_NO_IMG_MODE";
constexpr const char* kFontSize = "SYSTEM_FONT_SIZE";
constexpr const char* kNightMode = "SYSTEM_NIGHT_MODE";
constexpr const char* kConsumer = "SYSTEM_CONSUMER";
constexpr const char* kUserName = "SYSTEM_USER_NAME";
constexpr const char* kUserPass = "SYSTEM_USER_PASS";

// The keychain entry that holds the password of the last sign-in.
constexpr const char* kPasswordSecretService = "com.velmora.settings";
constexpr const char* kPasswordSecretAccount = "SYSTEM_USER_PASS";

Value readFile(const std::string& path) {
    return PropertyListSerialization::readFile(path, PropertyListSerialization::MutableContainers);
}

// What identifies one version of the file: a write elsewhere (a new file renamed over it,
// or the same file rewritten) changes it.
QNSettingModel::FileStamp stampOf(const std::string& path) {
    struct stat st {};
    // A path that cannot be stat'ed gives a stamp with exists false and all zeros, which also
    // compares equal to a default-constructed stamp_.
    if (::stat(path.c_str(), &st) != 0) return {};
    return {true, std::uint64_t(st.st_ino), std::int64_t(st.st_size), std::int64_t(st.st_mtim.tv_sec),
            std::int64_t(st.st_mtim.tv_nsec)};
}

bool flag(const Value& settings, const char* key) {
    Value v = settings[key];
    // Only a number counts: a missing key or a text value reads as false, even for push mode,
    // whose default is true.
    return v.isNumber() && v.boolValue();
}

// Writes atomically so that a crash mid-write never leaves half a settings file.
bool writeFile(const Value& settings, const std::string& path) {
    return PropertyListSerialization::writeFile(settings, path, PropertyListSerialization::Format::XML);
}

}  // namespace

std::shared_ptr<QNSettingModel> QNSettingModel::sharedInstance() {
    // Built once, on the first call. A function-local static is initialised a single time even
    // when first calls race.
    static const std::shared_ptr<QNSettingModel> instance = std::make_shared<QNSettingModel>();
    return instance;
}

QNSettingModel::QNSettingModel() {
    initialize();
    readSettings();
}

void QNSettingModel::initialize() {
    // Errors from create_directories are only stored in ec and are not checked here.
    const std::string folder = libCachePath() + "/resources";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    plistPath_ = folder + "/com.configs-3.plist";

    std::string why;
    Value settings = PropertyListSerialization::readFile(plistPath_, PropertyListSerialization::MutableContainers, &why);
    // A file that is there but cannot be used (damaged, not a dictionary, a folder) is
    // kept aside rather than overwritten; a missing or empty one simply gets the defaults.
    bool present = std::filesystem::exists(plistPath_, ec);
    bool empty = present && std::filesystem::is_regular_file(plistPath_, ec) &&
                 std::filesystem::file_size(plistPath_, ec) == 0;
    if (present && !empty && !settings.isDictionary())
        setAsideUnreadableFile(plistPath_, settings ? "not a dictionary" : why, "QNSettingModel");
    // An existing but empty dictionary also gets the defaults: map off, push on, no-image off,
    // font style 1, night off.
    if (!settings.isDictionary() || settings.entries().empty()) {
        save(Value::mutableDictionary({{kMapMode, Value::boolean(false)},
                                       {kPushMode, Value::boolean(true)},
                                       {kNoImageMode, Value::boolean(false)},
                                       {kFontSize, Value(1)},
                                       {kNightMode, Value::boolean(false)}}));
    }
    // Runs after the defaults are saved, so it reads the file as it was just written.
    migratePassword();
}

// Files written before the keychain held a password in the clear: move it over.
void QNSettingModel::migratePassword() {
    Value settings = file();
    if (!settings.isDictionary() || !settings.contains(kUserPass)) return;
    Value pass = settings[kUserPass];
    // If the keychain refuses a text password, the file keeps it and the next start tries again. A
    // value that is not text is dropped without being stored.
    if (pass.isText() && !SecretStore::shared().setSecret(kPasswordSecretService, kPasswordSecretAccount, pass.text())) return;
    settings = settings.mutableCopy();
    settings.remove(kUserPass);
    save(settings);
}

void QNSettingModel::readSettings() {
    Value settings = file();
    isNoImageMode_ = flag(settings, kNoImageMode);
    isPushMode_ = flag(settings, kPushMode);
    isNightMode_ = flag(settings, kNightMode);
    Value style = settings[kFontSize];
    // setFontStyle also writes. A file without a font key gets style 0 saved, because Value(0)
    // differs from the missing entry. Style 1 from the defaults maps to size 18 and is not written
    // again.
    setFontStyle(style.isNumber() ? static_cast<int>(style.integerValue()) : 0);
}

// The file is read once and again only when something else wrote it since.
Value QNSettingModel::file() {
    FileStamp now = stampOf(plistPath_);
    // Two missing-file stamps compare equal, so the exists test forces a fresh read for as long as
    // there is no file.
    if (!(now == stamp_) || !now.exists) {
        cached_ = readFile(plistPath_);
        stamp_ = now;
    }
    return cached_;
}

void QNSettingModel::save(const Value& settings) {
    if (writeFile(settings, plistPath_)) {
        cached_ = settings;
        stamp_ = stampOf(plistPath_);
    } else {
        // A failed write leaves cached_ untouched but clears the stamp, so the next file() reads
        // the disk rather than trusting memory.
        stamp_ = {};  // read again: the file holds what it held
    }
}

void QNSettingModel::writeValue(const char* key, const Value& value) {
    Value settings = file();
    // Nothing to write when the file already holds the value.
    if (settings.isDictionary() && (value.isAbsent() ? !settings.contains(key) : settings[key] == value)) return;
    // A file that no longer reads as a dictionary starts over with just this key.
    settings = settings.isDictionary() ? settings.mutableCopy() : Value::mutableDictionary();
    settings.set(key, value);
    save(settings);
}

int QNSettingModel::consumer() {
    Value v = file()[kConsumer];
    // Reads the file on each call. A missing or non-numeric entry gives 0, and that 0 is kept in
    // consumer_.
    consumer_ = v.isNumber() ? static_cast<int>(v.integerValue()) : 0;
    return consumer_;
}

std::optional<std::string> QNSettingModel::userName() {
    Value v = file()[kUserName];
    userName_ = v.isText() ? std::optional<std::string>(v.text()) : std::nullopt;
    return userName_;
}

std::optional<std::string> QNSettingModel::userPass() {
    userPass_ = SecretStore::shared().secret(kPasswordSecretService, kPasswordSecretAccount);
    return userPass_;
}

void QNSettingModel::setIsPushMode(bool on) {
    // Returns early when nothing changes, so there is no write.
    if (on == isPushMode_) return;
    isPushMode_ = on;
    writeValue(kPushMode, Value::boolean(on));
}

void QNSettingModel::setIsNightMode(bool on) {
    if (on == isNightMode_) return;
    isNightMode_ = on;
    // The member is already set, so observers that read isNightMode() see the new value. The file
    // is written only after they return.
    NotificationCenter::defaultCenter().postNotificationName(QNNightModeChanged);
    writeValue(kNightMode, Value::boolean(on));
}

void QNSettingModel::setIsNoImageMode(bool on) {
    if (on == isNoImageMode_) return;
    isNoImageMode_ = on;
    writeValue(kNoImageMode, Value::boolean(on));
}

void QNSettingModel::setFontStyle(int style) {
    fontStyle_ = style;
    switch (style) {
        case 0: fontSize_ = 14; break;
        case 1: fontSize_ = 18; break;
        case 2: fontSize_ = 20; break;
        case 3: fontSize_ = 22; break;
        // Styles 0 to 3 map to 14, 18, 20 and 22. Any other value, negative ones included, gives
        // 26, and the style itself is stored unchanged.
        default: fontSize_ = 26; break;
    }
    writeValue(kFontSize, Value(style));
}

void QNSettingModel::setConsumer(int consumer) {
    consumer_ = consumer;
    writeValue(kConsumer, Value(consumer));
}

void QNSettingModel::setUserName(const std::optional<std::string>& name) {
    userName_ = name;
    writeValue(kUserName, name ? Value(*name) : Value());
}

void QNSettingModel::setUserPass(const std::optional<std::string>& pass) {
    userPass_ = pass;
    if (pass)
        SecretStore::shared().setSecret(kPasswordSecretService, kPasswordSecretAccount, *pass);
    else
        SecretStore::shared().removeSecret(kPasswordSecretService, kPasswordSecretAccount);
}

std::string QNSettingModel::cssForSetting(const std::string& url) {
    const int style = sharedInstance()->fontStyle();
    // Style 1, and any style other than 0, 2 and 3, keeps the URL as given. With style 3,
    // "css/list.css?v=2" becomes "css/list_sb.css", because everything from the first ".css" on is
    // dropped. A URL without ".css" keeps its whole text, so "page" becomes "page_sb.css".
    const char* suffix = style == 0 ? "_s" : style == 2 ? "_b" : style == 3 ? "_sb" : nullptr;
    if (!suffix) return url;
    const std::string stem = url.substr(0, url.find(".css"));
    return stem + suffix + ".css";
}

std::string QNSettingModel::lightCssFromSetting() {
    const std::string path = sharedInstance()->isNightMode() ? "ui/quincenews/css/listFontColor_n.css"
                                                             : "ui/quincenews/css/listFontColor.css";
    // The host from VLAppConfig goes straight before the relative path, with no separator added.
    return VLAppConfig::sharedInstance().staticPageHost() + path;
}
