#pragma once
// The labels at the head of the goods page and of the group buy's page, made alike by
// both rows: their fonts, colours and the texts they show until filled. Each row places
// them itself.

#include <memory>
#include <string>

#include "uikit/CGGeometry.h"

class UIColor;
class UICustomLineLabel;
class UIFont;
class UILabel;
class UIView;

struct VLGoodsSummaryLabels {
    std::shared_ptr<UILabel> name;                // grey 15, any number of lines
    std::shared_ptr<UILabel> present;             // the price, red 18
    std::shared_ptr<UICustomLineLabel> original;  // the former price, struck through
    std::shared_ptr<UIColor> lineColor;           // of the strike
    std::shared_ptr<UILabel> discount, phone;     // white badges
    std::shared_ptr<UILabel> follow, freight, monthlySales;
    std::shared_ptr<UIView> band;                 // the grey band that ends the row
};

VLGoodsSummaryLabels makeGoodsSummaryLabels();

// A clear label in the font and colour, showing the text.
std::shared_ptr<UILabel> goodsSummaryLabel(std::shared_ptr<UIFont> font, std::shared_ptr<UIColor> colour,
                                           const std::string& text);

// The width the label's text takes on one line, at most `most`.
CGFloat labelTextWidth(const std::shared_ptr<UILabel>& label, CGFloat most);
