// Tables: one HTML table with col elements, rows and cells, placed by the
// table's grid, indent, cell margins and alignment against the text band.

#include "pressbench/dom/ht_number_format.h"
#include "pressbench/dom/ht_text.h"
#include "pressbench/office/docx/docx_document.h"
#include "pressbench/office/docx/docx_measures.h"
#include "pressbench/office/docx/docx_parse_style.h"
#include "pressbench/office/docx/tree/docx_nodes.h"

#include <climits>
#include <cmath>

namespace {

// Compares with a tolerance of 1e-4 of the larger value, but at least 1e-4, so that pixel values
// computed from twips along different ways still match. For 7.2 the tolerance is 0.00072, and near
// zero the floor of 0.0001 applies.
bool SameSingle(float A, float B)
{
    const float Tolerance = std::max(std::fabs(A), std::fabs(B)) * 1e-4f;
    return std::fabs(A - B) <= std::max(Tolerance, 1e-4f);
}

// An empty value is not off. Callers rely on this, since an on/off element without a value means
// on.
bool IsOffValue(const QString& V)
{
    const QString L = V.trimmed().toLower();
    return L == u"0" || L == u"false" || L == u"off";
}

// Starts at the parent, so a table passed in yields the table around it and not itself. For nested
// tables the nearest one is returned.
TDOCXTableNode* OwningTable(const THtNode* Node)
{
    for (THtNode* P = Node ? Node->Parent() : nullptr; P; P = P->Parent())
        if (P->ClassType() == TDOCXTableNode::StaticClass())
            return static_cast<TDOCXTableNode*>(P);
    return nullptr;
}

// Accepts an optional leading sign, digits and at most one point, with at least one digit, so
// "+.5" passes while "." and "1e3" fail. Value is left untouched on failure.
bool TryParseDecimal(const QString& Text, double& Value)
{
    bool Digit = false;
    bool Point = false;
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const QChar c = Text.at(i);
        if ((c == u'+' || c == u'-') && i == 0)
            continue;
        if (c == u'.' && !Point) {
            Point = true;
            continue;
        }
        if (c < u'0' || c > u'9')
            return false;
        Digit = true;
    }
    if (!Digit)
        return false;
    Value = FastStrToFloat(Text);
    return true;
}

// Accepts only px and pt; a bare number fails, even "0". Points are converted at 96 px to 72 pt,
// so "6pt" gives 8. The shortest text that can succeed has three characters, such as "0px".
bool TryParseCssPx(const QString& Text, double& Value)
{
    const QString T = Text.trimmed();
    if (T.size() < 3)
        return false;
    if (T.endsWith(QStringLiteral("px")))
        return TryParseDecimal(T.left(T.size() - 2), Value);
    if (T.endsWith(QStringLiteral("pt")) && TryParseDecimal(T.left(T.size() - 2), Value)) {
        Value = Value * 4 / 3;
        return true;
    }
    return false;
}

void SwapLeftRightBorders(TCSSStyleSet& Set)
{
    const QString Left = Set.GetValue(u"border-left");
    const QString Right = Set.GetValue(u"border-right");
    if (Left != Right) {
        Set.SetValue(QStringLiteral("border-left"), Right);
        Set.SetValue(QStringLiteral("border-right"), Left);
    }
}

// A plain number is compared with 0. Text with a unit does not parse as a decimal, so there a
// digit from 1 to 9 decides: "5.4pt" is non-zero and "0pt" is not.
bool MarginNonZero(const THtXMLNode* E)
{
    if (!E || E->GetAttribute(u"w:type") == u"nil")
        return false;
    const QString W = E->GetAttribute(u"w:w");
    double V = 0;
    if (TryParseDecimal(W, V))
        return V != 0;
    for (QChar c : W)
        if (c >= u'1' && c <= u'9')
            return true;
    return false;
}

// Tells whether a cell, or a row through its table property exceptions, sets a non-zero margin on
// the given side. It looks through custom XML and content control wrappers but not into the cells'
// content, so nested tables have no influence. Alt is a second name for the same side and may be
// empty.
bool MarginOverride(const THtNode* Node, QStringView Side, QStringView Alt)
{
    for (int i = 0, n = Node->Count(); i < n; ++i) {
        const auto* C = static_cast<const THtXMLNode*>(Node->GetNode(i));
        const QString& Tag = C->Tag();
        if (Tag == u"w:tc") {
            for (QStringView S : {Side, Alt})
                if (!S.isEmpty() && MarginNonZero(C->NodebyName(QStringLiteral("w:tcPr/w:tcMar/w:") + S.toString())))
                    return true;
        } else if (Tag == u"w:tr" || Tag == u"w:customXml") {
            if (Tag == u"w:tr")
                for (QStringView S : {Side, Alt})
                    if (!S.isEmpty()
                        && MarginNonZero(C->NodebyName(QStringLiteral("w:tblPrEx/w:tblCellMar/w:") + S.toString())))
                        return true;
            if (MarginOverride(C, Side, Alt))
                return true;
        } else if (Tag == u"w:sdt") {
            if (const THtNode* Content = C->NodebyName(u"w:sdtContent"))
                if (MarginOverride(Content, Side, Alt))
                    return true;
        }
    }
    return false;
}

// Walks the same wrappers as MarginOverride and stops at the first cell with a positive width in
// twips.
bool HasFixedCell(const THtNode* Node)
{
    for (int i = 0, n = Node->Count(); i < n; ++i) {
        const auto* C = static_cast<const THtXMLNode*>(Node->GetNode(i));
        const QString& Tag = C->Tag();
        if (Tag == u"w:tc") {
            const THtXMLNode* W = C->NodebyName(u"w:tcPr/w:tcW");
            if (W && W->GetAttribute(u"w:type") == u"dxa" && ParseTwipsOrPt(W->GetAttribute(u"w:w")) > 0)
                return true;
        } else if (Tag == u"w:tr" || Tag == u"w:customXml") {
            if (HasFixedCell(C))
                return true;
        } else if (Tag == u"w:sdt") {
            if (const THtNode* Content = C->NodebyName(u"w:sdtContent"))
                if (HasFixedCell(Content))
                    return true;
        }
    }
    return false;
}

}  // namespace

// The last declaration of Name wins. The return value only says that Name was declared: an
// unreadable length still returns true with Value at -1, so callers must check Value as well. For
// "padding-left:4px;padding-left:auto" the result is true and -1.
bool CssDeclPx(const QString& Css, const QString& Name, double& Value)
{
    bool Found = false;
    Value = -1;
    for (const QString& Piece : Css.split(u';')) {
        const qsizetype Colon = Piece.indexOf(u':');
        if (Colon < 0 || Piece.left(Colon).trimmed() != Name)
            continue;
        Found = true;
        if (!TryParseCssPx(Piece.mid(Colon + 1), Value))
            Value = -1;
    }
    return Found;
}

// An empty result means that the document has no default table style or that this style sets no
// cell margins.
QString DefaultTableCellMarginsCss(const TDOCXDocument* Doc)
{
    const THtXMLNode* Mar =
        Doc && Doc->DefaultTableStyle ? Doc->DefaultTableStyle->NodebyName(u"w:tblPr/w:tblCellMar") : nullptr;
    return Mar ? TDOCXDocument::CellMarginsToCss(Mar) : QString();
}

// Looks in the table, then in its style, then in that style's direct base, and goes no further.
// The first element found is returned whole; attributes missing from it are not filled in from the
// next level.
THtXMLNode* FindTableProperty(TDOCXTableNode* Table, QStringView Path)
{
    if (THtXMLNode* Own = Table->NodebyName(Path))
        return Own;
    TDOCXDocument* Doc = Table->Document();
    const THtXMLNode* Style = Doc ? Doc->FindStyle(Table->StyleId()) : nullptr;
    if (!Style)
        return nullptr;
    if (THtXMLNode* InStyle = Style->NodebyName(Path))
        return InStyle;
    const THtXMLNode* Based = Style->NodebyName(u"w:basedOn");
    const THtXMLNode* Base = Based ? Doc->FindStyle(Based->GetAttribute(u"w:val")) : nullptr;
    return Base ? Base->NodebyName(Path) : nullptr;
}

// 12 is assumed when the setting is absent or unreadable. The callers in this code only ask
// whether the mode is below 15.
int DocxCompatibilityMode(const TDOCXDocument* Doc)
{
    const THtXMLNode* Compat = Doc && Doc->SettingsPart ? Doc->SettingsPart->NodebyName(u"w:compat") : nullptr;
    if (!Compat)
        return 12;
    for (int i = 0, n = Compat->Count(); i < n; ++i) {
        const THtXMLNode* C = Compat->Nodes(i);
        if (C->GetAttribute(u"w:name") == u"compatibilityMode")
            return HtStrToIntDef(C->GetAttribute(u"w:val"), 12);
    }
    return 12;
}

QString TDOCXTableNode::StyleId() const
{
    const THtXMLNode* S = NodebyName(u"w:tblPr/w:tblStyle");
    return S ? S->GetAttribute(u"w:val") : QString();
}

void TDOCXTableNode::SetStyleId(const QString& Value)
{
    GetCreateNode(QStringLiteral("w:tblPr/w:tblStyle"))->SetAttr(QStringLiteral("w:val"), Value);
}

bool TDOCXTableNode::BidiVisual()
{
    // BidiState is a cache: 0 is not yet known, 1 is no and 2 is yes. Once filled, later changes
    // to the properties are not noticed.
    if (BidiState == 0) {
        const THtXMLNode* B = FindTableProperty(this, u"w:tblPr/w:bidiVisual");
        BidiState = B && (!B->HasAttribute(u"w:val") || !IsOffValue(B->GetAttribute(u"w:val"))) ? 2 : 1;
    }
    return BidiState == 2;
}

// Returns 0 for left, 1 for center and 2 for right. AlignState holds the same value plus one, so
// that 0 can mean not yet computed. A table with floating position properties stays at 0, because
// its w:jc is not consulted.
int TDOCXTableNode::AlignJc()
{
    if (AlignState == 0) {
        AlignState = 1;
        if (!FindTableProperty(this, u"w:tblPr/w:tblpPr"))
            if (const THtXMLNode* Jc = FindTableProperty(this, u"w:tblPr/w:jc")) {
                const QString V = Jc->GetAttribute(u"w:val");
                AlignState = V == u"center" ? 2 : (V == u"right" || V == u"end") ? 3 : 1;
            }
    }
    return AlignState - 1;
}

// Finds the width in pixels between the page margins for a table that stands directly in the body,
// a header or a footer. Inside a cell or text box the page says nothing about the available width,
// so the result is false. It is also false when the margins leave nothing.
bool TDOCXTableNode::TextBand(float& ABand)
{
    ABand = 0;
    const THtNode* Stop = nullptr;
    for (const THtNode* P = Parent(); P && !Stop; P = P->Parent()) {
        if (P->Tag() == u"w:tc" || P->Tag() == u"w:txbxContent")
            return false;
        if (P->Tag() == u"w:body" || P->Tag() == u"w:hdr" || P->Tag() == u"w:ftr")
            Stop = P;
    }
    if (!Stop)
        return false;
    const TDOCXDocument* Doc = Document();
    if (!Doc)
        return false;
    float W = 0;
    // While no section is current, a body table takes its page width from the first section. The
    // integer division drops the fraction, so 11906 twips give 793 px.
    if (Stop->Tag() == u"w:body" && !Doc->CurrentSection && !Doc->Sections.empty()) {
        const THtXMLNode* Size = Doc->Sections.front()->NodebyName(u"w:pgSz");
        W = Size ? float(HtStrToIntDef(Size->GetAttribute(u"w:w"), 0) / 15) : 0;
    } else {
        W = float(Doc->PageWidthPixels());
    }
    ABand = W - Doc->MarginLeft - Doc->MarginRight;
    return ABand > 0;
}

// Returns the bare value with its semicolon, and the caller adds the property name. GridWidth
// differs in that its result already starts with "width:".
QString TDOCXTableNode::TableWidth() const
{
    const THtXMLNode* W = NodebyName(u"w:tblPr/w:tblW");
    if (!W)
        return QString();
    const QString Css = DocxWidthToCss(W);
    return Css.isEmpty() ? QString() : Css + u';';
}

// Only a margin given in twips counts; a missing one or one of another type gives 0. 108 twips
// become 108 * 96 / 1440 = 7.2 px.
float TDOCXTableNode::CellMargin(QStringView Side)
{
    const THtXMLNode* M = FindTableProperty(this, QStringLiteral("w:tblPr/w:tblCellMar/w:") + Side.toString());
    if (!M || M->GetAttribute(u"w:type") != u"dxa")
        return 0;
    return float(FastStrToFloat(M->GetAttribute(u"w:w")) * 96 / 1440);
}

float TDOCXTableNode::TableIndent()
{
    const THtXMLNode* Ind = FindTableProperty(this, u"w:tblPr/w:tblInd");
    if (!Ind)
        return 0;
    const QString W = Ind->GetAttribute(u"w:w");
    // An indent written in points is rounded to whole pixels, so "5.4pt" gives 7, while the same
    // length as 108 twips stays 7.2.
    if (W.endsWith(QStringLiteral("pt")))
        return float(std::round(FastStrToFloat(QStringView(W).chopped(2)) * 96 / 72));
    if (Ind->GetAttribute(u"w:type") == u"dxa")
        return float(FastStrToFloat(W) * 96 / 1440);
    return 0;
}

// Works out how far a table is moved left in compatibility modes below 15, where callers subtract
// AShift from the indent. It applies only to a table with an indent in twips or points that is
// left aligned, neither floating nor right to left, and placed in a text band. On false AShift is
// 0 or holds no meaning, so callers use it only on true.
bool TDOCXTableNode::CompatShift(float& AShift)
{
    AShift = 0;
    const TDOCXDocument* Doc = Document();
    if (DocxCompatibilityMode(Doc) >= 15)
        return false;
    const THtXMLNode* Ind = FindTableProperty(this, u"w:tblPr/w:tblInd");
    if (!Ind || (Ind->GetAttribute(u"w:type") != u"dxa" && !Ind->GetAttribute(u"w:w").endsWith(QStringLiteral("pt"))))
        return false;
    if (FindTableProperty(this, u"w:tblPr/w:tblpPr"))
        return false;
    if (const THtXMLNode* B = FindTableProperty(this, u"w:tblPr/w:bidiVisual"))
        if (!IsOffValue(B->GetAttribute(u"w:val")))
            return false;
    if (const THtXMLNode* Jc = FindTableProperty(this, u"w:tblPr/w:jc")) {
        const QString V = Jc->GetAttribute(u"w:val");
        if (!V.isEmpty() && V != u"left" && V != u"start")
            return false;
    }
    float Band = 0;
    if (!TextBand(Band))
        return false;
    const THtXMLNode* LeftMar = FindTableProperty(this, u"w:tblPr/w:tblCellMar/w:left");
    const bool L = LeftMar && LeftMar->GetAttribute(u"w:type") == u"dxa";
    if (L) {
        AShift = CellMarginLeft();
    } else {
        // Without a left margin in twips, the default table style's left padding is used, and 1 px
        // if that is missing or unreadable.
        double Default = -1;
        AShift = CssDeclPx(DefaultTableCellMarginsCss(Doc), QStringLiteral("padding-left"), Default) && Default >= 0
                     ? float(Default)
                     : 1;
    }
    const float T = CellMarginTop();
    const float R = CellMarginRight();
    const float B = CellMarginBottom();
    // Equal top, right and bottom margins can replace the left one. With 108 twips on left and
    // right and 0 on top and bottom, the three differ and the shift stays 7.2. With 108 on those
    // three and 60 on the left, the shift becomes 7.2 instead of 4.
    if (SameSingle(T, R) && SameSingle(R, B)) {
        if (L && SameSingle(CellMarginLeft(), 0)) {
            // the left margin decides
        } else if (!SameSingle(T, 0)) {
            AShift = T;
        } else if (L) {
            AShift = 0;
            return false;
        }
    }
    if (AShift < 0)
        AShift = 0;
    return true;
}

// Gives a width declaration only when the grid is wider than the text band, and an empty string
// otherwise. Body selects which container the table must stand in: w:body, or a header or footer.
// Cells and text boxes on the way up rule the table out.
QString TDOCXTableNode::GridWidth(bool Body)
{
    const THtNode* Stop = nullptr;
    for (const THtNode* P = Parent(); P && !Stop; P = P->Parent()) {
        if (P->Tag() == u"w:tc" || P->Tag() == u"w:txbxContent")
            return QString();
        if (Body ? P->Tag() == u"w:body" : (P->Tag() == u"w:hdr" || P->Tag() == u"w:ftr"))
            Stop = P;
    }
    if (!Stop)
        return QString();
    if (FindTableProperty(this, u"w:tblPr/w:tblpPr") || FindTableProperty(this, u"w:tblPr/w:bidiVisual"))
        return QString();
    if (const THtXMLNode* Jc = FindTableProperty(this, u"w:tblPr/w:jc")) {
        const QString V = Jc->GetAttribute(u"w:val");
        // AlignJc returns 0 for left but also for values it does not know. This test sorts out the
        // latter, while center and right go on.
        if (!V.isEmpty() && V != u"left" && V != u"start" && AlignJc() == 0)
            return QString();
    }
    const THtXMLNode* Grid = NodebyName(u"w:tblGrid");
    if (!Grid)
        return QString();
    if (Body) {
        const THtXMLNode* Layout = FindTableProperty(this, u"w:tblPr/w:tblLayout");
        // In the body, the grid counts only if the layout is fixed or at least one cell has a
        // fixed width.
        if (!(Layout && Layout->GetAttribute(u"w:type") == u"fixed") && !HasFixedCell(this))
            return QString();
    }
    // Summed in 64 bits because the column widths come from the document and may add up beyond
    // int.
    qint64 G = 0;
    for (int i = 0, n = Grid->Count(); i < n; ++i)
        if (Grid->Nodes(i)->Tag() == u"w:gridCol")
            G += ParseTwipsOrPt(Grid->Nodes(i)->GetAttribute(u"w:w"));
    const TDOCXDocument* Doc = Document();
    float W = 0;
    if (!Body && !Doc->CurrentSection && !Doc->Sections.empty()) {
        const THtXMLNode* Size = Doc->Sections.front()->NodebyName(u"w:pgSz");
        W = Size ? float(HtStrToIntDef(Size->GetAttribute(u"w:w"), 0) / 15) : 0;
    } else {
        W = float(Doc->PageWidthPixels());
    }
    const float Band = W - Doc->MarginLeft - Doc->MarginRight;
    // Slack is the overhang in pixels that is still tolerated. For an indented table in an older
    // mode it grows to three left margins plus one, which is 22.6 px for the usual 7.2.
    float Slack = 1;
    if (FindTableProperty(this, u"w:tblPr/w:tblInd") && DocxCompatibilityMode(Doc) < 15 && AlignJc() == 0) {
        float C = 7.2f;
        const THtXMLNode* LeftMar = FindTableProperty(this, u"w:tblPr/w:tblCellMar/w:left");
        if (LeftMar && LeftMar->GetAttribute(u"w:type") == u"dxa")
            C = float(std::max(0, ParseTwipsOrPt(LeftMar->GetAttribute(u"w:w"))) / 15.0);
        Slack = C * 3 + 1;
    }
    float I = AlignJc() != 0 ? 0 : TableIndent();
    float Shift = 0;
    if (CompatShift(Shift)) {
        I -= Shift;
        // The indent has now been corrected by the shift itself, so the wide tolerance is no
        // longer needed.
        Slack = 1;
    }
    // A grid of 10800 twips is 720 px. With a band of 600, a slack of 1 and no indent, 601 is less
    // than 720 and the width is written.
    if (G > 0 && Band > 0 && Band + Slack < G / 15.0 + I)
        return QStringLiteral("width:") + TwipsToCssMeasure(QString::number(G), 20, true) + QStringLiteral("pt;");
    return QString();
}

QString TDOCXTableNode::StoryGridWidth()
{
    return GridWidth(false);
}

QString TDOCXTableNode::BodyGridWidth()
{
    return GridWidth(true);
}

// Places centered and right-aligned tables through automatic margins. The result is empty for left
// alignment, which tells AsHTML to use the indent instead.
QString TDOCXTableNode::JcMargin()
{
    const int Align = AlignJc();
    if (Align == 0)
        return QString();
    QString Result =
        Align == 1 ? QStringLiteral("margin-left:auto;margin-right:auto;") : QStringLiteral("margin-left:auto;");
    float Band = 0;
    if (TextBand(Band)) {
        // A is the table's width in pixels and stays 0 when it is not known in points, for
        // instance for a percentage. The automatic margins are then kept.
        double A = 0;
        const QString Width = TableWidth();
        if (!Width.isEmpty()) {
            if (Width.endsWith(QStringLiteral("pt;")))
                A = FastStrToFloat(QStringView(Width).chopped(3)) * 96 / 72;
        } else {
            const QString Grid = StoryGridWidth() + BodyGridWidth();
            if (Grid.startsWith(QStringLiteral("width:")) && Grid.endsWith(QStringLiteral("pt;")))
                A = FastStrToFloat(QStringView(Grid).mid(6).chopped(3)) * 96 / 72;
        }
        // Automatic margins cannot pull a box out past the left edge, so a table wider than the
        // band needs a negative one. With 800 px in a band of 600, centering gives -100px and
        // right alignment -200px.
        if (A > Band + 1)
            Result = QStringLiteral("margin-left:-") + FloatToStrDec(2, Align == 1 ? (A - Band) / 2 : A - Band)
                     + QStringLiteral("px;");
    }
    return Result;
}

// Row banding is on unless the table's own w:tblLook turns it off, so a table without that element
// is banded.
bool TDOCXTableNode::UseHBand() const
{
    const THtXMLNode* Look = NodebyName(u"w:tblPr/w:tblLook");
    return !(Look && Look->GetAttribute(u"w:noHBand") == u"1");
}

bool TDOCXTableNode::UseVBand() const
{
    const THtXMLNode* Look = NodebyName(u"w:tblPr/w:tblLook");
    return !(Look && Look->GetAttribute(u"w:noVBand") == u"1");
}

int TDOCXTableNode::GridColumnCount() const
{
    const THtXMLNode* Grid = NodebyName(u"w:tblGrid");
    int N = 0;
    if (Grid)
        for (int i = 0, n = Grid->Count(); i < n; ++i)
            N += Grid->Nodes(i)->Tag() == u"w:gridCol";
    return N;
}

// Writes 0px for sides whose margin is explicitly zero. AsHTML leaves zero sides out, and without
// this the default table style's padding would show through. It must run after the other paddings
// are set, because it checks for a "padding" shorthand in the set.
void TDOCXTableNode::ApplyZeroCellMargins(TCSSStyleSet& S)
{
    const QString D = DefaultTableCellMarginsCss(Document());
    static const std::pair<QStringView, QStringView> Pairs[] = {{u"padding-top", u"top"},
                                                                {u"padding-left", u"left"},
                                                                {u"padding-bottom", u"bottom"},
                                                                {u"padding-right", u"right"}};
    for (const auto& [Property, Side] : Pairs) {
        const THtXMLNode* M = FindTableProperty(this, QStringLiteral("w:tblPr/w:tblCellMar/w:") + Side.toString());
        double V = 0;
        if (!M || M->GetAttribute(u"w:type") != u"dxa" || !TryParseDecimal(M->GetAttribute(u"w:w"), V) || V != 0)
            continue;
        double Default = 0;
        // Nothing needs resetting when the default is already 0 and no shorthand sets this side.
        if (CssDeclPx(D, QStringLiteral("padding-") + Side.toString(), Default) && Default == 0
            && S.GetValue(u"padding").isEmpty())
            continue;
        // If some cell or row has its own non-zero margin on this side, the table-wide zero is not
        // written.
        if (!CellsOverrideMargin(Side))
            S.SetValue(Property.toString(), QStringLiteral("0px"));
    }
}

bool TDOCXTableNode::CellsOverrideMargin(QStringView Side) const
{
    // Left and right margins can also be stored as start and end. Top and bottom have no second
    // name, and the empty view is skipped in MarginOverride.
    const QStringView Alt = Side == u"left" ? u"start" : Side == u"right" ? u"end" : QStringView();
    return MarginOverride(this, Side, Alt);
}

// For tables with more than 19 child nodes, moves the padding declarations from S to P if at least
// one differs from the default table style. AsHTML uses the same limit to switch to a shared
// class, so the two numbers must stay equal.
void TDOCXTableNode::SplitCellPadding(TCSSStyleSet& S, QString& P)
{
    P.clear();
    if (Count() <= 19)
        return;
    const QString D = DefaultTableCellMarginsCss(Document());
    // A side that the default style does not declare is not seen as different. An unreadable value
    // is, and so is one that is off by 0.1 px or more.
    auto Differs = [&D](const QString& Name, const QString& Value) {
        double Default = 0;
        if (!CssDeclPx(D, Name, Default))
            return false;
        double V = 0;
        return !TryParseCssPx(Value, V) || std::fabs(V - Default) >= 0.1;
    };
    bool Any = false;
    for (int i = 0; i < S.Count(); ++i) {
        const QString& Name = S.Item(i).Name;
        const QString Value = S.Item(i).Value.trimmed();
        if (Value.isEmpty())
            continue;
        if (Name == u"padding") {
            for (const char16_t* Side : {u"padding-top", u"padding-left", u"padding-bottom", u"padding-right"})
                Any = Any || Differs(QString::fromUtf16(Side), Value);
        } else if (Name.startsWith(QStringLiteral("padding-"))) {
            Any = Any || Differs(Name, Value);
        }
    }
    if (!Any)
        return;
    // The set is rebuilt without its padding entries. Once one padding differs, all of them move,
    // so the shorthand and the single sides stay together in their order.
    TCSSStyleSet Rest;
    for (int i = 0; i < S.Count(); ++i) {
        const QString& Name = S.Item(i).Name;
        const QString Value = S.Item(i).Value.trimmed();
        if (Value.isEmpty())
            continue;
        if (Name.startsWith(QStringLiteral("padding")))
            P += Name + u':' + Value + u';';
        else
            Rest.SetValue(Name, Value);
    }
    S.Assign(Rest);
}

// Numbers the rows and cells that are direct children, so that Row() and Column() are map lookups
// during output instead of a scan of the siblings for each cell. Rows wrapped in another element
// are not entered and use the scan.
void TDOCXTableNode::IndexGrid()
{
    RowIndex.clear();
    CellColumn.clear();
    int RowNumber = 0;
    for (int i = 0, n = Count(); i < n; ++i) {
        const THtNode* Row = GetNode(i);
        if (Row->ClassType() != TDOCXTableRowNode::StaticClass())
            continue;
        RowIndex[Row] = RowNumber++;
        qint64 Column = 0;
        for (int k = 0, m = Row->Count(); k < m; ++k) {
            const THtNode* Cell = Row->GetNode(k);
            if (Cell->ClassType() != TDOCXTableCellNode::StaticClass())
                continue;
            // Spans of 2, 1 and 3 put the cells at columns 0, 2 and 3. The running sum is 64 bits
            // wide and capped here, since large spans could exceed int.
            CellColumn[Cell] = int(std::min<qint64>(Column, INT_MAX));
            Column += static_cast<const TDOCXTableCellNode*>(Cell)->GridSpan();
        }
    }
}

void TDOCXTableNode::AsHTML(TFastString& AOut)
{
    TDOCXDocument* Doc = Document();
    AOut.Add(QStringView(u"<table id=\"_t")).Add(Doc->NextId()).AddChar(u'"');
    const QString Id = StyleId();
    if (!Id.isEmpty())
        DocxAttr(AOut, u"class", Doc->StyleIndexer.MapName(DocxStyleClassName(Id)));
    QString Style = QStringLiteral("border-collapse: collapse;");
    if (BidiVisual())
        Style += QStringLiteral("direction:rtl;");
    const QString Width = TableWidth();
    // An explicit table width wins; the grid is considered only without one. The two grid calls
    // look for different containers, so a table in the body gets its text from the second and one
    // in a header or footer from the first.
    if (!Width.isEmpty())
        Style += QStringLiteral("width:") + Width;
    else
        Style += StoryGridWidth() + BodyGridWidth();
    if (const THtXMLNode* Float = FindTableProperty(this, u"w:tblPr/w:tblpPr")) {
        const bool Right = Float->GetAttribute(u"w:tblpXSpec") == u"right";
        const QString RightFrom = Float->GetAttribute(u"w:rightFromText");
        if (!Right && !RightFrom.isEmpty())
            Style += QStringLiteral("margin-right:") + FloatToStrDec(2, FastStrToFloat(RightFrom) * 96 / 1440)
                     + QStringLiteral("px;");
        if (Right) {
            Style += QStringLiteral("float:right;clear:both;");
            const QString LeftFrom = Float->GetAttribute(u"w:leftFromText");
            if (!LeftFrom.isEmpty())
                Style += QStringLiteral("margin-left:") + FloatToStrDec(2, FastStrToFloat(LeftFrom) * 96 / 1440)
                         + QStringLiteral("px;");
        }
    }
    float I = TableIndent();
    float Shift = 0;
    if (CompatShift(Shift)) {
        I -= Shift;
        // Subtracting two floats can leave a tiny rest, for example for an indent and a left
        // margin that are both 7.2 px. It is cleared so that no margin is written for it.
        if (std::fabs(I) < 0.01f)
            I = 0;
    }
    const QString Jc = JcMargin();
    // Alignment takes precedence: the indent is used only when JcMargin returns nothing.
    if (!Jc.isEmpty())
        Style += Jc;
    else if (I != 0)
        Style += QStringLiteral("margin-left:") + FloatToStrDec(2, I) + QStringLiteral("px;");
    DocxAttr(AOut, u"style", Style);
    AOut.AddChar(u'>');

    // S collects the declarations shared by all cells. They are kept in CellStyle or CellClass,
    // which each cell reads when it is written.
    TCSSStyleSet S;
    if (const THtXMLNode* Borders = FindTableProperty(this, u"w:tblPr/w:tblBorders"))
        DocxBordersToCss(Borders, S);
    if (BidiVisual()) {
        // The rtl direction on the table mirrors the column order, so left and right borders are
        // exchanged for the cells. Their direction is set back to ltr, as the content would
        // otherwise inherit rtl.
        SwapLeftRightBorders(S);
        S.SetValue(QStringLiteral("direction"), QStringLiteral("ltr"));
    }
    const float T = CellMarginTop();
    const float R = CellMarginRight();
    const float B = CellMarginBottom();
    const float L = CellMarginLeft();
    auto Px = [](float V) { return FloatToStrDec(2, V) + QStringLiteral("px"); };
    if (SameSingle(T, R) && SameSingle(R, B) && SameSingle(B, L)) {
        if (!SameSingle(T, 0))
            S.SetValue(QStringLiteral("padding"), Px(T));
    } else {
        const std::pair<const char16_t*, float> Sides[] = {
            {u"padding-top", T}, {u"padding-left", L}, {u"padding-right", R}, {u"padding-bottom", B}};
        for (const auto& [Name, V] : Sides)
            if (!SameSingle(V, 0))
                S.SetValue(QString::fromUtf16(Name), Px(V));
    }
    ApplyZeroCellMargins(S);
    // One walk over the grid: looking each column up by its index would be
    // quadratic in the columns.
    const THtXMLNode* Grid = NodebyName(u"w:tblGrid");
    for (int i = 0, n = Grid ? Grid->Count() : 0; i < n; ++i) {
        const THtXMLNode* Col = Grid->Nodes(i);
        if (Col->Tag() != u"w:gridCol")
            continue;
        // The width is rounded to whole pixels, so 1000 twips give 67. A column without a width
        // still gets its element, which keeps the following ones on their columns.
        if (Col->HasAttribute(u"w:w"))
            AOut.Add(QStringView(u"<col width=\""))
                .Add(int(std::lround(HtStrToIntDef(Col->GetAttribute(u"w:w"), 0) * 96.0 / 1440)))
                .Add(QStringView(u"\"/>"));
        else
            AOut.Add(QStringView(u"<col/>"));
    }
    QString P;
    SplitCellPadding(S, P);
    // Cleared first so that a second output of the same table does not carry over old values.
    CellStyle.clear();
    CellClass.clear();
    if (S.Count() > 0 && !S.AsString().isEmpty()) {
        // In a large table the shared text goes into one class instead of being repeated in each
        // cell, and only padding that was split off stays inline.
        if (Count() > 19)
            Doc->StyleIndexer.GetClass(S.AsString(), QString(), CellClass);
        else
            CellStyle = S.AsString();
        if (!P.isEmpty())
            CellStyle = P;
    }
    // Must come before the children are written, because cells ask for their row and column to
    // choose bands and to compute row spans.
    IndexGrid();
    ChildrenHTML(AOut);
    AOut.Add(QStringView(u"</table>"));
}

QString TDOCXTableRowNode::Height() const
{
    const THtXMLNode* H = NodebyName(u"w:trPr/w:trHeight");
    if (!H)
        return QString();
    return FloatToStrDec(2, HtStrToIntDef(H->GetAttribute(u"w:val"), 0) / 15.0) + QStringLiteral("px");
}

int TDOCXTableRowNode::Row() const
{
    // The index is used if this row is in it. Otherwise the rows before it under the same parent
    // are counted, which gives the same number for a direct child of the table.
    if (const TDOCXTableNode* Table = OwningTable(this)) {
        const auto It = Table->RowIndex.find(this);
        if (It != Table->RowIndex.end())
            return It->second;
    }
    int N = 0;
    for (const THtNode* S = Parent() ? Parent()->GetNode(0) : nullptr; S && S != this; S = S->NextSibling())
        N += S->ClassType() == TDOCXTableRowNode::StaticClass();
    return N;
}

int TDOCXTableRowNode::SkippedColumns() const
{
    const THtXMLNode* G = NodebyName(u"w:trPr/w:gridBefore");
    return G ? HtStrToIntDef(G->GetAttribute(u"w:val"), 0) : 0;
}

// Returns the cell that covers grid column N. Each cell takes its span off N, and the one that
// brings it below 0 is the answer: for spans 2, 1, 1 and N = 2, N goes to 0 and then -1, so the
// second cell is returned. A column among the skipped ones gives null, and one past the end gives
// the last cell.
THtXMLNode* TDOCXTableRowNode::CellAtColumn(int N) const
{
    N -= SkippedColumns();
    if (N < 0)
        return nullptr;
    THtXMLNode* Last = nullptr;
    for (int i = 0, n = Count(); i < n; ++i) {
        THtXMLNode* Cell = Nodes(i);
        if (Cell->Tag() != u"w:tc")
            continue;
        Last = Cell;
        const THtXMLNode* Span = Cell->NodebyName(u"w:tcPr/w:gridSpan");
        N -= Span ? HtStrToIntDef(Span->GetAttribute(u"w:val"), 0) : 1;
        if (N < 0)
            return Cell;
    }
    return Last;
}

void TDOCXTableRowNode::AsHTML(TFastString& AOut)
{
    AOut.Add(QStringView(u"<tr"));
    const QString H = Height();
    if (!H.isEmpty())
        DocxAttr(AOut, u"style", QStringLiteral("height:") + H);
    AOut.AddChar(u'>');
    // Empty cells stand in for the grid columns before the first real cell. The cap keeps a huge
    // count in the document from flooding the output.
    for (int i = 0, n = std::min(SkippedColumns(), 1000); i < n; ++i)
        AOut.Add(QStringView(u"<td></td>"));
    ChildrenHTML(AOut);
    AOut.Add(QStringView(u"</tr>"));
}

// True for a cell that continues a vertical merge. A w:vMerge without a value is such a
// continuation; only "restart" begins a new one.
bool TDOCXTableCellNode::VMerged() const
{
    const THtXMLNode* M = NodebyName(u"w:tcPr/w:vMerge");
    return M && M->GetAttribute(u"w:val") != u"restart";
}

bool TDOCXTableCellNode::IsMergeRestart() const
{
    const THtXMLNode* M = NodebyName(u"w:tcPr/w:vMerge");
    return M && M->GetAttribute(u"w:val") == u"restart";
}

// A cell without the element spans one column, while an unreadable value gives 0. The colspan is
// written only above 1.
int TDOCXTableCellNode::GridSpan() const
{
    const THtXMLNode* S = NodebyName(u"w:tcPr/w:gridSpan");
    return S ? HtStrToIntDef(S->GetAttribute(u"w:val"), 0) : 1;
}

int TDOCXTableCellNode::Column() const
{
    if (const TDOCXTableNode* Table = OwningTable(Parent())) {
        const auto It = Table->CellColumn.find(this);
        if (It != Table->CellColumn.end())
            return It->second;
    }
    // Used when the cell is not in the index: adds up the spans of the cells before it in the row.
    int N = 0;
    for (const THtNode* S = Parent() ? Parent()->GetNode(0) : nullptr; S && S != this; S = S->NextSibling())
        if (S->ClassType() == TDOCXTableCellNode::StaticClass())
            N += static_cast<const TDOCXTableCellNode*>(S)->GridSpan();
    return N;
}

void TDOCXTableCellNode::AsHTML(TFastString& AOut)
{
    // A continued cell writes nothing, since the rowspan of the cell that began the merge covers
    // its place.
    if (VMerged())
        return;
    AOut.Add(QStringView(u"<td"));
    const int Span = GridSpan();
    if (Span > 1)
        AOut.Add(QStringView(u" colspan=\"")).Add(Span).AddChar(u'"');
    const THtNode* RowNode = Parent();
    TDOCXTableNode* Table = RowNode ? OwningTable(RowNode) : nullptr;
    TCSSStyleSet CellSet;
    TDOCXDocument* Doc = Document();
    if (Table) {
        if (IsMergeRestart()) {
            // Counts the rows below while their cell at this column continues the merge. A restart
            // followed by two continuations gives a rowspan of 3. A row with no cell at that
            // column is passed over without being counted.
            int N = 1;
            const int Col = Column();
            for (int i = DocxChildIndex(RowNode) + 1, n = Table->Count(); i < n; ++i) {
                const THtNode* Next = Table->GetNode(i);
                if (Next->ClassType() != TDOCXTableRowNode::StaticClass())
                    continue;
                const auto* Cell = dynamic_cast<const TDOCXTableCellNode*>(
                    static_cast<const TDOCXTableRowNode*>(Next)->CellAtColumn(Col));
                if (!Cell)
                    continue;
                if (!Cell->VMerged())
                    break;
                ++N;
            }
            if (N > 1)
                AOut.Add(QStringView(u" rowspan=\"")).Add(N).AddChar(u'"');
        }
        if (const THtXMLNode* TableStyle = Table->StyleNode()) {
            // Parses the part of the table style for one band into CellSet. The type is compared
            // again after the lookup, so a node of another type is never taken for the band.
            auto Band = [&](const char16_t* Type) {
                const auto* B = static_cast<const THtXMLNode*>(TableStyle->NodebyAttr(u"w:type", QStringView(Type)));
                if (B && B->GetAttribute(u"w:type") == QStringView(Type))
                    ParseStyle(B, CellSet, false, Doc);
            };
            // Columns and rows count from 0, so index 0 takes the second band and index 1 the
            // first. Vertical bands are parsed before horizontal ones, and the cell's own
            // properties come last.
            if (Table->UseVBand())
                Band(Column() % 2 == 1 ? u"band1Vert" : u"band2Vert");
            if (Table->UseHBand()) {
                const auto* Row = dynamic_cast<const TDOCXTableRowNode*>(RowNode);
                Band(Row && Row->Row() % 2 == 1 ? u"band1Horz" : u"band2Horz");
            }
        }
    }
    if (const THtXMLNode* TcPr = NodebyName(u"w:tcPr"))
        ParseStyle(TcPr, CellSet, false, Doc);
    if (Table && Table->BidiVisual())
        SwapLeftRightBorders(CellSet);
    // The table-wide declarations come first because, within one style attribute, a later
    // declaration of the same property wins. That lets the cell's own settings override them.
    QString Style = Table ? Table->CellStyle : QString();
    if (Table && !Table->CellClass.isEmpty())
        DocxAttr(AOut, u"class", Table->CellClass);
    Style += CellSet.AsString();
    if (!Style.isEmpty())
        DocxAttr(AOut, u"style", Style);
    AOut.AddChar(u'>');
    // A bookmark that stands between cells has no valid place directly inside a row, so its anchor
    // is written at the start of the cell that follows it.
    if (const auto* Bookmark = dynamic_cast<const TDOCXBookmarkNode*>(DocxSibling(this, -1)))
        WriteBookmarkAnchor(Bookmark->BookmarkName(), AOut);
    ChildrenHTML(AOut);
    AOut.Add(QStringView(u"</td>"));
}
