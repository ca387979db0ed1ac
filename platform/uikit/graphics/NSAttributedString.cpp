/*
 * Keeps the text as UTF-8, with runs of attributes over byte offsets, while callers count in
 * UTF-16 units. byteRange converts a range by walking lead bytes. Each edit splits runs at the
 * range's byte edges, changes or cuts the runs in between, then calls coalesce. coalesce drops
 * empty runs and joins touching runs that have equal attributes. isEqual and cacheKey read the run
 * list as it stands.
 */
#include "uikit/graphics/NSAttributedString.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIFont.h"

namespace {

// UTF-16 units of the UTF-8 sequence starting with this lead byte.
std::size_t utf16Units(unsigned char lead) { return lead >= 0xF0 ? 2 : 1; }
// The lead byte gives the sequence length: é is 2 bytes and 1 unit, and a four-byte emoji is 2
// units.
std::size_t utf8Length(unsigned char lead) {
    return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

// Equal when both point at the same colour (both null included), or when both are set and isEqual
// holds.
bool sameColor(const std::shared_ptr<UIColor>& a, const std::shared_ptr<UIColor>& b) {
    return a == b || (a && b && a->isEqual(*b));
}
bool sameFont(const std::shared_ptr<UIFont>& a, const std::shared_ptr<UIFont>& b) {
    return a == b || (a && b && a->isEqual(*b));
}

bool sameAttributes(const NSTextAttributes& a, const NSTextAttributes& b) {
    return sameFont(a.font, b.font) && sameColor(a.foregroundColor, b.foregroundColor) &&
           sameColor(a.backgroundColor, b.backgroundColor) && a.strikethroughStyle == b.strikethroughStyle &&
           sameColor(a.strikethroughColor, b.strikethroughColor) && a.underlineStyle == b.underlineStyle &&
           sameColor(a.underlineColor, b.underlineColor);
}

// Appends the four components to four decimals, with p for a pattern colour, or '-' when unset.
void appendColor(std::string& key, const std::shared_ptr<UIColor>& color) {
    if (!color) {
        key += '-';
        return;
    }
    char text[64];
    std::snprintf(text, sizeof text, "%.4f,%.4f,%.4f,%.4f%s", color->red(), color->green(), color->blue(),
                  color->alpha(), color->isPattern() ? "p" : "");
    key += text;
}

}  // namespace

// Presence decides, not value: a style set to 0 (NSUnderlineStyleNone) still overrides, so a merge
// can turn an underline off.
void NSTextAttributes::merge(const NSTextAttributes& other) {
    if (other.font) font = other.font;
    if (other.foregroundColor) foregroundColor = other.foregroundColor;
    if (other.backgroundColor) backgroundColor = other.backgroundColor;
    if (other.strikethroughStyle) strikethroughStyle = other.strikethroughStyle;
    if (other.strikethroughColor) strikethroughColor = other.strikethroughColor;
    if (other.underlineStyle) underlineStyle = other.underlineStyle;
    if (other.underlineColor) underlineColor = other.underlineColor;
}

NSAttributedString::NSAttributedString(std::string text, NSTextAttributes attributes) : text_(std::move(text)) {
    if (!text_.empty()) runs_.push_back({0, text_.size(), std::move(attributes)});
}

std::size_t NSAttributedString::length() const {
    std::size_t units = 0;
    // Steps by each character's byte length and adds its units: a, é and a four-byte emoji are 7
    // bytes but 4 units.
    for (std::size_t i = 0; i < text_.size(); i += utf8Length(text_[i])) units += utf16Units(text_[i]);
    return units;
}

std::pair<std::size_t, std::size_t> NSAttributedString::byteRange(NSRange range) const {
    std::size_t unit = 0, i = 0, begin = text_.size(), end = text_.size();
    bool haveBegin = false;
    // The end unit, held at SIZE_MAX when location + length wraps around.
    std::size_t last = range.location + range.length < range.location ? SIZE_MAX : range.location + range.length;
    // begin is the byte of the first character whose unit reaches location, and end is the byte of
    // the first that reaches last. Either stays at the text's end when none does. A unit inside a
    // surrogate pair rounds up: in a + emoji + b, {1,2} gives bytes 1 to 5, and {2,1} gives the
    // empty range at 5.
    for (; i < text_.size(); i += utf8Length(text_[i])) {
        if (!haveBegin && unit >= range.location) {
            begin = i;
            haveBegin = true;
        }
        if (unit >= last) {
            end = i;
            break;
        }
        unit += utf16Units(text_[i]);
    }
    if (!haveBegin) begin = text_.size();
    // end is never below begin, so callers can take end - begin.
    return {std::min(begin, text_.size()), std::max(std::min(end, text_.size()), std::min(begin, text_.size()))};
}

NSTextAttributes NSAttributedString::attributesAtIndex(std::size_t index) const {
    // An index past the end maps to the end byte, which no run contains, so empty attributes come
    // back.
    auto [begin, end] = byteRange({index, 1});
    for (const Run& run : runs_)
        if (begin >= run.begin && begin < run.end) return run.attributes;
    return {};
}

std::shared_ptr<NSAttributedString> NSAttributedString::attributedSubstringFromRange(NSRange range) const {
    auto [begin, end] = byteRange(range);
    auto result = std::make_shared<NSAttributedString>(text_.substr(begin, end - begin));
    // The constructor gave the substring one default run. The source's runs, clipped to the range
    // and shifted to start at 0, replace it.
    result->runs_.clear();
    for (const Run& run : runs_) {
        std::size_t b = std::max(run.begin, begin), e = std::min(run.end, end);
        if (b < e) result->runs_.push_back({b - begin, e - begin, run.attributes});
    }
    return result;
}

bool NSAttributedString::isEqual(const NSObject& other) const {
    // Mutable and immutable strings with the same text and runs compare equal. Runs are compared
    // pairwise, so the same attributes split at different points are not equal.
    auto* text = dynamic_cast<const NSAttributedString*>(&other);
    if (!text || text->text_ != text_ || text->runs_.size() != runs_.size()) return false;
    for (std::size_t i = 0; i < runs_.size(); ++i) {
        const Run &a = runs_[i], &b = text->runs_[i];
        if (a.begin != b.begin || a.end != b.end || !sameAttributes(a.attributes, b.attributes)) return false;
    }
    return true;
}

std::string NSAttributedString::cacheKey() const {
    std::string key = text_;
    key += '\x1f';
    for (const Run& run : runs_) {
        const NSTextAttributes& a = run.attributes;
        key += std::to_string(run.begin) + ':' + std::to_string(run.end) + ':';
        key += a.font ? a.font->cacheKey() : "-";
        key += ':';
        appendColor(key, a.foregroundColor);
        appendColor(key, a.backgroundColor);
        key += ':' + std::to_string(a.strikethroughStyle.value_or(-1)) + ':';
        appendColor(key, a.strikethroughColor);
        key += ':' + std::to_string(a.underlineStyle.value_or(-1)) + ':';
        appendColor(key, a.underlineColor);
        key += ';';
    }
    return key;
}

// Splits only a run that holds the byte strictly inside it; at a run edge, or outside every run,
// nothing changes.
void NSAttributedString::splitAt(std::size_t byte) {
    for (std::size_t i = 0; i < runs_.size(); ++i) {
        Run& run = runs_[i];
        if (byte > run.begin && byte < run.end) {
            Run tail{byte, run.end, run.attributes};
            run.end = byte;
            runs_.insert(runs_.begin() + i + 1, tail);
            return;
        }
    }
}

void NSAttributedString::coalesce() {
    std::vector<Run> merged;
    for (Run& run : runs_) {
        if (run.begin >= run.end) continue;
        if (!merged.empty() && merged.back().end == run.begin && sameAttributes(merged.back().attributes, run.attributes))
            merged.back().end = run.end;
        else
            merged.push_back(std::move(run));
    }
    runs_ = std::move(merged);
}

void NSMutableAttributedString::addAttributes(const NSTextAttributes& attributes, NSRange range) {
    auto [begin, end] = byteRange(range);
    if (begin >= end) return;
    // After both splits, each run lies wholly inside or wholly outside the range, so the loop
    // never touches bytes past the edges.
    splitAt(begin);
    splitAt(end);
    for (Run& run : runs_)
        if (run.begin >= begin && run.end <= end) run.attributes.merge(attributes);
    coalesce();
}

void NSMutableAttributedString::setAttributes(const NSTextAttributes& attributes, NSRange range) {
    auto [begin, end] = byteRange(range);
    if (begin >= end) return;
    splitAt(begin);
    splitAt(end);
    for (Run& run : runs_)
        if (run.begin >= begin && run.end <= end) run.attributes = attributes;
    coalesce();
}

void NSMutableAttributedString::appendAttributedString(const NSAttributedString& other) {
    std::size_t offset = text_.size();
    // The other string's runs move up by the old byte length; coalesce then joins them at the seam
    // when the attributes match.
    text_ += other.string();
    for (const Run& run : other.runs()) runs_.push_back({run.begin + offset, run.end + offset, run.attributes});
    coalesce();
}

void NSMutableAttributedString::replaceCharactersInRange(NSRange range, const std::string& text) {
    auto [begin, end] = byteRange(range);
    // The new text takes the attributes of the first replaced character (or the one before).
    NSTextAttributes attributes;
    for (const Run& run : runs_)
        if ((begin >= run.begin && begin < run.end) || (begin == run.end && begin > 0)) attributes = run.attributes;
    std::vector<Run> runs;
    // Example: replacing {1,3} in hello (one run) with XY gives delta -1. The run [0,1) is kept,
    // the tail [4,5) moves to [3,4), and [1,3) is added for XY.
    std::ptrdiff_t delta = std::ptrdiff_t(text.size()) - std::ptrdiff_t(end - begin);
    for (const Run& run : runs_) {
        if (run.end <= begin) {
            runs.push_back(run);
        } else if (run.begin >= end) {
            runs.push_back({run.begin + delta, run.end + delta, run.attributes});
        } else {
            if (run.begin < begin) runs.push_back({run.begin, begin, run.attributes});
            if (run.end > end) runs.push_back({end + delta, run.end + delta, run.attributes});
        }
    }
    // Pushed last, so the sort puts it in place; an empty replacement makes an empty run, which
    // coalesce drops.
    runs.push_back({begin, begin + text.size(), attributes});
    std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.begin < b.begin; });
    text_.replace(begin, end - begin, text);
    runs_ = std::move(runs);
    coalesce();
}
