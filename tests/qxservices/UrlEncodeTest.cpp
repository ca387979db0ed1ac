/*
 * Checks the URL helpers. They percent-encode and decode text in UTF-8 and in other encodings,
 * parse a query string into a mutable dictionary, pick http and https links out of text, and build
 * query strings and append them to links. For absent input each helper is expected to give an
 * absent Value or an empty result. The encoders and decoders also give an absent Value for input
 * they cannot represent or read.
 */
#include <gtest/gtest.h>

#include "QXServices/Categories/NSString/NSString+UrlEncode.h"

// Only letters, digits and - . _ ~ pass through. Every other byte becomes %XX in upper-case hex,
// so a space is %20 rather than +, and 中 becomes three escapes, one for each of its UTF-8 bytes. A
// number as input gives an absent Value, as absent input does.
TEST(UrlEncode, EncodesEverythingButUnreservedBytes) {
    struct Case {
        Value text;
        Value expected;
    } cases[] = {
        {" ", "%20"},
        {"+", "%2B"},
        {"中", "%E4%B8%AD"},
        {"aZ09-._~", "aZ09-._~"},
        {"!*'\"();:@&=+$,/?%#[]", "%21%2A%27%22%28%29%3B%3A%40%26%3D%2B%24%2C%2F%3F%25%23%5B%5D"},
        {"", ""},
        {Value(), Value()},
        {12, Value()},
    };
    // The failure message prints the input, so the failing case can be told apart.
    for (const auto& c : cases) EXPECT_EQ(urlEncode(c.text), c.expected) << c.text.description();
}

TEST(UrlEncode, OtherEncodings) {
    // In GBK the same character is two bytes, so it gives two escapes instead of three.
    EXPECT_EQ(urlEncodeUsingEncoding("中", NSGBKStringEncoding), Value("%D6%D0"));
    EXPECT_EQ(urlDecodeUsingEncoding("%D6%D0", NSGBKStringEncoding), Value("中"));
    EXPECT_EQ(urlEncodeUsingEncoding("中", NSASCIIStringEncoding), Value());  // no form in ASCII
    // Decoding reads the escaped bytes in the encoding given, so one Latin-1 byte decodes to é.
    EXPECT_EQ(urlDecodeUsingEncoding("%E9", NSISOLatin1StringEncoding), Value("é"));
    EXPECT_EQ(urlEncodeUsingEncoding("a", 9999), Value());  // unknown encoding
}

// Decoding undoes one level of escapes, accepts lower-case hex and leaves + as it is. It fails as
// a whole, giving no partial text, when an escape is malformed or the bytes are not valid UTF-8.
TEST(UrlEncode, Decodes) {
    struct Case {
        Value text;
        Value expected;
    } cases[] = {
        {"a%20b", "a b"},
        {"a+b", "a+b"},  // a plus sign stays
        {"%E4%B8%AD%e6%96%87", "中文"},
        {"%2525", "%25"},  // one level only
        {"%E4%B8", Value()},  // not valid UTF-8
        {"100%", Value()},    // malformed escape
        {"%zz", Value()},
        {"文字%21", "文字!"},
        {Value(), Value()},
    };
    for (const auto& c : cases) EXPECT_EQ(urlDecode(c.text), c.expected) << c.text.description();
}

TEST(UrlEncode, DictionaryFromParameters) {
    // The input holds a repeated key, an escaped value, an escaped key, a piece with no "=", a
    // piece with two, and a value whose bytes cannot be decoded.
    Value parsed = dictionaryFromURLParameters("a=1&b=x%20y&a=2&c%20d=3&flag&e=1=2&f=%E4");
    EXPECT_TRUE(parsed.isMutable());
    EXPECT_EQ(parsed["a"], Value("2"));      // a later key replaces an earlier one
    EXPECT_EQ(parsed["b"], Value("x y"));    // values are decoded
    EXPECT_EQ(parsed["c%20d"], Value("3"));  // keys are not
    EXPECT_FALSE(parsed.contains("flag"));   // a piece without "=" is skipped
    EXPECT_EQ(parsed["e"], Value("1"));      // parts after a second "=" are ignored
    EXPECT_EQ(parsed["f"], Value("%E4"));    // an undecodable value is kept as written
    // Empty text gives an empty dictionary, but absent input gives an absent Value.
    EXPECT_EQ(dictionaryFromURLParameters("").count(), 0u);
    EXPECT_TRUE(dictionaryFromURLParameters(Value()).isAbsent());
}

TEST(UrlEncode, AllURLs) {
    struct Case {
        Value text;
        std::vector<std::string> links;
    } cases[] = {
        {"see http://a.com/x and https://b.cn/y?z=1 now", {"http://a.com/x", "https://b.cn/y?z=1"}},
        {"HTTP://CAPS.COM", {"HTTP://CAPS.COM"}},
        {"go to https://x.cn/p, then\nstop", {"https://x.cn/p,"}},
        {"https://first http://second", {"https://first", "http://second"}},
        {"no links here", {}},
        {"ftp://x.com", {}},
    };
    for (const auto& c : cases) {
        Value links = allURLs(c.text);
        ASSERT_TRUE(links.isMutable());
        ASSERT_EQ(links.count(), c.links.size()) << c.text.description();
        for (std::size_t i = 0; i < c.links.size(); ++i) EXPECT_EQ(links[i], Value(c.links[i]));
    }
}

TEST(UrlEncode, QueryStrings) {
    // Values are escaped, numbers are written as digits, and a null value leaves nothing after
    // "=". Pairs come out in the order the dictionary was built, not sorted.
    EXPECT_EQ(queryStringFromDictionary(Value::dictionary({{"q", "a b"}, {"n", 3}, {"z", Value::null()}})),
              "q=a%20b&n=3&z=");
    EXPECT_EQ(queryStringFromDictionary(Value::dictionary()), "");
    EXPECT_EQ(queryStringFromDictionary(Value()), "");
    // Keys are encoded too, so a key cannot smuggle in another parameter.
    EXPECT_EQ(queryStringFromDictionary(Value::dictionary({{"a&admin=1", "x"}})), "a%26admin%3D1=x");

    // Items are read as key and value pairs. The expected text drops the pair whose value is an
    // array, and it drops the odd item left over at the end.
    EXPECT_EQ(queryStringFromArray(Value::array({"a", 1, "skip", Value::array({}), "b", "中", "odd"})),
              "a=1&b=%E4%B8%AD");
    // The list ends at the first absent Value. Anything after it is ignored, and a key left
    // without a value gives no pair.
    EXPECT_EQ(queryStringFromKeyValues({"a", "1", "b", 2, Value(), "ignored", "x"}), "a=1&b=2");
    EXPECT_EQ(queryStringFromKeyValues({"a", Value()}), "");
}

// The dictionary, array and list forms must give the same link. "?" starts the query when the link
// has none, "&" joins an existing one, and an absent link stays absent.
TEST(UrlEncode, AppendingQueries) {
    struct Case {
        Value link;
        Value expected;
    } cases[] = {
        {"http://x.cn/p", "http://x.cn/p?k=v%201"},
        {"http://x.cn/p?a=1", "http://x.cn/p?a=1&k=v%201"},
        {"http://x.cn/p#frag?no", "http://x.cn/p#frag?no?k=v%201"},  // a "?" in the fragment is no query
        {"not a link ?", "not a link ??k=v%201"},                     // unreadable as a link: "?"
        {Value(), Value()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(urlByAppendingDict(c.link, Value::dictionary({{"k", "v 1"}})), c.expected) << c.link.description();
        EXPECT_EQ(urlByAppendingArray(c.link, Value::array({"k", "v 1"})), c.expected);
        EXPECT_EQ(urlByAppendingKeyValues(c.link, {"k", "v 1", Value()}), c.expected);
    }
}
