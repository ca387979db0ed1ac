/*
 * Checks the settings model against its property-list file in the caches folder, with secrets kept
 * in a file-backed store. Before each case the fixture deletes the resources folder and that
 * store's file, so every case starts as a first launch. Its helpers give the file's path, read the
 * file, write raw text into it and read its modification time. The cases cover defaults, corrupt
 * files, write-through setters, getters that reread the file, the font-style table, skipped
 * writes, the password's move into the store and stylesheet names.
 */
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "AppCore/Settings/QNSettingModel.h"
#include "QXServices/Categories/NSFileManager/NSFileManager+Paths.h"
#include "foundation/PropertyList.h"
#include "kits/keychain/SecretStore.h"

namespace {

// Each case starts from a caches folder without a settings file and a keychain in the
// sandbox's file, never the user's real one.
class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        SecretStore::shared().setBackend(SecretStore::Backend::File);
        std::filesystem::remove_all(libCachePath() + "/resources");
        std::filesystem::remove(SecretStore::filePath());
    }
    static std::string path() { return libCachePath() + "/resources/com.configs-3.plist"; }
    static Value file() { return PropertyListSerialization::readFile(path()); }
    static void writeRaw(const std::string& text) {
        std::filesystem::create_directories(libCachePath() + "/resources");
        std::ofstream(path()) << text;
    }
    static std::filesystem::file_time_type modified() { return std::filesystem::last_write_time(path()); }
};

TEST_F(SettingsFileTest, FirstLaunchWritesTheFiveDefaults) {
    QNSettingModel settings;
    EXPECT_EQ(settings.plistPath(), path());
    Value f = file();
    ASSERT_TRUE(f.isDictionary());
    // Exactly five keys are written; consumer and user name stay absent until set, yet read as 0
    // and nothing.
    EXPECT_EQ(f.keys().size(), 5u);
    EXPECT_EQ(f["SYSTEM_MAP_MODE"], Value::boolean(false));
    EXPECT_EQ(f["SYSTEM_PUSH_MODE"], Value::boolean(true));
    EXPECT_EQ(f["SYSTEM_NO_IMG_MODE"], Value::boolean(false));
    EXPECT_EQ(f["SYSTEM_FONT_SIZE"], Value(1));
    EXPECT_EQ(f["SYSTEM_NIGHT_MODE"], Value::boolean(false));
    EXPECT_TRUE(settings.isPushMode());
    EXPECT_FALSE(settings.isNightMode());
    EXPECT_EQ(settings.fontStyle(), 1);
    // Style 1 maps to an 18-point font.
    EXPECT_EQ(settings.fontSize(), 18);
    EXPECT_EQ(settings.consumer(), 0);
    EXPECT_FALSE(settings.userName());
    EXPECT_FALSE(settings.userPass());
}

TEST_F(SettingsFileTest, CorruptOrEmptyFileIsReplacedByTheDefaultsAndAnUnreadableOneKept) {
    // A binary list whose key holds U+0000: the reader must refuse it, not stop the app.
    const std::string nulKey("bplist00\xD1\x01\x02\x63\x00\x61\x00\x00\x00\x62\x51v\x08\x0B\x12"
                             "\x00\x00\x00\x00\x00\x00\x01\x01\x00\x00\x00\x00\x00\x00\x00\x03"
                             "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x14",
                             55);
    struct Case {
        const char* name;
        std::string content;
        // When true, content that cannot be read as a dictionary is kept byte for byte in a
        // .corrupt file beside the fresh defaults. An empty file or an empty dictionary is simply
        // replaced.
        bool keptAside;
    } cases[] = {
        {"garbage", "not a plist {", true},
        {"truncated", "<plist version=\"1.0\"><dict><key>SYSTEM_CONSUMER</key><integer>4", true},
        {"an array", "<plist version=\"1.0\"><array/></plist>", true},
        {"NUL in a key", nulKey, true},
        {"empty", "", false},
        {"an empty dictionary", "<plist version=\"1.0\"><dict/></plist>", false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case's copy is removed so the exists check sees only this case's.
        std::filesystem::remove(path() + ".corrupt");
        writeRaw(c.content);
        QNSettingModel settings;
        EXPECT_EQ(file().keys().size(), 5u);
        EXPECT_TRUE(settings.isPushMode());
        EXPECT_EQ(settings.consumer(), 0);
        EXPECT_EQ(std::filesystem::exists(path() + ".corrupt"), c.keptAside);
        if (c.keptAside) {
            std::ifstream kept(path() + ".corrupt", std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), c.content);
        }
    }
    // A folder in the file's place is moved aside too.
    std::filesystem::remove_all(path());
    std::filesystem::remove_all(path() + ".corrupt");
    // A directory at the file's path is moved to .corrupt, and a fresh file is written in its
    // place.
    std::filesystem::create_directories(path());
    QNSettingModel settings;
    EXPECT_EQ(file().keys().size(), 5u);
    EXPECT_TRUE(std::filesystem::is_directory(path() + ".corrupt"));
}

TEST_F(SettingsFileTest, SettersWriteThroughAndANewInstanceReadsThem) {
    {
        QNSettingModel settings;
        settings.setIsPushMode(false);
        settings.setIsNoImageMode(true);
        settings.setIsNightMode(true);
        settings.setFontStyle(2);
        settings.setConsumer(4711);
        settings.setUserName("alice");
        settings.setUserPass("s3cret");
        // Style 2 gives 20 points straight after the set.
        EXPECT_EQ(settings.fontSize(), 20);
    }
    Value f = file();
    EXPECT_EQ(f["SYSTEM_PUSH_MODE"], Value::boolean(false));
    EXPECT_EQ(f["SYSTEM_FONT_SIZE"], Value(2));
    EXPECT_EQ(f["SYSTEM_CONSUMER"], Value(4711));
    EXPECT_EQ(f["SYSTEM_USER_NAME"], Value("alice"));
    EXPECT_FALSE(f.contains("SYSTEM_USER_PASS")) << "the password stays out of the settings file";

    // A fresh model reads every value back, the password included, though it is not in the file.
    QNSettingModel again;
    EXPECT_FALSE(again.isPushMode());
    EXPECT_TRUE(again.isNoImageMode());
    EXPECT_TRUE(again.isNightMode());
    EXPECT_EQ(again.fontStyle(), 2);
    EXPECT_EQ(again.consumer(), 4711);
    EXPECT_EQ(again.userName(), "alice");
    EXPECT_EQ(again.userPass(), "s3cret");

    // nullopt removes the name from the file and clears the password.
    again.setUserName(std::nullopt);
    again.setUserPass(std::nullopt);
    EXPECT_FALSE(file().contains("SYSTEM_USER_NAME"));
    EXPECT_FALSE(again.userName());
    EXPECT_FALSE(again.userPass());
}

TEST_F(SettingsFileTest, GettersThatReadTheFileSeeOutsideChanges) {
    QNSettingModel settings;
    settings.setConsumer(7);
    // The file is rewritten behind the model, and its getters return the new values, so they read
    // the file on each call.
    Value f = PropertyListSerialization::readFile(path(), PropertyListSerialization::MutableContainers);
    f.set("SYSTEM_CONSUMER", Value(9));
    f.set("SYSTEM_USER_NAME", Value("bob"));
    PropertyListSerialization::writeFile(f, path(), PropertyListSerialization::Format::XML);
    EXPECT_EQ(settings.consumer(), 9);
    EXPECT_EQ(settings.userName(), "bob");

    // Once the file is unreadable the getters fall back to the defaults: consumer 0 and no user
    // name.
    writeRaw("garbage");
    EXPECT_EQ(settings.consumer(), 0);
    EXPECT_FALSE(settings.userName());
}

TEST_F(SettingsFileTest, FontStyleSetsTheSizeAndUnknownStylesGetTheLargest) {
    struct Case { int style; float size; };
    // Styles 0 to 3 give 14, 18, 20 and 22 points, while 7 and -1 get 26. The style is stored as
    // given even when unknown, and a reread model keeps it.
    for (Case c : {Case{0, 14}, Case{1, 18}, Case{2, 20}, Case{3, 22}, Case{7, 26}, Case{-1, 26}}) {
        QNSettingModel settings;
        settings.setFontStyle(c.style);
        EXPECT_EQ(settings.fontSize(), c.size) << c.style;
        EXPECT_EQ(file()["SYSTEM_FONT_SIZE"], Value(c.style));
        QNSettingModel reread;  // a stored style is taken as it is
        EXPECT_EQ(reread.fontStyle(), c.style);
        EXPECT_EQ(reread.fontSize(), c.size);
    }
}

TEST_F(SettingsFileTest, UnchangedSwitchLeavesTheFileAloneAndNightModePostsOnce) {
    QNSettingModel settings;
    const auto before = modified();
    // Setting the time back an hour means any rewrite shows up as a new modification time.
    std::filesystem::last_write_time(path(), before - std::chrono::hours(1));
    const auto aged = modified();
    settings.setIsPushMode(true);
    settings.setIsNoImageMode(false);
    EXPECT_EQ(modified(), aged);

    int posts = 0;
    auto token = NotificationCenter::defaultCenter().addObserverForName(QNNightModeChanged, {},
                                                                        [&](const NSNotification&) { ++posts; });
    settings.setIsNightMode(true);
    // Setting the same value a second time posts nothing; only a real change posts.
    settings.setIsNightMode(true);
    EXPECT_EQ(posts, 1);
    settings.setIsNightMode(false);
    EXPECT_EQ(posts, 2);
}

// A start with settings already on disk reads them and writes nothing.
TEST_F(SettingsFileTest, ALaterStartLeavesTheFileAlone) {
    { QNSettingModel first; first.setConsumer(42); first.setFontStyle(3); }
    std::filesystem::last_write_time(path(), modified() - std::chrono::hours(1));
    const auto aged = modified();
    QNSettingModel later;
    EXPECT_EQ(later.consumer(), 42);
    EXPECT_EQ(later.fontStyle(), 3);
    EXPECT_FALSE(later.userName());
    // Setting the value already held skips the write, while a new value is written at once.
    later.setConsumer(42);  // the value it holds
    EXPECT_EQ(modified(), aged);
    later.setConsumer(43);
    EXPECT_NE(modified(), aged);
    EXPECT_EQ(file()["SYSTEM_CONSUMER"], Value(43));
}

TEST_F(SettingsFileTest, APasswordInAnOldFileMovesToTheKeychain) {
    // An older file with the password in plain text, font size 3 and no consumer.
    writeRaw(R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>SYSTEM_PUSH_MODE</key><true/>
<key>SYSTEM_FONT_SIZE</key><integer>3</integer>
<key>SYSTEM_USER_NAME</key><string>carol</string>
<key>SYSTEM_USER_PASS</key><string>old-pass</string>
</dict></plist>)");
    QNSettingModel settings;
    // Loading moves the password out of the file into the store and keeps the other keys.
    EXPECT_FALSE(file().contains("SYSTEM_USER_PASS"));
    EXPECT_EQ(file()["SYSTEM_USER_NAME"], Value("carol"));
    EXPECT_EQ(settings.fontStyle(), 3);
    EXPECT_EQ(settings.userPass(), "old-pass");

    // Only the user can open the keychain's folder and file.
    struct stat st {};
    ASSERT_EQ(::stat(SecretStore::filePath().c_str(), &st), 0);
    // Only the permission bits are compared: read and write for the owner on the file, and full
    // access for the owner on its folder.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(std::filesystem::path(SecretStore::filePath()).parent_path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(SettingsFileTest, StylesheetVariantFollowsTheFontStyle) {
    // The shared model is changed here and left with night mode off and style 5.
    auto shared = QNSettingModel::sharedInstance();
    struct Case { int style; const char* expected; };
    const std::string url = "http://pages.example/css/list.css";
    // Styles 0 to 3 add _s, nothing, _b and _sb before .css, and 5 falls back to the plain name.
    for (Case c : {Case{0, "http://pages.example/css/list_s.css"}, Case{1, "http://pages.example/css/list.css"},
                   Case{2, "http://pages.example/css/list_b.css"}, Case{3, "http://pages.example/css/list_sb.css"},
                   Case{5, "http://pages.example/css/list.css"}}) {
        shared->setFontStyle(c.style);
        EXPECT_EQ(QNSettingModel::cssForSetting(url), c.expected) << c.style;
    }
    // Night mode picks the colour stylesheet ending in _n.
    shared->setIsNightMode(true);
    EXPECT_TRUE(QNSettingModel::lightCssFromSetting().ends_with("/ui/quincenews/css/listFontColor_n.css"));
    shared->setIsNightMode(false);
    EXPECT_TRUE(QNSettingModel::lightCssFromSetting().ends_with("/ui/quincenews/css/listFontColor.css"));
}

}  // namespace
