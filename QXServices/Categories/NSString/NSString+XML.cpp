#include "QXServices/Categories/NSString/NSString+XML.h"

#include <expat.h>

#include <memory>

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

Value QXXMLDictionaryReader::read(std::string_view xml) {
    dictionaries_ = {Value::mutableDictionary()};
    text_.clear();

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

    if (XML_Parse(p, xml.data(), static_cast<int>(xml.size()), XML_TRUE) == XML_STATUS_ERROR) {
        parserParseErrorOccurred(XML_ErrorString(XML_GetErrorCode(p)));
        return {};
    }
    return dictionaries_.front();
}

void QXXMLDictionaryReader::parserDidStartElement(std::string_view elementName, std::string_view,
                                                  std::string_view, const Value& attributes) {
    Value element = attributes.isMutable() && attributes.isDictionary() ? attributes
                                                                         : Value::mutableDictionary(attributes.entries());
    if (dictionaries_.empty()) dictionaries_.push_back(Value::mutableDictionary());
    Value& parent = dictionaries_.back();
    Value existing = parent[elementName];
    if (existing.isAbsent()) {
        parent.set(elementName, element);
    } else if (existing.isArray() && existing.isMutable()) {
        existing.add(element);
    } else {
        parent.set(elementName, Value::mutableArray({existing, element}));
    }
    dictionaries_.push_back(element);
}

void QXXMLDictionaryReader::parserDidEndElement(std::string_view, std::string_view, std::string_view) {
    if (dictionaries_.empty()) return;
    if (!text_.empty()) {
        dictionaries_.back().set("text", Value(text_));
        text_.clear();
    }
    // The root stays so that a stray end cannot leave the reader without a result.
    if (dictionaries_.size() > 1) dictionaries_.pop_back();
}

void QXXMLDictionaryReader::parserFoundCharacters(std::string_view characters) {
    text_ += characters;
}

void QXXMLDictionaryReader::parserParseErrorOccurred(std::string_view) {}
