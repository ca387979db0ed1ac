/*
 * Gives the goods models one way to read reply texts and size rows, passing the work on to the
 * reply reader, the text measurer and the shared screen.
 */
#include "Catalogue/Goods/VLGoodsText.h"

#include "AppCore/Base/VLScreen.h"
#include "AppCore/Network/VLReplyText.h"
#include "kits/textsize/TextMeasure.h"
#include "uikit/graphics/UIFont.h"

namespace vlgoods {

std::optional<std::string> optionalText(const Value& value) { return optionalReplyText(value); }

std::string text(const Value& value) { return optionalText(value).value_or(""); }

double textHeight(const std::optional<std::string>& text, double fontSize, double width) {
    // Nothing and an empty text return 0 before any measuring, so an absent field adds no height
    // to a row.
    if (!text || text->empty()) return 0;
    return TextMeasure::height(*text, UIFont::systemFontOfSize(fontSize), width);
}

double screenWidth() { return VLScreen::share().width(); }

}  // namespace vlgoods
