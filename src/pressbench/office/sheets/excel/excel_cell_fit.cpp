/*
 * Fits a cell's text into its width the way a spreadsheet does: unchanged if it fits, then with
 * fewer decimals, then in scientific notation, and finally as a row of # signs. CellFontOf derives
 * the font from a style set on top of a base font. TextWidth adds up character widths that
 * WidthsOf caches per face at size 1, and returns -1 when it cannot tell, in which case Fit leaves
 * the text alone.
 */
#include "pressbench/office/sheets/excel/excel_cell_fit.h"

#include "pressbench/css/css_style_set.h"
#include "pressbench/dom/ht_text.h"
#include "pressbench/office/base/label_measure.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// "11pt", "15px" or "15.33px" in points; 0 when unreadable.
double PointsOf(const QString& Size)
{
    bool Ok = false;
    const double Value = Size.left(Size.size() - 2).toDouble(&Ok);
    if (!Ok || !(Value > 0))
        return 0;
    if (Size.endsWith(u"pt"))
        return Value;
    // A pixel is 0.75 points, so 20px gives 15.
    return Size.endsWith(u"px") ? Value * 0.75 : 0;
}

// The first family of a font-family list, without its quotes.
QString FirstFamily(const QString& List)
{
    QString Family = List.section(u',', 0, 0).trimmed();
    if (Family.size() >= 2 && (Family.front() == u'\'' || Family.front() == u'"'))
        Family = Family.mid(1, Family.size() - 2);
    return Family;
}

// The significant digits of a number's text.
int SignificantDigits(const QString& Text)
{
    int Count = 0;
    for (const QChar Ch : Text) {
        if (Ch == u'E')
            break;
        // Leading zeros do not count but later ones do: "0.050" has two significant digits.
        if (Ch.isDigit() && (Count > 0 || Ch != u'0'))
            ++Count;
    }
    return Count;
}

}  // namespace

TCellFont CellFontOf(const TCSSStyleSet& Set, const TCellFont& Base)
{
    TCellFont Font = Base;
    if (const QString Family = FirstFamily(Set.GetValue(u"font-family")); !Family.isEmpty())
        Font.Family = Family;
    if (const double Points = PointsOf(Set.GetValue(u"font-size")); Points > 0)
        Font.Points = Points;
    // Words give 0 in toInt, so "normal" clears a bold base, while an absent weight keeps it.
    if (const QString Weight = Set.GetValue(u"font-weight"); !Weight.isEmpty())
        Font.Bold = Weight == u"bold" || Weight.toInt() >= 600;
    if (const QString Style = Set.GetValue(u"font-style"); !Style.isEmpty())
        Font.Italic = Style == u"italic" || Style == u"oblique";
    return Font;
}

TCellFitter::TWidths& TCellFitter::WidthsOf(const TCellFont& Font)
{
    // Size is left out of the key because the widths are scaled by Points later.
    const QString Key = Font.Family + (Font.Bold ? u'b' : u'-') + (Font.Italic ? u'i' : u'-');
    auto Found = FWidths.find(Key);
    if (Found == FWidths.end()) {
        TWidths Widths;
        // NaN marks a character not measured yet, while 0 marks one without a usable width.
        Widths.fill(std::numeric_limits<float>::quiet_NaN());
        // The face is measured once: a missing one measures 0.
        if (GdiTextWidth(Font.Family, Font.Bold, Font.Italic, QStringLiteral("0"), 1) <= 0)
            Widths.fill(0);
        Found = FWidths.insert(Key, Widths);
    }
    return *Found;
}

double TCellFitter::TextWidth(const QString& Text, const TCellFont& Font)
{
    TWidths& Widths = WidthsOf(Font);
    double Sum = 0;
    for (const QChar Ch : Text) {
        const char16_t U = Ch.unicode();
        if (U >= Widths.size())
            return -1;
        if (std::isnan(Widths[U]))
            Widths[U] = float(GdiTextWidth(Font.Family, Font.Bold, Font.Italic, QString(Ch), 1));
        // A space may measure 0, but another character that does makes the total unknown.
        if (Widths[U] <= 0 && U != u' ')
            return -1;
        Sum += Widths[U];
    }
    return Sum * Font.Points;
}

QString TCellFitter::Fit(const QString& Text, double Value, bool General, const TCellFont& Font, double Width)
{
    if (Font.Family.isEmpty() || !(Font.Points > 0) || !(Width > 0))
        return Text;
    const double Own = TextWidth(Text, Font);
    if (Own < 0 || Own <= Width)
        return Text;
    if (General && std::isfinite(Value)) {
        // Fewer decimals first, while two significant digits are left.
        const qsizetype Point = Text.indexOf(u'.');
        const int Digits = std::min(2, SignificantDigits(Text));
        // Starts one decimal below the text's own: "0.0123" tries "0.012" first and stops at
        // "0.01", which has one digit left. Without a point the start is -1 and the loop is
        // skipped.
        for (qsizetype Decimals = Point < 0 ? -1 : Text.size() - Point - 2; Decimals >= 0; --Decimals) {
            const QString Shorter = FormatFloatDot(
                Decimals == 0 ? QStringLiteral("0") : QStringLiteral("0.") + QString(Decimals, u'#'), Value);
            if (SignificantDigits(Shorter) < Digits)
                break;
            if (const double W = TextWidth(Shorter, Font); W >= 0 && W <= Width)
                return Shorter;
        }
        for (int Mantissa = 5; Mantissa >= 0; --Mantissa) {
            QString Scientific = QString::number(Value, 'E', Mantissa);
            // "1.50E+08" shows as "1.5E+08".
            const qsizetype E = Scientific.indexOf(u'E');
            qsizetype End = E;
            // Zeros go only while a point precedes them, so the digits of a whole mantissa stay.
            // "2.00E+05" loses its zeros, then its point, and becomes "2E+05".
            while (End > 0 && Scientific[End - 1] == u'0' && Scientific.left(End).contains(u'.'))
                --End;
            if (End > 0 && Scientific[End - 1] == u'.')
                --End;
            Scientific.remove(End, E - End);
            if (const double W = TextWidth(Scientific, Font); W >= 0 && W <= Width)
                return Scientific;
        }
    }
    const double Sign = TextWidth(QStringLiteral("#"), Font);
    // Width 50 with signs 8 wide gives 6 of them, and there is at least one.
    return QString(qsizetype(Sign > 0 ? std::max(1.0, std::floor(Width / Sign)) : 1), u'#');
}
