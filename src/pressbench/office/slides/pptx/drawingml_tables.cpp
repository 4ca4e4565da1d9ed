/*
 * Writes a presentation table as HTML. TableToHTML opens the table element, and
 * TTableWriter::Write then appends the columns, rows and cells and closes it. For each cell two
 * style sets are cleared and filled again: first from the table style, then from the cell's own
 * properties, so the later values replace the earlier ones of the same name. The cell set becomes
 * the style attribute of the td, while the text set goes to the shape's paragraph renderer.
 */
#include "pressbench/office/slides/pptx/drawingml_tables.h"

#include "pressbench/css/css_style_set.h"
#include "pressbench/dom/ht_number_format.h"
#include "pressbench/dom/xml_node.h"
#include "pressbench/office/shapes/shape_numbers.h"
#include "pressbench/office/slides/pptx/pptx_document.h"
#include "pressbench/office/slides/pptx/pptx_shapes.h"

using namespace Qt::StringLiterals;

namespace {

// There are 914400 EMU to the inch and 96 CSS pixels, hence 9525 EMU to the pixel: a width of
// 914400 gives 96.
int WholePixels(int Emu)
{
    return RoundPixels(Emu / 9525.0);
}

// Find reports the position through At, which Delete then needs. A name that is not set leaves the
// set as it was.
void RemoveValue(TCSSStyleSet& Style, QStringView Name)
{
    if (int At = 0; Style.Find(Name, At))
        Style.Delete(At);
}

// Compares node identity, not content, and a node without a parent does not count as last.
bool IsLastChild(const THtXMLNode* Node)
{
    const THtXMLNode* Parent = Node->Parent();
    return Parent && Parent->LastChildTag() == Node;
}

// A null node counts as having no children, which lets Write pass on a missing grid unchecked.
int CountChildren(const THtXMLNode* Node, QStringView Tag)
{
    return Node ? Node->Countof(Tag) : 0;
}

// The rendering of one table: its style, flags and the current cell's
// style sets.
class TTableWriter
{
public:
    TTableWriter(TPPTXShape& AShape, const THtXMLNode* ATable) : Shape(AShape), Table(ATable) {}

    void Write(TOORelations* Relations, QString& Html);

private:
    void ApplyTableStyle(int R, int K);
    void TableStylePartCSS(const THtXMLNode* Part);
    void CellBordersCSS(const THtXMLNode* Cell);
    void CellTextBoxCSS(const THtXMLNode* Cell);
    QString LineCSS(const THtXMLNode* Ln, bool WidthChecked);

    TPPTXShape& Shape;
    const THtXMLNode* Table;
    // Stays null when the table names no style or the document finds none. Write then skips
    // ApplyTableStyle, which uses the pointer unchecked.
    const THtXMLNode* Style = nullptr;
    // These six are the switches of the table's properties and hold for the whole table, whereas
    // LastRow and LastCol tell where the current cell stands. A last-row part needs both LastRow
    // and LastRowFlag.
    bool FirstRow = false, LastRowFlag = false, BandRow = false, FirstCol = false, LastColFlag = false, BandCol = false;
    bool LastRow = false, LastCol = false;
    TCSSStyleSet C, T;
};

// The value of a CSS border, as in "solid", the colour and about 1.33px for a w of 12700.
// WidthChecked selects the parser that falls back to 0 on text that is no number, and is set for
// lines taken from the cell itself. A missing w gives 0 in both modes.
QString TTableWriter::LineCSS(const THtXMLNode* Ln, bool WidthChecked)
{
    QString Color;
    if (const THtXMLNode* Fill = Ln->NodebyName(u"a:solidFill"_s))
        Color = Shape.SafeColor(Fill, QString(), false);
    const int W = WidthChecked ? HtStrToIntDef(Ln->GetAttribute(u"w"_s), 0)
                               : (Ln->HasAttribute(u"w"_s) ? Ln->GetAttrI(u"w"_s) : 0);
    return u"solid "_s + Color + u' ' + Dec2(W / 9525.0) + u"px"_s;
}

// Lays one style part over what C and T already hold. Bold is switched on here but not off, and
// text colour and fill change only if the part names them, so whatever a part leaves out shines
// through from the part applied before.
void TTableWriter::TableStylePartCSS(const THtXMLNode* Part)
{
    if (const THtXMLNode* Text = Part->NodebyName(u"a:tcTxStyle"_s)) {
        if (Text->GetAttrB(u"b"_s))
            T.SetValue(u"font-weight"_s, u"bold"_s);
        if (Text->NodebyName(u"a:schemeClr"_s))
            T.SetValue(u"color"_s, Shape.SafeColor(Text, QString(), false));
    }
    // An empty border list keeps the borders of the parts under it.
    if (const THtXMLNode* Borders = Part->NodebyName(u"a:tcStyle/a:tcBdr"_s); Borders && Borders->Count() > 0) {
        // A list with entries replaces the borders as a whole: all four sides go first, so a part
        // that names only a:bottom ends up with a bottom border alone.
        for (const char16_t* Side : {u"border-left", u"border-right", u"border-top", u"border-bottom"})
            RemoveValue(C, QStringView(Side));
        for (int i = 0; i < Borders->Count(); ++i) {
            const THtXMLNode* B = Borders->Nodes(i);
            const QString& Tag = B->Tag();
            // The inner rules insideH and insideV are passed over. For the four sides, cutting the
            // first two characters turns a:left into left and so into border-left.
            if (Tag != u"a:left"_s && Tag != u"a:top"_s && Tag != u"a:right"_s && Tag != u"a:bottom"_s)
                continue;
            if (const THtXMLNode* Ln = B->NodebyName(u"a:ln"_s))
                C.SetValue(u"border-"_s + Tag.mid(2), LineCSS(Ln, false));
        }
    }
    if (const THtXMLNode* Fill = Part->NodebyName(u"a:tcStyle/a:fill/a:solidFill"_s))
        C.SetValue(u"background"_s, Shape.SafeColor(Fill, QString(), false));
}

// The whole-table part comes first as the base, then at most one special part goes over it.
void TTableWriter::ApplyTableStyle(int R, int K)
{
    if (const THtXMLNode* Whole = Style->NodebyName(u"a:wholeTbl"_s))
        TableStylePartCSS(Whole);
    // The first and last columns stand over the row bands, as the
    // presentation programs draw them.
    const std::pair<bool, const char16_t*> Parts[] = {
        {R == 0 && FirstRow, u"a:firstRow"},
        {LastRow && LastRowFlag, u"a:lastRow"},
        {K == 0 && FirstCol, u"a:firstCol"},
        {LastCol && LastColFlag, u"a:lastCol"},
        {BandRow, R % 2 == 1 ? u"a:band1H" : u"a:band2H"},
        {BandCol, K % 2 == 1 ? u"a:band1V" : u"a:band2V"},
    };
    // The list is ordered by rank, and the first part that both applies and exists in the style
    // ends the search. In a table with a header row and row bands, row 0 takes firstRow, row 1
    // band1H and row 2 band2H. A part the style lacks lets the search go on, but one that is
    // present and empty ends it too.
    for (const auto& [Applies, Name] : Parts)
        if (Applies)
            if (const THtXMLNode* Part = Style->NodebyName(QStringView(Name))) {
                TableStylePartCSS(Part);
                return;
            }
}

// Runs after ApplyTableStyle and sets the same property names, so a line given by the cell
// replaces that side of the style and leaves the other sides alone.
void TTableWriter::CellBordersCSS(const THtXMLNode* Cell)
{
    const THtXMLNode* Pr = Cell->NodebyName(u"a:tcPr"_s);
    for (int i = 0; Pr && i < Pr->Count(); ++i) {
        const THtXMLNode* Ln = Pr->Nodes(i);
        const QString& Tag = Ln->Tag();
        // Side lines have a five-character tag such as a:lnL, so the fifth character names the
        // side. Longer tags such as the diagonal a:lnTlToBr drop out here.
        if (Tag.size() != 5 || !Tag.startsWith(u"a:ln"_s))
            continue;
        const QChar Side = Tag[4];
        const char16_t* Name = Side == u'L'   ? u"border-left"
                               : Side == u'R' ? u"border-right"
                               : Side == u'T' ? u"border-top"
                               : Side == u'B' ? u"border-bottom"
                                              : nullptr;
        if (Name)
            C.SetValue(QString::fromUtf16(Name), LineCSS(Ln, true));
    }
}

// The cell's text box: its insets (0.1 inch at the sides and 0.05 inch
// above and below unless the cell says otherwise) and its anchor, the top
// unless "ctr" or "b".
void TTableWriter::CellTextBoxCSS(const THtXMLNode* Cell)
{
    const THtXMLNode* Pr = Cell->NodebyName(u"a:tcPr"_s);
    const auto Inset = [Pr](const QString& Name, int Default) {
        // Text that is no number falls back to the default, and a negative inset becomes 0, since
        // CSS padding cannot be negative. The defaults come to 4.8 pixels for 45720 and 9.6 for
        // 91440.
        const int Emu = Pr && Pr->HasAttribute(Name) ? HtStrToIntDef(Pr->GetAttribute(Name), Default) : Default;
        return Dec2(std::max(Emu, 0) / 9525.0) + u"px"_s;
    };
    // The order top, right, bottom, left is the one CSS expects of a padding with four values.
    C.SetValue(u"padding"_s, Inset(u"marT"_s, 45720) + u' ' + Inset(u"marR"_s, 91440) + u' ' + Inset(u"marB"_s, 45720)
                                 + u' ' + Inset(u"marL"_s, 91440));
    const QString Anchor = Pr ? Pr->GetAttribute(u"anchor"_s) : QString();
    C.SetValue(u"vertical-align"_s, Anchor == u"ctr"_s ? u"middle"_s : Anchor == u"b"_s ? u"bottom"_s : u"top"_s);
}

// Html must already hold the opening table tag, because this method only appends and then closes
// it.
void TTableWriter::Write(TOORelations* Relations, QString& Html)
{
    if (const THtXMLNode* Id = Table->NodebyName(u"a:tblPr/a:tableStyleId"_s)) {
        Style = Shape.PptxDocument()->FindTableStyle(Id->TextContent().trimmed());
        // The path led through a:tblPr, so the parent of the id is the element that bears the
        // switches. A table without a style id leaves them all off.
        const THtXMLNode* Pr = Id->Parent();
        FirstRow = Pr->GetAttrB(u"firstRow"_s);
        LastRowFlag = Pr->GetAttrB(u"lastRow"_s);
        BandRow = Pr->GetAttrB(u"bandRow"_s);
        FirstCol = Pr->GetAttrB(u"firstCol"_s);
        LastColFlag = Pr->GetAttrB(u"lastCol"_s);
        BandCol = Pr->GetAttrB(u"bandCol"_s);
    }
    const THtXMLNode* Grid = Table->NodebyName(u"a:tblGrid"_s);
    for (int i = 0; Grid && i < Grid->Count(); ++i)
        Html += u"<col width=\""_s + QString::number(WholePixels(Grid->Nodes(i)->GetAttrI(u"w"_s))) + u"\"/>"_s;
    // At least one column is assumed, so that a missing grid still gives the column spans a usable
    // limit.
    const int Columns = std::max(CountChildren(Grid, u"a:gridCol"), 1);
    const int Rows = CountChildren(Table, u"a:tr");
    int R = 0;
    for (int i = 0; i < Table->Count(); ++i) {
        const THtXMLNode* Row = Table->Nodes(i);
        if (Row->Tag() != u"a:tr"_s)
            continue;
        Html += u"<tr height=\""_s + QString::number(WholePixels(Row->GetAttrI(u"h"_s))) + u"\">"_s;
        LastRow = IsLastChild(Row);
        int K = 0;
        for (int j = 0; j < Row->Count(); ++j) {
            const THtXMLNode* Cell = Row->Nodes(j);
            // A merged cell is covered by the span of the cell it belongs to. A td written for it
            // would push the following cells of the row to the right.
            if (Cell->Tag() != u"a:tc"_s || Cell->GetAttrB(u"vMerge"_s) || Cell->GetAttrB(u"hMerge"_s))
                continue;
            LastCol = IsLastChild(Cell);
            Html += u"<td "_s;
            if (Cell->HasAttribute(u"rowSpan"_s))
                if (const QString N = CellSpanText(Cell->GetAttribute(u"rowSpan"_s), Rows - R); !N.isEmpty())
                    Html += u"rowspan=\""_s + N + u"\" "_s;
            if (Cell->HasAttribute(u"gridSpan"_s))
                if (const QString N = CellSpanText(Cell->GetAttribute(u"gridSpan"_s), Columns); !N.isEmpty())
                    Html += u"colspan=\""_s + N + u"\" "_s;
            // Both sets are members and would otherwise carry the previous cell's look into this
            // one.
            C.Clear();
            T.Clear();
            if (Style)
                ApplyTableStyle(R, K);
            if (const THtXMLNode* Fill = Cell->NodebyName(u"a:tcPr/a:solidFill"_s))
                C.SetValue(u"background-color"_s, Shape.SafeColor(Fill, QString(), false));
            CellBordersCSS(Cell);
            CellTextBoxCSS(Cell);
            if (C.Count() > 0)
                Html += u" style=\""_s + C.AsString() + u'"';
            Html += u'>';
            if (const THtXMLNode* Body = Cell->NodebyName(u"a:txBody"_s)) {
                // Paragraph numbers start at 1 again in every cell. T reaches each paragraph by
                // pointer, which is how the bold and colour of the table style get to the text.
                int Number = 0;
                for (int p = 0; p < Body->Count(); ++p)
                    if (const THtXMLNode* Para = Body->Nodes(p); Para->Tag() == u"a:p"_s) {
                        QString Part;
                        Shape.ParagraphToHTML(Para, Relations, ++Number, &T, Part);
                        Html += Part;
                    }
            }
            Html += u"</td>"_s;
            ++K;
        }
        ++R;
    }
    Html += u"</table>"_s;
}

}  // namespace

// With a limit of 3, "7" gives "3" and "0" gives an empty string. A number too large for an int
// fails to parse and is empty as well, not cut. The answer is printed from the parsed number, so
// the attribute's raw text does not get into the markup.
QString CellSpanText(const QString& Value, int Limit)
{
    bool Ok = false;
    const int N = Value.trimmed().toInt(&Ok);
    if (!Ok || N < 1)
        return {};
    // A limit below 1 is raised to 1, so the result is never less than one cell.
    return QString::number(std::min(N, std::max(Limit, 1)));
}

void TableToHTML(TPPTXShape& Shape, const THtXMLNode* Table, TOORelations* Relations, int Left, int Top, int Width,
                 int Height, QString& Html)
{
    // Assigns rather than appends: whatever Html held before is lost.
    Html = u"<table style=\"position: absolute; table-layout: fixed; border-collapse: collapse; left: "_s
           + QString::number(Left) + u"; top: "_s + QString::number(Top) + u"; width: "_s + QString::number(Width)
           + u"; height:"_s + QString::number(Height) + u";\">"_s;
    TTableWriter(Shape, Table).Write(Relations, Html);
}
