/*
 * Converts attribute text to CSS fragments, mostly through ParseTwipsOrPt, which reduces a length
 * to an integer that its callers divide by their own unit. Unusable input gives 0, an empty string
 * or a default rather than an error. The two environment switches are the only state kept between
 * calls; each is read once, so changing the variable later in the process has no effect.
 */
#include "pressbench/office/docx/docx_measures.h"

#include "pressbench/dom/colour_text.h"
#include "pressbench/dom/ht_number_format.h"
#include "pressbench/dom/ht_text.h"
#include "pressbench/dom/xml_node.h"

#include <QtGlobal>

#include <array>
#include <cmath>
#include <cstdlib>

namespace {

// -1 before the first read, then 0 or 1.
int SwitchOn(const char* Name, int& Cache)
{
    // Only the exact value "1" turns a switch on; an unset variable is cached as 0 like any other
    // value.
    if (Cache < 0)
        Cache = qgetenv(Name) == "1" ? 1 : 0;
    return Cache;
}

int LineUnitSwitch = -1;
int PctStringSwitch = -1;

// Accepts digits with at most one inner point before the sign: "50%" and "12.5%" pass, while "%",
// ".5%", "5.%" and "-5%" fail.
bool IsPercentString(const QString& W)
{
    if (W.size() < 2 || !W.endsWith(u'%'))
        return false;
    const qsizetype Last = W.size() - 2;
    bool Point = false;
    for (qsizetype i = 0; i <= Last; ++i) {
        const QChar c = W.at(i);
        if (c == u'.') {
            if (Point || i == 0 || i == Last)
                return false;
            Point = true;
        } else if (c < u'0' || c > u'9') {
            return false;
        }
    }
    return true;
}

}  // namespace

int ParseTwipsOrPt(const QString& Text)
{
    if (Text.endsWith(QStringLiteral("pt"))) {
        bool Ok = false;
        const double Points = Text.left(Text.size() - 2).toDouble(&Ok);
        // The bound keeps the product below inside int: 1e8 × 20 is 2e9, just under the 32-bit
        // limit.
        if (!Ok || !std::isfinite(Points) || std::fabs(Points) > 1e8)
            return 0;
        // Rounding comes before the multiplication, so the result is a whole number of points:
        // "1.6pt" becomes 2 points, or 40.
        return int(std::nearbyint(Points)) * 20;
    }
    return HtStrToIntDef(Text, 0);
}

QString TwipsToCssMeasure(const QString& Text, double Divisor, bool AllowNegative)
{
    int V = ParseTwipsOrPt(Text);
    if (V < 0 && !AllowNegative)
        V = 0;
    return FloatToStrDec(1, V / Divisor);
}

QString DocxBorderWidthCss(const QString& Size)
{
    // Empty or unreadable text also parses as 0 and so gets the thinnest line.
    if (ParseTwipsOrPt(Size) == 0)
        return QStringLiteral(".25pt");
    // Eighths of a point: "12" gives 12 / 8, or "1.5pt".
    return TwipsToCssMeasure(Size, 8, true) + QStringLiteral("pt");
}

QString DocxColorValue(const THtXMLNode* Element)
{
    const QString Val = Element->GetAttribute(u"w:val");
    if (Val == u"auto")
        return QStringLiteral("black");
    return ARGBToHexColor(ParseColor(Val));
}

QString DocxLineSpacingToCss(const QString& Text)
{
    // With the switch on, the text is read only as integer twips, without the "pt" and fraction
    // handling below.
    if (SwitchOn("QM_NO_DOCXLINEUNIT", LineUnitSwitch) == 1)
        return FloatToStrDec(2, HtStrToIntDef(Text, 0) / 20.0) + QStringLiteral("pt");
    const QString T = Text.trimmed();
    const int N = ParseTwipsOrPt(T);
    // N is 0 both for a real zero and for a failed parse; the comparison with "0" tells them
    // apart.
    if (N != 0 || T == u"0")
        return FloatToStrDec(2, N / 20.0) + QStringLiteral("pt");
    // Second reading for what the integer one loses: "0.25pt" was rounded to 0 and "12PT" has an
    // upper-case unit.
    QString Lower = T.toLower();
    double Points = 0;
    bool Ok = false;
    if (Lower.endsWith(QStringLiteral("pt")))
        Points = Lower.left(Lower.size() - 2).toDouble(&Ok);
    else
        Points = Lower.toDouble(&Ok) / 20.0;
    if (!Ok || !std::isfinite(Points) || Points <= 0)
        return QString();
    return FloatToStrDec(2, Points) + QStringLiteral("pt");
}

QString DocxWidthToCss(const THtXMLNode* Node)
{
    const QString W = Node->GetAttribute(u"w:w");
    // A text with its own unit wins over "w:type". Otherwise "50%" of type "pct" would fail the
    // integer parse and come out as "0%".
    if (W.endsWith(QStringLiteral("pt"))
        || (SwitchOn("QM_NO_DOCXPCTSTRING", PctStringSwitch) == 0 && IsPercentString(W)))
        return W;
    const QString Type = Node->GetAttribute(u"w:type");
    // Fiftieths of a percent: "2500" gives "50%".
    if (Type == u"pct")
        return TwipsToCssMeasure(W, 50, true) + u'%';
    if (Type == u"dxa")
        return TwipsToCssMeasure(W, 20, true) + QStringLiteral("pt");
    if (Type == u"nil")
        return QStringLiteral("0");
    return QString();
}

quint32 DocxHighlightColor(const QString& Name)
{
    struct TRow
    {
        QStringView Name;
        quint32 Color;
    };
    // These names differ from the CSS ones, where "green" is 008000, so the table has to be tried
    // before ParseColor. The match is case-sensitive.
    static const std::array<TRow, 16> Rows = {{{u"black", 0xFF000000},
                                               {u"blue", 0xFF0000FF},
                                               {u"cyan", 0xFF00FFFF},
                                               {u"green", 0xFF00FF00},
                                               {u"magenta", 0xFFFF00FF},
                                               {u"red", 0xFFFF0000},
                                               {u"white", 0xFFFFFFFF},
                                               {u"yellow", 0xFFFFFF00},
                                               {u"darkBlue", 0xFF000080},
                                               {u"darkCyan", 0xFF008080},
                                               {u"darkGreen", 0xFF008000},
                                               {u"darkMagenta", 0xFF800080},
                                               {u"darkRed", 0xFF800000},
                                               {u"darkYellow", 0xFF808000},
                                               {u"darkGray", 0xFF808080},
                                               {u"lightGray", 0xFFC0C0C0}}};
    for (const TRow& Row : Rows)
        if (Row.Name == Name)
            return Row.Color;
    return ParseColor(Name);
}

bool DocxToggleOn(const THtXMLNode* Element)
{
    // A bare element, such as a bold tag without attributes, means on.
    if (!Element->HasAttribute(u"w:val"))
        return true;
    const QString V = Element->GetAttribute(u"w:val");
    return V != u"0" && V != u"none" && V != u"false" && V != u"off";
}

QString DocxSideName(const QString& Tag)
{
    if (Tag == u"w:start")
        return QStringLiteral("left");
    if (Tag == u"w:end")
        return QStringLiteral("right");
    if (Tag == u"w:top" || Tag == u"w:left" || Tag == u"w:bottom" || Tag == u"w:right")
        return Tag.mid(2);
    return QString();
}
