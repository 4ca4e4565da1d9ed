/*
 * Builds the XML text of a table style from a fixed list of ids, so that a style a presentation
 * merely names can still be had as an element. BuiltinTableStyleXml finds the id, picks one of
 * three shapes by the entry's colour and wraps the parts in a:tblStyle. The helpers under it are
 * pure string builders for lines, fills and text styles, and share no state. Colours are written
 * as scheme names such as accent1, so the real colour is left to whoever resolves the theme.
 */
#include "pressbench/office/slides/pptx/builtin_table_styles.h"

using namespace Qt::StringLiterals;

namespace {

// One row of the list. The colour pointer has three states which the lookup tells apart: null,
// pointing at no text, and naming a scheme colour.
struct TBuiltinStyle
{
    const char16_t* Id;
    const char16_t* Name;
    const char16_t* Color;  // the scheme colour of a styled family, empty for the plain grid
};

// Medium Style 2 in its dark and accent colours, and the two styles without fills.
constexpr TBuiltinStyle Styles[] = {
    {u"{073A0DAA-6AF3-43AB-8588-CEC1D06C72B9}", u"Medium Style 2", u"dk1"},
    {u"{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}", u"Medium Style 2 - Accent 1", u"accent1"},
    {u"{21E4AEA4-8DFA-4A89-87EB-49C32662AFE8}", u"Medium Style 2 - Accent 2", u"accent2"},
    {u"{F5AB1C69-6EDB-4FF4-983F-18BD219EF322}", u"Medium Style 2 - Accent 3", u"accent3"},
    {u"{00A15C55-8517-42AA-B614-E9B94910E393}", u"Medium Style 2 - Accent 4", u"accent4"},
    {u"{7DF18680-E054-41AD-8BC1-D1AEF772440D}", u"Medium Style 2 - Accent 5", u"accent5"},
    {u"{93296810-A885-4BE3-A3E7-6D5BEEA58F35}", u"Medium Style 2 - Accent 6", u"accent6"},
    {u"{2D5ABB26-0587-4C30-8999-92F81FD0307C}", u"No Style, No Grid", nullptr},
    {u"{5940675A-B579-460E-94D1-54222C63F5DA}", u"No Style, Table Grid", u""},
};

QString Line(const QString& Width, const QString& Color)
{
    return u"<a:ln w=\""_s + Width + u"\" cmpd=\"sng\"><a:solidFill><a:schemeClr val=\""_s + Color
           + u"\"/></a:solidFill></a:ln>"_s;
}

// Wraps the same line in all six border elements of a style part, the four outer sides and the two
// inner rules.
QString AllSides(const QString& Ln)
{
    QString Xml;
    for (const char16_t* Side : {u"left", u"right", u"top", u"bottom", u"insideH", u"insideV"}) {
        const QString Name = QString::fromUtf16(Side);
        Xml += u"<a:"_s + Name + u'>' + Ln + u"</a:"_s + Name + u'>';
    }
    return Xml;
}

// A tint turns the colour element from a self-closing one into one with a child. Without a tint
// the colour is written at full strength.
QString Fill(const QString& Color, const QString& Tint = {})
{
    return u"<a:fill><a:solidFill><a:schemeClr val=\""_s + Color + u'"'
           + (Tint.isEmpty() ? u"/>"_s : u"><a:tint val=\""_s + Tint + u"\"/></a:schemeClr>"_s)
           + u"</a:solidFill></a:fill>"_s;
}

QString TextStyle(const QString& Color, bool Bold)
{
    return u"<a:tcTxStyle"_s + (Bold ? u" b=\"on\""_s : QString())
           + u"><a:fontRef idx=\"minor\"><a:prstClr val=\"black\"/></a:fontRef><a:schemeClr val=\""_s + Color
           + u"\"/></a:tcTxStyle>"_s;
}

// White rules between cells over a light tint, stronger bands, and header,
// total and edge columns in the full colour with light bold text.
QString MediumStyle2(const QString& C)
{
    // Each part is built once and reused: Band serves both band1H and band1V, Edge both the first
    // and the last column. Plain still writes band2H and band2V as elements, though they bring
    // neither fill nor lines.
    const QString Strong = TextStyle(u"lt1"_s, true);
    const QString Band = u"<a:tcStyle><a:tcBdr/>"_s + Fill(C, u"40000"_s) + u"</a:tcStyle>"_s;
    const QString Plain = u"<a:tcStyle><a:tcBdr/></a:tcStyle>"_s;
    const QString Edge = Strong + u"<a:tcStyle><a:tcBdr/>"_s + Fill(C) + u"</a:tcStyle>"_s;
    // 38100 EMU are 4 pixels at 9525 each, against 1.33 pixels for the 12700 of the cell lines, so
    // header and total row stand apart by a thicker rule.
    const QString Rule = Line(u"38100"_s, u"lt1"_s);
    return u"<a:wholeTbl>"_s + TextStyle(u"dk1"_s, false) + u"<a:tcStyle><a:tcBdr>"_s
           + AllSides(Line(u"12700"_s, u"lt1"_s)) + u"</a:tcBdr>"_s + Fill(C, u"20000"_s)
           + u"</a:tcStyle></a:wholeTbl><a:band1H>"_s + Band + u"</a:band1H><a:band2H>"_s + Plain
           + u"</a:band2H><a:band1V>"_s + Band + u"</a:band1V><a:band2V>"_s + Plain + u"</a:band2V><a:lastCol>"_s + Edge
           + u"</a:lastCol><a:firstCol>"_s + Edge + u"</a:firstCol><a:lastRow>"_s + Strong
           + u"<a:tcStyle><a:tcBdr><a:top>"_s + Rule + u"</a:top></a:tcBdr>"_s + Fill(C)
           + u"</a:tcStyle></a:lastRow><a:firstRow>"_s + Strong + u"<a:tcStyle><a:tcBdr><a:bottom>"_s + Rule
           + u"</a:bottom></a:tcBdr>"_s + Fill(C) + u"</a:tcStyle></a:firstRow>"_s;
}

}  // namespace

QString BuiltinTableStyleXml(const QString& StyleId)
{
    // The ids compare without regard to case, and the result carries the spelling of the list, not
    // that of the caller.
    for (const TBuiltinStyle& S : Styles) {
        if (StyleId.compare(QStringView(S.Id), Qt::CaseInsensitive) != 0)
            continue;
        QString Parts;
        // The pointer must be tested before it is read. A null colour skips both branches and
        // leaves an element with id and name but no parts.
        if (S.Color && *S.Color)
            Parts = MediumStyle2(QString::fromUtf16(S.Color));
        else if (S.Color)
            Parts = u"<a:wholeTbl>"_s + TextStyle(u"tx1"_s, false) + u"<a:tcStyle><a:tcBdr>"_s
                    + AllSides(Line(u"12700"_s, u"tx1"_s)) + u"</a:tcBdr></a:tcStyle></a:wholeTbl>"_s;
        return u"<a:tblStyle styleId=\""_s + QString::fromUtf16(S.Id) + u"\" styleName=\""_s
               + QString::fromUtf16(S.Name) + u"\">"_s + Parts + u"</a:tblStyle>"_s;
    }
    return {};
}
