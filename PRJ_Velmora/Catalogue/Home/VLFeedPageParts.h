#pragma once
// What the home page and the category pages share: their section headers, the carousel's
// picture views and reading a feed list that may come as one object.

#include <memory>
#include <string>
#include <vector>

#include "foundation/Value.h"

class UIView;

// A white 40-point header: the title in bold 16 (and the subtitle in 12 under it when
// there is one) between two grey rules that end in the "lineImage" mark.
std::shared_ptr<UIView> feedSectionHeader(const std::string& title, const std::string& subtitle);

// The carousel's view for picture i: grey, showing the model's picture when there is one.
std::shared_ptr<UIView> feedCarouselPicture(const std::vector<std::shared_ptr<NSObject>>& models, long index);

// The elements of a list that may be sent as one object (which counts as a list of one).
std::vector<Value> feedElements(const Value& list);
// The content models of a list's records, leaving out records that make none.
std::vector<std::shared_ptr<NSObject>> feedModels(const Value& list);
