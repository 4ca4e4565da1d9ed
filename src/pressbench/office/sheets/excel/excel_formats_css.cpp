/*
 * Turns the cell format and font records of a binary workbook into CSS. ExcelStyleSheet goes
 * through the format records by index and lets XfToCss fill a fresh declaration set for each,
 * which becomes the class of that index. XfToCss writes alignment, borders, fill, extension and
 * font into that one set, and some of these steps name the same property, so their order matters.
 * Palette indexes of fonts, borders and pattern fills are resolved by PaletteColorCss, while
 * extension colours are worked out on their own.
 */
#include "pressbench/office/sheets/excel/excel_formats_css.h"

#include "pressbench/css/css_style_set.h"
#include "pressbench/dom/colour_text.h"
#include "pressbench/dom/ht_fast_string.h"
#include "pressbench/office/base/office_colors.h"
#include "pressbench/office/base/symbol_fonts.h"
#include "pressbench/office/base/text_decoders.h"
#include "pressbench/office/sheets/excel/excel_workbook.h"
#include "pressbench/office/word/word_sections.h"

namespace {

// The td rule has a lower specificity than the two-class .xN rules, so a cell format overrides the
// wrapping and bottom alignment given here.
const char16_t SheetRules[] =
    u".sheet {font-size: 11px; min-width: 210mm; padding: 16px; margin: 16px; vertical-align: top;color: black; "
    u"background: white;} .sheettable td{white-space:pre-wrap;overflow:hidden;vertical-align: "
    u"bottom;word-break:break-word}.sheettable .xp{white-space:pre;overflow:visible}.sheettable "
    u".xr{text-align:right}.sheettable .xhp{overflow:hidden;white-space:pre}.sheettable "
    u".xhr{text-align:right}.sheettable .xhpr{white-space:pre;text-align:right}.sheettable "
    u".xpr{white-space:pre;overflow:visible;text-align:right}";

// In the order of the Styles and Colors arrays of BordersToCss, which share their index with this
// one.
const char* const SideNames[] = {"left", "right", "top", "bottom"};

// The CSS style and width of the border codes the cell formats name
// themselves; the others come from the shared table.
bool BorderStyleOf(int Code, QString& Style, QString& Width)
{
    // Codes 1, 2 and 5 differ only in width. Style and Width are meant for use only when the
    // result is true.
    switch (Code) {
    case 1: Style = QStringLiteral("solid"), Width = QStringLiteral("1px"); return true;
    case 2: Style = QStringLiteral("solid"), Width = QStringLiteral("2px"); return true;
    case 3: Style = QStringLiteral("dashed"), Width = QStringLiteral("1px"); return true;
    case 4: Style = QStringLiteral("dotted"), Width = QStringLiteral("1px"); return true;
    case 5: Style = QStringLiteral("solid"), Width = QStringLiteral("3px"); return true;
    default: return BiffBorderStyle(Code, Style, Width);
    }
}

// Four equal sides become one border declaration; otherwise each side gets its own style, width
// and colour.
void BordersToCss(const TExcelDocument& Document, const TExcelRecord& Xf, TCSSStyleSet& Set)
{
    // Each style is four bits, the low half first: a byte 10 of 0x21 gives left 1 and right 2.
    const int Styles[4] = {Xf.U8(10) & 0x0F, Xf.U8(10) >> 4, Xf.U8(11) & 0x0F, Xf.U8(11) >> 4};
    // Colours are seven-bit palette indexes, two to a word: 0x0508 at offset 12 gives left 8 and
    // right 10.
    const int Colors[4] = {Xf.U16(12) & 0x7F, (Xf.U16(12) >> 7) & 0x7F, Xf.U16(14) & 0x7F, (Xf.U16(14) >> 7) & 0x7F};
    const bool Same = Styles[0] == Styles[1] && Styles[0] == Styles[2] && Styles[0] == Styles[3]
                      && Colors[0] == Colors[1] && Colors[0] == Colors[2] && Colors[0] == Colors[3];
    // Four sides without a style also count as equal and leave the set without any border
    // declaration.
    if (Same) {
        QString Style, Width;
        if (Styles[0] > 0 && BorderStyleOf(Styles[0], Style, Width))
            Set.SetValue(QStringLiteral("border"), Style + u' ' + Width + u' ' + PaletteColorCss(Document, Colors[0]));
        return;
    }
    for (int i = 0; i < 4; ++i) {
        const QString Prefix = QStringLiteral("border-") + QLatin1String(SideNames[i]);
        QString Style, Width;
        if (BorderStyleOf(Styles[i], Style, Width)) {
            Set.SetValue(Prefix + QStringLiteral("-style"), Style);
            Set.SetValue(Prefix + QStringLiteral("-width"), Width);
        }
        // Black stands for a styled side whose colour index is 0; the next loop names a colour
        // only for the other indexes.
        if (Styles[i] > 0)
            Set.SetValue(Prefix + QStringLiteral("-color"), QStringLiteral("black"));
    }
    for (int i = 0; i < 4; ++i)
        if (Colors[i] != 0)
            Set.SetValue(QStringLiteral("border-") + QLatin1String(SideNames[i]) + QStringLiteral("-color"),
                         PaletteColorCss(Document, Colors[i]));
}

// Reads the list of typed properties from offset 20. Each starts with a type and a size of two
// bytes each, and the size counts from the start of that header.
void ExtensionToCss(const TExcelRecord& Ext, bool HasFill, const TExcelDocument& Document, TCSSStyleSet& Set)
{
    const int Count = Ext.U16(18);
    int At = 20;
    for (int i = 0; i < Count && At + 4 <= Ext.Size(); ++i) {
        const int Type = Ext.U16(At);
        const int Size = Ext.U16(At + 2);
        // Without a fill pattern the cell stays without a background, even if the extension holds
        // a colour for it.
        if (Type == 4 && HasFill) {
            const int ColorType = Ext.U16(At + 4);
            // The signed 16-bit tint is scaled to about -1 to 1: 16384 becomes roughly 0.5.
            const double Tint = Ext.I16(At + 6) / 32767.0;
            const quint32 Value = Ext.U32(At + 8);
            if (ColorType == 1) {
                // Dropping the top bit keeps the index from turning negative as an int.
                Set.SetValue(QStringLiteral("background-color"), IndexedColorCss(int(Value & 0x7FFFFFFF)));
            } else if (ColorType == 2) {
                // The low byte comes first: 0x00CC8040 passes 0x40, 0x80 and 0xCC. The top byte is
                // ignored and the colour made opaque.
                Set.SetValue(
                    QStringLiteral("background-color"),
                    ARGBToHexColor(0xFF000000u | PackRGB(Value & 0xFF, (Value >> 8) & 0xFF, (Value >> 16) & 0xFF)));
            } else if (ColorType == 3 && Value < Document.ThemeColors.size()) {
                Set.SetValue(QStringLiteral("background-color"),
                             ARGBToHexColor(ApplyTint(0xFF000000u | Document.ThemeColors[Value], Tint)));
            }
        } else if (Type == 18) {
            Set.SetValue(QStringLiteral("padding-left"), QString::number(Ext.U16(At + 4) * 6) + QStringLiteral("px"));
        }
        // A size of 0 would read the same property again until the count runs out.
        if (Size <= 0)
            break;
        At += Size;
    }
}

}  // namespace

QString PaletteColorCss(const TExcelDocument& Document, int Index)
{
    // The workbook palette starts at index 8, so index 10 is its entry 2. An index past a short
    // palette falls through to the default colours.
    if (Index >= 8 && std::size_t(Index - 8) < Document.Palette.size())
        return ARGBToHexColor(Document.Palette[std::size_t(Index - 8)]);
    return IndexedColorCss(Index);
}

void FontToCss(const TExcelDocument& Document, const TExcelRecord& Font, TCSSStyleSet& Set)
{
    // The height is in twips, twentieths of a point: 220 is 11 points.
    Set.SetValue(QStringLiteral("font-size"), QString::number(TwipsToPixels(Font.U16(0))) + QStringLiteral("px"));
    const int Flags = Font.U8(2);
    if (Flags & 0x02)
        Set.SetValue(QStringLiteral("font-style"), QStringLiteral("italic"));
    if (Flags & 0x08)
        Set.SetValue(QStringLiteral("text-decoration"), QStringLiteral("line-through"));
    if (Flags & 0x20)
        Set.SetValue(QStringLiteral("text-shadow"), QStringLiteral("2px 2px 2px #555"));
    // With no colour the declaration is left out, so the cell inherits one.
    const QString Color = PaletteColorCss(Document, Font.U16(4));
    if (!Color.isEmpty())
        Set.SetValue(QStringLiteral("color"), Color);
    if (Font.U16(6) >= 700)
        Set.SetValue(QStringLiteral("font-weight"), QStringLiteral("bold"));
    if (Font.U8(10) != 0)
        Set.SetValue(QStringLiteral("text-decoration"), QStringLiteral("underline"));
    if (Font.U16(8) == 1)
        Set.SetValue(QStringLiteral("vertical-align"), QStringLiteral("super"));
    else if (Font.U16(8) == 2)
        Set.SetValue(QStringLiteral("vertical-align"), QStringLiteral("sub"));

    // The length counts characters. In BIFF8 a flag byte at 15 precedes the name, whose bit 0
    // marks two-byte characters; older files start the name at 15, in the workbook's code page.
    const int Length = Font.U8(14);
    QString Name;
    if (Document.IsBiff8) {
        if (Font.U8(15) & 1) {
            // Kept within the record: one of 36 bytes has room for 10 characters, whatever the
            // length says.
            const int Count = std::min(Length, (Font.Size() - 16) / 2);
            for (int i = 0; i < Count; ++i)
                Name += QChar(Font.U16(16 + 2 * i));
        } else {
            // One-byte characters are the low halves of UTF-16 units, which is what Latin-1
            // decodes to.
            Name = QString::fromLatin1(Font.Data.mid(16, Length));
        }
    } else {
        Name = BytesToUnicode(Font.Data.mid(15, Length), unsigned(Document.LabelCodePage));
    }
    if (!Name.isEmpty())
        Set.SetValue(QStringLiteral("font-family"), u'\'' + CssEscapeFontFamily(Name, false) + u'\'');
}

void XfToCss(const TExcelDocument& Document, int XfIndex, TCSSStyleSet& Set)
{
    // An index without a record leaves Set as it was.
    const TExcelRecord* Xf = Document.XfRecord(XfIndex);
    if (!Xf)
        return;
    // Bits 0 to 2 are the horizontal alignment, bit 3 the wrapping, bits 4 to 6 the vertical
    // alignment: 0x1A is centred, wrapped and middle.
    const int Align = Xf->U8(6);
    switch (Align & 0x07) {
    // Left is said: a number would otherwise stand at the right.
    case 1: Set.SetValue(QStringLiteral("text-align"), QStringLiteral("left")); break;
    case 2: Set.SetValue(QStringLiteral("text-align"), QStringLiteral("center")); break;
    case 3: Set.SetValue(QStringLiteral("text-align"), QStringLiteral("right")); break;
    case 4: Set.SetValue(QStringLiteral("text-align"), QStringLiteral("center;")); break;
    case 5: Set.SetValue(QStringLiteral("text-align"), QStringLiteral("justify")); break;
    default: break;
    }
    Set.SetValue(QStringLiteral("white-space"), Align & 0x08 ? QStringLiteral("pre-wrap") : QStringLiteral("nowrap"));
    switch ((Align >> 4) & 0x07) {
    case 0: Set.SetValue(QStringLiteral("vertical-align"), QStringLiteral("top")); break;
    case 1: Set.SetValue(QStringLiteral("vertical-align"), QStringLiteral("middle")); break;
    case 2: Set.SetValue(QStringLiteral("vertical-align"), QStringLiteral("bottom")); break;
    default: break;
    }
    const int Indent = Xf->U8(8) & 0x0F;
    if (Indent > 0)
        Set.SetValue(QStringLiteral("padding-left"), QString::number(Indent * 10) + QStringLiteral("px"));
    BordersToCss(Document, *Xf, Set);
    // Any pattern but 0 is drawn as a plain fill in the pattern's first colour; 0x0400 in this
    // word is pattern 1.
    const int Pattern = (Xf->U16(16) >> 10) & 0x1F;
    if (Pattern != 0)
        Set.SetValue(QStringLiteral("background-color"), PaletteColorCss(Document, Xf->U16(18) & 0x7F));
    // Comes after the palette fill, since the extension may name the background again in a theme
    // or RGB colour.
    if (Xf->U16(16) & 0x0200)
        if (const TExcelRecord* Ext = Document.XfExtRecord(XfIndex))
            ExtensionToCss(*Ext, Pattern != 0, Document, Set);
    if (const TExcelRecord* Font = Document.FontRecord(Xf->U16(0)))
        FontToCss(Document, *Font, Set);
}

QString ExcelStyleSheet(const TExcelDocument& Document)
{
    TFastString Out(65535);
    Out.Add(QStringView(SheetRules));
    // The class number is the record's index; a format that yields no declarations still gets its
    // rule.
    for (int i = 0; i < int(Document.FormatRecords.size()); ++i) {
        TCSSStyleSet Set;
        XfToCss(Document, i, Set);
        Out.Add(u".sheettable .x").Add(i).AddChar(u'{').Add(Set.AsString()).Add(u"}\r\n");
    }
    return Out.AsString();
}
