/*
 * Checks that the container's text transform follows CSS on UTF-8 text: uppercase turns ß into SS
 * and raises accented letters, lowercase leaves Chinese alone, capitalize raises only each word's
 * first letter, and none changes nothing.
 */
#include <gtest/gtest.h>

#include "web/WebContainer.h"

namespace {

TEST(WebContainer, TransformsTextTheCSSWay) {
    struct Case {
        litehtml::text_transform transform;
        const char* text;
        const char* shown;
    } cases[] = {
        {litehtml::text_transform_uppercase, "straße ä", "STRASSE Ä"},
        {litehtml::text_transform_lowercase, "ÄBC 积分", "äbc 积分"},
        {litehtml::text_transform_capitalize, "hello wORLD", "Hello WORLD"},
        {litehtml::text_transform_none, "As Is", "As Is"},
    };
    WebContainer container("http://shop.test/");
    for (const auto& c : cases) {
        std::string text = c.text;
        container.transform_text(text, c.transform);
        EXPECT_EQ(text, c.shown) << c.text;
    }
}

}  // namespace
