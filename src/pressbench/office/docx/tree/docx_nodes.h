#pragma once
// The DOCX element tree: every WordprocessingML element of the main part and
// of the header and footer parts becomes a node whose class comes from its
// tag (the tag table filled by RegisterDOCXElementClasses). A class renders
// its element to HTML and to plain text, asking the DOCX document for
// styles, numbering, relationships and the running state of the body.

#include "pressbench/css/css_properties.h"
#include "pressbench/css/css_style_set.h"
#include "pressbench/dom/ht_fast_string.h"
#include "pressbench/dom/xml_node.h"

#include <QString>

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class TDOCXDocument;
class TDOCXNumbering;
class TOORelations;
class TDOCXBrNode;
class TDOCXRNode;
class TDOCXTableRowNode;
class TDOCXTableCellNode;
class TBaseElementStyle;

class TDOCXNode : public THtXMLNode
{
    HT_NODE_CLASS(TDOCXNode)

public:
    THtNodeClass GetElementClass(const QString& Tag, THtNode* ARoot = nullptr) override;

    virtual QString StyleId() const { return QString(); }
    virtual void SetStyleId(const QString&) {}
    // The tag object of the tree's root.
    TDOCXDocument* Document() const;
    // The children's HTML in order.
    virtual void AsHTML(TFastString& AOut);
    virtual void AsText(TFastString& AOut);
    using THtXMLNode::Delete;
    // Removes the node from its parent and frees it.
    virtual void Delete();

    // The "w:style" of StyleId, looked up once while found.
    THtXMLNode* StyleNode();
    bool InHeader() const { return HasAncestorTag(u"w:hdr"); }
    bool InFooter() const { return HasAncestorTag(u"w:ftr"); }
    static void ParseStyle(const THtXMLNode* PX, TCSSStyleSet& Style, bool IsPara, TDOCXDocument* Document);

    // The child with that tag; when missing, a new one of the tag's class is
    // inserted as the first child.
    THtXMLNode* ChildOrNewFirst(const QString& ChildTag);

protected:
    void ChildrenHTML(TFastString& AOut);
    void ChildrenText(TFastString& AOut);
    // The element at Path below the node, else below its style element.
    THtXMLNode* OwnOrStyleNode(QStringView Path);

private:
    bool HasAncestorTag(QStringView Tag) const;
    THtXMLNode* FStyleNode = nullptr;
};

// "w:document" and "w:body": parsing stops at the document's element and
// page limits, and a misnested end tag ends the usable input.
class TDOCXRootNode : public TDOCXNode
{
    HT_NODE_CLASS(TDOCXRootNode)

public:
    void ParseElement(THtmlParser* P) override;

private:
    void ParseBody(THtmlParser* P);
};

// Raises EHtXML "Tag order error: /%s expected, /%s found at position %d".
[[noreturn]] void RaiseTagOrderError(const QString& Expected, const QString& Found);

struct TDOCXIndents
{
    double Start = 0;
    double Before = 0;
    double End = 0;
    double After = 0;
};

struct TDOCXFontStyles
{
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    bool operator==(const TDOCXFontStyles&) const = default;
};

struct TDOCXTabStop
{
    QString Kind;
    int Position = 0;
    bool Cleared = false;
};

class TDOCXPNode : public TDOCXNode
{
    HT_NODE_CLASS(TDOCXPNode)

public:
    TCSSStyleSet ParaStyle;
    TCSSStyleSet MarkStyle;
    std::vector<TDOCXTabStop> TabList;

    QString StyleId() const override;
    void SetStyleId(const QString& Value) override;
    void AsHTML(TFastString& AOut) override;
    void AsText(TFastString& AOut) override;

    QString HTMLTag();
    bool IsEmpty() const;
    bool IsNumbered();
    int NumId();
    int ListLevel();
    TDOCXNumbering* Numbering();
    THtXMLNode* ListProps();
    THtXMLNode* Props();
    THtXMLNode* FrameProps();
    QString RunsText() const;
    double ParagraphFontSize();
    TDOCXIndents ParagraphIndentsPx();
    // The offset (px, from the start indent) of the Index-th tab.
    int TabOffset(int Index);
    bool HasBorderStyle();
    bool SameBorders(TDOCXPNode* Other);
    bool ContextualSpacing();
    static QString FramePropsCss(const THtXMLNode* FramePr, const TDOCXDocument* Document);

    // Writer side: lengths in px, colours ARGB (0: none).
    TDOCXBrNode* AddLineBreak(bool ColumnBreak);
    TDOCXRNode* AddSpan();
    void SetAlignment(THAlign Align);
    quint32 Shading() const { return 0; }
    void SetShading(quint32 Color);
    void SetNumId(int Value);
    void SetListLevel(int Value);
    void SetIndentSpacing(const TDOCXIndents& Indents);
    // Indents, spacing, shading and alignment from an HTML element's style;
    // the enclosing blocks' margins and padding add to the start indent.
    void ApplyHTMLParaStyle(TBaseElementStyle& Style);

private:
    THtXMLNode* NumPr();
    THtXMLNode* BorderGroup();
    QString BorderSignature();
    void WriteLists(TFastString& AOut, bool& Numbered);
};

class TDOCXRNode : public TDOCXNode
{
    HT_NODE_CLASS(TDOCXRNode)

public:
    TCSSStyleSet Style;
    bool SymbolFont = false;

    QString StyleId() const override;
    void SetStyleId(const QString& Value) override;
    void AsHTML(TFastString& AOut) override;
    THtXMLNode* Props();
    // Raises EHtOfficeFileCorrupted outside a paragraph.
    TDOCXPNode* Para() const;
    bool WebHidden() const;

    // Writer side: the run's formatting (own properties over its style's)
    // and setters that write run properties.
    void ComputeRunStyle();
    QString RunFontFamily();
    quint32 RunHighlightColor();
    quint32 RunColor();
    double RunFontSize();
    TDOCXFontStyles RunFontStyles();
    void SetRunHighlight(quint32 Color);
    void SetRunColor(quint32 Color);
    void SetRunFont(const QString& Name);
    void SetRunFontSize(double Size);
    void SetRunFontStyles(const TDOCXFontStyles& Wanted);
    void SetVerticalAlign(TVAlign Value);
    void AddLineBreak();
    // Writes the properties of an HTML element's style that the run does
    // not already have.
    void ApplyHTMLSpanStyle(TBaseElementStyle& Style);

private:
    // The first of the paths found under the own "w:rPr", then the style's.
    const THtXMLNode* RunProperty(std::initializer_list<QStringView> Paths);
};

// The border name of a CSS line style.
QString LineStyleToDocxBorder(int LineStyle);
// Replaces the run's text; CR-separated lines become "w:t" elements with
// "w:br" between them.
void SetDOCXRunText(TDOCXRNode* Run, const QString& Text);

class TDOCXTNode : public TDOCXNode
{
    HT_NODE_CLASS(TDOCXTNode)

public:
    void AsHTML(TFastString& AOut) override;
    void AsText(TFastString& AOut) override;
};

class TDOCXInstrNode : public TDOCXTNode
{
    HT_NODE_CLASS(TDOCXInstrNode)

public:
    void ParseElement(THtmlParser* P) override;
    void AsHTML(TFastString& AOut) override;
};

class TDOCXSDTNode : public TDOCXNode
{
    HT_NODE_CLASS(TDOCXSDTNode)

public:
    void AsHTML(TFastString& AOut) override;
};

// Converts an imported chunk (part name and bytes) into HTML; false when it
// cannot. The host assigns one; nothing is rendered without it.
using TDocxAltChunkConverter = std::function<bool(const QString& PartName, const QByteArray& Bytes, QString& Html)>;
extern TDocxAltChunkConverter DocxAltChunkConverter;
extern thread_local int AltChunkDepth;

class TDOCXAltChunkNode : public TDOCXNode
{
    HT_NODE_CLASS(TDOCXAltChunkNode)

public:
    void AsHTML(TFastString& AOut) override;
};

class TDOCXTableNode : public TDOCXNode
{
    HT_NODE_CLASS(TDOCXTableNode)

public:
    QString CellStyle;
    QString CellClass;
    quint8 BidiState = 0;
    quint8 AlignState = 0;

    QString StyleId() const override;
    void SetStyleId(const QString& Value) override;
    void AsHTML(TFastString& AOut) override;

    bool BidiVisual();
    int AlignJc();
    bool TextBand(float& ABand);
    QString JcMargin();
    QString TableWidth() const;
    bool CompatShift(float& AShift);
    QString StoryGridWidth();
    QString BodyGridWidth();
    bool UseHBand() const;
    bool UseVBand() const;
    int GridColumnCount() const;
    float TableIndent();
    float CellMarginTop() { return CellMargin(u"top"); }
    float CellMarginLeft() { return CellMargin(u"left"); }
    float CellMarginRight() { return CellMargin(u"right"); }
    float CellMarginBottom() { return CellMargin(u"bottom"); }
    TDOCXTableRowNode* AddRow();
    // ColWidth in px; 0 writes a column without width.
    void AddColumn(float ColWidth);
    // Row indexes and cell grid columns, filled once per render so that
    // large tables stay linear.
    std::unordered_map<const THtNode*, int> RowIndex;
    std::unordered_map<const THtNode*, int> CellColumn;

private:
    void IndexGrid();
    float CellMargin(QStringView Side);
    QString GridWidth(bool Body);
    void ApplyZeroCellMargins(TCSSStyleSet& S);
    bool CellsOverrideMargin(QStringView Side) const;
    void SplitCellPadding(TCSSStyleSet& S, QString& P);
};

class TDOCXTableRowNode : public TDOCXNode
{
    HT_NODE_CLASS(TDOCXTableRowNode)

public:
    void AsHTML(TFastString& AOut) override;
    QString Height() const;
    int Row() const;
    int SkippedColumns() const;
    THtXMLNode* CellAtColumn(int N) const;
    TDOCXTableCellNode* AddCell();
};

class TDOCXTableCellNode : public TDOCXNode
{
    HT_NODE_CLASS(TDOCXTableCellNode)

public:
    quint8 CellAlign = 0;

    void AsHTML(TFastString& AOut) override;
    bool VMerged() const;
    bool IsMergeRestart() const;
    int GridSpan() const;
    int Column() const;

    // Writer side: "w:tcPr" and the properties inside it.
    THtXMLNode* Props() { return ChildOrNewFirst(QStringLiteral("w:tcPr")); }
    // Borders, shading, vertical alignment and margins of an HTML cell.
    void ApplyHTMLCellStyle(TBaseElementStyle& Style);
    void SetGridSpan(int N);
    void SetShading(quint32 Color);
    void SetVerticalAlign(TVAlign Value);
    void SetCellMargins(float Start, float Top, float End, float Bottom);
    void SetBorder(const QString& Side, int LineStyle, quint32 Color, float Width);
};

// A table property at Path: the table's own, else its style's, else the
// style's base style's.
THtXMLNode* FindTableProperty(TDOCXTableNode* Table, QStringView Path);
// The padding declarations of the default table style's cell margins.
QString DefaultTableCellMarginsCss(const TDOCXDocument* Doc);
// The last declaration Name of a declaration text as px (-1 when its value
// is no px or pt length); false when there is none.
bool CssDeclPx(const QString& Css, const QString& Name, double& Value);

void SetDOCXCellMergeRestart(TDOCXTableCellNode* Cell);
// Writes "w:tblPr/w:tblW" from a CSS width ("50%", "auto", "12pt", px).
void SetDOCXTableWidth(TDOCXTableNode* Table, const QString& Width);

class TDOCXBrNode : public TDOCXNode
{
    HT_NODE_CLASS(TDOCXBrNode)

public:
    void AsHTML(TFastString& AOut) override;
    bool IsBeforeSectionBreak() const;
};

// "w:object": an embedded object of a run.
class TDOCXShapeNode : public TDOCXNode
{
    HT_NODE_CLASS(TDOCXShapeNode)

public:
    void AsHTML(TFastString& AOut) override;
};

class TDOCXSectionNode : public TDOCXNode
{
    HT_NODE_CLASS(TDOCXSectionNode)

public:
    bool FirstSection = false;

    void ParseElement(THtmlParser* P) override;
    void AsHTML(TFastString& AOut) override;
};

// The section after Section in the document's section list; null for the
// last and for a node not in the list.
THtXMLNode* NextSection(const THtXMLNode* Section);
int SectionMeasurePx(const QString& Text);
// The document's page margins from the section's "w:pgMar" (0 without it).
void TakeSectionMargins(TDOCXDocument& Doc, const THtXMLNode* Section);
// A section of more than one column sets its content in a block of that
// many columns: opened where the section begins, closed where it ends.
void OpenSectionColumns(TDOCXDocument& Doc, const THtXMLNode* Section, TFastString& AOut);
void CloseSectionColumns(TDOCXDocument& Doc, TFastString& AOut);

enum THtHeaderFooterPageType
{
    hfpNone,
    hfpDefault,
    hfpFirst,
    hfpEven,
    hfpOdd
};

class TDOCXHeaderFooterNode : public TDOCXNode
{
    HT_NODE_CLASS(TDOCXHeaderFooterNode)

public:
    TDOCXHeaderFooterNode();
    ~TDOCXHeaderFooterNode() override;

    std::unique_ptr<THtXMLNode> PartTree;
    std::unique_ptr<TOORelations> PartRelations;

    void AsHTML(TFastString& AOut) override;
    void Delete() override;
    bool IsHeader() const { return Tag() == u"w:headerReference"; }
    THtHeaderFooterPageType PageType() const;
    QString FileName() const;
    QString RelsFileName() const;
    THtXMLNode* Part();
    TOORelations* Relations();
};

class TDOCXBookmarkNode : public TDOCXNode
{
    HT_NODE_CLASS(TDOCXBookmarkNode)

public:
    void AsHTML(TFastString& AOut) override;
    QString Text() const;
    QString BookmarkId() const { return GetAttribute(u"w:id"); }
    QString BookmarkName() const { return GetAttribute(u"w:name"); }
};
// The anchor of a bookmark name, escaped.
void WriteBookmarkAnchor(const QString& Name, TFastString& AOut);

class TDOCXFieldNode : public TDOCXNode
{
    HT_NODE_CLASS(TDOCXFieldNode)

public:
    QString Instruction;

    void ParseElement(THtmlParser* P) override;
    void AsHTML(TFastString& AOut) override;
};

// The clock of DATE fields; tests replace it.
extern std::function<double()> DocxFieldClock;

class TDOCXTextInputNode : public TDOCXNode
{
    HT_NODE_CLASS(TDOCXTextInputNode)

public:
    void AsHTML(TFastString& AOut) override;
};

class TDOCXHyperlinkNode : public TDOCXNode
{
    HT_NODE_CLASS(TDOCXHyperlinkNode)

public:
    void AsHTML(TFastString& AOut) override;
};

class TDOCXCommentNode : public TDOCXNode
{
    HT_NODE_CLASS(TDOCXCommentNode)

public:
    void AsHTML(TFastString& AOut) override;
    QString Text() const;
    QString CommentId() const { return GetAttribute(u"w:id"); }
};

// A footnote or endnote reference: a footnote's text goes where the page
// layout places footnotes, an endnote's after the body, behind its mark.
class TDOCXNoteReferenceNode : public TDOCXNode
{
    HT_NODE_CLASS(TDOCXNoteReferenceNode)

public:
    void AsHTML(TFastString& AOut) override;
    bool IsEndnote() const { return Tag() == u"w:endnoteReference"; }
};

// The mark at the start of an endnote's own text.
class TDOCXEndnoteMarkNode : public TDOCXNode
{
    HT_NODE_CLASS(TDOCXEndnoteMarkNode)

public:
    void AsHTML(TFastString& AOut) override;
};

class TDOCXChartNode : public TDOCXNode
{
    HT_NODE_CLASS(TDOCXChartNode)

public:
    void AsHTML(TFastString& AOut) override;
};

// Office Math: each class writes one MathML element around its children.
class TDOCXMathNode : public TDOCXNode
{
    HT_NODE_CLASS(TDOCXMathNode)

public:
    void AsHTML(TFastString& AOut) override;
};
class TDOCXMSsubNode : public TDOCXNode
{
    HT_NODE_CLASS(TDOCXMSsubNode)

public:
    void AsHTML(TFastString& AOut) override;
};
class TDOCXMSsupNode : public TDOCXNode
{
    HT_NODE_CLASS(TDOCXMSsupNode)

public:
    void AsHTML(TFastString& AOut) override;
};
class TDOCXMFNode : public TDOCXNode
{
    HT_NODE_CLASS(TDOCXMFNode)

public:
    void AsHTML(TFastString& AOut) override;
};
class TDOCXMENode : public TDOCXNode
{
    HT_NODE_CLASS(TDOCXMENode)

public:
    void AsHTML(TFastString& AOut) override;
};
class TDOCXMSubNode : public TDOCXNode
{
    HT_NODE_CLASS(TDOCXMSubNode)

public:
    void AsHTML(TFastString& AOut) override;
};
class TDOCXMRowNode : public TDOCXNode
{
    HT_NODE_CLASS(TDOCXMRowNode)

public:
    void AsHTML(TFastString& AOut) override;
};
class TDOCXMRNode : public TDOCXNode
{
    HT_NODE_CLASS(TDOCXMRNode)

public:
    void AsHTML(TFastString& AOut) override;
};
class TDOCXMTNode : public TDOCXNode
{
    HT_NODE_CLASS(TDOCXMTNode)

public:
    void AsHTML(TFastString& AOut) override;
};

// Fills the tag table; once at start-up.
void RegisterDOCXElementClasses();
// Appends the HTML of a node of the tree; nothing for a node of another class.
void RenderDOCXNode(THtXMLNode* Node, TFastString& Out);
// Frees the list-label measuring fonts; at shut-down, before the locks go.
void ReleaseMeasuringFonts();

// The index of Node among its parent's children, -1 without a parent. The
// children are rendered in order, so the index of the last look-up per
// parent answers most calls at once.
int DocxChildIndex(const THtNode* Node);
// The sibling before or after Node; null at either end.
THtNode* DocxSibling(const THtNode* Node, int Offset);

// Small shared helpers of the node classes.
QString DocxEscaped(const QString& Text);
// Writes ' Name="escaped value"'.
void DocxAttr(TFastString& AOut, QStringView Name, const QString& Value);
