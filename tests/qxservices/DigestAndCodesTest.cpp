/*
 * Checks the MD5 helpers on data values, the UTF-16 code helpers on strings, and the exported
 * framework version symbols. Absent input, and input of the wrong kind, yield absent values or
 * zero rather than results.
 */
#include <gtest/gtest.h>

#include "QXServices/Categories/NSData/NSData+MD5.h"
#include "QXServices/Categories/NSNumber/NSNumber+ASCII.h"
#include "QXServices/QXServices.h"

namespace {

// Wraps the text's bytes as a data Value, the only kind MD5 accepts.
Value dataOf(std::string_view text) {
    return Value::data(Bytes(text.begin(), text.end()));
}

}  // namespace

TEST(DataMD5, KnownVectors) {
    struct Case {
        const char* input;
        const char* digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& c : cases) {
        // The string form is the 32-character lowercase hex digest, and the raw form is always 16
        // bytes.
        EXPECT_EQ(MD5String(dataOf(c.input)), Value(c.digest)) << c.input;
        EXPECT_EQ(MD5(dataOf(c.input)).bytes().size(), 16u);
    }
    EXPECT_TRUE(MD5String(Value()).isAbsent());
    // A string Value is not data, so no digest is made.
    EXPECT_TRUE(MD5("text is not data").isAbsent());
}

TEST(NumberASCII, CodesAreUTF16Units) {
    struct Case {
        Value text;
        std::vector<int> codes;
        int first;
    } cases[] = {
        {"Ab", {65, 98}, 65},
        {"中", {0x4E2D}, 0x4E2D},
        {"\U0001F600", {0xD83D, 0xDE00}, 0xD83D},
        {"", {}, 0},
        {Value(), {}, 0},
    };
    for (const auto& c : cases) {
        Value codes = asciiCodesWithString(c.text);
        ASSERT_EQ(codes.count(), c.codes.size()) << c.text.description();
        for (std::size_t i = 0; i < c.codes.size(); ++i) EXPECT_EQ(codes[i], Value(c.codes[i]));
        EXPECT_EQ(asciiCodeWithFirstLetterOfString(c.text), c.first);
    }
}

TEST(FrameworkVersion, SymbolsExported) {
    // The number is 1.0, and the version string contains the framework name.
    EXPECT_EQ(QXServicesVersionNumber, 1.0);
    EXPECT_NE(std::string_view(reinterpret_cast<const char*>(QXServicesVersionString)).find("QXServices"),
              std::string_view::npos);
}
