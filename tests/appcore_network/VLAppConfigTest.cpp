/*
 * Tests VLAppConfig: its built-in defaults, how each key maps to an environment variable, and the
 * layering in which a JSON file named by VELMORA_CONFIG overrides the defaults and the environment
 * overrides both. The fixture writes to one temporary file per process, and TearDown removes that
 * file and unsets the variables, so no test leaks settings into the next.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "AppCore/Config/VLAppConfig.h"

namespace {

class VLAppConfigTest : public ::testing::Test {
protected:
    void TearDown() override {
        unsetenv("VELMORA_CONFIG");
        unsetenv("VELMORA_WEB_API_BASE");
        unsetenv("VELMORA_SIGN_SALT");
        std::filesystem::remove(file_);
    }
    std::string write(const std::string& text) {
        std::ofstream(file_) << text;
        return file_;
    }
    // The process id in the name keeps test binaries running at the same time from writing over
    // each other's file.
    std::string file_ = (std::filesystem::temp_directory_path() / ("vlm-config-" + std::to_string(getpid()) + ".json")).string();
};

TEST_F(VLAppConfigTest, DefaultsPointAtTheLocalDemoServer) {
    auto config = VLAppConfig::defaults();
    EXPECT_EQ(config.webApiBase(), "http://127.0.0.1:8080/");
    EXPECT_EQ(config.orderApiBase(), "https://127.0.0.1:8081/");
    EXPECT_EQ(config.imageHost(), "http://127.0.0.1:8080/images/");
    EXPECT_EQ(config.signSalt(), "VelmoraShopSalt2026");
    EXPECT_EQ(config.signSalt().size(), 19u);
    EXPECT_EQ(config.caFile(), "");
    // The merchant key comes from the payment provider's own setting, and the WeChat app
    // secret from the settings file or the environment: neither is built into the app.
    EXPECT_EQ(config.value("weChatPayMerchantKey"), "");
    EXPECT_EQ(config.weChatAppSecret(), "");
    // Every key except the three that have no built-in value must have a non-empty default.
    for (auto& key : VLAppConfig::keys()) {
        if (key == "caFile" || key == "weChatPayMerchantKey" || key == "weChatAppSecret") continue;
        EXPECT_FALSE(config.value(key).empty()) << key;
    }
}

TEST_F(VLAppConfigTest, EnvironmentNamesFollowTheKeys) {
    // The name is VELMORA_ followed by the key's camel-case words in upper case, joined by
    // underscores: webApiBase gives VELMORA_WEB_API_BASE.
    EXPECT_EQ(VLAppConfig::environmentName("webApiBase"), "VELMORA_WEB_API_BASE");
    EXPECT_EQ(VLAppConfig::environmentName("signSalt"), "VELMORA_SIGN_SALT");
    EXPECT_EQ(VLAppConfig::environmentName("caFile"), "VELMORA_CA_FILE");
}

TEST_F(VLAppConfigTest, TheFileOverridesDefaultsAndTheEnvironmentOverridesBoth) {
    // qqAppId is written as a JSON number and read back as the text "1105", so a number is
    // accepted for a text key.
    setenv("VELMORA_CONFIG", write(R"({"webApiBase":"http://shop.test:9000","signSalt":"FromTheFile00000000","qqAppId":1105})").c_str(), 1);
    setenv("VELMORA_SIGN_SALT", "FromTheEnvironment0", 1);
    auto config = VLAppConfig::fromEnvironment();
    EXPECT_EQ(config.webApiBase(), "http://shop.test:9000/");  // a base URL always ends with "/"
    EXPECT_EQ(config.signSalt(), "FromTheEnvironment0");
    EXPECT_EQ(config.qqAppId(), "1105");
    // A key set by neither the file nor the environment keeps its default.
    EXPECT_EQ(config.orderApiBase(), "https://127.0.0.1:8081/");
}

TEST_F(VLAppConfigTest, ABadFileIsReportedAndChangesNothingItCannotRead) {
    struct Case {
        std::string text;
        bool taken;
        std::string webApiBase;
        std::string saying;
    };
    // First case: unparseable text; only the presence of an error is checked. Second case: valid
    // JSON that is not an object. Third case: an unknown key and a wrongly typed salt make
    // loadFile return false, yet webApiBase from the same file is still applied, and the error
    // names both bad keys.
    const Case cases[] = {
        {"{not json", false, "http://127.0.0.1:8080/", ""},
        {"[1,2]", false, "http://127.0.0.1:8080/", "JSON object"},
        {R"({"webApiBase":"http://a/","nosuchKey":"x","signSalt":["no"]})", false, "http://a/", "nosuchKey, signSalt"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto config = VLAppConfig::defaults();
        std::string error;
        EXPECT_EQ(config.loadFile(write(c.text), &error), c.taken);
        EXPECT_FALSE(error.empty());
        EXPECT_NE(error.find(c.saying), std::string::npos) << error;
        EXPECT_EQ(config.webApiBase(), c.webApiBase);
        EXPECT_EQ(config.signSalt(), "VelmoraShopSalt2026");
    }
    auto config = VLAppConfig::defaults();
    std::string error;
    // A file that cannot be opened gives false and this exact message.
    EXPECT_FALSE(config.loadFile("/no/such/config.json", &error));
    EXPECT_EQ(error, "the file cannot be read");
}

}  // namespace
