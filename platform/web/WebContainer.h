#pragma once
// What litehtml draws and measures with: Pango for text, Cairo for boxes, borders and
// pictures. One container serves one page; drawing targets a cairo_t passed as the
// device handle.
//
// Not supported, by design: external style sheets (<link rel="stylesheet">) are not
// fetched, and <script> elements are collected as text for the page's small script
// subset (web/WebScript.h), never fetched or run as programs.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <litehtml/litehtml.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;

typedef struct _PangoContext PangoContext;

class WebContainer final : public litehtml::document_container {
public:
    explicit WebContainer(std::string baseURL);
    ~WebContainer();

    const std::string& baseURL() const { return baseURL_; }
    const std::string& caption() const { return caption_; }
    void setViewport(int width, int height);
    // Runs when a picture of the page has arrived, so the page is laid out again.
    void setImageArrived(std::function<void()> arrived) { imageArrived_ = std::move(arrived); }
    // The texts of the page's inline scripts, in document order.
    std::vector<std::string> inlineScripts() const;
    // The absolute address of a reference in the page, or empty.
    std::string resolve(const std::string& reference, const char* baseURL = nullptr) const;

    litehtml::uint_ptr create_font(const litehtml::tchar_t* faceName, int size, int weight, litehtml::font_style italic,
                                   unsigned int decoration, litehtml::font_metrics* fm) override;
    void delete_font(litehtml::uint_ptr hFont) override;
    int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont) override;
    void draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr hFont,
                   litehtml::web_color color, const litehtml::position& pos) override;
    int pt_to_px(int pt) const override;
    int get_default_font_size() const override;
    const litehtml::tchar_t* get_default_font_name() const override;
    void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override;
    void load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, bool redraw_on_ready) override;
    void get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, litehtml::size& sz) override;
    void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override;
    void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders, const litehtml::position& draw_pos,
                      bool root) override;
    void set_caption(const litehtml::tchar_t* caption) override;
    void set_base_url(const litehtml::tchar_t* base_url) override;
    void link(const std::shared_ptr<litehtml::document>& doc, const litehtml::element::ptr& el) override;
    void on_anchor_click(const litehtml::tchar_t* url, const litehtml::element::ptr& el) override;
    void set_cursor(const litehtml::tchar_t* cursor) override;
    void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override;
    void import_css(litehtml::tstring& text, const litehtml::tstring& url, litehtml::tstring& baseurl) override;
    void set_clip(const litehtml::position& pos, const litehtml::border_radiuses& bdr_radius, bool valid_x,
                  bool valid_y) override;
    void del_clip() override;
    void get_client_rect(litehtml::position& client) const override;
    std::shared_ptr<litehtml::element> create_element(const litehtml::tchar_t* tag_name,
                                                      const litehtml::string_map& attributes,
                                                      const std::shared_ptr<litehtml::document>& doc) override;
    void get_media_features(litehtml::media_features& media) const override;
    void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override;

private:
    struct Font;
    class ScriptElement;
    void applyClip(void* cr) const;
    // A picture of this page: kept once seen, so the page keeps drawing it when the
    // shared cache forgets it.
    cairo_surface_t* pagePicture(const std::string& url) const;

    std::string baseURL_;
    std::string caption_;
    int viewportWidth_ = 0, viewportHeight_ = 0;
    std::vector<litehtml::position> clips_;
    std::vector<std::shared_ptr<ScriptElement>> scripts_;
    std::function<void()> imageArrived_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    mutable std::map<std::string, std::shared_ptr<cairo_surface_t>> pictures_;
};

// The Pango context pages are measured in.
PangoContext* webTextContext();

VELMORA_PLATFORM_EXPORT_END
