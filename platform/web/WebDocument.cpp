/*
 * Wraps one litehtml document together with its container. make parses the text against a
 * user-agent stylesheet that all pages share, and layout renders it for a viewport; draw and
 * linkAt do nothing until layout has run. When the container reports a picture arrival, the page
 * is laid out again at the last viewport and contentChanged_ is then called.
 */
#include "web/WebDocument.h"

#include <cairo.h>

#include <cmath>
#include <exception>

#include "web/WebContainer.h"
#include "web/WebUserAgentStyle.h"

namespace {

// Built once with the user-agent sheet and never freed, so every page parses against the same
// master styles.
litehtml::context& sharedContext() {
    static litehtml::context* context = [] {
        auto* ctx = new litehtml::context();
        ctx->load_master_stylesheet(kWebUserAgentStyleSheet);
        return ctx;
    }();
    return *context;
}

}  // namespace

std::shared_ptr<WebDocument> WebDocument::make(std::string_view html, const std::string& baseURL,
                                               std::string* error) {
    std::shared_ptr<WebDocument> page(new WebDocument());
    page->container_ = std::make_unique<WebContainer>(baseURL);
    try {
        std::string text(html);
        // The text is handed over as a C string, which would end at the first NUL, so input
        // containing one is refused.
        if (text.find('\0') != std::string::npos) {
            if (error) *error = "the page holds NUL bytes and is not HTML text";
            return nullptr;
        }
        page->document_ = litehtml::document::createFromUTF8(text.c_str(), page->container_.get(), &sharedContext());
    } catch (const std::exception& e) {
        if (error) *error = std::string("the page could not be parsed: ") + e.what();
        return nullptr;
    }
    if (!page->document_ || !page->document_->root()) {
        if (error) *error = "the page could not be parsed";
        return nullptr;
    }
    page->title_ = page->container_->caption();
    WebDocument* raw = page.get();
    // A raw pointer is enough here because the page owns the container, and the container owns
    // this callback.
    page->container_->setImageArrived([raw] { raw->imageArrived(); });
    return page;
}

WebDocument::~WebDocument() {
    // The document points at the container, so the document is destroyed first.
    document_.reset();
    container_.reset();
}

const std::string& WebDocument::baseURL() const { return container_->baseURL(); }

std::vector<std::string> WebDocument::inlineScripts() const { return container_->inlineScripts(); }

void WebDocument::layout(CGFloat width, CGFloat height) {
    viewport_ = CGSizeMake(std::max(0.0, width), std::max(0.0, height));
    int w = static_cast<int>(std::floor(viewport_.width)), h = static_cast<int>(std::floor(viewport_.height));
    container_->setViewport(w, h);
    document_->media_changed();
    // Renders at least 1 px wide, so a zero viewport still produces a layout.
    document_->render(std::max(1, w));
    contentSize_ = CGSizeMake(std::max<CGFloat>(document_->width(), viewport_.width), document_->height());
    laidOut_ = true;
}

void WebDocument::draw(cairo_t* cr, CGPoint origin, CGRect clip) const {
    if (!cr || !laidOut_) return;
    // The clip is widened to whole pixels plus one: an x of 10.5 with a width of 20.2 gives an x
    // of 10 and a width of 22.
    litehtml::position area(static_cast<int>(std::floor(clip.minX())), static_cast<int>(std::floor(clip.minY())),
                            static_cast<int>(std::ceil(clip.width())) + 1, static_cast<int>(std::ceil(clip.height())) + 1);
    cairo_save(cr);
    cairo_translate(cr, origin.x, origin.y);
    document_->draw(reinterpret_cast<litehtml::uint_ptr>(cr), 0, 0, &area);
    cairo_restore(cr);
}

std::string WebDocument::linkAt(CGPoint point) const {
    if (!laidOut_) return {};
    int x = static_cast<int>(std::floor(point.x)), y = static_cast<int>(std::floor(point.y));
    // Walks up from the deepest element under the point to the nearest <a>. An <a> without href
    // ends the search with an empty result.
    for (auto el = document_->root()->get_element_by_point(x, y, x, y); el; el = el->parent()) {
        const char* tag = el->get_tagName();
        if (tag && litehtml::t_strcasecmp(tag, "a") == 0) {
            const char* href = el->get_attr("href");
            return href ? container_->resolve(href) : std::string();
        }
    }
    return {};
}

void WebDocument::imageArrived() {
    if (!laidOut_) return;
    layout(viewport_.width, viewport_.height);
    if (contentChanged_) contentChanged_();
}
