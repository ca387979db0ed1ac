#pragma once
// A small XML reader into nested dictionaries.
//
// Each element becomes a mutable dictionary of its attributes, one entry per child
// element name (the child's dictionary, or a mutable array of them in document order when
// the name repeats) and the text gathered before its end under "text". The root
// dictionary holds the document element under its name. External entities are refused:
// a document that declares or uses one reads as nothing.

#include <string>
#include <string_view>
#include <vector>

#include "foundation/Value.h"

// The root dictionary, or nothing when the receiver is not a text or not well-formed XML.
Value dictionaryFromXML(const Value& self);

// The reader behind dictionaryFromXML: its state and the four event callbacks, which the
// XML parser drives.
class QXXMLDictionaryReader {
public:
    Value read(std::string_view xml);

    // The open elements' dictionaries, the root first.
    const std::vector<Value>& currentDictionaries() const { return dictionaries_; }
    void setCurrentDictionaries(std::vector<Value> dictionaries) { dictionaries_ = std::move(dictionaries); }
    // Characters gathered since the last element end. Not reset at an element start, so
    // text standing in a parent before a child belongs to the child.
    const std::string& currentText() const { return text_; }
    void setCurrentText(std::string text) { text_ = std::move(text); }

    void parserDidStartElement(std::string_view elementName, std::string_view namespaceURI,
                               std::string_view qualifiedName, const Value& attributes);
    void parserDidEndElement(std::string_view elementName, std::string_view namespaceURI,
                             std::string_view qualifiedName);
    void parserFoundCharacters(std::string_view characters);
    void parserParseErrorOccurred(std::string_view error);

private:
    std::vector<Value> dictionaries_;
    std::string text_;
};
