#pragma once
// One parsed page: laid out for a width, drawn into a Cairo context, asked which link lies
// under a point. Made from HTML text; pictures arrive later through the picture cache and
// lay the page out again.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "uikit/CGGeometry.h"

typedef struct _cairo cairo_t;
namespace litehtml {
class document;
}
class WebContainer;

class WebDocument {
public:
    // nullptr, with the reason in `error`, when the text can't be made into a page.
    static std::shared_ptr<WebDocument> make(std::string_view html, const std::string& baseURL,
                                             std::string* error = nullptr);
    ~WebDocument();

    // The address relative links resolve against (a <base> element may change it).
    const std::string& baseURL() const;
    // The text of the <title> element, or the one a script set.
    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }
    // The texts of the inline scripts, in document order (external ones are never run).
    std::vector<std::string> inlineScripts() const;

    // Lays the page out for a viewport. The content is at least as wide as the viewport.
    void layout(CGFloat width, CGFloat height);
    CGSize contentSize() const { return contentSize_; }
    // Draws the part of the page in `clip` (page coordinates) with the page's origin at
    // `origin` in the context.
    void draw(cairo_t* cr, CGPoint origin, CGRect clip) const;
    // The absolute address of the link under a point of the page, or empty.
    std::string linkAt(CGPoint point) const;

    // Runs after a picture arrived and the page was laid out again.
    void setContentChanged(std::function<void()> changed) { contentChanged_ = std::move(changed); }

private:
    WebDocument() = default;
    void imageArrived();

    std::unique_ptr<WebContainer> container_;  // outlives the document that points at it
    std::shared_ptr<litehtml::document> document_;
    std::string title_;
    CGSize viewport_;
    CGSize contentSize_;
    bool laidOut_ = false;
    std::function<void()> contentChanged_;
};

VELMORA_PLATFORM_EXPORT_END
