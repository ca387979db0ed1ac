/*
 * Lays out rows of searched words for the suggestion rows. wordsOf pulls the names out of {Name}
 * dictionaries. layoutWords places each word and reports its last row. adjuctSearchCellHeight
 * turns that row count into a height and also keeps it in cellHeight.
 */
#include "Catalogue/Search/VLSearch.h"

#include "AppCore/Base/VLScreen.h"
#include "QXServices/Categories/NSObject/NSObject+TypeConversion.h"
#include "kits/textsize/TextMeasure.h"
#include "uikit/graphics/UIFont.h"

VLSearch::WordLayout VLSearch::layoutWords(const std::vector<std::string>& words, float screenWidth) {
    const float A = screenWidth - 30;
    // Word height grows with the screen: on a 375-point screen it is (375 − 55) / 18 ≈ 17.8
    // points, and each row takes h + 8.
    const float h = (screenWidth - 55) / 18;
    auto font = UIFont::systemFontOfSize(14);
    WordLayout layout;
    float x = 0;
    int r = 0;
    for (auto& word : words) {
        float w = float(TextMeasure::width(word, font, A));
        // A word that would run past the usable width A starts a new row at x 0.
        if (x + w > A) {
            ++r;
            x = 0;
        }
        layout.frames.push_back(CGRectMake(x + 15, float(r) * (h + 8) + 15, w, h));
        x = x + w + 10;
    }
    layout.lastRow = r;
    return layout;
}

std::vector<std::string> VLSearch::wordsOf(const Value& array) {
    std::vector<std::string> words;
    if (!array.isArray()) return words;
    for (std::size_t i = 0; i < array.count(); ++i) words.push_back(asNSString(array[i]["Name"]).text());
    return words;
}

float VLSearch::adjuctSearchCellHeight(const Value& array) {
    float W = VLScreen::share().width();
    auto words = wordsOf(array);
    if (words.empty()) return cellHeight;
    float h = (W - 55) / 18;
    // Example: three rows on a 375-point screen give (17.8 + 8) × 3 + 15 ≈ 92.3.
    cellHeight = (h + 8) * float(layoutWords(words, W).lastRow + 1) + 15;
    return cellHeight;
}

void VLSearch::modelSearchDic(const Value& dictionary) { scetionName = asNSString(dictionary["Name"]).text(); }
