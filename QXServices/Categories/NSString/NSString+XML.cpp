/*
 * Turns XML text into nested mutable dictionaries with expat. The expat callbacks reach the reader
 * through a ParseContext and forward to its parser methods. The reader keeps a stack of open
 * element dictionaries and the collected text as associated objects, with characters buffered in
 * pending_ until currentText or setCurrentText folds them in. read resets that state, parses the
 * whole text in one call and returns the root dictionary, in which the top element sits under its
 * name.
 */
#include "QXServices/Categories/NSString/NSString+XML.h"

#include <expat.h>

#include <memory>

// The keys under which the reader stores its dictionary stack and its text as associated objects.
extern "C" const char ASSOCIATIVE_CURRENT_DICTIONARY_KEY[] = "ASSOCIATIVE_CURRENT_DICTIONARY_KEY";
extern "C" const char ASSOCIATIVE_CURRENT_TEXT_KEY[] = "ASSOCIATIVE_CURRENT_TEXT_KEY";

namespace {

struct ParserFree {
    void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};

// What the expat callbacks get as their user data.
struct ParseContext {
    QXXMLDictionaryReader* reader;
    XML_Parser parser;
};

QXXMLDictionaryReader& readerOf(void* userData) {
    return *static_cast<ParseContext*>(userData)->reader;
}

void XMLCALL startElement(void* userData, const XML_Char* name, const XML_Char** attributes) {
    auto dictionary = Value::mutableDictionary();
    // expat passes attributes as a null-terminated list of alternating names and values.
    for (int i = 0; attributes[i]; i += 2) dictionary.set(attributes[i], Value(attributes[i + 1]));
    readerOf(userData).parserDidStartElement(name, {}, name, dictionary);
}

void XMLCALL endElement(void* userData, const XML_Char* name) {
    readerOf(userData).parserDidEndElement(name, {}, name);
}

void XMLCALL characters(void* userData, const XML_Char* text, int length) {
    readerOf(userData).parserFoundCharacters(std::string_view(text, static_cast<std::size_t>(length)));
}

// A document may not pull in outside files or addresses: declaring an external entity
// stops the parse with an error.
void XMLCALL entityDeclaration(void* userData, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                               const XML_Char* systemId, const XML_Char*, const XML_Char*) {
    // Stopping with XML_FALSE cannot be resumed and makes XML_Parse return an error, so read gives
    // nothing.
    if (systemId) XML_StopParser(static_cast<ParseContext*>(userData)->parser, XML_FALSE);
}

int XMLCALL refuseExternalEntity(XML_Parser, const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*) {
    return XML_STATUS_ERROR;
}

}  // namespace

Value dictionaryFromXML(const Value& self) {
    if (!self.isText()) return {};
    QXXMLDictionaryReader reader;
    return reader.read(self.text());
}

void QXXMLDictionaryReader::setCurrentDictionaries(Value dictionaries) {
    setAssociatedObject(std::string_view(ASSOCIATIVE_CURRENT_DICTIONARY_KEY), std::move(dictionaries));
}

Value QXXMLDictionaryReader::currentText() const {
    Value kept = associatedObject(std::string_view(ASSOCIATIVE_CURRENT_TEXT_KEY));
    if (pending_.empty()) return kept;
    return Value(kept.text() + pending_);
}

void QXXMLDictionaryReader::setCurrentText(Value text) {
    // pending_ is cleared so that characters already folded into the new text are not added twice.
    pending_.clear();
    setAssociatedObject(std::string_view(ASSOCIATIVE_CURRENT_TEXT_KEY), std::move(text));
}

Value QXXMLDictionaryReader::read(std::string_view xml) {
    setCurrentDictionaries(Value::mutableArray({Value::mutableDictionary()}));
    setCurrentText(Value(""));

    // The text is UTF-8 whatever its declaration says.
    std::unique_ptr<XML_ParserStruct, ParserFree> parser(XML_ParserCreate("UTF-8"));
    if (!parser) return {};
    XML_Parser p = parser.get();
    ParseContext context{this, p};
    XML_SetUserData(p, &context);
    XML_SetElementHandler(p, startElement, endElement);
    XML_SetCharacterDataHandler(p, characters);
    XML_SetParamEntityParsing(p, XML_PARAM_ENTITY_PARSING_NEVER);
    XML_SetExternalEntityRefHandler(p, refuseExternalEntity);
    XML_SetEntityDeclHandler(p, entityDeclaration);

    // The whole text is passed at once with the final flag set.
    bool failed = XML_Parse(p, xml.data(), static_cast<int>(xml.size()), XML_TRUE) == XML_STATUS_ERROR;
    // Buffered characters are folded into the associated text before the result is taken.
    setCurrentText(currentText());
    if (failed) {
        parserParseErrorOccurred(XML_ErrorString(XML_GetErrorCode(p)));
        return {};
    }
    // Example: <a x="1"><b>hi</b><b/></a> gives {a: {x: "1", b: [{text: "hi"}, {}]}}.
    return currentDictionaries()[0];
}

void QXXMLDictionaryReader::parserDidStartElement(std::string_view elementName, std::string_view,
                                                  std::string_view, const Value& attributes) {
    Value element = attributes.isMutable() && attributes.isDictionary() ? attributes
                                                                         : Value::mutableDictionary(attributes.entries());
    Value stack = currentDictionaries();
    if (!stack.isMutable()) {
        stack = Value::mutableArray({Value::mutableDictionary()});
        setCurrentDictionaries(stack);
    }
    // The new element joins the innermost open element. It goes in alone as a dictionary, or is
    // appended to an existing mutable array. When an entry already sits under that name, whether a
    // single element or an attribute value, the two are paired in a new two-element array.
    Value parent = stack[stack.count() - 1];
    Value existing = parent[elementName];
    if (existing.isAbsent()) {
        parent.set(elementName, element);
    } else if (existing.isArray() && existing.isMutable()) {
        existing.add(element);
    } else {
        parent.set(elementName, Value::mutableArray({existing, element}));
    }
    stack.add(element);
}

void QXXMLDictionaryReader::parserDidEndElement(std::string_view, std::string_view, std::string_view) {
    Value stack = currentDictionaries();
    if (stack.count() == 0) return;
    Value text = currentText();
    // Text is not cleared when an element starts, so characters collected since text was last
    // taken go to the next element that ends, which may be a child; empty text is never stored.
    if (text.isText() && !text.text().empty()) {
        stack[stack.count() - 1].set("text", text);
        setCurrentText(Value(""));
    }
    // The root stays so that a stray end cannot leave the reader without a result.
    if (stack.count() > 1) stack.removeAt(stack.count() - 1);
}

void QXXMLDictionaryReader::parserFoundCharacters(std::string_view characters) {
    pending_ += characters;
}

void QXXMLDictionaryReader::parserParseErrorOccurred(std::string_view) {}
