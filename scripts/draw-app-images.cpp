// Draws the app's own pictures (tab icons, the coming-soon picture of the live tab, the
// launch image, the share sheet's platform icons and close button, the login board's
// social buttons and form row icons, the address screens' toggle, edit, delete and
// chevron) into PRJ_Velmora/Resources. Run it again only to change them:
//   g++ -std=c++20 scripts/draw-app-images.cpp $(pkg-config --cflags --libs pangocairo) -o /tmp/draw-app-images
//   /tmp/draw-app-images PRJ_Velmora/Resources

#include "PNGCanvas.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

namespace {

constexpr double kIcon = 25;  // tab icons, in points

struct Colour {
    double r, g, b;
};
constexpr Colour kGrey{0.55, 0.55, 0.57};
constexpr Colour kAccent{239 / 255.0, 46 / 255.0, 42 / 255.0};

void stroke(cairo_t* cr, Colour c, double width = 1.8) {
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void fill(cairo_t* cr, Colour c) {
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
    cairo_fill(cr);
}

// A house: roof and walls with a door.
void home(cairo_t* cr, Colour c) {
    cairo_move_to(cr, 3, 12);
    cairo_line_to(cr, 12.5, 3.5);
    cairo_line_to(cr, 22, 12);
    stroke(cr, c);
    cairo_move_to(cr, 6, 10.5);
    cairo_line_to(cr, 6, 21.5);
    cairo_line_to(cr, 19, 21.5);
    cairo_line_to(cr, 19, 10.5);
    stroke(cr, c);
    cairo_rectangle(cr, 10.5, 15, 4, 6.5);
    fill(cr, c);
}

// A magnifying glass over a tag.
void findGoods(cairo_t* cr, Colour c) {
    cairo_arc(cr, 11, 11, 6.5, 0, 2 * M_PI);
    stroke(cr, c);
    cairo_move_to(cr, 15.8, 15.8);
    cairo_line_to(cr, 21.5, 21.5);
    stroke(cr, c, 2.6);
    cairo_arc(cr, 11, 11, 2, 0, 2 * M_PI);
    fill(cr, c);
}

// A screen with a play mark.
void live(cairo_t* cr, Colour c) {
    cairo_rectangle(cr, 3, 6, 19, 13.5);
    stroke(cr, c);
    cairo_move_to(cr, 9, 3);
    cairo_line_to(cr, 12.5, 6);
    cairo_line_to(cr, 16, 3);
    stroke(cr, c, 1.4);
    cairo_move_to(cr, 10.5, 9.5);
    cairo_line_to(cr, 16, 12.75);
    cairo_line_to(cr, 10.5, 16);
    cairo_close_path(cr);
    fill(cr, c);
}

// A shopping cart.
void cart(cairo_t* cr, Colour c) {
    cairo_move_to(cr, 2.5, 4.5);
    cairo_line_to(cr, 5.5, 4.5);
    cairo_line_to(cr, 8, 16);
    cairo_line_to(cr, 19.5, 16);
    cairo_line_to(cr, 21.5, 8);
    cairo_line_to(cr, 6.5, 8);
    stroke(cr, c);
    cairo_arc(cr, 9.5, 20, 1.7, 0, 2 * M_PI);
    fill(cr, c);
    cairo_arc(cr, 18, 20, 1.7, 0, 2 * M_PI);
    fill(cr, c);
}

// A person: head and shoulders.
void person(cairo_t* cr, Colour c) {
    cairo_arc(cr, 12.5, 8.5, 4.5, 0, 2 * M_PI);
    stroke(cr, c);
    cairo_move_to(cr, 4, 22);
    cairo_curve_to(cr, 4, 15.5, 21, 15.5, 21, 22);
    stroke(cr, c);
}

void text(cairo_t* cr, const char* words, const char* font, Colour c, double centreX, double y) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* description = pango_font_description_from_string(font);
    pango_layout_set_font_description(layout, description);
    pango_layout_set_text(layout, words, -1);
    int width = 0, height = 0;
    pango_layout_get_size(layout, &width, &height);
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
    cairo_move_to(cr, centreX - width / double(PANGO_SCALE) / 2, y);
    pango_cairo_show_layout(cr, layout);
    pango_font_description_free(description);
    g_object_unref(layout);
}

// The live tab's coming-soon picture, 134 x 182 points.
void comingSoon(cairo_t* cr) {
    cairo_translate(cr, 67 - 2.4 * 12.5, 28);
    cairo_scale(cr, 2.4, 2.4);
    live(cr, Colour{0.78, 0.78, 0.80});
    cairo_identity_matrix(cr);
    cairo_scale(cr, kScale, kScale);
    text(cr, "敬请期待", "Noto Sans CJK SC Bold 18", Colour{0.45, 0.45, 0.47}, 67, 118);
}

// The launch image of a 375 x 667-point portrait screen.
void launchImage(cairo_t* cr) {
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, 0, 667);
    cairo_pattern_add_color_stop_rgb(gradient, 0, 0.96, 0.26, 0.22);
    cairo_pattern_add_color_stop_rgb(gradient, 1, kAccent.r * 0.82, kAccent.g * 0.82, kAccent.b * 0.82);
    cairo_rectangle(cr, 0, 0, 375, 667);
    cairo_set_source(cr, gradient);
    cairo_fill(cr);
    cairo_pattern_destroy(gradient);
    cairo_save(cr);
    cairo_translate(cr, 187.5 - 3.2 * 12.5, 220);
    cairo_scale(cr, 3.2, 3.2);
    cart(cr, Colour{1, 1, 1});
    cairo_restore(cr);
    text(cr, "韦尔莫", "Noto Sans CJK SC Bold 34", Colour{1, 1, 1}, 187.5, 320);
    text(cr, "Velmora", "DejaVu Sans 16", Colour{1, 0.88, 0.86}, 187.5, 388);
}

// A share target: a filled disc in the platform's colour with a white mark.
constexpr double kShareIcon = 48;

void disc(cairo_t* cr, Colour c) {
    cairo_arc(cr, kShareIcon / 2, kShareIcon / 2, kShareIcon / 2, 0, 2 * M_PI);
    fill(cr, c);
}

// A speech bubble centred at (x, y) with its tail down-left.
void bubble(cairo_t* cr, double x, double y, double rx, double ry, Colour c) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    fill(cr, c);
    cairo_move_to(cr, x - rx * 0.55, y + ry * 0.6);
    cairo_line_to(cr, x - rx * 0.75, y + ry * 1.25);
    cairo_line_to(cr, x - rx * 0.1, y + ry * 0.85);
    cairo_close_path(cr);
    fill(cr, c);
}

void shareQQ(cairo_t* cr) {
    disc(cr, Colour{0.07, 0.72, 0.96});
    text(cr, "QQ", "DejaVu Sans Bold 15", Colour{1, 1, 1}, kShareIcon / 2, 13);
}

void shareWeChat(cairo_t* cr) {
    disc(cr, Colour{0.03, 0.76, 0.38});
    bubble(cr, 20, 21, 11, 9, Colour{1, 1, 1});
    bubble(cr, 30, 29, 9, 7.5, Colour{0.85, 0.97, 0.89});
}

// Moments: a shutter of six blades.
void shareMoments(cairo_t* cr) {
    disc(cr, Colour{0.25, 0.52, 0.96});
    const Colour blades[] = {{1, 0.82, 0.2}, {0.55, 0.85, 0.3}, {0.2, 0.78, 0.85},
                             {0.5, 0.55, 0.98}, {0.95, 0.45, 0.6}, {1, 0.6, 0.25}};
    for (int i = 0; i < 6; ++i) {
        double a = i * M_PI / 3;
        cairo_move_to(cr, 24, 24);
        cairo_arc(cr, 24, 24, 13, a, a + M_PI / 3);
        cairo_close_path(cr);
        fill(cr, blades[i]);
    }
    cairo_arc(cr, 24, 24, 5, 0, 2 * M_PI);
    fill(cr, Colour{1, 1, 1});
}

void shareWeibo(cairo_t* cr) {
    disc(cr, Colour{0.90, 0.09, 0.18});
    text(cr, "微博", "Noto Sans CJK SC Bold 13", Colour{1, 1, 1}, kShareIcon / 2, 13);
}

// The share sheet's close button: a cross in a ring, 40 points.
void closeOverlay(cairo_t* cr) {
    const Colour grey{0.55, 0.55, 0.57};
    cairo_arc(cr, 20, 20, 17, 0, 2 * M_PI);
    stroke(cr, grey, 1.5);
    cairo_move_to(cr, 14, 14);
    cairo_line_to(cr, 26, 26);
    cairo_move_to(cr, 26, 14);
    cairo_line_to(cr, 14, 26);
    stroke(cr, grey, 1.8);
}

// Form row icons, 11 x 17 points, grey line art.
constexpr Colour kRowGrey{0.6, 0.6, 0.62};

void rowPhone(cairo_t* cr) {
    cairo_rectangle(cr, 1.5, 1, 8, 15);
    stroke(cr, kRowGrey, 1.2);
    cairo_arc(cr, 5.5, 13.5, 0.9, 0, 2 * M_PI);
    fill(cr, kRowGrey);
}

// A padlock; with a star when it is the new password.
void padlock(cairo_t* cr, bool fresh) {
    cairo_arc_negative(cr, 5.5, 6.5, 3, 0, M_PI);
    stroke(cr, kRowGrey, 1.2);
    cairo_rectangle(cr, 1, 7, 9, 9);
    stroke(cr, kRowGrey, 1.2);
    if (fresh) {
        for (int i = 0; i < 3; ++i) {
            double a = i * M_PI / 3;
            cairo_move_to(cr, 5.5 - 2.2 * std::cos(a), 11.5 - 2.2 * std::sin(a));
            cairo_line_to(cr, 5.5 + 2.2 * std::cos(a), 11.5 + 2.2 * std::sin(a));
        }
        stroke(cr, kRowGrey, 1);
    } else {
        cairo_arc(cr, 5.5, 11.5, 1.2, 0, 2 * M_PI);
        fill(cr, kRowGrey);
    }
}

void rowPass(cairo_t* cr) { padlock(cr, false); }
void rowNewPass(cairo_t* cr) { padlock(cr, true); }

// A shield with a tick: the code sent by text message.
void rowCode(cairo_t* cr) {
    cairo_move_to(cr, 5.5, 1);
    cairo_line_to(cr, 10, 3);
    cairo_curve_to(cr, 10, 10, 8, 14, 5.5, 16);
    cairo_curve_to(cr, 3, 14, 1, 10, 1, 3);
    cairo_close_path(cr);
    stroke(cr, kRowGrey, 1.2);
    cairo_move_to(cr, 3.3, 8.5);
    cairo_line_to(cr, 5, 10.3);
    cairo_line_to(cr, 7.8, 6.5);
    stroke(cr, kRowGrey, 1.1);
}

}  // namespace

// The address screens: the default toggle's ticked and empty circles, the edit pencil, the
// delete bin and the disclosure chevron of the form's region rows.
constexpr double kToggle = 18;
void ticked(cairo_t* cr) {
    cairo_arc(cr, 9, 9, 8, 0, 2 * M_PI);
    fill(cr, kAccent);
    cairo_move_to(cr, 5, 9.2);
    cairo_line_to(cr, 8, 12);
    cairo_line_to(cr, 13, 6.2);
    stroke(cr, Colour{1, 1, 1}, 1.8);
}
void unticked(cairo_t* cr) {
    cairo_arc(cr, 9, 9, 7.5, 0, 2 * M_PI);
    stroke(cr, kGrey, 1.2);
}
constexpr double kRowIcon = 14;
void pencil(cairo_t* cr) {
    cairo_move_to(cr, 2.5, 11.5);
    cairo_line_to(cr, 3.2, 8.6);
    cairo_line_to(cr, 9.8, 2);
    cairo_line_to(cr, 12, 4.2);
    cairo_line_to(cr, 5.4, 10.8);
    cairo_close_path(cr);
    stroke(cr, kGrey, 1.2);
    cairo_move_to(cr, 2, 13);
    cairo_line_to(cr, 12.5, 13);
    stroke(cr, kGrey, 1);
}
void bin(cairo_t* cr) {
    cairo_move_to(cr, 2, 3.5);
    cairo_line_to(cr, 12, 3.5);
    stroke(cr, kGrey, 1.2);
    cairo_move_to(cr, 5.5, 3.5);
    cairo_line_to(cr, 5.5, 1.5);
    cairo_line_to(cr, 8.5, 1.5);
    cairo_line_to(cr, 8.5, 3.5);
    stroke(cr, kGrey, 1);
    cairo_move_to(cr, 3.3, 3.5);
    cairo_line_to(cr, 4, 13);
    cairo_line_to(cr, 10, 13);
    cairo_line_to(cr, 10.7, 3.5);
    stroke(cr, kGrey, 1.2);
    for (double x : {6.0, 8.0}) {
        cairo_move_to(cr, x, 6);
        cairo_line_to(cr, x, 10.5);
        stroke(cr, kGrey, 0.9);
    }
}
void chevron(cairo_t* cr) {
    cairo_move_to(cr, 1.5, 1.5);
    cairo_line_to(cr, 6.5, 6.5);
    cairo_line_to(cr, 1.5, 11.5);
    stroke(cr, kGrey, 1.4);
}

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s RESOURCE_FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    struct Icon {
        const char* name;
        void (*draw)(cairo_t*, Colour);
    };
    bool ok = true;
    for (Icon icon : {Icon{"home", home}, Icon{"找好货", findGoods}, Icon{"直播", live}, Icon{"shop", cart},
                      Icon{"my", person}}) {
        ok &= writePNG(folder + "/" + icon.name + "@2x.png", kIcon, kIcon, [&](cairo_t* cr) { icon.draw(cr, kGrey); });
        ok &= writePNG(folder + "/" + icon.name + "_on@2x.png", kIcon, kIcon,
                       [&](cairo_t* cr) { icon.draw(cr, kAccent); });
    }
    ok &= writePNG(folder + "/敬请期待-直播@2x.png", 134, 182, comingSoon);
    ok &= writePNG(folder + "/LaunchImage-667h@2x.png", 375, 667, launchImage);
    struct Share {
        const char* name;
        void (*draw)(cairo_t*);
    };
    for (Share share : {Share{"sns_icon_qq", shareQQ}, Share{"sns_icon_weixin", shareWeChat},
                        Share{"sns_icon_pyquan", shareMoments}, Share{"sns_icon_sina", shareWeibo}})
        ok &= writePNG(folder + "/" + share.name + "@2x.png", kShareIcon, kShareIcon, share.draw);
    ok &= writePNG(folder + "/关闭浮层@2x.png", 40, 40, closeOverlay);
    // The login board's social row: the share icons at its 41-point button size.
    constexpr double kSocialButton = 41;
    for (Share social : {Share{"qq", shareQQ}, Share{"微信", shareWeChat}, Share{"微博", shareWeibo}})
        ok &= writePNG(folder + "/" + social.name + "@2x.png", kSocialButton, kSocialButton, [&](cairo_t* cr) {
            cairo_scale(cr, kSocialButton / kShareIcon, kSocialButton / kShareIcon);
            social.draw(cr);
        });
    for (Share row : {Share{"login_phone", rowPhone}, Share{"login_pass", rowPass}, Share{"login_newpass", rowNewPass},
                      Share{"login_identifyingCode", rowCode}})
        ok &= writePNG(folder + "/" + row.name + "@2x.png", 11, 17, row.draw);
    ok &= writePNG(folder + "/selected@2x.png", kToggle, kToggle, ticked);
    ok &= writePNG(folder + "/selected_no@2x.png", kToggle, kToggle, unticked);
    ok &= writePNG(folder + "/edit@2x.png", kRowIcon, kRowIcon, pencil);
    ok &= writePNG(folder + "/delete@2x.png", kRowIcon, kRowIcon, bin);
    ok &= writePNG(folder + "/indicator@2x.png", 8, 13, chevron);
    return ok ? 0 : 1;
}
