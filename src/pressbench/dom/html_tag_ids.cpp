/*
 * Translates between tag names and tag numbers using one constant table sorted by number. Going
 * from name to number, the table is spread once into buckets by name length, and one bucket is
 * searched. Going back, the number is used directly as an index. Compile-time checks hold the
 * table to the enumeration, because that indexing depends on its size and order.
 */
#include "pressbench/dom/html_tag_ids.h"

#include <array>
#include <vector>

namespace {

struct TNamedTag
{
    // Views a string literal, so the characters last as long as the program and can be shared
    // without a copy.
    QStringView Name;
    THtTagId Id;
};

// Entry 0 has number 1, since tgOther has no row. A new tag needs its row at the position its
// number dictates, with the name in lower case.
constexpr TNamedTag Tags[] = {
    {u"!", tgComment},
    {u"?", tgDirective},
    {u"a", tgA},
    {u"address", tgAddress},
    {u"area", tgArea},
    {u"article", tgArticle},
    {u"aside", tgAside},
    {u"b", tgB},
    {u"base", tgBase},
    {u"basefont", tgBasefont},
    {u"bgsound", tgBgsound},
    {u"big", tgBig},
    {u"blockquote", tgBlockquote},
    {u"body", tgBody},
    {u"br", tgBr},
    {u"caption", tgCaption},
    {u"center", tgCenter},
    {u"circle", tgCircle},
    {u"clippath", tgClippath},
    {u"code", tgCode},
    {u"col", tgCol},
    {u"colgroup", tgColgroup},
    {u"dd", tgDd},
    {u"defs", tgDefs},
    {u"details", tgDetails},
    {u"dir", tgDir},
    {u"div", tgDiv},
    {u"dl", tgDl},
    {u"dt", tgDt},
    {u"ellipse", tgEllipse},
    {u"em", tgEm},
    {u"embed", tgEmbed},
    {u"fieldset", tgFieldset},
    {u"figcaption", tgFigcaption},
    {u"figure", tgFigure},
    {u"font", tgFont},
    {u"footer", tgFooter},
    {u"foreignobject", tgForeignobject},
    {u"form", tgForm},
    {u"frame", tgFrame},
    {u"g", tgG},
    {u"h1", tgH1},
    {u"h2", tgH2},
    {u"h3", tgH3},
    {u"h4", tgH4},
    {u"h5", tgH5},
    {u"h6", tgH6},
    {u"head", tgHead},
    {u"header", tgHeader},
    {u"hgroup", tgHgroup},
    {u"hr", tgHr},
    {u"html", tgHtml},
    {u"i", tgI},
    {u"iframe", tgIframe},
    {u"image", tgImage},
    {u"img", tgImg},
    {u"input", tgInput},
    {u"isindex", tgIsindex},
    {u"keygen", tgKeygen},
    {u"li", tgLi},
    {u"line", tgLine},
    {u"lineargradient", tgLineargradient},
    {u"link", tgLink},
    {u"menu", tgMenu},
    {u"meta", tgMeta},
    {u"nav", tgNav},
    {u"nobr", tgNobr},
    {u"noembed", tgNoembed},
    {u"noframes", tgNoframes},
    {u"noscript", tgNoscript},
    {u"ol", tgOl},
    {u"optgroup", tgOptgroup},
    {u"option", tgOption},
    {u"p", tgP},
    {u"param", tgParam},
    {u"path", tgPath},
    {u"plaintext", tgPlaintext},
    {u"polygon", tgPolygon},
    {u"polyline", tgPolyline},
    {u"pre", tgPre},
    {u"radialelement", tgRadialelement},
    {u"radialgradient", tgRadialgradient},
    {u"rect", tgRect},
    {u"s", tgS},
    {u"script", tgScript},
    {u"section", tgSection},
    {u"small", tgSmall},
    {u"source", tgSource},
    {u"span", tgSpan},
    {u"stop", tgStop},
    {u"strike", tgStrike},
    {u"strong", tgStrong},
    {u"style", tgStyle},
    {u"summary", tgSummary},
    {u"svg", tgSvg},
    {u"switch", tgSwitch},
    {u"symbol", tgSymbol},
    {u"table", tgTable},
    {u"tbody", tgTbody},
    {u"td", tgTd},
    {u"template", tgTemplate},
    {u"text", tgText},
    {u"textarea", tgTextarea},
    {u"tfoot", tgTfoot},
    {u"th", tgTh},
    {u"thead", tgThead},
    {u"title", tgTitle},
    {u"tr", tgTr},
    {u"track", tgTrack},
    {u"tspan", tgTspan},
    {u"tt", tgTt},
    {u"u", tgU},
    {u"ul", tgUl},
    {u"use", tgUse},
    {u"wbr", tgWbr},
    {u"xmp", tgXmp},
};

static_assert(std::size(Tags) == tgCount - 1, "every tag number has its name");

// HtTagNameOf reads Tags[Id - 1], so two swapped rows would silently exchange names without this
// check.
constexpr bool InIdOrder()
{
    for (std::size_t i = 0; i < std::size(Tags); ++i)
        if (Tags[i].Id != THtTagId(i + 1))
            return false;
    return true;
}
static_assert(InIdOrder(), "the names stand in the order of their numbers");

// The tags by name length: a look-up compares only names of the same size.
struct TTagsByLength
{
    // The length of "radialgradient" and "lineargradient". A longer name in the table needs a
    // larger value here, or the constructor would index past the last bucket.
    static constexpr qsizetype MaxLength = 14;
    std::array<std::vector<TNamedTag>, MaxLength + 1> Buckets;
    TTagsByLength()
    {
        for (const TNamedTag& Tag : Tags)
            Buckets[std::size_t(Tag.Name.size())].push_back(Tag);
    }
};

}  // namespace

THtTagId HtTagIdOf(QStringView Tag)
{
    // Filled on the first call only; afterwards it is just read.
    static const TTagsByLength ByLength;
    // An empty name has no front() to read, and a longer one has no bucket.
    if (Tag.isEmpty() || Tag.size() > TTagsByLength::MaxLength)
        return tgOther;
    const char16_t First = Tag.front().unicode();
    // For "td" just the two-character names are visited, and the first character rules out "br"
    // before a full comparison. Case counts: "TD" gives tgOther.
    for (const TNamedTag& Named : ByLength.Buckets[std::size_t(Tag.size())])
        if (Named.Name.front().unicode() == First && Named.Name == Tag)
            return Named.Id;
    return tgOther;
}

QStringView HtTagNameOf(THtTagId Id)
{
    // The test comes before the subtraction, so tgOther and numbers past the table give an empty
    // view instead of an index outside it.
    return Id == tgOther || Id >= tgCount ? QStringView() : Tags[Id - 1].Name;
}
