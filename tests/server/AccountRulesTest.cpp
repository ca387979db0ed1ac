/*
 * Checks the server's account rules on their own, with no server running: password hashing and
 * matching, password length, the form of a phone number, and loopback addresses.
 */
#include <gtest/gtest.h>

#include "FieldRules.h"
#include "PasswordHash.h"
#include "ShopRouter.h"

namespace testshop {
namespace {

TEST(AccountRules, PasswordsAreStoredAsSaltedHashes) {
    auto hash = hashPassword("velmora123", 1000);
    EXPECT_EQ(hash.find("velmora123"), std::string::npos);
    // The stored form starts with the scheme and the iteration count; two hashes of one password
    // differ, so each has its own salt.
    EXPECT_EQ(hash.rfind("pbkdf2-sha256$1000$", 0), 0u);
    EXPECT_NE(hash, hashPassword("velmora123", 1000));
    EXPECT_TRUE(passwordMatches("velmora123", hash));
    EXPECT_FALSE(passwordMatches("velmora124", hash));
    // Empty, plain, malformed, zero-iteration, other-scheme and wrong-digest strings never match.
    for (auto* broken : {"", "velmora123", "pbkdf2-sha256$1000$zz$00", "pbkdf2-sha256$0$00$00", "md5$1$00$00",
                         "pbkdf2-sha256$1000$0011$0011"})
        EXPECT_FALSE(passwordMatches("velmora123", broken)) << broken;
}

TEST(AccountRules, PasswordLengthCountsCharactersAsTheAppDoes) {
    struct Case {
        const char* password;
        bool valid;
    } cases[] = {{"12345", false}, {"123456", true}, {"123456789012", true}, {"1234567890123", false},
                 {"密码密码密码", true}, {"密码密码密", false}, {"\xff\xfe\xfd\xfc\xfb\xfa", false}};
    // Six to twelve characters, counted as characters: six CJK characters (18 bytes) pass, five
    // fail, and six invalid bytes fail.
    for (auto& c : cases) EXPECT_EQ(isPasswordLengthValid(c.password), c.valid) << c.password;
}

TEST(AccountRules, PhoneNumbersAreElevenDigits) {
    struct Case {
        const char* phone;
        bool valid;
    } cases[] = {{"13800138000", true}, {"1380013800", false}, {"138001380001", false}, {"1380013800a", false},
                 {"", false}, {"１３８００１３８０００", false}};
    // Only eleven ASCII digits pass; full-width digits fail.
    for (auto& c : cases) EXPECT_EQ(isPhoneNumber(c.phone), c.valid) << c.phone;
}

TEST(AccountRules, OnlyThisMachineCountsAsLoopback) {
    struct Case {
        const char* address;
        bool loopback;
    } cases[] = {{"127.0.0.1", true}, {"127.8.9.10", true}, {"::1", true}, {"::ffff:127.0.0.1", true},
                 {"192.0.2.2", false}, {"10.0.0.1", false}, {"::ffff:10.0.0.1", false}, {"", false},
                 {"localhost", false}};
    // All of 127/8 and its IPv4-mapped form count; other addresses, empty text and host names do
    // not.
    for (auto& c : cases) EXPECT_EQ(isLoopbackAddress(c.address), c.loopback) << c.address;
}

}  // namespace
}  // namespace testshop
