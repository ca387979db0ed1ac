#pragma once
// How a row of searched words is laid out: words of the 14-point system font run left to
// right, 10 points apart, 15 points in from both sides, and wrap when the next word does
// not fit. The suggestion view's row heights and the word row's buttons share it.

#include <vector>

#include "foundation/Value.h"
#include "uikit/CGGeometry.h"

class VLSearch : public NSObject {
public:
    std::string className() const override { return "VLSearch"; }

    struct WordLayout {
        std::vector<CGRect> frames;  // one per word, in order
        int lastRow = 0;             // the row of the last word, from 0
    };
    static WordLayout layoutWords(const std::vector<std::string>& words, float screenWidth);
    // The words of an array of {Name} dictionaries.
    static std::vector<std::string> wordsOf(const Value& array);

    // The row height for the words; an empty list leaves cellHeight as it was.
    float adjuctSearchCellHeight(const Value& array);
    void modelSearchDic(const Value& dictionary);

    float cellHeight = 0;
    std::string scetionName;
};
