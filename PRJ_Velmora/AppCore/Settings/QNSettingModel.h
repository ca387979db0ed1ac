#pragma once
// The app's settings: display switches, font style, the signed-in customer's id and the
// last password sign-in, kept in "com.configs-3.plist" under the caches folder. Every
// change is written at once; a value the file already holds is not written again. The file
// is read once and again only when something else has written it. The password itself
// lives in the keychain, never in the file.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "foundation/NotificationCenter.h"

inline const NSNotificationName QNNightModeChanged = "QNNightModeChanged";

class QNSettingModel : public NSObject {
public:
    static std::shared_ptr<QNSettingModel> sharedInstance();

    // Sets up the file (defaults when missing, empty or unreadable) and reads it.
    QNSettingModel();

    const std::string& plistPath() const { return plistPath_; }

    bool isPushMode() const { return isPushMode_; }
    bool isNightMode() const { return isNightMode_; }
    bool isNoImageMode() const { return isNoImageMode_; }
    int fontStyle() const { return fontStyle_; }
    float fontSize() const { return fontSize_; }
    // These three read the file (the keychain for the password) on every call; the file
    // only when it changed since it was last read.
    int consumer();
    std::optional<std::string> userName();
    std::optional<std::string> userPass();

    void setIsPushMode(bool on);
    void setIsNightMode(bool on);
    void setIsNoImageMode(bool on);
    void setFontStyle(int style);
    void setFontSize(float size) { fontSize_ = size; }
    void setConsumer(int consumer);
    // No value removes the entry.
    void setUserName(const std::optional<std::string>& name);
    void setUserPass(const std::optional<std::string>& pass);

    // The stylesheet variant of a URL for the current font style.
    static std::string cssForSetting(const std::string& url);
    // The list-colour stylesheet for the current night mode.
    static std::string lightCssFromSetting();

    struct FileStamp {
        bool exists = false;
        std::uint64_t inode = 0;
        std::int64_t size = 0, seconds = 0, nanoseconds = 0;
        bool operator==(const FileStamp&) const = default;
    };

private:
    Value file();
    void save(const Value& settings);
    void initialize();
    void readSettings();
    void migratePassword();
    void writeValue(const char* key, const Value& value);

    std::string plistPath_;
    Value cached_;
    FileStamp stamp_;
    bool isPushMode_ = false;
    bool isNightMode_ = false;
    bool isNoImageMode_ = false;
    int fontStyle_ = 0;
    float fontSize_ = 0;
    int consumer_ = 0;
    std::optional<std::string> userName_;
    std::optional<std::string> userPass_;
};
