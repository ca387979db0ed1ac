/*
 * Holds the default style sheet as one C string of CSS: the display types, margins, fonts and
 * table layout HTML elements get before a page's own rules. Under CSS's cascade, a later rule of
 * equal specificity wins over an earlier one, so the order of these rules matters.
 */
#include "web/WebUserAgentStyle.h"

// The raw string with the CSS delimiter lets the sheet hold quotes and brackets, as in
// br[clear="all"], without escapes. Nested lists show the cascade at work: a ul inside a ul or ol
// matches the disc rule and also the later, more specific circle rule, so it gets circles. The "ul
// ol" family of selectors resets the 1em list margins to 0 for nested lists.
const char* const kWebUserAgentStyleSheet = R"CSS(
html { display: block; }
head, script, style, title, meta, link, base, template, noscript { display: none; }
body { display: block; margin: 8px; }
address, article, aside, blockquote, center, dd, details, dialog, dir, div, dl, dt,
fieldset, figcaption, figure, footer, form, header, hgroup, hr, legend, main, menu, nav,
ol, p, pre, section, summary, ul { display: block; }
p, blockquote, figure, dl, ul, ol, menu, dir, pre { margin-top: 1em; margin-bottom: 1em; }
blockquote, figure { margin-left: 40px; margin-right: 40px; }
dd { margin-left: 40px; }
ul, ol, menu, dir { padding-left: 40px; }
ul, menu, dir { list-style-type: disc; }
ol { list-style-type: decimal; }
ul ul, ol ul { list-style-type: circle; }
ul ol, ol ol, ul ul, ol ul { margin-top: 0; margin-bottom: 0; }
li { display: list-item; }
h1 { display: block; font-size: 2em; font-weight: bold; margin: 0.67em 0; }
h2 { display: block; font-size: 1.5em; font-weight: bold; margin: 0.83em 0; }
h3 { display: block; font-size: 1.17em; font-weight: bold; margin: 1em 0; }
h4 { display: block; font-weight: bold; margin: 1.33em 0; }
h5 { display: block; font-size: 0.83em; font-weight: bold; margin: 1.67em 0; }
h6 { display: block; font-size: 0.67em; font-weight: bold; margin: 2.33em 0; }
b, strong, th { font-weight: bold; }
i, em, cite, var, dfn, address { font-style: italic; }
u, ins { text-decoration: underline; }
s, strike, del { text-decoration: line-through; }
small { font-size: smaller; }
big { font-size: larger; }
sub { vertical-align: sub; font-size: smaller; }
sup { vertical-align: super; font-size: smaller; }
center { text-align: center; }
pre, code, kbd, samp, tt { font-family: monospace; }
pre { white-space: pre; }
a:link, a { color: #0000EE; text-decoration: underline; cursor: pointer; }
hr { border: 1px inset #C0C0C0; margin: 0.5em auto; }
img { display: inline-block; }
table { display: table; border-collapse: separate; border-spacing: 2px; }
thead { display: table-header-group; vertical-align: middle; }
tbody { display: table-row-group; vertical-align: middle; }
tfoot { display: table-footer-group; vertical-align: middle; }
tr { display: table-row; vertical-align: inherit; }
td, th { display: table-cell; vertical-align: inherit; padding: 1px; }
th { text-align: center; }
caption { display: table-caption; text-align: center; }
col { display: table-column; }
colgroup { display: table-column-group; }
input, button, select, textarea { display: inline-block; }
/* The layout ends a line at a break only when it is an inline box of its own. */
br { display: inline-block; }
br[clear="all"] { clear: both; }
br[clear="left"] { clear: left; }
br[clear="right"] { clear: right; }
)CSS";
