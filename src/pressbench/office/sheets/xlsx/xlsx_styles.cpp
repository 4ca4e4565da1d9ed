// Colours, fonts, fills, borders, alignment and cell formats of a workbook's
// styles part as CSS.

#include "pressbench/css/css_style_set.h"
#include "pressbench/dom/colour_text.h"
#include "pressbench/dom/ht_entities.h"
#include "pressbench/dom/sax_xml_parser.h"
#include "pressbench/office/base/office_colors.h"
#include "pressbench/office/base/sheet_number_format.h"
#include "pressbench/office/base/symbol_fonts.h"
#include "pressbench/office/sheets/excel/excel_numbers.h"
#include "pressbench/office/sheets/xlsx/xlsx_document.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

// Value is overwritten even when the text is no integer, so callers have to test the result or
// restore their default, as ColorFromAttrs does.
bool ToInt(const QString& Text, int& Value)
{
    bool Ok = false;
    Value = Text.trimmed().toInt(&Ok);
    return Ok;
}

// Reads with a decimal point whatever the user's locale. Text that is no number, infinity and NaN
// all give 0, so the result can be rounded and clamped without further checks.
double ToDouble(const QString& Text)
{
    bool Ok = false;
    const double Value = QLocale::c().toDouble(Text.trimmed(), &Ok);
    return Ok && std::isfinite(Value) ? Value : 0;
}

// An empty value is not off: an element such as b without a val attribute switches its property
// on. The word none serves underlines.
bool IsOff(const QString& Value)
{
    return Value == u"false" || Value == u"0" || Value == u"none";
}

bool IsTrue(const QString& Value)
{
    return Value == u"1" || Value == u"true" || Value == u"on";
}

using TAttrGetter = std::function<QString(QStringView)>;

// Gives an empty string for a missing, unreadable or negative index. The tint is applied only when
// the attribute is there.
QString ThemeColorOf(TXLSXDocument& Document, const TAttrGetter& Attr)
{
    int Index = -1;
    if (!ToInt(Attr(u"theme"), Index) || Index < 0)
        return {};
    QString Color;
    Document.ThemeColor(Index, Color);
    const QString Tint = Attr(u"tint");
    if (!Tint.isEmpty())
        Color = ApplyColorTint(Color, ToDouble(Tint));
    return Color;
}

// The getter lets tree nodes and the streaming parser share ColorFromAttrs. It holds the bare
// pointer, so the node must outlive it.
TAttrGetter NodeAttrs(const THtXMLNode* Node)
{
    return [Node](QStringView Name) { return Node->GetAttribute(Name); };
}

// Empty text passes, which is why ColorFromAttrs also checks for six characters.
bool IsHexDigits(QStringView Text)
{
    for (QChar C : Text)
        if (!((C >= u'0' && C <= u'9') || (C >= u'a' && C <= u'f') || (C >= u'A' && C <= u'F')))
            return false;
    return true;
}

// indexed (64 is none), rgb (its last six characters, which Strict wants
// hexadecimal), theme with tint; empty for none.
QString ColorFromAttrs(TXLSXDocument& Document, const TAttrGetter& Attr, bool Strict)
{
    // The first attribute present decides, in the order indexed, rgb, theme. An indexed value that
    // means no colour does not fall through to rgb.
    const QString Indexed = Attr(u"indexed");
    if (!Indexed.isEmpty()) {
        // ToInt leaves 0 behind on failure, and 0 is a real index, so the 64 for no colour has to
        // be put back.
        int Index = 64;
        if (!ToInt(Indexed, Index))
            Index = 64;
        return Index >= 0 && Index != 64 ? Document.IndexedColor(Index) : QString();
    }
    const QString Rgb = Attr(u"rgb");
    if (!Rgb.isEmpty()) {
        // Drops the alpha of an ARGB value: FF336699 gives #336699.
        const QString Six = Rgb.right(6);
        return !Strict || (Six.size() == 6 && IsHexDigits(Six)) ? u'#' + Six : QString();
    }
    if (!Attr(u"theme").isEmpty())
        return SanitizeCssColor(ThemeColorOf(Document, Attr), QString());
    return {};
}

// The lenient reading lets any rgb text through, so XlsxFontCss and XlsxFillCss pass the result
// through SanitizeCssColor before they use it.
QString StyleColor(TXLSXDocument& Document, const TAttrGetter& Attr)
{
    return ColorFromAttrs(Document, Attr, false);
}

// Looks up a style list by the text of an id attribute. Empty, non-numeric, negative and too large
// ids all give null, which callers must expect.
THtXMLNode* Entry(const std::vector<THtXMLNode*>& List, const QString& Id)
{
    int Index = -1;
    if (!ToInt(Id, Index) || Index < 0 || Index >= int(List.size()))
        return nullptr;
    return List[std::size_t(Index)];
}

}  // namespace

QString XlsxColorFromNode(TXLSXDocument& Document, const THtXMLNode* Node)
{
    return Node ? ColorFromAttrs(Document, NodeAttrs(Node), true) : QString();
}

// Reads the attributes of the element the parser stands on, so it has to be called before the
// parser moves on.
QString XlsxColorFromParser(TXLSXDocument& Document, const THtSAXXMLParser& Parser)
{
    return ColorFromAttrs(
        Document, [&Parser](QStringView Name) { return Parser.GetAttr(Name); }, true);
}

// Writes a property only for the children present, so a partial font, as in a differential format,
// leaves the rest of Set alone. Font must not be null; both callers check. Underline and strike
// share text-decoration, so the later child decides when both occur.
void XlsxFontCss(TXLSXDocument& Document, const THtXMLNode* Font, TCSSStyleSet& Set)
{
    for (THtXMLNode* Child : ElementChildren(Font)) {
        const QString Name = Child->LocalName();
        const QString Value = Child->GetAttribute(u"val");
        const bool Off = IsOff(Value);
        if (Name == u"b") {
            Set.SetValue(QStringLiteral("font-weight"), Off ? QStringLiteral("normal") : QStringLiteral("bold"));
        } else if (Name == u"u") {
            Set.SetValue(QStringLiteral("text-decoration"), Off ? QStringLiteral("none") : QStringLiteral("underline"));
        } else if (Name == u"i") {
            Set.SetValue(QStringLiteral("font-style"), Off ? QStringLiteral("normal") : QStringLiteral("italic"));
        } else if (Name == u"strike") {
            Set.SetValue(QStringLiteral("text-decoration"),
                         Off ? QStringLiteral("none") : QStringLiteral("line-through"));
        } else if (Name == u"sz") {
            // An empty or unsafe size is ignored and an earlier font-size stays.
            if (IsSafeCssValue(Value) && !Value.isEmpty())
                Set.SetValue(QStringLiteral("font-size"), Value + QStringLiteral("pt"));
        } else if (Name == u"name") {
            Set.SetValue(QStringLiteral("font-family"), u'\'' + CssEscapeFontFamily(Value, false) + u'\'');
        } else if (Name == u"color") {
            // A colour element that names no usable colour still sets black, replacing a colour
            // set before.
            QString Color = StyleColor(Document, NodeAttrs(Child));
            if (Color.isEmpty())
                Color = QStringLiteral("black");
            Set.SetValue(QStringLiteral("color"), SanitizeCssColor(Color, QStringLiteral("black")));
        }
    }
}

void XlsxFillCss(TXLSXDocument& Document, const THtXMLNode* Fill, TCSSStyleSet& Set)
{
    if (!Fill)
        return;
    // Where there is no patternFill, the children of the fill itself are read as its colours.
    const THtXMLNode* Pattern = Fill->NodebyNameNS(u"patternFill");
    if (!Pattern)
        Pattern = Fill;
    const std::vector<THtXMLNode*> Children = ElementChildren(Pattern);
    // A pattern without colours overrides an earlier background with an empty value.
    if (Children.empty()) {
        Set.SetValue(QStringLiteral("background-color"), QString());
        return;
    }
    // Both colours write the same property in document order. With fgColor rgb FFFFFF00 and
    // bgColor indexed 64, the second is empty and is passed over, so #FFFF00 stays; a bgColor with
    // a colour of its own would replace it.
    for (THtXMLNode* Child : Children) {
        const QString Color = SanitizeCssColor(StyleColor(Document, NodeAttrs(Child)), QString());
        const QString Name = Child->LocalName();
        if (Name == u"fgColor")
            Set.SetValue(QStringLiteral("background-color"), Color.isEmpty() ? QStringLiteral("black") : Color);
        else if (Name == u"bgColor" && !Color.isEmpty())
            Set.SetValue(QStringLiteral("background-color"), Color);
    }
}

// The workbook's own palette comes first; an index outside it goes to the built-in colours.
QString TXLSXDocument::IndexedColor(int Index) const
{
    if (Index >= 0 && Index < int(FIndexedColors.size()))
        return ARGBToHexColor(FIndexedColors[std::size_t(Index)]);
    return IndexedColorCss(Index);
}

void TXLSXDocument::ReadIndexedColors(const THtXMLNode* List)
{
    FIndexedColors.clear();
    for (THtXMLNode* Child : ElementChildren(List)) {
        const QString Rgb = Child->GetAttribute(u"rgb");
        // An entry without rgb takes the built-in colour of its position, so the entries after it
        // keep their index. The OR makes the parsed colour opaque.
        FIndexedColors.push_back(Rgb.isEmpty() ? ::IndexedColor(int(FIndexedColors.size()))
                                               : (ParseColor(u'#' + Rgb.right(6)) | 0xFF000000u));
    }
}

// Builds the lists that the style methods below index, so it has to run after the styles part is
// loaded and again when that changes. The lists point into the part's tree and are valid only as
// long as it lives.
void TXLSXDocument::IndexStyles()
{
    FXfList = ElementChildren(FCellXfs);
    FFontList = ElementChildren(FFonts);
    FFillList = ElementChildren(FFills);
    FBorderList = ElementChildren(StylesPart->NodebyNameNS(u"borders"));
    FDxfList = ElementChildren(StylesPart->NodebyNameNS(u"dxfs"));
    FCustomFormats.clear();
    for (THtXMLNode* Format : ElementChildren(FNumFmts)) {
        int Id = 0;
        // Formats with an unreadable id are skipped, and a repeated id keeps its first code.
        if (ToInt(Format->GetAttribute(u"numFmtId"), Id))
            FCustomFormats.emplace(Id, NormalizeJapaneseGeneral(Format->GetAttribute(u"formatCode")));
    }
    FCustomFormatKinds.clear();
    // Kinds are worked out once per format here rather than once per cell.
    for (const auto& [Id, Code] : FCustomFormats)
        FCustomFormatKinds.emplace(Id, quint8(NumberFormatCodeKind(Code)));
    // Runs parallel to FXfList: every xf adds exactly one entry, even when its id is unusable, or
    // later indexes would shift.
    FXfNumFmts.clear();
    for (THtXMLNode* Xf : FXfList) {
        int Id = 0;
        QString Text = Xf->GetAttribute(u"numFmtId");
        if (Text.isEmpty())
            Text = QStringLiteral("0");
        if (!ToInt(Text, Id) || Id <= 0) {
            FXfNumFmts.push_back(0);
            continue;
        }
        const QString Code = XlsxFormatCode(Id);
        // A General format is stored as 0, the value ReadCell takes to mean that no format code
        // applies.
        FXfNumFmts.push_back(IsGeneralFormatCode(Code) || IsGeneralWithBrackets(Code) ? 0 : Id);
    }
}

void TXLSXDocument::FontStyle(const QString& Id, TCSSStyleSet& Set)
{
    const THtXMLNode* Font = Entry(FFontList, Id);
    if (!Font)
        return;
    // Clears what an earlier font may have set, since XlsxFontCss writes only the children it
    // finds: a plain font after a bold one must not stay bold. Size and family are kept unless the
    // new font names them.
    for (const char* Name : {"font-weight", "text-decoration", "font-style", "color"})
        Set.SetValue(QLatin1String(Name), QString());
    XlsxFontCss(*this, Font, Set);
}

// An unknown id gives a null fill, which leaves Set unchanged.
void TXLSXDocument::FillStyle(const QString& Id, TCSSStyleSet& Set)
{
    XlsxFillCss(*this, Entry(FFillList, Id), Set);
}

void TXLSXDocument::BorderStyle(const QString& Id, TCSSStyleSet& Set)
{
    const THtXMLNode* Border = Entry(FBorderList, Id);
    if (!Border)
        return;
    for (THtXMLNode* Side : ElementChildren(Border)) {
        const QString Name = Side->LocalName();
        const QString Style = Side->GetAttribute(u"style");
        // Diagonal lines have no CSS border side, and a side without a style is not drawn. The
        // element name becomes part of a property name, so it is checked first.
        if (Name == u"diagonal" || Style.isEmpty() || !IsSafeCssValue(Name))
            continue;
        QString Color = QStringLiteral("black");
        if (const THtXMLNode* ColorNode = Side->NodebyNameNS(u"color")) {
            const QString Found = StyleColor(*this, NodeAttrs(ColorNode));
            if (!Found.isEmpty())
                Color = Found;
        }
        // Apart from hair, the style name itself is passed as the width too.
        const QString Width = Style == u"hair" ? QStringLiteral("1px") : Style;
        Set.SetValue(QStringLiteral("border-") + Name, XlsxBorderToCss(Style, Width, Color));
    }
}

void TXLSXDocument::AlignmentStyle(const THtXMLNode* Alignment, TCSSStyleSet& Set)
{
    if (!Alignment)
        return;
    const QString Horizontal = Alignment->GetAttribute(u"horizontal");
    if (!Horizontal.isEmpty() && IsSafeCssValue(Horizontal))
        Set.SetValue(QStringLiteral("text-align"), Horizontal);
    const QString Vertical = Alignment->GetAttribute(u"vertical");
    // CSS calls vertical centring middle; the other names are passed on as they are.
    if (!Vertical.isEmpty() && IsSafeCssValue(Vertical))
        Set.SetValue(QStringLiteral("vertical-align"), Vertical == u"center" ? QStringLiteral("middle") : Vertical);
    // Set in both cases, so an earlier white-space never survives an alignment. Both values keep
    // runs of spaces.
    Set.SetValue(QStringLiteral("white-space"),
                 IsTrue(Alignment->GetAttribute(u"wrapText")) ? QStringLiteral("pre-wrap") : QStringLiteral("pre"));
    const QString Indent = Alignment->GetAttribute(u"indent");
    if (!Indent.isEmpty()) {
        // An indent step is 10 pixels, so 2 gives 20px. The clamp comes before the cast, as
        // converting a huge double to qint64 is undefined.
        const double Steps = std::clamp(std::nearbyint(ToDouble(Indent)), -1e6, 1e6);
        Set.SetValue(QStringLiteral("padding-left"), QString::number(qint64(Steps) * 10) + QStringLiteral("px"));
    }
}

// Collects the CSS of one cell format. NumFmtId is written only when the xf applies a number
// format, so the caller has to initialise it. The order matters: alignment comes last and can
// replace the text-align set for numbers.
void TXLSXDocument::CellXFStyle(int Index, int& NumFmtId, TCSSStyleSet& Set)
{
    if (Index < 0 || Index >= CellXfCount())
        return;
    const THtXMLNode* Xf = FXfList[std::size_t(Index)];
    const QString XfId = Xf->GetAttribute(u"xfId");
    // An xfId other than 0 makes the parts count even without their apply flags.
    const bool OwnStyle = !XfId.isEmpty() && XfId != u"0";
    QString Format = Xf->GetAttribute(u"numFmtId");
    if (Format.isEmpty())
        Format = QStringLiteral("0");
    int Id = 0;
    if (Format != u"0" && Xf->GetAttrB(u"applyNumberFormat") && ToInt(Format, Id)) {
        NumFmtId = Id;
        // Formats in this list, and those IsDateLikeFormat accepts, do not get the right alignment
        // given to numbers.
        static const int DateIds[] = {14, 15, 16, 20, 21, 22, 30, 45, 46, 47, 49, 55};
        if (std::find(std::begin(DateIds), std::end(DateIds), Id) == std::end(DateIds) && !IsDateLikeFormat(Id))
            Set.SetValue(QStringLiteral("text-align"), QStringLiteral("right"));
    }
    // One row per part: its id and flag attributes, the list the id indexes and the method that
    // writes the CSS. List is a reference, so nothing is copied for each cell.
    struct TPart
    {
        const char16_t* IdName;
        const char16_t* ApplyName;
        const std::vector<THtXMLNode*>& List;
        void (TXLSXDocument::*Apply)(const QString&, TCSSStyleSet&);
    };
    const TPart Parts[] = {{u"borderId", u"applyBorder", FBorderList, &TXLSXDocument::BorderStyle},
                           {u"fontId", u"applyFont", FFontList, &TXLSXDocument::FontStyle},
                           {u"fillId", u"applyFill", FFillList, &TXLSXDocument::FillStyle}};
    for (const TPart& Part : Parts) {
        const QString PartId = Xf->GetAttribute(Part.IdName);
        if (!Entry(Part.List, PartId))
            continue;
        // Entry 0 is passed over unless something asks for it: borderId 0 with neither applyBorder
        // nor an own style adds nothing, while fontId 3 is applied even without applyFont.
        if (Xf->GetAttrB(Part.ApplyName) || OwnStyle || PartId.trimmed().toInt() != 0)
            (this->*Part.Apply)(PartId, Set);
    }
    const THtXMLNode* Alignment = Xf->NodebyNameNS(u"alignment");
    // A cell wraps its text only when its alignment says so: without one
    // it keeps to a single line, as in the spreadsheet.
    if (Alignment) {
        AlignmentStyle(Alignment, Set);
    } else {
        Set.SetValue(QStringLiteral("vertical-align"), QStringLiteral("bottom"));
        Set.SetValue(QStringLiteral("white-space"), QStringLiteral("pre"));
    }
}

// Starts from an empty set, so it holds just what the differential format changes. The result is
// escaped for HTML already and must not be escaped again. An index outside the list gives an empty
// string.
QString TXLSXDocument::DifferentialFormatCss(int Index)
{
    if (Index < 0 || Index >= int(FDxfList.size()))
        return {};
    const THtXMLNode* Dxf = FDxfList[std::size_t(Index)];
    TCSSStyleSet Set;
    XlsxFillCss(*this, Dxf->NodebyNameNS(u"fill"), Set);
    if (const THtXMLNode* Font = Dxf->NodebyNameNS(u"font"))
        XlsxFontCss(*this, Font, Set);
    QString Css;
    EscapeHTMLText(Set.AsString(), -1, Css);
    return Css;
}
