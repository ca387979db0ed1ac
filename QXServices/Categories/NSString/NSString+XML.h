#pragma once
// A small XML reader into nested dictionaries.
//
// Each element becomes a mutable dictionary of its attributes, one entry per child
// element name (the child's dictionary, or a mutable array of them in document order when
// the name repeats) and the text gathered before its end under "text". The root
// dictionary holds the document element under its name. External entities are refused:
// a document that declares or uses one reads as nothing.

#include "QXServices/QXServicesExport.h"
QXSERVICES_EXPORT_BEGIN

#include <string>
#include <string_view>

#include "foundation/Value.h"

// The keys under which a reader keeps its state as associated objects; each value is
// its own name.
extern "C" const char ASSOCIATIVE_CURRENT_DICTIONARY_KEY[];
extern "C" const char ASSOCIATIVE_CURRENT_TEXT_KEY[];

// The root dictionary, or nothing when the receiver is not a text or not well-formed XML.
Value dictionaryFromXML(const Value& self);

// The reader behind dictionaryFromXML: its state, which stays on it after reading, and
// the four event callbacks, which the XML parser drives.
class QXXMLDictionaryReader : public NSObject {
public:
    Value read(std::string_view xml);

    // The open elements' dictionaries as a mutable array, the root first.
    Value currentDictionaries() const { return associatedObject(std::string_view(ASSOCIATIVE_CURRENT_DICTIONARY_KEY)); }
    void setCurrentDictionaries(Value dictionaries);
    // Characters gathered since the last element end. Not reset at an element start, so
    // text standing in a parent before a child belongs to the child.
    Value currentText() const;
    void setCurrentText(Value text);

    void parserDidStartElement(std::string_view elementName, std::string_view namespaceURI,
                               std::string_view qualifiedName, const Value& attributes);
    void parserDidEndElement(std::string_view elementName, std::string_view namespaceURI,
                             std::string_view qualifiedName);
    void parserFoundCharacters(std::string_view characters);
    void parserParseErrorOccurred(std::string_view error);

    std::string className() const override { return "QXXMLDictionaryReader"; }

private:
    // Characters not yet moved into the kept text; appending here keeps a long text linear.
    std::string pending_;
};

QXSERVICES_EXPORT_END
