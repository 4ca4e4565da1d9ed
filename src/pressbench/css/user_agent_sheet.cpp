/*
 * Holds the built-in style rules as one string literal and turns them into a parsed sheet the
 * first time one is asked for. GetUserAgentStyleSheet() is the way in: its first call runs
 * BuildUserAgentSheet(), which registers the CSS properties, marks a new sheet as the user agent's
 * and parses the string from UserAgentStyleSheetText(). Both the string and the sheet live in
 * function-local statics, so later calls hand out the same objects without converting or parsing
 * again. An edit to the literal therefore shows only in a newly started process.
 */
#include "pressbench/css/user_agent_sheet.h"

#include "pressbench/css/css_properties.h"
#include "pressbench/css/css_style_sheet.h"

#include <memory>

namespace {

// Parsed exactly as written: _body, xbody and xtemplate name no HTML
// element, apadding-bottom is no property, the margins of form controls are
// unitless and the summary markers are escaped identifiers, not strings.
const char16_t UserAgentText[] = uR"(:link { color: blue; text-decoration: underline; cursor: pointer }
html, address, blockquote, body, dd, div, dl, dt, fieldset, form, frame, frameset, h1, h2, h3, h4, h5, h6, noframes, ol, p, ul, center, dir, hr, menu, pre, datapacket, article, aside, details, figcaption, figure, footer, header, main, nav, section, summary { display: block }
li { display: list-item; min-height: 1em }
body { line-height: normal; contenteditable: true }
head, style, datalist, meta, link { display: none }
table { display: table; text-indent: 0; border-spacing: 2px; box-sizing: border-box; }
tr { display: table-row; padding: 0px!important }
thead { display: table-row-group }
tbody { display: table-row-group }
tfoot { display: table-row-group }
col { display: table-column }
colgroup { display: table-column-group }
td, th { display: table-cell; background-color: inherit }
caption { display: block; text-align: center }
th { font-weight: bold; }
_body { margin: 8px }
h1 { font-size: 2em; margin-top: .67em; margin-bottom: .67em }
h2 { font-size: 1.5em; margin: .75em 0 }
h3 { font-size: 1.17em; margin: .83em 0 }
h4, p, blockquote, ul, fieldset, form, ol, dl, dir, menu { margin-top: 1em; margin-bottom: 1em; }
blockquote { padding-left: 40px; margin-right: 40px; }
blockquote[type=cite] { padding-left: 16px; padding-right: 16px; border-left: solid blue thin; margin-left: 0; margin-right: 0; }
h5 { font-size: .83em; margin: 1.5em 0 }
h6 { font-size: .67em; margin: 1.67em 0 }
h1, h2, h3, h4, h5, h6, b, strong { font-weight: bold }
i, cite, em, var, address { font-style: italic }
pre, tt, code, kbd, samp { font-family: monospace }
pre { white-space: pre }
textarea, input, select { display: inline-block; margin: 0 2 0 2; box-sizing: border-box }
input, select, button { font: 13.3333px Arial; line-height: normal }
input[type=submit] { padding: 3px 3px; }
input[type=hidden] { display: none }
input[type=radio] { appearance: radio }
big { font-size: larger }
small, sub, sup { font-size: smaller }
sub { vertical-align: sub }
sup { vertical-align: super }
thead, tbody, tfoot,table { vertical-align: middle }
td, th, tr { vertical-align: inherit }
s, strike, del { text-decoration: line-through }
hr { color: gray; border-top: 1px solid gray; border-bottom: 0.5px solid silver; apadding-bottom: -1px; margin-top: 8px; margin-bottom: 8px; }
ol, ul, dir, menu, dd { padding-left: 40px }
ol { list-style-type: decimal }
ol ul, ul ol, ul ul, ol ol { margin-top: 0; margin-bottom: 0 }
ul { list-style-type: disc }
ul ul { list-style-type: circle }
ul ul ul { list-style-type: square }
ol[type=a s] { list-style-type: lower-alpha }
ol[type=A s] { list-style-type: upper-alpha }
ol[type=i s] { list-style-type: lower-roman }
ol[type=I s] { list-style-type: upper-roman }
u, ins { text-decoration: underline }
option { display: none }
center { text-align: xcenter }
img, image, iframe, svg { display: inline-block }
fieldset { margin: 10px 2px 5px 2px; padding: 0.55em 0.625em 0.75em; border: solid #aaa 1px; position: relative; }
legend { display: inline-block; position: absolute; left: 20px; top: 0px; transform: translate(0, -60%) }
legend[align='right'] { left: auto; right: 20px; }
control, video { display: inline-block }
xbody { display: block; }
foreignobject { display: block; white-space: normal; position: absolute; }
desc, title { display: none }
table[align=left] { float: left }
table[align=right] { float: right }
img[align=left] { float: left }
img[align=right] { float: right }
q:before { content: open-quote }
q:after { content: close-quote }
nobr { white-space: nowrap }
mark { background: yellow; color: black }
button { display: inline-block; background: linear-gradient(to bottom, btnhighlight, btnface); color: btntext; border-radius: 2px; padding: 3px 6px 3px 6px; margin: 0px 5px; border: solid btnshadow 1px; }
button:hover { opacity: 0.7; background: linear-gradient(to bottom, btnhighlight, btnhighlight 10%, highlight 60%, btnhighlight 100%); }
button:active { background: highlight }
button[disabled] { background: #eee; color: gray;pointer-events: none }
metadata { display: none }
xtemplate { word-break: break-all; }
table[border=0] { border: none }
svg { fill-opacity: 1; stroke-opacity: 1; fill: black }
g, rect, line, path, polygon, polyline, ellipse, circle, text, tspan, image { transform-origin: 0, 0 }
.footnote { font-size: 9pt; margin-left: 0.5em; }
.footnote:before { counter-increment: footnote; content: counters(footnote, ' '); display: none }
.footnote:after { display: inline-block; content: counters(footnote, ' '); vertical-align: super; cursor: pointer; padding: 2px; border-radius: 2px }
.footnote:after:hover { background-color: lightblue }
abbr[title], acronym[title] { text-decoration: underline; text-decoration-style: dotted; }
summary:before { content:\25B8; }
details:checked summary:before { content: \25BE; }
noframes { display:none }
input, textarea, select, button { word-spacing: normal }
)";

std::unique_ptr<TCSSStyleSheet> BuildUserAgentSheet()
{
    // Its first user may come before the unit start-up; the table is built once.
    RegisterCSSProperties();
    auto Sheet = std::make_unique<TCSSStyleSheet>();
    // Both members are set before Parse(), so the rules are read with the sheet already marked and
    // with the count starting at CSSOrderUserAgent.
    Sheet->SelectorCounter = CSSOrderUserAgent;
    Sheet->UserAgent = true;
    // Two rules for noframes show how order decides: the long block list gives it display: block,
    // the later rule display: none, and at equal weight the later one hides it. The nested ul
    // rules do not depend on order in this way, since ul ul ul has three type selectors against
    // two and wins by weight.
    Sheet->Parse(UserAgentStyleSheetText(), CSSWeightUserAgent, false);
    return Sheet;
}

}  // namespace

// The ol[type=a s] and ol[type=A s] rules differ only in letter case, so they need the
// case-sensitive match the s flag asks for. Matched without regard to case, both would fit either
// list and the later one, upper-alpha, would win; the same goes for i and I.
const QString& UserAgentStyleSheetText()
{
    // The literal is constant data, so this works even when called from a static initialiser of
    // another unit. Being a raw literal, it passes backslashes on unchanged: \25B8 reaches the CSS
    // parser as an escape of its own.
    static const QString Text = QString::fromUtf16(UserAgentText);
    return Text;
}

// The static keeps ownership, so callers must not delete the result; it is one shared object, and
// a change made through the pointer shows for every user.
TCSSStyleSheet* GetUserAgentStyleSheet()
{
    // Threads that arrive together on the first call wait until one of them has built the sheet.
    // If building throws, the static stays unset and the next call tries again.
    // BuildUserAgentSheet() must not lead back into this function, as re-entering a static's
    // initialiser is undefined.
    static const std::unique_ptr<TCSSStyleSheet> Sheet = BuildUserAgentSheet();
    return Sheet.get();
}
