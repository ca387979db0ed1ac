// Whatever a server reply or a file holds, the readers answer with a value or a clear
// message: deep, wide, long, truncated, wrongly typed, NUL in texts, folders for files,
// addresses of any length.
// How long they take is measured in bench/hostile_input.cpp.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/JSON.h"
#include "foundation/Log.h"
#include "foundation/NSURL.h"
#include "foundation/PropertyList.h"
#include "foundation/Sandbox.h"
#include "foundation/Value.h"

using namespace std::string_literals;

namespace {

// Returns part joined times times; zero times gives an empty string.
std::string repeated(const std::string& part, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) text += part;
    return text;
}

// Builds {"k0":0,"k1":1,...} with a comma before each entry but the first; with sameKey every key
// is "k", and the values still run from 0 to keys − 1.
std::string wideObject(std::size_t keys, bool sameKey = false) {
    std::string text = "{";
    for (std::size_t i = 0; i < keys; ++i)
        text += (i ? ",\"" : "\"") + (sameKey ? std::string("k") : "k" + std::to_string(i)) + "\":" + std::to_string(i);
    return text + "}";
}

// The nesting limit lies between depth 1,000, which decodes, and depth 100,000, which fails. Every
// case that fails must also give a message.
TEST(HostileInput, JSONAnswersAValueOrAMessage) {
    struct Case {
        const char* name;
        std::string text;
        bool decodes;
    } cases[] = {
        {"deep within the limit", repeated("[", 1000) + repeated("]", 1000), true},
        {"deeper than the limit", repeated("[", 100000) + repeated("]", 100000), false},
        {"deep and unclosed", "{\"Description\":" + repeated("[", 100000), false},
        {"wide", wideObject(200000), true},
        {"one key repeated", wideObject(200000, true), true},
        {"long text", "\"" + std::string(1 << 20, 'x') + "\"", true},
        {"truncated", "{\"Code\":200,\"Data\":{\"Ver", false},
        {"empty", "", false},
        {"garbage", "\x01\xff\xfe garbage", false},
        {"escaped NUL", "{\"a\\u0000b\":\"x\\u0000y\"}", true},
        {"raw NUL", std::string("{\"a\":\"x\0y\"}", 11), false},
        {"bad UTF-8", "\"\xc3\x28\"", false},
    };
    for (auto& c : cases) {
        std::string error;
        // AllowFragments lets a bare top-level string decode, which the long-text case needs.
        Value v = JSONSerialization::decode(c.text, JSONSerialization::AllowFragments, &error);
        EXPECT_EQ(!v.isAbsent(), c.decodes) << c.name << ": " << error;
        if (!c.decodes) {
            EXPECT_FALSE(error.empty()) << c.name;
        }
    }
    // The last of repeated keys wins, in the place of the first; NUL stays inside the text.
    EXPECT_EQ(JSONSerialization::decode(wideObject(200000, true))["k"], Value(199999));
    // Two rounds of k0 to k999, with the second round's values 1000 + i. The object keeps 1,000
    // keys in first-seen order (k17 at position 17) and takes its values from the second round.
    std::string twice = "{";
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 1000; ++i) twice += (round || i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(round * 1000 + i);
    Value again = JSONSerialization::decode(twice + "}");
    ASSERT_EQ(again.count(), 1000u);
    EXPECT_EQ(again.keys().at(17), "k17");
    EXPECT_EQ(again["k17"], Value(1017));
    EXPECT_EQ(again["k999"], Value(1999));
    EXPECT_EQ(JSONSerialization::decode("{\"a\\u0000b\":1}").keys().at(0), std::string("a\0b", 3));
}

TEST(HostileInput, DescriptionsAreBoundedAndMarkedWhereCut) {
    Value deep("修复");
    // Each turn wraps the previous value in a one-element array, giving 1,000 levels around the
    // string.
    for (int i = 0; i < 1000; ++i) deep = Value::array({deep});
    std::string text = deep.description();
    EXPECT_LT(text.size(), 10000u);
    EXPECT_NE(text.find("(\u2026)"), std::string::npos);
    EXPECT_EQ(text.find("修复"), std::string::npos);  // beyond the depth shown

    std::vector<Value> many(300000, Value(std::string(10, 'x')));
    text = Value::array(std::move(many)).description();
    // The cut text may pass the limit only by the three UTF-8 bytes of the trailing ellipsis,
    // U+2026.
    EXPECT_LE(text.size(), Value::kMaxDescriptionLength + 3);
    EXPECT_EQ(text.substr(text.size() - 3), "\u2026");

    // Within the bounds nothing changes.
    EXPECT_EQ(Value::array({Value(1), Value("a b")}).description(), "(\n    1,\n    \"a b\"\n)");
}

// A binary property list of the given objects (each already encoded), object 0 on top.
std::string binaryPlist(const std::vector<std::string>& objects) {
    // A binary property list: the header, the objects one after another, a table of one-byte
    // object offsets, and the 32-byte trailer. Every offset and count is a single byte, so the
    // list must stay under 256 bytes.
    std::string data = "bplist00";
    std::string offsets;
    for (auto& object : objects) {
        // The offset of the object about to be appended.
        offsets += static_cast<char>(data.size());
        data += object;
    }
    std::size_t tableAt = data.size();
    data += offsets;
    std::string trailer(32, '\0');
    trailer[6] = 1;  // offset size
    trailer[7] = 1;  // reference size
    // The last byte of the object count and of the table offset; the other trailer bytes stay
    // zero, so object 0 is the top object.
    trailer[15] = static_cast<char>(objects.size());
    trailer[31] = static_cast<char>(tableAt);
    return data + trailer;
}

std::string utf16(const std::u16string& text) {
    // The marker holds the length in its low four bits, so only short texts fit. Each code unit is
    // written high byte first.
    std::string out(1, static_cast<char>(0x60 | text.size()));
    for (char16_t unit : text) {
        out += static_cast<char>(unit >> 8);
        out += static_cast<char>(unit & 0xFF);
    }
    return out;
}

// The same marker layout as utf16, with 0x50 in place of 0x60.
std::string ascii(const std::string& text) { return static_cast<char>(0x50 | text.size()) + text; }

TEST(HostileInput, PropertyListsNeverStopTheProcess) {
    // The encoded top object; the cases put its key at object 1 and its value at object 2.
    std::string dict = "\xD1\x01\x02";
    struct Case {
        const char* name;
        std::string bytes;
        bool decodes;
    } cases[] = {
        {"NUL in a key", binaryPlist({dict, utf16(u"a\0b"s), ascii("v")}), false},
        {"NUL in a value", binaryPlist({dict, ascii("k"), utf16(u"x\0"s)}), false},
        {"NUL in an ASCII text", binaryPlist({dict, ascii("k"), ascii(std::string("x\0", 2))}), false},
        {"well formed", binaryPlist({dict, utf16(u"键"), ascii("v")}), true},
        {"truncated", binaryPlist({dict, ascii("k"), ascii("v")}).substr(0, 30), false},
        {"garbage", "bplist00" + std::string(40, '\xff'), false},
        {"empty", "", false},
        {"XML with a NUL reference", "<plist><string>a&#0;b</string></plist>", false},
        {"XML with a hexadecimal NUL reference", "<plist><string>a&#x0;b</string></plist>", false},
        {"XML with a NUL in a key", "<plist><dict><key>a\0b</key><string>v</string></dict></plist>"s, false},
        {"XML with a NUL in a text", "<plist><string>x\0y</string></plist>"s, false},
        {"XML well formed", "<plist><dict><key>键</key><string>v</string></dict></plist>", true},
    };
    for (auto& c : cases) {
        std::string error;
        // Passing the bytes as a string_view keeps any NUL bytes inside them.
        Value v = PropertyListSerialization::decode(std::string_view(c.bytes), 0, &error);
        EXPECT_EQ(!v.isAbsent(), c.decodes) << c.name << ": " << error;
        if (!c.decodes) {
            EXPECT_FALSE(error.empty()) << c.name;
        }
    }
}

TEST(HostileInput, AFolderInPlaceOfAFileIsAnError) {
    // A directory named like a property-list file.
    auto folder = Sandbox::libraryDirectory() + "/a-folder.plist";
    std::filesystem::create_directories(folder);
    std::string error;
    EXPECT_TRUE(PropertyListSerialization::readFile(folder, 0, &error).isAbsent());
    EXPECT_NE(error.find("not a file"), std::string::npos) << error;

    // Renames the unreadable path with ".corrupt" appended and returns the new name; a directory
    // moves whole.
    auto aside = setAsideUnreadableFile(folder, "not a file", "HostileInput");
    EXPECT_EQ(aside, folder + ".corrupt");
    EXPECT_FALSE(std::filesystem::exists(folder));
    EXPECT_TRUE(std::filesystem::is_directory(aside));
}

TEST(HostileInput, DatesOfTheWholeRangeSurviveBothFormats) {
    // 2147483648 is 2^31, one past the largest signed 32-bit count; each value must read back
    // exactly in both formats.
    for (double when : {-1e9, 0.0, 2147483648.0, 4102444800.0 /* 2100 */, 32503680000.0 /* 3000 */}) {
        for (auto format : {PropertyListSerialization::Format::XML, PropertyListSerialization::Format::Binary}) {
            auto bytes = PropertyListSerialization::encode(Value::dictionary({{"d", Value::date(when)}}), format);
            ASSERT_TRUE(bytes) << when;
            Value back = PropertyListSerialization::decode(*bytes);
            EXPECT_EQ(back["d"].dateValue(), when) << static_cast<int>(format);
        }
    }
}

TEST(HostileInput, AddressesOfAnyLengthAreSplitOrRefusedWithOneLine) {
    std::vector<std::string> lines;
    // Gathers every log line so that each length can check how many were written.
    setLogSink([&](const std::string& line) { lines.push_back(line); });
    for (std::size_t length : {std::size_t(1), std::size_t(2000), std::size_t(50000), NSURL::kMaxLength,
                               NSURL::kMaxLength + 1, std::size_t(1) << 20}) {
        SCOPED_TRACE(length);
        lines.clear();
        std::string path = "/" + std::string(length > 20 ? length - 20 : 0, 'a');
        std::string text = ("https://shop.test" + path + "?q=1#top").substr(0, std::max<std::size_t>(length, 1));
        if (length == 1) text = "a";
        ASSERT_EQ(text.size(), length);
        auto url = NSURL::URLWithString(text);
        if (length <= NSURL::kMaxLength) {
            ASSERT_TRUE(url);
            EXPECT_EQ(url->absoluteString().size(), length);
            EXPECT_TRUE(lines.empty());
            if (length > 100) {
                EXPECT_EQ(url->host(), "shop.test");
                EXPECT_EQ(url->path().size(), path.size());
            }
        } else {
            EXPECT_FALSE(url);
            ASSERT_EQ(lines.size(), 1u);
            // The message must name the refused length in characters and stay under 300
            // characters, however long the address was.
            EXPECT_NE(lines[0].find(std::to_string(length) + " characters"), std::string::npos);
            EXPECT_LT(lines[0].size(), 300u);
        }
    }
    // An empty sink ends the capture.
    setLogSink({});

    // The scheme comes back in lower case and the host keeps its case, without user or port. A
    // bracketed host keeps its brackets, and an unclosed bracket gives no host. Without "//" there
    // is no host, and a ':' at the start or after a '/' is part of the path. A '#' before the '?'
    // makes everything after it the fragment.
    struct Parts {
        const char* text;
        const char *scheme, *host, *path, *query, *fragment;
    } parts[] = {
        {"HTTP://user@Shop.test:8080/a/b?x=1&y=2#end", "http", "Shop.test", "/a/b", "x=1&y=2", "end"},
        {"http://[::1]:8080/p", "http", "[::1]", "/p", "", ""},
        {"http://[::1/p", "http", "", "/p", "", ""},
        {"vlm://goods?ProductID=1", "vlm", "goods", "", "ProductID=1", ""},
        {"mailto:a@b.test", "mailto", "", "a@b.test", "", ""},
        {"/relative/path?q#f", "", "", "/relative/path", "q", "f"},
        {"//host.test", "", "host.test", "", "", ""},
        {"?only", "", "", "", "only", ""},
        {"#?not-a-query", "", "", "", "", "?not-a-query"},
        {":no-scheme", "", "", ":no-scheme", "", ""},
        {"a/b:c", "", "", "a/b:c", "", ""},
    };
    for (auto& p : parts) {
        auto url = NSURL::URLWithString(p.text);
        ASSERT_TRUE(url) << p.text;
        EXPECT_EQ(url->scheme(), p.scheme) << p.text;
        EXPECT_EQ(url->host(), p.host) << p.text;
        EXPECT_EQ(url->path(), p.path) << p.text;
        EXPECT_EQ(url->query(), p.query) << p.text;
        EXPECT_EQ(url->fragment(), p.fragment) << p.text;
    }
}

}  // namespace
