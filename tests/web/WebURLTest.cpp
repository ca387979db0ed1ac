/*
 * Checks how references resolve against a base URL and which text NSURL accepts.
 */
#include <gtest/gtest.h>

#include "foundation/NSURL.h"
#include "web/WebURL.h"

namespace {

TEST(WebURL, ResolvesReferencesLikeABrowser) {
    struct Case {
        const char* base;
        const char* reference;
        const char* resolved;
    } cases[] = {
        {"http://shop.test/a/b.html", "c.html", "http://shop.test/a/c.html"},
        {"http://shop.test/a/b.html", "/x?y=1", "http://shop.test/x?y=1"},
        {"http://shop.test/a/b.html", "../up.html", "http://shop.test/up.html"},
        {"http://shop.test/a/b.html", "#top", "http://shop.test/a/b.html#top"},
        {"http://shop.test/a/b.html?x=1#a", "?q=2", "http://shop.test/a/b.html?q=2"},
        {"http://shop.test/a/b.html#a", "", "http://shop.test/a/b.html"},
        {"http://shop.test/a/b.html", "//cdn.test/p.png", "http://cdn.test/p.png"},
        {"http://shop.test/a/b.html", " https://other.test/ ", "https://other.test/"},
        {"http://shop.test/", "vlm://{\"ActionType\":40}", "vlm://%7B%22ActionType%22:40%7D"},
        {"http://shop.test/", "sms:10086", "sms:10086"},
        {"http://shop.test/", "a b.html", "http://shop.test/a%20b.html"},
        {"about:blank", "page.html", ""},
        {"", "page.html", ""},
    };
    // Resolution drops the base's query and fragment where the reference replaces them, trims
    // surrounding spaces, and percent-encodes spaces, quotes and braces. A base such as
    // about:blank or an empty string gives an empty result.
    for (const auto& c : cases) EXPECT_EQ(webResolveURL(c.base, c.reference), c.resolved) << c.reference;
}

TEST(NSURL, TakesOnlyWellFormedText) {
    // Parsing refuses empty text, a space in the host, raw braces and quotes, and a malformed
    // percent escape.
    EXPECT_EQ(NSURL::URLWithString(""), nullptr);
    EXPECT_EQ(NSURL::URLWithString("http://a b/"), nullptr);
    EXPECT_EQ(NSURL::URLWithString("vlm://{\"a\":1}"), nullptr);
    EXPECT_EQ(NSURL::URLWithString("http://x/%zz"), nullptr);
    auto url = NSURL::URLWithString("HTTP://user@shop.test:8080/p/q.html?client=ios#top");
    ASSERT_NE(url, nullptr);
    // The scheme comes back lowercase, and the user and port are kept out of host.
    EXPECT_EQ(url->scheme(), "http");
    EXPECT_EQ(url->host(), "shop.test");
    EXPECT_EQ(url->path(), "/p/q.html");
    EXPECT_EQ(url->query(), "client=ios");
    EXPECT_EQ(url->fragment(), "top");
    auto sms = NSURL::URLWithString("sms:10086");
    ASSERT_NE(sms, nullptr);
    EXPECT_EQ(sms->scheme(), "sms");
    // With no slashes after the scheme, everything after the colon is the resource specifier.
    EXPECT_EQ(sms->resourceSpecifier(), "10086");
}

}  // namespace
