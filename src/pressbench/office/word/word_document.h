#pragma once
// The binary Word reader: Word 97 and later in full, Word 6 and Word 95 as
// preformatted text, and the text of Word 2 files. The reading steps live in
// the units beside this one; they share this document's tables and output
// tree.

#include "pressbench/css/css_style_set.h"
#include "pressbench/office/base/converter_registry.h"
#include "pressbench/office/base/office_art_shapes.h"
#include "pressbench/office/base/office_document.h"
#include "pressbench/office/word/word_fib.h"
#include "pressbench/office/word/word_fields.h"
#include "pressbench/office/word/word_footnotes.h"
#include "pressbench/office/word/word_frames.h"
#include "pressbench/office/word/word_headers_footers.h"
#include "pressbench/office/word/word_line_height.h"
#include "pressbench/office/word/word_lists.h"
#include "pressbench/office/word/word_sections.h"
#include "pressbench/office/word/word_styles_runs.h"
#include "pressbench/office/word/word_text.h"

#include <QDateTime>
#include <QLocale>
#include <QRect>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QBuffer;
class THtmlNode;
class TStyleIndexer;
struct TWordStoryCall;

class TWordDocument : public THtOfficeBinaryDocument
{
    HT_OFFICE_DOCUMENT_CLASS(TWordDocument)

public:
    static constexpr bool TextOnlySupport = true;

    TWordDocument();
    ~TWordDocument() override;

    void Parse() override;
    void GetText(QString& Text, const THtTextCallback& OnText) override;
    void GetFontName(int Index, QString& Name) override;
    int PartCount() override { return 0; }
    bool FixedLayout() override { return false; }
    void GetStyles(QString& CSS) override;
    const TOfficeImage* ImageData(int Index) override;
    void GetTextBlock(int Id, TOfficeText& AText) override;
    void GetImageBytes(const QString& Name, QByteArray& Bytes) override;

    // --- the file
    TWordFib Fib;
    unsigned CodePage = 0;
    std::unique_ptr<QBuffer> TableStream;
    QBuffer& GetDataStream();
    TWordText Text;

    // --- formatting tables
    std::vector<TWordFont> FontTable;
    TWordStyleSheet StyleSheet;
    std::vector<TWordPara> ParaRuns;
    std::vector<TWordPara> CharRuns;
    std::vector<std::unique_ptr<TWordParaStyle>> PropertyObjects;
    bool HasDeletedText = false;

    // --- sections
    std::vector<TWordSection> Sections;
    bool NumberingRestarts = false;
    bool HasEvenMarginSections = false;
    int MarginLeftPx = 16;
    int MarginTopPx = 16;
    int MarginRightPx = 16;
    int MarginBottomPx = 16;

    // --- document settings (DOP)
    bool FacingPages = false;
    bool DopRead = false;
    int DefaultTabTwips = 0;
    bool MirrorMargins = false;
    bool GutterAtTop = false;

    // --- state the property converters read
    bool SmallCapsAsVariant = false;
    bool NoToggleOff = false;
    bool BaseTogglesValid = false;
    bool BaseBold = false;
    bool BaseItalic = false;
    bool BaseShadow = false;
    bool BaseCaps = false;
    bool BaseHidden = false;
    // Header and footer stories, frames and wrapped tables.
    bool HeaderFooterMode = false;
    bool FooterMode = false;
    bool EvenPageStory = false;
    int FrameRunLength = 0;
    int HeaderDistancePx = 0;
    int HeaderTopMarginPx = 0;
    int HeaderLeftMarginPx = 0;
    int HeaderBottom = 0;
    int HeaderPageWidthPx = 0;
    int HeaderPageHeightPx = 0;
    int HeaderBottomMarginPx = 0;
    int ColumnShift = 0;
    QString WrapPin;
    QString WrapDrop;

    // --- output
    std::unique_ptr<TStyleIndexer> StyleIndexer;
    QString DocumentCss;
    std::unique_ptr<THtmlNode> Root;
    THtmlNode* Current = nullptr;
    THtmlNode* BodyRoot = nullptr;
    std::unique_ptr<THtHeaderFooterList> Headers;
    std::unique_ptr<THtHeaderFooterList> Footers;
    bool InMainStory = false;
    // Lead-font metrics by lower-cased family, invalid results included.
    TWordLeadFontCache LeadFonts;

    // --- story conversion (word_story.cpp)
    // Start and end CPs of a paragraph run or character run.
    struct TCpSpan
    {
        qint64 Start = 0;
        qint64 End = 0;  // exclusive
    };
    std::vector<TCpSpan> ParaCps;
    std::vector<TCpSpan> RunCps;
    const TWordPropertyList* ParagraphCharDefaults = nullptr;
    const TWordPropertyList* RunProps = nullptr;  // of the run being written
    bool HiddenRun = false;
    bool LastRunOfParagraph = false;
    int ScriptClass = 0;
    int CurrentSection = -1;
    bool StoryEndMode = false;
    bool UsesTabs = false;
    bool BehindText = false;
    qint64 RunId = 0;
    qint64 LastRunId = -1;
    QString LastRunClass;
    void ParagraphsToHTML(int First, int Last);
    void CPRangeToHTML(qint64 StartCp, qint64 EndCp);
    // Leaves the open frame; a frame of nothing but blanks and pictures that
    // would keep its height in the flow is collapsed.
    void CloseFrame(const TWordStoryCall& Call);
    QString ParagraphText(int Index) const;
    QString CpText(qint64 StartCp, qint64 EndCp) const;
    bool HasComplexScript();
    int MainStoryLength() const;
    // The first character run that ends after Cp (runs are in CP order).
    std::vector<TCpSpan>::const_iterator FirstRunOver(qint64 Cp) const;

    // --- runs (word_runs.cpp)
    void WriteRunText(const QString& AText, qint64 StartCp, TCSSStyleSet& Set, int RunIndex);
    bool ParagraphOrRunWord(quint16 Sprm, quint16& Value) const;
    bool ParagraphOrRunToggle(quint16 Sprm) const;

    // --- fields and special characters (word_fields.cpp)
    std::vector<TWordField> Fields;
    int NumPagesField = 0;
    QString NumPagesText;
    std::function<QDateTime()> Clock = [] { return QDateTime::currentDateTime(); };
    QLocale DateLocale = QLocale::system();
    void HandleSpecialChar(QChar Character, qint64 Cp, int RunIndex);
    void ApplyNumPages(THtmlNode* Element);

    // --- tables (word_tables.cpp)
    void SyncTableDepth(TWordStoryCall& Call, int Depth, bool CellEnd, bool RowEnd);
    void EndTableRow(TWordStoryCall& Call, int Depth, const TWordPropertyList& Row);
    void FinishTable(THtmlNode* Table);
    // A positioned table of a page header that spans the text width is
    // given its grid width and the header's reach.
    void FitHeaderTable(THtmlNode* Table, double GridWidth);
    // A framed paragraph Para of a table row at Depth: its frame style goes
    // to the table unless the table already flows.
    void FrameTableRow(TWordStoryCall& Call, int Para, int Depth, const TWordPropertyList& Props);
    // A positioned table that can stay in the flow, and its new style.
    bool FloatingTableInFlow(THtmlNode* Table, double GridWidth, QString& Style) const;

    // --- lists (word_lists.cpp)
    std::vector<TWordListFormat> ListFormats;
    std::vector<TWordListLevel> ListLevels;
    std::vector<TWordListOverrideData> ListOverrides;
    std::vector<TWordListStackItem> ListStack;
    void ReadLists();
    void OpenListItem(const TWordPropertyList& Para, bool& Numbered);
    void MoveOutOfList();
    const TWordListLevel* ListLevel(int Override, int Level) const;
    QString ListLabelText(int Override, int Level) const;
    QString ListMarkerCss() const;
    // The level record of the numbered item being written, its label span
    // when the label was written inline, and the item whose class took its
    // first run's class, with the class it had before.
    const TWordListLevel* ItemLevel = nullptr;
    THtmlNode* ListLabelSpan = nullptr;
    THtmlNode* MergedListItem = nullptr;
    QString MergedListItemClass;
    // (word_list_labels.cpp)
    void WideListLabel(const TWordStoryCall& Call, const TWordPropertyList& Used, const TWordPropertyList& Stored,
                       bool CellEnd, int Depth);
    void MergeListItemClass(THtmlNode* Item, const QString& RunClass);
    // An item that starts with its label span and a run span with a class.
    void MergeLabelledItemClass(THtmlNode* Item);
    // A list item that takes no class from the stretches of a run split by
    // script or small capitals, then the run's class as a whole.
    struct TListItemHold
    {
        THtmlNode* Item = nullptr;
        QString Class;
        TCSSStyleSet Set;
    };
    THtmlNode* ClassHoldItem = nullptr;
    TListItemHold HoldListItemClass(bool Applies, const TCSSStyleSet& Set);
    void ReleaseListItemClass(TListItemHold& Hold);

    // --- footnotes (word_footnotes.cpp)
    std::vector<TWordFootnote> Footnotes;
    void ReadFootnotes();
    int FootnoteAt(qint64 StartCp, qint64 EndCp) const;
    bool FootnoteToHTML(THtmlNode* Span, int Index);

    // --- headers, footers and section markers (word_headers_footers.cpp)
    std::vector<TWordSectionStories> StorySlots;
    std::vector<TWordSectionSlots> SectionSlots;
    bool ObjectOnlyStory = false;
    int HeaderRightEdge = 0;
    int HeaderReach = 0;
    void ReadHeadersFooters();
    // A framed paragraph of the header story in that range reaches below
    // the section's top margin into the body.
    bool HeaderFrameReachesBody(qint64 StartCp, qint64 EndCp, const TWordSection& S) const;
    // The bottom (px) of a header paragraph's frame that reaches below the
    // section's top margin into the body; -1 when it does not.
    int HeaderFrameBottom(const TWordPropertyList& Para, const TWordSection& S) const;
    int HeaderSection = -1;  // whose geometry the header being made uses
    void AddSectionSlots(THtmlNode* Node, int Section);
    void AddSectionPlaceholders(THtmlNode* Node, int Section);
    void SectionPageNumberAttrs(THtmlNode* Node, int Section);
    void SectionEvenMarginsAttr(THtmlNode* Node, int Section);

    // --- frames, pictures and text boxes (word_frames.cpp)
    std::vector<TWordFloatPic> FloatPics;
    std::vector<TWordTextBox> TextBoxes;
    int MainTextBoxCount = 0;
    std::vector<TWordPicture> Pictures;
    std::vector<TOfficeImage> PictureStore;
    TOfficeArtShapes Shapes;
    // An empty drawn shape of this document (an OfficeArt shape).
    virtual std::unique_ptr<TOfficeArtShapeBase> NewShape();
    int TextBoxDepth = 0;
    int LastTextBlock = -1;
    void ReadTextBoxes();
    void ReadDrawingGroup();
    // Anchors take the relations their shapes' properties hold.
    void TakeShapeRelations();
    bool TextBoxToHTML(qint64 AnchorCp);
    bool DrawnObjectToHTML(qint64 Cp, bool InFlow);
    void InlinePictureToHTML(quint32 Offset);
    // The picture an OLE object of the "ObjectPool" storage "_" + Id keeps
    // in its "\x03META" stream (a metafile picture); False when there is
    // none.
    bool OleObjectPictureToHTML(quint32 Id);
    void PictureToHTML(const QByteArray& Bytes, const QString& Type, const QRect& Crop, const QString& Name, int Height,
                       int Width);
    // The paragraph being written holds nothing but drawn-object anchors.
    bool OnlyDrawnObjects = false;

    // --- float placement (word_floats.cpp)
    struct TFloatWalk
    {
        enum
        {
            Flow,
            Cell,
            Header,
            Positioned
        } Result = Flow;
        bool Rtl = false;
        int LeftSum = 0;  // margins and paddings of the ancestors, px
        int RightSum = 0;
        int PaddingLeft = 0;  // of the page header or footer
        int PaddingRight = 0;
    };
    TFloatWalk WalkFloatAncestors() const;
    // The side (1 left, 2 right) and margin of an object at X px of Width
    // px floating from Current; false when it cannot float.
    bool FloatPosition(double X, double Width, int HorzRelation, const TOfficeArtShapeBase* Shape, double& Margin,
                       int& Side) const;
    QString FloatCss(double X, int WrapSide, const TOfficeArtShapeBase* Shape, double Margin, int Side, double Height,
                     double Top) const;
    QString FloatBottomMargin(double Top, double Height, const TOfficeArtShapeBase* Shape) const;
    // Current is the first block of a table cell.
    bool CurrentOpensCell() const;
    double ClampTopInCell(double Top) const;
    double EstimatedLineHeight() const;

    THtmlNode* AddElement(const QString& Tag);
    void SetCurrent(THtmlNode* Element) { Current = Element; }
    // Deletes Node from its parent's children.
    void DeleteStoryNode(THtmlNode* Node);
    void AddPlainText(const QString& AText);

    // --- formatting tables (word_styles_runs.cpp)
    void ReadFontTable();
    void ReadStyleSheet(quint32 Position, quint32 Size);
    void ReadParaRuns(quint32 Position, quint32 Size);
    void ReadCharRuns();
    int StyleByIstd(int Istd) const;
    int DefaultFontSize() const;
    bool NeedsDefaultSize() const;
    void AddDefaultSize(TWordPropertyList& List) const;
    // The CSS font-family list of a font-table entry.
    QString FontFamilyCss(int Index) const;
    // The style sheet's default font for the document's script; -1 outside
    // the font table.
    int DefaultFontIndex() const;

    // --- sections (word_sections.cpp)
    void ReadSections(quint32 Position, quint32 Size);
    bool HasRealColumns(int Index) const;
    bool ContinuousMarginDelta(int Index, int& Left, int& Right) const;
    void WriteColumnBounds(int Previous, int Next);
    void FinishColumns();

    // --- line height (word_line_height.cpp)
    void ApplyExtraLeading(THtmlNode* Element);

private:
    void ParseWord2Text();
    void ParseCompound();
    void ReadDop();
    void BuildDocumentCss();
    void StartBody();
    void WriteWord6Body();
    void AssembleEffective(TWordParaStyle& Object) const;
    void IndexStoryPositions();
    void WriteTextChunk(const QString& Chunk, TCSSStyleSet& Set);
    void WriteScriptChunk(const QString& Chunk, TCSSStyleSet& Set);
    void WriteSmallCaps(const QString& Chunk, TCSSStyleSet& Set, bool LastOfParagraph);
    void FieldBegin();
    void FieldSeparator();
    void FieldEnd();
    TWordPageHeaderFooter* NewHeaderFooter(int StorySection, int Slot, int Kind, const QString& Selector,
                                           qint64 StartCp, qint64 EndCp, int GeometrySection, bool EmptyText);
    void BuildSectionSlotLists();
    int HasComplexScriptCache = -1;

    std::unique_ptr<QBuffer> FDataStream;
};

// The converter registered for "DOC".
class TDOCConverterInt : public TOfficeConverterInt<TWordDocument>
{};
