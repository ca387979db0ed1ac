/*
 * Checks how request signatures are built and checked. The signing text is the salt, then the
 * path, then each key and its value joined with no separators, with keys in locale collation
 * order; md5Hex digests that text. checkSignature rebuilds the same text and reports Valid, Stale,
 * Invalid or Unsigned. The tests build fields from JSON bodies with fromJsonBody or from form
 * pairs with fromPairs, and they show that both kinds of input sign alike.
 */
#include <gtest/gtest.h>

#include "RequestSignature.h"

namespace testshop {
namespace {

// Every test signs and checks with the same salt and collation locale, so a signature made in one
// case verifies in another.
SigningSettings settings() {
    SigningSettings s;
    s.salt = "VelmoraShopSalt2026";
    s.collationLocale = "zh_CN";
    return s;
}

// Serialises the object and reads it back through the JSON body parser, so the fields are exactly
// what a request body would give; value() unwraps the parse result without checking it first.
RequestFields jsonFields(const nlohmann::json& object) { return RequestFields::fromJsonBody(object.dump()).value(); }

TEST(RequestSignature, DigestsSaltPathThenEachKeyAndValueWithoutSeparators) {
    // A string value and an integer value both sign as their plain text, so CusNo "12" and T
    // 1700000000 appear as 12 and 1700000000.
    auto fields = jsonFields({{"CusNo", "12"}, {"T", 1700000000}});
    auto text = signingText(fields, "/Account/CusAddressList", settings());
    EXPECT_EQ(text, "VelmoraShopSalt2026/Account/CusAddressListCusNo12T1700000000");
    // MD5 of "abc", a published test vector, in upper case.
    EXPECT_EQ(md5Hex("abc"), "900150983CD24FB0D6963F7D28E17F72");
}

TEST(RequestSignature, ValuesSignAsTheAppPrintsThem) {
    struct Case {
        nlohmann::json value;
        const char* text;
    } cases[] = {{10, "10"}, {"10", "10"}, {12.5, "12.5"}, {12.0, "12"}, {true, "1"}, {nullptr, ""}, {"中文", "中文"}};
    for (auto& c : cases) {
        auto text = signingText(jsonFields({{"A", c.value}}), "/P", settings());
        EXPECT_EQ(text, std::string("VelmoraShopSalt2026/PA") + c.text) << c.value.dump();
    }
}

TEST(RequestSignature, ListsAndDictionariesSignAsTheirDescription) {
    // The expected text shows nested values printed as descriptions: dictionary keys sorted (Id,
    // Name, Num), four-space indentation, values with spaces quoted with non-ASCII escaped, a bare
    // URL left unquoted, and no comma after the last element.
    nlohmann::json lines = nlohmann::json::array({{{"Num", 2}, {"Name", "红色 L"}, {"Id", "a_1"}}, "http://x/1.png", 3.5});
    auto text = signingText(jsonFields({{"Lines", lines}}), "/P", settings());
    EXPECT_EQ(text, "VelmoraShopSalt2026/PLines(\n"
                    "    {\n"
                    "        Id = a_1;\n"
                    "        Name = \"\\U7ea2\\U8272 L\";\n"
                    "        Num = 2;\n"
                    "    },\n"
                    "    http://x/1.png,\n"
                    "    3.5\n"
                    ")");
}

TEST(RequestSignature, KeysFollowTheLocaleCollationNotByteOrder) {
    // Byte order would put every upper-case key before "apptype"; the locale collation puts it
    // first instead.
    EXPECT_EQ(collatedKeys({"Product_ID", "T", "PageNo", "apptype", "CusNo"}, "zh_CN"),
              (std::vector<std::string>{"apptype", "CusNo", "PageNo", "Product_ID", "T"}));
}

TEST(RequestSignature, ChecksDigestAndFreshness) {
    const std::int64_t now = 1'800'000'000;
    // Each copy is signed at time t but always checked at now, so the cases below probe the
    // window: up to 60 s either way is Valid and 61 s is Stale.
    auto signedAt = [&](std::int64_t t) { return signedCopy({{"Phone", "13800138000"}}, "/Account/CheckUser", settings(), t); };
    auto tampered = signedAt(now);
    tampered["Phone"] = "13900139000";
    auto lowerCase = signedAt(now);
    auto val = lowerCase["val"].get<std::string>();
    for (auto& c : val) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    lowerCase["val"] = val;
    auto withoutT = signedAt(now);
    withoutT.erase("T");
    auto otherSalt = settings();
    otherSalt.salt = "SomeOtherSalt000000";

    struct Case {
        const char* name;
        nlohmann::json body;
        SignatureStatus expected;
    } cases[] = {
        {"fresh", signedAt(now), SignatureStatus::Valid},
        {"60 s early", signedAt(now - 60), SignatureStatus::Valid},
        {"60 s late", signedAt(now + 60), SignatureStatus::Valid},
        {"61 s early", signedAt(now - 61), SignatureStatus::Stale},
        {"61 s late", signedAt(now + 61), SignatureStatus::Stale},
        {"300 s late", signedAt(now + 300), SignatureStatus::Stale},
        {"tampered", tampered, SignatureStatus::Invalid},
        {"lower-case val", lowerCase, SignatureStatus::Invalid},
        {"no T", withoutT, SignatureStatus::Invalid},
        {"other salt", signedCopy({{"Phone", "1"}}, "/Account/CheckUser", otherSalt, now), SignatureStatus::Invalid},
        {"other path", signedCopy({{"Phone", "1"}}, "/Account/Reg", settings(), now), SignatureStatus::Invalid},
        {"unsigned", {{"Phone", "13800138000"}}, SignatureStatus::Unsigned},
    };
    // Every body is checked against /Account/CheckUser, so the copy signed for /Account/Reg fails
    // because the path is part of the signed text.
    for (auto& c : cases)
        EXPECT_EQ(checkSignature(jsonFields(c.body), "/Account/CheckUser", settings(), now), c.expected) << c.name;
}

TEST(RequestSignature, FormFieldsSignAsTheTextSent) {
    const std::int64_t now = 1'800'000'000;
    auto json = signedCopy({{"CusNo", 10002}}, "/Account/UserInfoSet", settings(), now);
    // The JSON copy signed CusNo as the integer 10002; the form sends the text "10002", and the
    // same val still verifies because both print the same.
    auto form = RequestFields::fromPairs({{"CusNo", "10002"}, {"T", std::to_string(now)}, {"val", json["val"]}});
    EXPECT_EQ(checkSignature(form, "/Account/UserInfoSet", settings(), now), SignatureStatus::Valid);
    // A key sent twice changes the signed text, so the duplicate makes the otherwise correct val
    // Invalid rather than one copy winning silently.
    auto twice = RequestFields::fromPairs({{"CusNo", "10002"}, {"CusNo", "1"}, {"T", std::to_string(now)}, {"val", json["val"]}});
    EXPECT_EQ(checkSignature(twice, "/Account/UserInfoSet", settings(), now), SignatureStatus::Invalid);
}

}  // namespace
}  // namespace testshop
