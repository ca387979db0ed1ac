/*
 * Tests the request-signing helpers. MD5 gives an upper-case hex digest. QNEncryption::encryption
 * returns a mutable copy of the parameters with an integer T taken from the main run loop's clock
 * and a val digest of the signing text. encryptionForPost digests the parameters as given, without
 * adding T. The fixture pins the clock, the salt and the locale so each expected signing text can
 * be written out in full, and signingText is checked against the text whose MD5 became val. A last
 * suite sends signed parameters through GET, POST and JSON and asks the test shop server whether
 * the signature held.
 */
#include <gtest/gtest.h>

#include "AppCore/Config/VLAppConfig.h"
#include "AppCore/Network/MD5.h"
#include "AppCore/Network/QNEncryption.h"
#include "ShopServerFixture.h"
#include "foundation/Locale.h"
#include "foundation/Log.h"
#include "foundation/RunLoop.h"

namespace {

// A whole number of seconds, so the T that the signer adds equals this value cast to long long.
constexpr double kNow = 1765584000;  // the manual clock's start

// The third case carries a zero byte in the middle and expects the same digest as "abc", so
// nothing after the first zero is hashed.
TEST(MD5Test, GivesUpperCaseHexOfTheUTF8BytesUpToTheFirstZero) {
    struct Case {
        std::string text;
        std::string digest;
    };
    const Case cases[] = {
        {"", "D41D8CD98F00B204E9800998ECF8427E"},
        {"abc", "900150983CD24FB0D6963F7D28E17F72"},
        {std::string("abc\0def", 7), "900150983CD24FB0D6963F7D28E17F72"},
        {"中文", "A7BAC2239FCDCB3A067903D8077C4A07"},
    };
    for (auto& c : cases) EXPECT_EQ(MD5::md5(c.text), c.digest);
}

class QNEncryptionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock reads kNow + 0.75, yet the tests expect T == kNow, so the signer truncates the
        // time rather than rounding it.
        RunLoop::main().setClock(std::make_shared<ManualClock>(kNow + 0.75));  // the fraction is dropped
        VLAppConfig::sharedInstance().setSignSalt("VelmoraShopSalt2026");
        // Keys are ordered by collation rather than by byte, so the locale is fixed to keep that
        // order stable.
        NSLocale::setCurrentLocaleIdentifier("zh_CN");
    }
    // Puts the system clock back so later suites do not inherit the frozen time.
    void TearDown() override { RunLoop::main().setClock(std::make_shared<SystemClock>()); }
};

TEST_F(QNEncryptionTest, SignsSaltPathKeysAndValuesWithTheTimeAdded) {
    Value parameters = Value::dictionary({{"CusNo", Value("12")}});
    Value signedParameters = QNEncryption::encryption(parameters, "/Account/CusAddressList");

    EXPECT_EQ(signedParameters["CusNo"].text(), "12");
    EXPECT_TRUE(signedParameters["T"].isInteger());
    EXPECT_EQ(signedParameters["T"].integerValue(), static_cast<long long>(kNow));
    EXPECT_EQ(signedParameters["val"].text(), "91677490A86F35A6C9EBC988B9A64A43");
    EXPECT_TRUE(signedParameters.isMutable());
    // The returned dictionary is a separate mutable copy: T and val were added to it, not to the
    // caller's one-entry dictionary.
    EXPECT_EQ(parameters.count(), 1u);  // the caller's dictionary is untouched
}

TEST_F(QNEncryptionTest, SigningTextFollowsTheRules) {
    const std::string t = "T" + std::to_string(static_cast<long long>(kNow));
    struct Case {
        std::string name;
        Value parameters;
        std::string text;  // after salt and path
    };
    // Each key is followed directly by its value, with no separators. A number and the same digits
    // as text sign alike. A caller's T is overwritten with the clock's. Null adds the key with an
    // empty value, true adds 1, and data adds its bytes as text. The last case shows that
    // collation places lower-case cusNo before Num, where byte order would place it after the
    // capitals.
    const Case cases[] = {
        {"empty", Value::dictionary(), t},
        {"number as text", Value::dictionary({{"Num", Value(10)}}), "Num10" + t},
        {"text", Value::dictionary({{"Num", Value("10")}}), "Num10" + t},
        {"caller's T replaced", Value::dictionary({{"T", Value(5)}}), t},
        {"null is empty", Value::dictionary({{"A", Value::null()}}), "A" + t},
        {"boolean", Value::dictionary({{"Flag", Value::boolean(true)}}), "Flag1" + t},
        {"floating", Value::dictionary({{"Price", Value(12.5)}}), "Price12.5" + t},
        {"data decoded", Value::dictionary({{"Note", Value::data({'o', 'k'})}}), "Noteok" + t},
        {"collation, not byte order",
         Value::dictionary({{"Product_ID", Value(3)}, {"PageNo", Value(1)}, {"cusNo", Value(7)}, {"Num", Value(10)}}),
         "cusNo7Num10PageNo1Product_ID3" + t},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Value signedParameters = QNEncryption::encryption(c.parameters, "/Product/ProductList");
        // val is dropped before rebuilding the text, because it was added only after the digest
        // was taken.
        Value withoutVal = signedParameters.mutableCopy();
        withoutVal.remove("val");
        std::string expected = "VelmoraShopSalt2026/Product/ProductList" + c.text;
        EXPECT_EQ(QNEncryption::signingText(withoutVal, "/Product/ProductList"), expected);
        EXPECT_EQ(signedParameters["val"].text(), MD5::md5(expected));
    }
}

// An array has no scalar form, so the test only checks that the key followed by the array's
// description appears somewhere in the text.
TEST_F(QNEncryptionTest, AnArrayValueEntersAsItsDescription) {
    Value lines = Value::array({Value::dictionary({{"Id", Value(1)}})});
    Value signedParameters = QNEncryption::encryption(Value::dictionary({{"Lines", lines}}), "/Order/OrderSubmitV2");
    signedParameters.remove("val");
    EXPECT_NE(QNEncryption::signingText(signedParameters, "/Order/OrderSubmitV2").find("Lines" + lines.description()),
              std::string::npos);
}

// The sink catches the single log line, which lists the keys in sorted order. The expected digest
// has no T in it, so encryptionForPost adds nothing to the caller's parameters.
TEST_F(QNEncryptionTest, EncryptionForPostDigestsWithoutAddingT) {
    std::vector<std::string> lines;
    setLogSink([&](const std::string& line) { lines.push_back(line); });
    Value parameters = Value::dictionary({{"PageNo", Value(1)}, {"CusNo", Value("9")}});
    EXPECT_EQ(QNEncryption::encryptionForPost(parameters, "/Account/Login"),
              MD5::md5("VelmoraShopSalt2026/Account/LoginCusNo9PageNo1"));
    setLogSink({});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "array -> (CusNo, PageNo)");
}

class SignedRequestTest : public ShopServerTest {};

// Word holds non-ASCII text and a space, so the server must decode from the query or the body
// exactly the bytes that were signed.
TEST_F(SignedRequestTest, TheServerAcceptsWhatTheAppSigns) {
    Value parameters = Value::dictionary(
        {{"CusNo", Value("12")}, {"PageNo", Value(1)}, {"Product_ID", Value(30)}, {"Word", Value("红色 T恤")}});
    using Send = void (*)(const std::string&, const Value&, ZWNetworkManager::SuccessBlock, ZWNetworkManager::FailureBlock);
    struct Case {
        Send send;
        std::string path;
    };
    const Case cases[] = {
        {&ZWNetworkManager::GET, "Version/ios"},
        {&ZWNetworkManager::POST, "Account/Login"},
        {&ZWNetworkManager::JSON, "Account/Login"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.path);
        server().clearRequests();
        // The signature covers the path with a leading "/", while web() is given the path without
        // it.
        Value signedParameters = QNEncryption::encryption(parameters, "/" + c.path);
        wait([&](auto ok, auto fail) { c.send(web(c.path), signedParameters, ok, fail); });
        auto log = server().requests();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].signature, testshop::SignatureStatus::Valid);
    }
}

}  // namespace
