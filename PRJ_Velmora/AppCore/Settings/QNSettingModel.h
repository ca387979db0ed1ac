#pragma once
// The app's settings: display switches, font style, the signed-in customer's id and the
// last password sign-in, kept in "com.configs-3.plist" under the caches folder. Every
// change is written at once. The password itself lives in the keychain, never in the file.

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
    // These three read the file (the keychain for the password) on every call.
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

private:
    void initialize();
    void readSettings();
    void migratePassword();
    void writeValue(const char* key, const Value& value);

    std::string plistPath_;
    bool isPushMode_ = false;
    bool isNightMode_ = false;
    bool isNoImageMode_ = false;
    int fontStyle_ = 0;
    float fontSize_ = 0;
    int consumer_ = 0;
    std::optional<std::string> userName_;
    std::optional<std::string> userPass_;
};
