// The writer side of paragraphs, runs and tables: the operations with which
// HTML turned into DOCX builds the tree, and the run formatting queries that
// let it write only what differs.

#include "pressbench/dom/colour_text.h"
#include "pressbench/dom/ht_number_format.h"
#include "pressbench/dom/ht_text.h"
#include "pressbench/office/docx/docx_document.h"
#include "pressbench/office/docx/docx_measures.h"
#include "pressbench/office/docx/tree/docx_nodes.h"

#include <cmath>

namespace {

// Converts CSS pixels to twips. At 96 pixels and 1440 twips to the inch one pixel is 15 twips, so
// 10 px gives "150" and 1.5 px (22.5) rounds to "23".
QString Twips(double Px)
{
    return QString::number(std::lround(Px * 15));
}

// The cast is unchecked. T has to be the class that AddElement creates for Tag, so a new tag and
// type pair must agree with the node factory.
template <class T>
T* AppendChild(TDOCXNode* Parent, const QString& Tag)
{
    return static_cast<T*>(Parent->AddElement(Tag));
}

// A missing element is off, but an element without w:val is on, because an empty value is none of
// the three off words. "none" is among them for w:u, which names a line style instead of a plain
// flag.
bool FlagOn(const THtXMLNode* E)
{
    if (!E)
        return false;
    const QString V = E->GetAttribute(u"w:val");
    return V != u"0" && V != u"none" && V != u"false";
}

}  // namespace

TDOCXBrNode* TDOCXPNode::AddLineBreak(bool ColumnBreak)
{
    auto* Br = AppendChild<TDOCXBrNode>(this, QStringLiteral("w:br"));
    // Without w:type the element is an ordinary line break, so the attribute is written only for
    // the column case.
    if (ColumnBreak)
        Br->SetAttr(QStringLiteral("w:type"), QStringLiteral("column"));
    return Br;
}

// The empty w:rPr is added before any text, since the format expects run properties to come first
// in a run. The setters of TDOCXRNode later fill this same element.
TDOCXRNode* TDOCXPNode::AddSpan()
{
    auto* Run = AppendChild<TDOCXRNode>(this, QStringLiteral("w:r"));
    Run->AddElement(QStringLiteral("w:rPr"));
    return Run;
}

void TDOCXPNode::SetAlignment(THAlign Align)
{
    static const std::pair<THAlign, QStringView> Names[] = {{thStart, u"start"},   {thEnd, u"end"},
                                                            {thLeft, u"left"},     {thRight, u"right"},
                                                            {thCenter, u"center"}, {thJustify, u"both"}};
    // Justified text is called "both" in the format. An alignment that is not in the table matches
    // no row and leaves an existing w:jc as it was.
    for (const auto& [Value, Name] : Names)
        if (Value == Align)
            Props()->GetCreateNode(QStringLiteral("w:jc"))->SetAttr(QStringLiteral("w:val"), Name.toString());
}

void TDOCXPNode::SetShading(quint32 Color)
{
    Props()->GetCreateNode(QStringLiteral("w:shd"))->SetAttr(QStringLiteral("w:fill"), ColorToHex6(Color));
}

// The path has two levels, and w:numPr is shared with SetListLevel. Either setter may run first;
// the second adds its own child to the same w:numPr.
void TDOCXPNode::SetNumId(int Value)
{
    Props()->GetCreateNode(QStringLiteral("w:numPr/w:numId"))->SetAttr(QStringLiteral("w:val"), QString::number(Value));
}

void TDOCXPNode::SetListLevel(int Value)
{
    Props()->GetCreateNode(QStringLiteral("w:numPr/w:ilvl"))->SetAttr(QStringLiteral("w:val"), QString::number(Value));
}

// Takes pixels and writes twips. All four values are written even when they are zero, so that an
// explicit "0" can override an indent or spacing that the paragraph style sets.
void TDOCXPNode::SetIndentSpacing(const TDOCXIndents& Indents)
{
    THtXMLNode* Ind = Props()->GetCreateNode(QStringLiteral("w:ind"));
    Ind->SetAttr(QStringLiteral("w:start"), Twips(Indents.Start));
    Ind->SetAttr(QStringLiteral("w:end"), Twips(Indents.End));
    THtXMLNode* Spacing = Props()->GetCreateNode(QStringLiteral("w:spacing"));
    Spacing->SetAttr(QStringLiteral("w:before"), Twips(Indents.Before));
    Spacing->SetAttr(QStringLiteral("w:after"), Twips(Indents.After));
}

// Looks through all paths in the run's own w:rPr before it turns to the run's style, so direct
// formatting wins whatever the order of the paths. For {w:highlight, w:shd}, a w:shd on the run
// beats a w:highlight in the style. The order of the paths decides only within one level. The
// result is null if neither level has the property.
const THtXMLNode* TDOCXRNode::RunProperty(std::initializer_list<QStringView> Paths)
{
    for (QStringView Path : Paths)
        if (const THtXMLNode* Own = NodebyName(QStringLiteral("w:rPr/") + Path.toString()))
            return Own;
    const THtXMLNode* Style = StyleNode();
    // A run may have no style node; the condition then yields null for each path and the loop
    // falls through to the final return.
    for (QStringView Path : Paths)
        if (const THtXMLNode* InStyle = Style ? Style->NodebyName(QStringLiteral("w:rPr/") + Path.toString()) : nullptr)
            return InStyle;
    return nullptr;
}

// Rebuilds the Style member from nothing. The style's properties are parsed first and the run's
// own second, so that the run's values replace those of its style. AsHTML fills the same member,
// so its content does not outlast either call.
void TDOCXRNode::ComputeRunStyle()
{
    Style.Clear();
    if (const THtXMLNode* StyleElement = StyleNode())
        ParseStyle(StyleElement->NodebyName(u"w:rPr"), Style, false, Document());
    ParseStyle(NodebyName(u"w:rPr"), Style, false, Document());
}

// Has a side effect: the Style member is cleared and computed anew on each call.
QString TDOCXRNode::RunFontFamily()
{
    ComputeRunStyle();
    return Style.GetValue(u"font-family");
}

// Returns 0 for no highlight. The two sources are read differently: w:shd holds a colour value in
// w:fill, while w:highlight holds a colour name in w:val that has to be looked up.
quint32 TDOCXRNode::RunHighlightColor()
{
    const THtXMLNode* E = RunProperty({u"w:highlight", u"w:shd"});
    if (!E)
        return 0;
    if (E->Tag() == u"w:shd")
        return ParseColor(E->GetAttribute(u"w:fill"));
    const QString V = E->GetAttribute(u"w:val");
    return V == u"auto" || V == u"none" ? 0 : DocxHighlightColor(V);
}

quint32 TDOCXRNode::RunColor()
{
    const THtXMLNode* E = RunProperty({u"w:color"});
    if (!E)
        return 0;
    const QString V = E->GetAttribute(u"w:val");
    // "auto" becomes opaque black, which keeps it apart from the 0 returned when no colour is set
    // at all.
    return V == u"auto" ? 0xFF000000u : ParseColor(V);
}

double TDOCXRNode::RunFontSize()
{
    // The format counts font sizes in half points, so a w:val of 21 is 10.5 points. A value that
    // is not a number gives 0 and does not fall back to the paragraph.
    if (const THtXMLNode* Sz = RunProperty({u"w:sz"}))
        return HtStrToIntDef(Sz->GetAttribute(u"w:val"), 0) / 2.0;
    // Reached when neither the run nor its style has a size. Para() throws if the run has no w:p
    // above it, so this query needs a run that is already in a paragraph.
    return Para()->ParagraphFontSize();
}

// An explicit off on the run hides an on in its style: RunProperty returns the run's own element
// first, and FlagOn then reads its "0" or "none".
TDOCXFontStyles TDOCXRNode::RunFontStyles()
{
    return {FlagOn(RunProperty({u"w:b"})), FlagOn(RunProperty({u"w:i"})), FlagOn(RunProperty({u"w:u"})),
            FlagOn(RunProperty({u"w:strike"}))};
}

void TDOCXRNode::SetRunHighlight(quint32 Color)
{
    THtXMLNode* RPr = Props();
    // RunHighlightColor looks for w:highlight before w:shd, so a highlight left on the run would
    // hide the shading written below.
    if (THtXMLNode* Highlight = RPr->NodebyName(u"w:highlight"))
        RPr->DeleteChild(Highlight);
    RPr->GetCreateNode(QStringLiteral("w:shd"))->SetAttr(QStringLiteral("w:fill"), ColorToHex6(Color));
}

void TDOCXRNode::SetRunColor(quint32 Color)
{
    Props()->GetCreateNode(QStringLiteral("w:color"))->SetAttr(QStringLiteral("w:val"), ColorToHex6(Color));
}

void TDOCXRNode::SetRunFont(const QString& Name)
{
    Props()->GetCreateNode(QStringLiteral("w:rFonts"))->SetAttr(QStringLiteral("w:ascii"), Name);
}

// Stores half points rounded to a whole number: 10.5 becomes "21". RunFontSize halves it again.
void TDOCXRNode::SetRunFontSize(double Size)
{
    Props()
        ->GetCreateNode(QStringLiteral("w:sz"))
        ->SetAttr(QStringLiteral("w:val"), QString::number(std::lround(Size * 2)));
}

// Writes only the flags that differ from the effective formatting, which includes the run's style.
// If the style is bold and Wanted.Bold is false, Current.Bold is true and w:b is written with "0";
// if both are bold, nothing is written. An off must be written out, because leaving the element
// away would let the style's value through.
void TDOCXRNode::SetRunFontStyles(const TDOCXFontStyles& Wanted)
{
    const TDOCXFontStyles Current = RunFontStyles();
    auto Write = [this](const char16_t* Tag, const QString& Value) {
        Props()->GetCreateNode(QString::fromUtf16(Tag))->SetAttr(QStringLiteral("w:val"), Value);
    };
    const QString On = QStringLiteral("1");
    const QString Off = QStringLiteral("0");
    if (Wanted.Bold != Current.Bold)
        Write(u"w:b", Wanted.Bold ? On : Off);
    if (Wanted.Italic != Current.Italic)
        Write(u"w:i", Wanted.Italic ? On : Off);
    // Underline takes a line style as its value, so on and off are "single" and "none" here.
    // FlagOn reads both correctly.
    if (Wanted.Underline != Current.Underline)
        Write(u"w:u", Wanted.Underline ? QStringLiteral("single") : QStringLiteral("none"));
    if (Wanted.StrikeOut != Current.StrikeOut)
        Write(u"w:strike", Wanted.StrikeOut ? On : Off);
}

void TDOCXRNode::SetVerticalAlign(TVAlign Value)
{
    const std::pair<const char16_t*, const char16_t*> Rows[] = {
        {u"w:textAlignment", u"top"},   {u"w:textAlignment", u"bottom"},  {u"w:textAlignment", u"center"},
        {u"w:vertAlign", u"subscript"}, {u"w:vertAlign", u"superscript"},
    };
    const int Index = Value == vaTop      ? 0
                      : Value == vaBottom ? 1
                      : Value == vaMiddle ? 2
                      : Value == vaSub    ? 3
                      : Value == vaSuper  ? 4
                                          : -1;
    // The index selects the element as well as its value, since sub- and superscript use another
    // element than the other three. A value outside the five gives -1 and leaves the run
    // unchanged.
    if (Index >= 0)
        Props()
            ->GetCreateNode(QString::fromUtf16(Rows[Index].first))
            ->SetAttr(QStringLiteral("w:val"), QString::fromUtf16(Rows[Index].second));
}

void TDOCXRNode::AddLineBreak()
{
    AddElement(QStringLiteral("w:br"));
}

QString LineStyleToDocxBorder(int LineStyle)
{
    // Only the low seven bits carry the style, so a higher bit set in LineStyle does not change
    // the result. A style without a case of its own becomes "single".
    switch (LineStyle & 0x7F) {
    case lsNone:
    case lsHidden: return QStringLiteral("none");
    case lsDotted: return QStringLiteral("dotted");
    case lsDashed: return QStringLiteral("dashed");
    case lsDouble: return QStringLiteral("double");
    case lsGroove: return QStringLiteral("threeDEmboss");
    case lsRidge: return QStringLiteral("threeDEngrave");
    case lsInset: return QStringLiteral("inset");
    case lsOutset: return QStringLiteral("outset");
    default: return QStringLiteral("single");
    }
}

// Replaces the text of a run, turning line ends into w:br elements. For "a\r\nb" the first cut
// gives "a" with More set, which writes a w:t and a w:br; the second skips the "\r" and gives
// "\nb", whose "\n" is removed before "b" is written. Existing w:t children are removed, but
// existing w:br children stay. An empty Text just removes the old text.
void SetDOCXRunText(TDOCXRNode* Run, const QString& Text)
{
    // A lone line end keeps a w:t, emptied, ahead of the break.
    if (Text == u"\r\n") {
        Run->GetCreateNode(QStringLiteral("w:t"))->SetValue(QString());
        Run->AddLineBreak();
        return;
    }
    while (THtXMLNode* T = Run->NodebyName(u"w:t"))
        Run->DeleteChild(T);
    qsizetype Pos = 0;
    bool More = false;
    // Returns the text up to the next "\r" and leaves Pos on that "\r", which the following call
    // skips. More tells whether the line ended at a "\r" or at the end of the text. Several "\r"
    // in a row are skipped together, whereas "\r\n\r\n" keeps its blank line, because the "\n"
    // between them makes the cut non-empty.
    auto CutLine = [&Text, &Pos, &More]() {
        while (Pos < Text.size() && Text.at(Pos) == u'\r')
            ++Pos;
        const qsizetype End = Text.indexOf(u'\r', Pos);
        More = End >= 0;
        const QString Line = Text.mid(Pos, More ? End - Pos : -1);
        Pos = More ? End : Text.size();
        return Line;
    };
    for (QString Line = CutLine(); !Line.isEmpty(); Line = CutLine()) {
        // This must follow the loop's test for an empty line: a blank line arrives as "\n", passes
        // the test and becomes an empty w:t, where an empty string would have ended the loop.
        if (Line.startsWith(u'\n'))
            Line.remove(0, 1);
        THtXMLNode* T = Run->AddElement(QStringLiteral("w:t"));
        T->SetValue(Line);
        // XML consumers may drop spaces at the ends of w:t unless xml:space says to preserve them.
        // Spaces inside the line need no such mark.
        if (Line.startsWith(u' ') || Line.endsWith(u' '))
            T->SetAttr(QStringLiteral("xml:space"), QStringLiteral("preserve"));
        if (More)
            Run->AddLineBreak();
    }
    if (More)
        Run->AddLineBreak();
}

TDOCXTableRowNode* TDOCXTableNode::AddRow()
{
    return AppendChild<TDOCXTableRowNode>(this, QStringLiteral("w:tr"));
}

// ColWidth is in pixels and stored in twips: 96 px is 96 * 20 * 72 / 96 = 1440. A width of 0 still
// adds the grid column, so that the column count stays right, but states no width for it.
void TDOCXTableNode::AddColumn(float ColWidth)
{
    THtXMLNode* Column = GetCreateNode(QStringLiteral("w:tblGrid"))->AddElement(QStringLiteral("w:gridCol"));
    if (ColWidth != 0)
        Column->SetAttr(QStringLiteral("w:w"), QString::number(std::lround(ColWidth * 20 * 72 / 96)));
}

TDOCXTableCellNode* TDOCXTableRowNode::AddCell()
{
    auto* Cell = AppendChild<TDOCXTableCellNode>(this, QStringLiteral("w:tc"));
    // Cell properties have to precede the cell's content, so their element is made together with
    // the cell.
    Cell->AddElement(QStringLiteral("w:tcPr"));
    return Cell;
}

void TDOCXTableCellNode::SetGridSpan(int N)
{
    Props()->GetCreateNode(QStringLiteral("w:gridSpan"))->SetAttr(QStringLiteral("w:val"), QString::number(N));
}

void TDOCXTableCellNode::SetShading(quint32 Color)
{
    Props()->GetCreateNode(QStringLiteral("w:shd"))->SetAttr(QStringLiteral("w:fill"), ColorToHex6(Color));
}

void TDOCXTableCellNode::SetVerticalAlign(TVAlign Value)
{
    const QString Name = Value == vaTop      ? QStringLiteral("top")
                         : Value == vaBottom ? QStringLiteral("bottom")
                         : Value == vaMiddle ? QStringLiteral("center")
                                             : QString();
    // Alignments other than top, bottom and middle have no counterpart here and leave the cell as
    // it is.
    if (!Name.isEmpty())
        Props()->GetCreateNode(QStringLiteral("w:vAlign"))->SetAttr(QStringLiteral("w:val"), Name);
}

// Takes pixels and writes twips, the unit called "dxa": 8 px becomes 120. Zero margins are written
// too, so they can override the table's default cell margins.
void TDOCXTableCellNode::SetCellMargins(float Start, float Top, float End, float Bottom)
{
    const std::pair<const char16_t*, float> Sides[] = {
        {u"w:tcMar/w:start", Start}, {u"w:tcMar/w:end", End}, {u"w:tcMar/w:top", Top}, {u"w:tcMar/w:bottom", Bottom}};
    for (const auto& [Path, Px] : Sides) {
        THtXMLNode* E = Props()->GetCreateNode(QString::fromUtf16(Path));
        E->SetAttr(QStringLiteral("w:w"), QString::number(std::lround(Px * 20 * 72 / 96)));
        E->SetAttr(QStringLiteral("w:type"), QStringLiteral("dxa"));
    }
}

// Side completes the element name, as "top" does in w:tcBorders/w:top, so it has to be a name the
// format knows. Width is in pixels and w:sz in eighths of a point: 1 px is 0.75 points, hence 6.
void TDOCXTableCellNode::SetBorder(const QString& Side, int LineStyle, quint32 Color, float Width)
{
    THtXMLNode* E = Props()->GetCreateNode(QStringLiteral("w:tcBorders/w:") + Side);
    E->SetAttr(QStringLiteral("w:val"), LineStyleToDocxBorder(LineStyle));
    E->SetAttr(QStringLiteral("w:color"), ColorToHex6(Color));
    E->SetAttr(QStringLiteral("w:sz"), QString::number(std::lround(Width * 8 * 72 / 96)));
}

// "restart" marks the top cell of a vertical merge. The cells it spans below carry a w:vMerge of
// their own that continues it.
void SetDOCXCellMergeRestart(TDOCXTableCellNode* Cell)
{
    Cell->Props()
        ->GetCreateNode(QStringLiteral("w:vMerge"))
        ->SetAttr(QStringLiteral("w:val"), QStringLiteral("restart"));
}

// Accepts a percentage, "auto", or a length. Each branch sets both w:w and w:type, because the
// number has no meaning without its unit and an earlier width may have used another one.
void SetDOCXTableWidth(TDOCXTableNode* Table, const QString& Width)
{
    THtXMLNode* W = Table->GetCreateNode(QStringLiteral("w:tblPr/w:tblW"));
    const QString T = Width.trimmed();
    if (T.endsWith(u'%')) {
        // Percentages are stored in fiftieths of a percent, so "50%" becomes 2500. The product is
        // formed in 64 bits so that a huge number cannot overflow an int.
        W->SetAttr(QStringLiteral("w:w"), QString::number(qint64(HtStrToIntDef(QStringView(T).chopped(1), 0)) * 50));
        W->SetAttr(QStringLiteral("w:type"), QStringLiteral("pct"));
        return;
    }
    if (T == u"auto") {
        W->SetAttr(QStringLiteral("w:w"), QStringLiteral("0"));
        W->SetAttr(QStringLiteral("w:type"), QStringLiteral("auto"));
        return;
    }
    // Splits the length into its leading number and the unit after it. Only "pt" is told apart;
    // another unit or none is taken as pixels. "36pt" gives 36 * 20 = 720 twips and "100px" gives
    // 100 * 72 * 20 / 96 = 1500.
    qsizetype Digits = 0;
    while (Digits < T.size() && (T.at(Digits).isDigit() || T.at(Digits) == u'.' || T.at(Digits) == u'-'))
        ++Digits;
    const double Value = FastStrToFloat(QStringView(T).left(Digits));
    const bool Points = T.mid(Digits).trimmed() == u"pt";
    W->SetAttr(QStringLiteral("w:w"), QString::number(std::lround(Points ? Value * 20 : Value * 72 * 20 / 96)));
    W->SetAttr(QStringLiteral("w:type"), QStringLiteral("dxa"));
}
