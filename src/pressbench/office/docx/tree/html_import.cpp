// The HTML import's walk: each node of a laid-out HTML tree becomes
// paragraphs, runs, hyperlinks, list paragraphs, table rows and cells of
// the DOCX element tree; inline runs holding blocks become one-row tables.

#include "pressbench/office/docx/tree/html_import.h"
#include "pressbench/canvas/canvas_image.h"
#include "pressbench/canvas/document_converters.h"
#include "pressbench/css/element_style.h"
#include "pressbench/css/styled_node.h"
#include "pressbench/dom/ht_number_format.h"
#include "pressbench/dom/ht_text.h"
#include "pressbench/office/base/office_exceptions.h"
#include "pressbench/office/docx/docx_document.h"
#include "pressbench/office/docx/docx_html_import.h"
#include "pressbench/office/docx/docx_package_services.h"
#include "pressbench/office/docx/drawing/drawing_nodes.h"
#include "pressbench/office/docx/tree/docx_nodes.h"

#include <cmath>
#include <memory>

namespace {

// One short-lived TNodeImport writes one HTML node. Run picks a Start method by display and tag,
// which moves Cur to the new DOCX element; WriteChildren then passes the children to the document
// with Cur as their parent, and Finish completes or removes what was started. Paragraphs and runs
// are created late, by EnsureParagraph and EnsureRun, when content needs them. Table state
// (current column, open row spans, column widths) travels in THtmlImportData, of which each
// started table gets its own. A link around blocks travels in the document's LinkRelId until
// Finish restores the previous value.
const QString HyperlinkRelType =
    QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink");

// The layer test is what makes the static cast valid. Callers must expect null, both for a missing
// child and for one of another layer.
TStyledHTMLNode* StyledChild(const THtNode* Node, int Index)
{
    THtNode* Child = Node->GetNode(Index);
    return Child && Child->InLayer(THtNode::nlStyled) ? static_cast<TStyledHTMLNode*>(Child) : nullptr;
}

// Cur itself or its nearest ancestor with one of the tags.
THtXMLNode* NearestTagged(THtXMLNode* Cur, std::initializer_list<QStringView> Tags)
{
    for (THtXMLNode* N = Cur; N; N = N->Parent())
        for (QStringView Tag : Tags)
            if (N->Tag() == Tag)
                return N;
    return nullptr;
}

// Line breaks ("br") are text nodes of the layout tree that carry a tag.
bool IsTextNode(const TStyledHTMLNode* Node)
{
    return Node->IsText() || Node->IsLineBreak();
}

bool IsBlank(const QString& Text)
{
    // Control characters count as blank, but a no-break space (U+00A0) is above the space and
    // counts as text. Empty text is blank.
    for (const QChar C : Text)
        if (C > u' ')
            return false;
    return true;
}

bool HasChildTagged(const THtXMLNode* Node, QStringView Tag)
{
    for (int i = 0; i < Node->Count(); ++i)
        if (Node->Nodes(i)->Tag() == Tag)
            return true;
    return false;
}

// A DOCX cell always ends with a paragraph.
void EndCellWithParagraph(THtXMLNode* Cell)
{
    // A cell that ends with a nested table needs the extra paragraph as much as an empty one does.
    if (Cell->Count() == 0 || Cell->Nodes(Cell->Count() - 1)->Tag() != u"w:p")
        Cell->AddElement(QStringLiteral("w:p"))->AddElement(QStringLiteral("w:pPr"));
}

// 0 none, 1 left, 2 right: the float kinds of the drawing writer.
quint8 FloatKind(TStyledHTMLNode* Node)
{
    const TBaseElementStyle* S = Node->BaseStyle();
    if (!S)
        return 0;
    return S->Float() == fLeft ? 1 : S->Float() == fRight ? 2 : 0;
}

bool IsAbsolute(TStyledHTMLNode* Node)
{
    // Null and text nodes give false, so a true result also means that the node can be
    // dereferenced.
    return Node && !IsTextNode(Node) && Node->BaseStyle() && Node->BaseStyle()->Position() == epAbsolute;
}

// HTML or SVG markup drawn into an EMF at W x H; empty without the
// image converter.
QByteArray MarkupToEmf(const QString& Markup, int& W, int& H)
{
    const std::shared_ptr<IHtImageConverter> Converter = THtDocumentConverter::Pictova();
    if (!Converter)
        return {};
    // The converter takes the size by reference, so W and H return whatever it leaves there and
    // callers must size the picture after this call.
    qint32 Width = W;
    qint32 Height = H;
    QByteArray Emf = Converter->SVGtoEMF(nullptr, Markup, Width, Height);
    W = Width;
    H = Height;
    return Emf;
}

// A picture name of the document: "image", a fresh relationship id and the
// extension.
QString PictureName(TDOCXDocument* Doc, const QString& Extension)
{
    return QStringLiteral("image") + Doc->MainRelations->GenRelID() + u'.' + Extension;
}

// An anchored picture laid over the page's origin, as absolute groups are.
void PlaceAtPageOrigin(TDOCXDrawingNode* Drawing, const QString& Name, const QByteArray& Bytes, int W, int H)
{
    SetDOCXDrawingAnchor(Drawing, false);
    SetDOCXDrawingAlign(Drawing, 0);
    Drawing->AddPicture(Name, Bytes, TRectF{0, 0, float(W), float(H)});
    // The anchor is used without a null test, so the drawing must have been switched from inline
    // to anchored first, as done above.
    THtXMLNode* Anchor = Drawing->NodebyName(u"wp:anchor");
    Anchor->SetAttr(QStringLiteral("relativeHeight"), QStringLiteral("2"));
    Anchor->SetAttr(QStringLiteral("allowOverlap"), QStringLiteral("1"));
}

// The writing of one HTML node: Cur is where the output goes.
class TNodeImport
{
public:
    TNodeImport(TDOCXDocument* Document, THtXMLNode* Parent, TStyledHTMLNode* Node, THtmlImportData& Data, int NumId)
        : Doc(Document), Cur(Parent), Node(Node), Data(&Data), NumId(NumId)
    {}

    void Run();

private:
    // A text node writes with its element's style.
    TBaseElementStyle* Style() const
    {
        TBaseElementStyle* S = Node->BaseStyle();
        if (!S && IsTextNode(Node) && Node->StyledParent())
            S = Node->StyledParent()->BaseStyle();
        return S;
    }

    void EnsureParagraph();
    void EnsureRun();
    void NewParagraph();
    void WriteText();
    void StartTable();
    void StartRow();
    void StartCell();
    void AddContinuationCell(THtXMLNode* Row);
    void StartLink();
    void AddColumnWidth();
    // False when the picture ends the node (no children written).
    bool WriteImage();
    void WriteSvg();
    TDOCXDrawingNode* NewDrawing();
    int LayoutWidth() const { return int(std::lround(IntRange(Node->CalcWidth()))); }
    int LayoutHeight() const { return int(std::lround(IntRange(Node->CalcHeight()))); }
    // A run of absolutely positioned children as one picture at the page's
    // origin; Index moves past it.
    void AddAbsoluteGroup(int& Index);
    THtXMLNode* AbsoluteGroupParagraph();
    void WriteChildren();
    // A run of at least three inline children one of which holds a block
    // or a table; Index moves past it.
    bool WriteInlineGroup(int& Index);
    void Finish();

    TDOCXDocument* Doc;
    THtXMLNode* Cur;
    TStyledHTMLNode* Node;
    // A pointer rather than a reference, because StartTable redirects it to TableData for the
    // table's own descendants.
    THtmlImportData* Data;
    // The numbering for list items below this node. It is a copy, so a nested list changes it for
    // its own children and the outer list goes on with its own number.
    int NumId;
    // Set just for a node that starts a table. It has to live through WriteChildren and Finish,
    // which both read it through Data.
    std::unique_ptr<THtmlImportData> TableData;
    bool LinkChanged = false;
    QString KeptLinkRelId;
};

// Leaves Cur at a paragraph, or at a hyperlink inside one, so that a run can be added to it
// directly.
void TNodeImport::EnsureParagraph()
{
    if (dynamic_cast<TDOCXPNode*>(Cur))
        return;
    if (auto* Cell = dynamic_cast<TDOCXTableCellNode*>(Cur)) {
        auto* P = static_cast<TDOCXPNode*>(Cell->AddElement(QStringLiteral("w:p")));
        // The cell's alignment was stored by StartCell, because a DOCX cell has no horizontal
        // alignment of its own and its paragraphs must carry it.
        P->SetAlignment(THAlign(Cell->CellAlign));
        Cur = P;
    }
    if (Cur->Tag() == u"w:p" || Cur->Tag() == u"w:hyperlink")
        return;
    Cur = Cur->AddElement(QStringLiteral("w:p"));
    Cur->AddElement(QStringLiteral("w:pPr"));
}

// Leaves Cur at a run, which is what makes the static casts to TDOCXRNode in the callers valid. An
// existing run is taken as it is, without applying the style again.
void TNodeImport::EnsureRun()
{
    if (dynamic_cast<TDOCXRNode*>(Cur))
        return;
    EnsureParagraph();
    // Inside a link around blocks each run gets its own w:hyperlink with the shared relationship
    // id. The tag test avoids nesting a hyperlink in one that StartLink already opened.
    if (!Doc->LinkRelId.isEmpty() && Cur->Tag() == u"w:p") {
        Cur = Cur->AddElement(QStringLiteral("w:hyperlink"));
        Cur->SetAttr(QStringLiteral("r:id"), Doc->LinkRelId);
    }
    auto* R = static_cast<TDOCXRNode*>(Cur->AddElement(QStringLiteral("w:r")));
    // The properties element goes in before any content, as w:rPr has to be the first child of a
    // run.
    R->AddElement(QStringLiteral("w:rPr"));
    if (TBaseElementStyle* S = Style())
        R->ApplyHTMLSpanStyle(*S);
    Cur = R;
}

void TNodeImport::NewParagraph()
{
    if (Cur->Tag() != u"w:p") {
        // An empty paragraph falls through both branches and is reused, so a div that directly
        // holds a p gives one paragraph and not an empty one before it.
        Cur = Cur->AddElement(QStringLiteral("w:p"));
    } else if (auto* P = dynamic_cast<TDOCXPNode*>(Cur); P && !P->IsEmpty()) {
        // Appended to the parent: siblings written from the same Cur keep
        // their document order.
        Cur = Cur->Parent()->AddElement(QStringLiteral("w:p"));
    }
    auto* P = dynamic_cast<TDOCXPNode*>(Cur);
    if (!P)
        return;
    P->Props();
    if (Node->Display() == dsListItem) {
        // Each ol or ul gets a numbering of its own in Run, so items are written at level 0
        // however deep the list is nested.
        P->SetListLevel(0);
        P->SetNumId(NumId);
    }
    if (TBaseElementStyle* S = Style())
        P->ApplyHTMLParaStyle(*S);
}

void TNodeImport::WriteText()
{
    // Text directly in a cell continues the cell's last paragraph; otherwise EnsureParagraph would
    // start a new one for every inline child.
    if (auto* Cell = dynamic_cast<TDOCXTableCellNode*>(Cur); Cell && Cell->Count() > 0)
        if (auto* Last = dynamic_cast<TDOCXPNode*>(Cell->Nodes(Cell->Count() - 1)))
            Cur = Last;
    if (Node->IsLineBreak()) {
        EnsureRun();
        static_cast<TDOCXRNode*>(Cur)->AddLineBreak();
        return;
    }
    const QString T = CleanImportText(Node->Content());
    // White space between the tags of a table or of the body would otherwise become a paragraph,
    // and w:tbl and w:tr cannot hold one there.
    const bool Structural = Cur->Tag() == u"w:body" || Cur->Tag() == u"w:tbl" || Cur->Tag() == u"w:tr";
    if (T.isEmpty() || (IsBlank(T) && Structural))
        return;
    EnsureRun();
    SetDOCXRunText(static_cast<TDOCXRNode*>(Cur), T);
}

void TNodeImport::StartTable()
{
    // A table cannot stand inside a paragraph, so it goes to the end of the enclosing cell or body
    // even when Cur is deeper.
    THtXMLNode* Host = NearestTagged(Cur, {u"w:tc", u"w:body"});
    auto* Table = static_cast<TDOCXTableNode*>((Host ? Host : Doc->BodyNode())->AddElement(QStringLiteral("w:tbl")));
    THtXMLNode* Width = Table->GetCreateNode(QStringLiteral("w:tblPr/w:tblW"));
    TMeasure W;
    if (TBaseElementStyle* S = Style())
        S->Width(W);
    if (W.GetAuto()) {
        Width->SetAttr(QStringLiteral("w:w"), QStringLiteral("0"));
        Width->SetAttr(QStringLiteral("w:type"), QStringLiteral("auto"));
    } else if (W.FMUnit == muPercent) {
        // The pct type counts fiftieths of a percent: a width of 50% is written as 2500.
        Width->SetAttr(QStringLiteral("w:w"), QString::number(std::lround(IntRange(W.FValue * 50.0))));
        Width->SetAttr(QStringLiteral("w:type"), QStringLiteral("pct"));
    } else {
        // The dxa type counts twentieths of a point, which is 15 per pixel at 96 dpi: 200 px is
        // written as 3000.
        Width->SetAttr(QStringLiteral("w:w"), QString::number(std::lround(IntRange(W.GetZoomedValue() * 1440.0 / 96))));
        Width->SetAttr(QStringLiteral("w:type"), QStringLiteral("dxa"));
    }
    if (Node->GetAttribute(u"align").compare(u"center", Qt::CaseInsensitive) == 0)
        Table->GetCreateNode(QStringLiteral("w:tblPr/w:jc"))
            ->SetAttr(QStringLiteral("w:val"), QStringLiteral("center"));
    // The grid must precede the rows, but its columns are known only after the cells have been
    // walked, so it stays empty here and Finish fills it.
    Table->AddElement(QStringLiteral("w:tblGrid"));
    Cur = Table;
    // Fresh data keeps the columns and row spans of a nested table apart from those of the table
    // around it.
    TableData = std::make_unique<THtmlImportData>();
    Data = TableData.get();
}

// Writes the cell DOCX needs where a row span from an earlier row covers CurCol; HTML has no
// element for that place. It uses up one row of the span and moves CurCol past it.
void TNodeImport::AddContinuationCell(THtXMLNode* Row)
{
    // At least 1, so that CurCol advances and the callers' loops end.
    const int Span = std::max(1, Data->ColSpanAt(Data->CurCol));
    auto* Cell = static_cast<TDOCXTableCellNode*>(Row->AddElement(QStringLiteral("w:tc")));
    THtXMLNode* Props = Cell->AddElement(QStringLiteral("w:tcPr"));
    if (Span > 1)
        Cell->SetGridSpan(Span);
    // A w:vMerge without a value continues the merge begun above. It follows w:gridSpan, as the
    // schema orders the cell properties.
    Props->AddElement(QStringLiteral("w:vMerge"));
    Cell->AddElement(QStringLiteral("w:p"))->AddElement(QStringLiteral("w:pPr"));
    // Reach gets the last column index to be touched and comes before the direct indexing of
    // RowSpans.
    Data->Reach(std::min(Data->CurCol + Span, DocxImportGridColumns) - 1);
    for (int c = Data->CurCol; c < Data->CurCol + Span && c < DocxImportGridColumns; ++c)
        --Data->RowSpans[std::size_t(c)];
    Data->CurCol += Span;
}

void TNodeImport::StartRow()
{
    auto* Table = dynamic_cast<TDOCXTableNode*>(NearestTagged(Cur, {u"w:tbl"}));
    if (!Table) {
        NewParagraph();
        return;
    }
    Cur = Table->AddRow();
    Data->CurCol = 0;
    // Spans that cover the start of the row go in before its first own cell. After a first cell
    // with rowspan 2, the next row gets a continuation cell in column 0 and its first td lands in
    // column 1.
    while (Data->CurCol < DocxImportGridColumns && Data->RowSpanAt(Data->CurCol) > 0)
        AddContinuationCell(Cur);
}

void TNodeImport::StartCell()
{
    auto* Row = dynamic_cast<TDOCXTableRowNode*>(NearestTagged(Cur, {u"w:tr"}));
    if (!Row) {
        NewParagraph();
        return;
    }
    // Cells past the grid's last column are cut.
    if (Data->CurCol >= DocxImportGridColumns)
        return;
    TDOCXTableCellNode* Cell = Row->AddCell();
    Cell->CellAlign = quint8(Style() ? Style()->TextAlign() : thStart);
    if (TBaseElementStyle* S = Style())
        Cell->ApplyHTMLCellStyle(*S);
    Cur = Cell;
    int Span = 1;
    if (const QString ColSpan = Node->GetAttribute(u"colspan"); !ColSpan.isEmpty()) {
        bool Ok = false;
        Span = ColSpan.trimmed().toInt(&Ok);
        // The span is kept inside the grid: 0 or a negative number becomes 1, text that is no
        // number becomes 1, and a span too wide is cut to the columns left.
        Span = Ok ? std::clamp(Span, 1, DocxImportGridColumns - Data->CurCol) : 1;
        Cell->SetGridSpan(Span);
    }
    const std::size_t Col = std::size_t(Data->CurCol);
    Data->Reach(Data->CurCol + Span - 1);
    // A cell over several columns says nothing about a single one, so just one-column cells count,
    // and the widest of them wins.
    if (Span == 1)
        Data->ColWidths[Col] = std::max(Data->ColWidths[Col], Node->CalcWidth());
    if (const QString RowSpan = Node->GetAttribute(u"rowspan"); !RowSpan.isEmpty()) {
        SetDOCXCellMergeRestart(Cell);
        bool Ok = false;
        int Rows = RowSpan.trimmed().toInt(&Ok);
        Rows = Ok ? Rows : 1;
        // Each covered column keeps the number of rows still to be continued: rowspan 3 stores 2,
        // and the next two rows count it down to 0. A rowspan of 1 stores 0 and continues nothing.
        for (int c = Data->CurCol; c < Data->CurCol + Span; ++c)
            Data->RowSpans[std::size_t(c)] = Rows - 1;
        // The width of the merge is stored at its first column, where AddContinuationCell reads
        // it.
        Data->ColSpans[Col] = Span;
    }
    Data->MaxCol = std::max(Data->MaxCol, Data->CurCol + Span - 1);
    // The three lists run in parallel: the same index gives a cell's node, its first column and
    // its span.
    Data->Cells.push_back(Node);
    Data->CellCols.push_back(Data->CurCol);
    Data->CellSpans.push_back(Span);
    Data->CellCount = int(Data->Cells.size());
    Data->CurCol += Span;
    // Columns covered from above directly after this cell are filled now, so the next cell finds
    // CurCol at a free column.
    while (Data->CurCol < DocxImportGridColumns && Data->RowSpanAt(Data->CurCol) > 0)
        AddContinuationCell(Row);
}

void TNodeImport::StartLink()
{
    EnsureParagraph();
    // Without relations there is no id to refer to, and the content is written as plain text.
    TOORelations* Relations = Doc->MainRelations.get();
    if (!Relations)
        return;
    const QString Id = Relations->GenRelID();
    Relations->AddRelation(HyperlinkRelType, Node->GetAttribute(u"href"), Id)
        ->SetAttr(QStringLiteral("TargetMode"), QStringLiteral("External"));
    // A w:hyperlink stands inside a paragraph and cannot hold one. With block content the id is
    // therefore put on the document, and EnsureRun wraps the runs one by one.
    if (!HasBlockContent(Node)) {
        Cur = Cur->AddElement(QStringLiteral("w:hyperlink"));
        Cur->SetAttr(QStringLiteral("r:id"), Id);
        return;
    }
    // The previous id is kept for Finish, so that a link inside another does not end the outer
    // one.
    KeptLinkRelId = Doc->LinkRelId;
    LinkChanged = true;
    Doc->LinkRelId = Id;
}

void TNodeImport::AddColumnWidth()
{
    const QString Width = Node->GetAttribute(u"width");
    if (Width.isEmpty() || Data->ColCount >= DocxImportGridColumns)
        return;
    Data->Reach(Data->ColCount);
    // This width is a starting value: a wider one-column cell replaces it in StartCell.
    Data->ColWidths[std::size_t(Data->ColCount)] = float(FastStrToFloat(Width));
    ++Data->ColCount;
}

TDOCXDrawingNode* TNodeImport::NewDrawing()
{
    // The node's class comes from its tag, so the cast fails when no drawing class is registered
    // for w:drawing.
    auto* Drawing = dynamic_cast<TDOCXDrawingNode*>(Cur->AddElement(QStringLiteral("w:drawing")));
    if (!Drawing)
        throw EHtOfficeException(QStringLiteral("The DOCX drawing classes are not registered"));
    return Drawing;
}

bool TNodeImport::WriteImage()
{
    EnsureRun();
    auto* Image = static_cast<THtImage*>(Node->InternalObject());
    // Without a loaded image the node's children are still written; bytes that are empty or
    // unusable end the node instead.
    if (!Image)
        return true;
    QByteArray Bytes = Image->AsBytes();
    if (Bytes.isEmpty() || !ImageUsable(Image))
        return false;
    // A picture that cannot be written leaves its run empty.
    try {
        TDOCXDrawingNode* Drawing = NewDrawing();
        const quint8 Float = FloatKind(Node);
        // Float 0 keeps the picture inline with the text; a left or right float needs an anchored
        // drawing, with its alignment and wrapping.
        SetDOCXDrawingAnchor(Drawing, Float == 0);
        SetDOCXDrawingAlign(Drawing, Float);
        const QString Extension = PictureExtension(*Image, Bytes);
        int W = LayoutWidth();
        int H = LayoutHeight();
        // H goes before W in this call, and as both are int the compiler would accept a swap.
        Doc->PictureSize(Node, Image->Width, H, W, Image->Height);
        if (Image->ImageType == hitSVG)
            Bytes = MarkupToEmf(QString::fromLatin1(Bytes), W, H);
        Drawing->AddPicture(PictureName(Doc, Extension), Bytes, TRectF{0, 0, float(W), float(H)});
        SetDOCXDrawingWrap(Drawing, Float);
    } catch (const std::exception&) {
    }
    return true;
}

void TNodeImport::WriteSvg()
{
    EnsureRun();
    int W = LayoutWidth();
    int H = LayoutHeight();
    Doc->SvgPictureSize(Node, W, H);
    try {
        // The conversion comes before NewDrawing, so an exception in it leaves no drawing element
        // without a picture.
        const QByteArray Emf = MarkupToEmf(Node->GetOuterHTML(), W, H);
        TDOCXDrawingNode* Drawing = NewDrawing();
        const quint8 Float = FloatKind(Node);
        SetDOCXDrawingAnchor(Drawing, Float == 0);
        SetDOCXDrawingAlign(Drawing, Float);
        Drawing->AddPicture(PictureName(Doc, QStringLiteral("emf")), Emf, TRectF{0, 0, float(W), float(H)});
        SetDOCXDrawingWrap(Drawing, Float);
    } catch (const std::exception&) {
    }
}

THtXMLNode* TNodeImport::AbsoluteGroupParagraph()
{
    if (auto* P = dynamic_cast<TDOCXPNode*>(Cur); P && P->IsEmpty())
        return P;
    THtXMLNode* P = Doc->BodyNode()->AddElement(QStringLiteral("w:p"));
    P->AddElement(QStringLiteral("w:pPr"));
    return P;
}

// The child at Index must be absolutely positioned, as WriteChildren has checked; it is used
// without a null test. An img that comes first becomes a picture of its own, while one later in
// the run is drawn with the rest.
void TNodeImport::AddAbsoluteGroup(int& Index)
{
    TStyledHTMLNode* First = StyledChild(Node, Index);
    if (First->Tag() == u"img") {
        // Moved on before the early returns, since WriteChildren would otherwise meet the same
        // child again.
        ++Index;
        auto* Image = static_cast<THtImage*>(First->InternalObject());
        if (!Image || !ImageUsable(Image))
            return;
        QByteArray Bytes = Image->AsBytes();
        int W = int(std::lround(IntRange(First->CalcWidth())));
        int H = int(std::lround(IntRange(First->CalcHeight())));
        Doc->PictureSize(First, Image->Width, H, W, Image->Height);
        const QString Extension = PictureExtension(*Image, Bytes);
        if (Image->ImageType == hitSVG)
            Bytes = MarkupToEmf(QString::fromLatin1(Bytes), W, H);
        auto* Drawing = dynamic_cast<TDOCXDrawingNode*>(
            AbsoluteGroupParagraph()->AddElement(QStringLiteral("w:r"))->AddElement(QStringLiteral("w:drawing")));
        if (!Drawing)
            throw EHtOfficeException(QStringLiteral("The DOCX drawing classes are not registered"));
        PlaceAtPageOrigin(Drawing, PictureName(Doc, Extension), Bytes, W, H);
        return;
    }
    // The box starts at the page origin and not at the first child, so the children keep their
    // offsets in the picture: one from (50, 40) to (150, 90) gives a picture of 150 x 90.
    TRectF Box{0, 0, 0, 0};
    QString Markup;
    for (; Index < Node->Count(); ++Index) {
        TStyledHTMLNode* C = StyledChild(Node, Index);
        if (IsAbsolute(C)) {
            Box.Left = std::min(Box.Left, C->OuterRect.Left);
            Box.Top = std::min(Box.Top, C->OuterRect.Top);
            Box.Right = std::max(Box.Right, C->OuterRect.Right);
            Box.Bottom = std::max(Box.Bottom, C->OuterRect.Bottom);
            // Blank text between two absolute children is passed over without ending the run, so
            // indented markup still gives one picture.
            Markup += C->GetOuterHTML();
        } else if (!(C && IsTextNode(C) && !C->IsLineBreak() && IsBlank(C->Content()))) {
            break;
        }
    }
    int W = int(std::lround(IntRange(Box.Right - Box.Left)));
    int H = int(std::lround(IntRange(Box.Bottom - Box.Top)));
    // Index is already past the group here, so a group without area is dropped and the walk goes
    // on.
    if (W <= 0 || H <= 0)
        return;
    const QByteArray Emf = MarkupToEmf(Markup, W, H);
    auto* Drawing = dynamic_cast<TDOCXDrawingNode*>(
        AbsoluteGroupParagraph()->AddElement(QStringLiteral("w:r"))->AddElement(QStringLiteral("w:drawing")));
    if (!Drawing)
        throw EHtOfficeException(QStringLiteral("The DOCX drawing classes are not registered"));
    PlaceAtPageOrigin(Drawing, PictureName(Doc, QStringLiteral("emf")), Emf, W, H);
}

bool TNodeImport::WriteInlineGroup(int& Index)
{
    const auto InlineChild = [](TStyledHTMLNode* C, bool AllowAbsolute) {
        if (!C || IsTextNode(C))
            return C != nullptr;
        const TDisplayStyle D = C->Display();
        const bool Absolute = C->BaseStyle() && C->BaseStyle()->Position() == epAbsolute;
        return (AllowAbsolute || !Absolute) && (D == dsInline || D == dsInlineBlock);
    };
    int J = Index;
    bool Group = false;
    for (; J < Node->Count(); ++J) {
        TStyledHTMLNode* C = StyledChild(Node, J);
        if (!InlineChild(C, false))
            break;
        Group = Group || (!IsTextNode(C) && HasBlockOrTable(C));
    }
    // On false Index is unchanged, and WriteChildren handles the child in the ordinary way. Text
    // nodes count too: text, a span holding a div, and text make three and become a table.
    if (!Group || J - Index <= 2)
        return false;
    THtXMLNode* Host = NearestTagged(Cur, {u"w:body", u"w:tc"});
    auto* Table = static_cast<TDOCXTableNode*>((Host ? Host : Doc->BodyNode())->AddElement(QStringLiteral("w:tbl")));
    SetDOCXTableWidth(Table, QStringLiteral("auto"));
    Table->AddElement(QStringLiteral("w:tblGrid"));
    TDOCXTableRowNode* Row = Table->AddRow();
    for (; Index < Node->Count(); ++Index) {
        TStyledHTMLNode* C = StyledChild(Node, Index);
        // Unlike the counting loop, this one accepts absolute children, so one that follows the
        // group gets a cell too and may extend the row beyond J.
        if (!InlineChild(C, true))
            break;
        TDOCXTableCellNode* Cell = Row->AddCell();
        // A grid without widths makes some readers drop the whole table.
        Table->AddColumn(std::max(1.0f, C->CalcWidth()));
        Doc->AddHTMLNode(Cell, C, *Data, NumId);
        EndCellWithParagraph(Cell);
    }
    return true;
}

void TNodeImport::WriteChildren()
{
    // Every path moves Index on: the two group writers by at least one child, the rest by the
    // increment below.
    for (int Index = 0; Index < Node->Count();) {
        if (WriteInlineGroup(Index))
            continue;
        TStyledHTMLNode* Child = StyledChild(Node, Index);
        if (IsAbsolute(Child)) {
            AddAbsoluteGroup(Index);
            continue;
        }
        ++Index;
        if (Child)
            Doc->AddHTMLNode(Cur, Child, *Data, NumId);
    }
}

void TNodeImport::Finish()
{
    if (LinkChanged)
        Doc->LinkRelId = KeptLinkRelId;
    const TDisplayStyle D = Node->Display();
    if (D == dsTable) {
        if (auto* Table = dynamic_cast<TDOCXTableNode*>(Cur)) {
            // Columns without a one-column cell share the table's width.
            const float Share = std::max(1.0f, Node->CalcWidth() / float(Data->MaxCol + 1));
            // Starts behind the columns the grid already has, so none is written twice.
            for (int c = Table->GridColumnCount(); c <= Data->MaxCol && c < DocxImportGridColumns; ++c) {
                const float Width = Data->ColWidthAt(c);
                Table->AddColumn(Width > 0 ? Width : Share);
            }
            // A table without rows is removed. Cur then points to a freed node, which is why
            // Finish has to be the last step of Run.
            if (!HasChildTagged(Table, u"w:tr"))
                Table->Delete();
        }
    } else if (D == dsTableRow) {
        // Cur is a paragraph when StartRow found no table; the cast fails then and nothing is
        // deleted. A row that holds just continuation cells stays.
        if (auto* Row = dynamic_cast<TDOCXTableRowNode*>(Cur); Row && !HasChildTagged(Row, u"w:tc"))
            Row->Delete();
    } else if (D == dsTableCell) {
        if (auto* Cell = dynamic_cast<TDOCXTableCellNode*>(Cur))
            EndCellWithParagraph(Cell);
    }
}

// The first chain of tests prepares the container by display or tag, and the second adds what the
// tag itself means. The order matters: an img needs Cur settled before its run is made, and a
// block link needs its paragraph.
void TNodeImport::Run()
{
    const TDisplayStyle D = Node->Display();
    if (D == dsNone)
        return;
    const QString& Tag = Node->Tag();
    if (Tag == u"html" || Tag == u"body") {
        // The given parent is ignored for html and body, whose content goes straight to the
        // document's body.
        Cur = Doc->BodyNode();
    } else if (IsTextNode(Node)) {
        WriteText();
        return;
    } else if (D == dsTable || Tag == u"table") {
        StartTable();
    } else if (D == dsTableRow || Tag == u"tr") {
        // Block images are left out here because WriteImage and WriteSvg get their paragraph
        // through EnsureRun.
        StartRow();
    } else if ((D == dsBlock || D == dsListItem) && Tag != u"img" && Tag != u"svg") {
        NewParagraph();
    } else if (D == dsInline || D == dsInlineBlock) {
        // Runs do not nest, so inline content below a run is written beside it, in the run's
        // parent.
        if (Cur->Tag() == u"w:r")
            Cur = Cur->Parent();
    } else if (D == dsTableCell) {
        StartCell();
    }

    if (Tag == u"img") {
        if (!WriteImage())
            return;
    } else if (Tag == u"svg") {
        WriteSvg();
        return;
    } else if (Tag == u"ol" || Tag == u"ul") {
        const TListStyleType Type = Style() ? Style()->ListStyleType() : lstDisc;
        // Set before WriteChildren, so that the list items receive the new number.
        NumId = HtStrToIntDef(AddListNumbering(Doc, Type)->GetAttribute(u"w:numId"), 0);
    } else if (Tag == u"col") {
        AddColumnWidth();
    } else if (Tag == u"a") {
        StartLink();
    }
    WriteChildren();
    Finish();
}

}  // namespace

void ImportHTMLNode(TDOCXDocument* Document, THtXMLNode* Parent, TStyledHTMLNode* Node, THtmlImportData& Data,
                    int NumId)
{
    TNodeImport(Document, Parent, Node, Data, NumId).Run();
}
