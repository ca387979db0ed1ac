/*
 * Tests the XML reader and writer. dictionaryFromXML turns a document into nested mutable
 * dictionaries keyed by element name, with attributes as entries and character data under "text".
 * XMLString writes a flat dictionary as elements inside an xml root. Malformed documents,
 * documents declaring external entities, and absent input all read as an absent Value. The
 * writer's escaping is checked to survive a round trip through the reader.
 */
#include <gtest/gtest.h>

#include "QXServices/Categories/NSDictionary/NSDictionary+XML.h"
#include "QXServices/Categories/NSString/NSString+XML.h"

TEST(XMLReader, ElementsAttributesAndText) {
    Value root = dictionaryFromXML(R"(<a x="1">hi</a>)");
    ASSERT_TRUE(root.isDictionary());
    EXPECT_TRUE(root.isMutable());
    EXPECT_EQ(root["a"], Value::dictionary({{"x", "1"}, {"text", "hi"}}));

    // Children with the same name collect into a mutable array in document order. An empty element
    // reads as an empty dictionary, and an element with only children gets no text entry.
    Value list = dictionaryFromXML("<a><b>1</b><b>2</b><b>3</b><c/></a>");
    Value b = list["a"]["b"];
    ASSERT_TRUE(b.isArray());
    EXPECT_TRUE(b.isMutable());
    ASSERT_EQ(b.count(), 3u);
    EXPECT_EQ(b[0]["text"], Value("1"));
    EXPECT_EQ(b[2]["text"], Value("3"));
    EXPECT_EQ(list["a"]["c"], Value::dictionary());
    EXPECT_FALSE(list["a"].contains("text"));
}

TEST(XMLReader, TextGathersUntilTheNextEnd) {
    // Characters before a child belong to the child; white space is kept as it is.
    Value root = dictionaryFromXML("<r>lead<c>in</c> tail</r>");
    // Text is gathered until an element closes and is stored on that element. So the text before c
    // and inside it ends up on c, and the parent keeps only the text after c.
    EXPECT_EQ(root["r"]["c"]["text"], Value("leadin"));
    EXPECT_EQ(root["r"]["text"], Value(" tail"));
    // Predefined and numeric character references are resolved.
    EXPECT_EQ(dictionaryFromXML("<r>a &amp; b &#x4E2D;</r>")["r"]["text"], Value("a & b 中"));
}

TEST(XMLReader, BadInputReadsAsNothing) {
    const char* cases[] = {
        "<a><b></a>",
        "not xml",
        "",
        // External entities are refused, used or merely declared.
        R"(<?xml version="1.0"?><!DOCTYPE r [<!ENTITY x SYSTEM "file:///etc/passwd">]><r>&x;</r>)",
        R"(<?xml version="1.0"?><!DOCTYPE r [<!ENTITY x SYSTEM "http://127.0.0.1:1/x">]><r/>)",
        R"(<?xml version="1.0"?><!DOCTYPE r [<!ENTITY % p SYSTEM "file:///etc/passwd"> %p;]><r/>)",
    };
    for (const char* xml : cases) EXPECT_TRUE(dictionaryFromXML(xml).isAbsent()) << xml;
    EXPECT_TRUE(dictionaryFromXML(Value()).isAbsent());
    // Internal entities are fine.
    EXPECT_EQ(dictionaryFromXML(R"(<!DOCTYPE r [<!ENTITY n "name">]><r>&n;</r>)")["r"]["text"], Value("name"));
}

// The reader keeps its stack of open dictionaries as an associated object. After a successful
// read, the stack holds only the root and the current text is empty.
TEST(XMLReader, StateIsReachable) {
    QXXMLDictionaryReader reader;
    Value root = reader.read("<a><b/></a>");
    Value stack = reader.associatedObject(std::string_view(ASSOCIATIVE_CURRENT_DICTIONARY_KEY));
    ASSERT_EQ(stack.count(), 1u);
    EXPECT_TRUE(stack[0].sameObject(root));
    EXPECT_EQ(reader.currentText(), Value(""));
    EXPECT_STREQ(ASSOCIATIVE_CURRENT_TEXT_KEY, "ASSOCIATIVE_CURRENT_TEXT_KEY");

    // A reader used again starts afresh.
    EXPECT_TRUE(reader.read("<a/> junk").isAbsent());
    EXPECT_EQ(reader.read("<c>x</c>"), Value::dictionary({{"c", Value::dictionary({{"text", "x"}})}}));
}

TEST(XMLWriter, FlatAndEscaped) {
    struct Case {
        Value dictionary;
        Value expected;
    } cases[] = {
        {Value::dictionary(), "<xml></xml>"},
        {Value::dictionary({{"a", 1}, {"b", "x"}}), "<xml><a>1</a><b>x</b></xml>"},
        {Value::dictionary({{"m", "</m><evil/>&"}}), "<xml><m>&lt;/m&gt;&lt;evil/&gt;&amp;</m></xml>"},
        {Value::array({}), Value()},
        {Value(), Value()},
    };
    // The writer escapes <, > and & in values, so a value cannot close its element early. An array
    // or absent input gives an absent Value, and an empty dictionary still gives the bare root.
    for (const auto& c : cases) EXPECT_EQ(XMLString(c.dictionary), c.expected) << c.dictionary.description();
    // What the writer escapes reads back unchanged.
    Value back = dictionaryFromXML(XMLString(Value::dictionary({{"m", "a<b&c"}})));
    EXPECT_EQ(back["xml"]["m"]["text"], Value("a<b&c"));
}
