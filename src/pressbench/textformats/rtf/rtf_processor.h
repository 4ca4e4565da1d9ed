#pragma once
// The RTF interpreter: reads the token stream, scopes the formatting state
// by groups, sends text to the current destination and dispatches control
// words through one process-wide table of handlers. After Process the
// document ends the last paragraph and section, renders the paragraph
// lists and asks for the document style sheet.

#include "pressbench/dom/ht_fast_string.h"
#include "pressbench/office/word/word_line_height.h"
#include "pressbench/textformats/rtf/rtf_shapes.h"
#include "pressbench/textformats/rtf/rtf_state.h"
#include "pressbench/textformats/rtf/rtf_tokenizer.h"

#include <QHash>
#include <QString>

#include <map>
#include <memory>
#include <vector>

class TRTFDocument;

struct TRTFListLevel
{
    int StartAt = 0;
    int NumberFormat = 0;
    int Justification = 0;
    int Follow = 0;
    int Picture = 0;
};

struct TRTFListStyle
{
    qint64 ListId = 0;
    qint64 TemplateId = 0;
    bool Simple = false;
    qint64 StyleId = 0;
    std::vector<TRTFListLevel> Levels;
};

struct TRTFListOverride
{
    int Id = 0;
    TRTFListStyle* List = nullptr;  // not owned
};

// The level at Index, the last level beyond the end; null without levels.
const TRTFListLevel* RTFListLevelAt(const TRTFListStyle& List, int Index);
// The opening tag of the list that the item P begins, with its marker,
// number and indent; merges P's first-line indent into its margin.
void OpenRTFList(TRTFPara& P, int NumberFormat, TFastString& Out);
// The number format of a list override at a level.
int RTFListFormatAt(const TRTFListOverride& Override, int Level);
int RTFCharsetCodePage(int Charset);
// The code page of a Windows language id; Current when the id is unknown.
int LangCodePage(int Language, int Current);

struct TRTFSecGeom
{
    int Width = 0;
    int Height = 0;
    int Left = 0;
    int Right = 0;
    int Top = 0;
    int Bottom = 0;
    // Distance of the header's top and the footer's bottom from the sheet's
    // edges; Word's half inch unless the section gives its own.
    int HeaderY = 48;
    int FooterY = 48;
};

struct TRTFHFRec
{
    TRTFPara* Marker = nullptr;
    int SectionIndex = 0;
    TRTFDestination* Slots[6] = {};
};

// Exact line spacing and the spacing computed from font metrics.
int RTFLineSpacingRule(int Sl, int SlMult);
double RTFLineHeightPt(int Rule, int Sl, double FontLineHeight);
QString FormatPt(double Points);
qint64 ClampTwips400000(qint64 Value);

class TRTFProcessor
{
public:
    // Groups nested deeper fail the document.
    static constexpr int MaxGroupDepth = 1024;
    // Nested interpretations of one group (fields inside field instructions).
    static constexpr int MaxLoopDepth = 64;

    TRTFProcessor(const QByteArray& Bytes, TRTFDocument* ADocument);
    ~TRTFProcessor();
    TRTFProcessor(const TRTFProcessor&) = delete;
    TRTFProcessor& operator=(const TRTFProcessor&) = delete;

    void Process();
    void RunGroupLoop();
    void SkipGroup();
    // Stops at the group's closing brace.
    void SkipToGroupEnd();
    void PushGroupName();
    void PopGroupName();
    void SetCharStyle(const QString& Name, const QString& Value);
    QString DocumentCSS();

    void FlushText();
    TRTFPara* CurrentPara();
    TRTFPara* NewParagraph();
    void EndParagraph();
    void BeginGroupState();
    void EndGroupState();
    bool TextOnly() const;

    // Sections, headers and footers.
    void ResetSectionProps();
    TRTFSecGeom SectionGeometry() const;
    void SectionBreak();
    // The ending section's content, when it has columns, into a block of
    // that many columns.
    void WrapSectionColumns();
    void CloseLastSection();
    void RenderHeaderFooters();
    void FinishSections();
    QString SectionPaddingStyle(const QString& Name) const;
    QString HeaderFooterRefs(const TRTFHFRec& Rec, bool First) const;

    // Output of paragraph lists.
    void RenderParagraphs(TRTFDestination& Destination, TFastString& Output);
    void TableToHTML(TRTFDestination& Destination, int& Index, TFastString& Output);
    void ResolveLists();

    TRTFDocument* Document;
    TRTFTokenizer Tokenizer;
    std::unique_ptr<TRTFState> State;
    TRTFStack Stack;
    TRTFDestination* Destination = nullptr;

    std::unique_ptr<TRTFMainDestination> Main;
    std::unique_ptr<TRTFInfoDestination> Info;
    std::unique_ptr<TRTFListDestination> ListLabels;
    std::unique_ptr<TRTFHTMLDestination> RawHTML;
    std::unique_ptr<TRTFNoneDestination> None;
    std::vector<std::unique_ptr<TRTFDestination>> HeaderFooters;
    std::unique_ptr<TRTFShapeDestination> Shape;
    // Footnotes, written after the body.
    std::unique_ptr<TRTFDestination> Notes;
    int NoteCount = 0;
    bool NoteMarked = false;
    std::vector<std::unique_ptr<TRTFShapeDestination>> ShapePool;
    TCSSStyleSet ShapeSet;

    QString Pending;
    TRTFPara* OpenPara = nullptr;
    bool ParagraphResetMark = false;
    int PendingListKind = -1;
    bool HyperlinkOpen = false;
    bool PageField = false;
    bool BorderedDivOpen = false;
    // Encapsulated HTML has opened a tag that it has not closed yet.
    bool InsideRawTag = false;

    std::vector<QString> GroupNames;
    QString GroupName;
    int LoopDepth = 0;

    std::map<int, TRTFFont> Fonts;
    std::vector<quint32> Colors;
    std::map<int, std::unique_ptr<TRTFListStyle>> Lists;
    // Lists replaced by a later one of the same id: the overrides read
    // before still point to them.
    std::vector<std::unique_ptr<TRTFListStyle>> ReplacedLists;
    std::map<int, std::unique_ptr<TRTFListOverride>> ListOverrides;
    int DefaultFont = 0;
    int CurrentFont = -1;
    int DocumentCodePage = 0;
    QString BackgroundColor;
    QHash<QString, std::shared_ptr<TRTFState>> Styles;
    QString SavedVerticalAlign;
    QString SavedFontSize;
    TWordLeadFontCache FontMetrics;

    // Tables.
    TRTFPara* RowDefinition = nullptr;
    int CellIndex = 0;
    bool RowDefinitionInProgress = false;
    int TableNesting = 0;

    // Current section.
    int SecWidth = 0;
    int SecHeight = 0;
    int SecMargins[4] = {-1, -1, -1, -1};  // left, right, top, bottom
    int SecHeaderY = -1;
    int SecFooterY = -1;
    int BreakKind = 0;
    int SecColumns = 1;
    int SecColumnGap = 720;  // twips
    bool SecLineBetween = false;
    TRTFSecGeom FirstGeometry;
    bool FirstRecorded = false;
    TRTFSecGeom LastWritten;
    bool SectionsDiffer = false;
    TRTFPara* SectionMarker = nullptr;
    int SectionMarkerIndex = 0;
    std::vector<TRTFSecGeom> SectionGeometries;
    struct TSectionStart
    {
        TRTFPara* Marker;
        int Section;
        int TokenizerSection;
    };
    std::vector<TSectionStart> SectionStarts;
    struct THFMarker
    {
        TRTFPara* Marker;
        int Section;
    };
    std::vector<THFMarker> HFMarkers;
    std::vector<std::pair<QString, QString>> PaddingStyles;
    std::vector<TRTFHFRec> HFRecs;
    TRTFDestination* HFSlots[6] = {};
    bool HFFilled[6] = {};
    std::size_t HFParaCount = 0;
    int HFSectionIndex = 0;

    // Handlers: one per control word or family.
    void IgnoreWord() {}
    void CharToggle();
    void FontSize();
    void FontWord();
    void ColorWord();
    void Subscript();
    void DefaultFontWord();
    void AnsiCodePage();
    void SpecialChar();
    void BulletWord();
    void BorderSide();
    void BorderStyle();
    void BorderColor();
    void ParagraphShading();
    void CellShading();
    void CellEndWord();
    void CellBoundary();
    void CellWidthWord();
    void CellVerticalAlign();
    void InTableWord();
    void TableNestingWord();
    void FirstIndent();
    void ListLevelWord();
    void OldListWord();
    void OldListBullet();
    void ReadFontTable();
    void ReadColorTable();
    void ReadListTable();
    void InfoWord();
    void HtmlTagWord();
    void FieldInstruction();
    void FieldResult();
    void PageNumberWord();
    void FootnoteWord();
    void FootnoteMark();
    void SetPaperSize();
    void ResetSectionOnSectd();
    void SetSectionProp();
    void StartSection();
    void HeaderFooterWord();
    void BeginRowDefinition();
    void EndRow();
    void SetLastRow();
    void SetRowAlignment();
    void SetRowGeometry();
    void PictureWord();
    void ShapePictureWord();
    void BackgroundWord();
    void EmbeddedObjectPlaceholder();
    void BeginShapeInstance();
    void SetShapeEdge();
    void SetShapeWrap();
    void SetShapeAnchor();
    void ReadShapeProperty();

    TRTFShapeDestination* AcquireShapeDestination();
    void SaveParagraphContext(TRTFShapeDestination& D);
    void RestoreParagraphContext(TRTFShapeDestination& D);
    // The style of a shape's text box; Reserved is the height it keeps in
    // the text flow, -1 for none.
    QString ShapeStyle(TRTFShapeDestination& D, int& Reserved);
    void SkipWholeGroup();
    // Interprets the group of the current token into Into and returns to
    // the destination, open paragraph and state from before it.
    void RunNestedGroup(TRTFDestination& Into, bool EndOpenParagraph);
    void ResetParagraph();
    void EndParagraphWord();
    void SetAlignment();
    void SetSpacing();
    void AddTabStop();
    void PageBreak();
    void PageBreakBefore();
    void LineBreak();
    void Tab();
    void SetDocumentMargin();
    void SetLineSpacing();
    void SetLineMultiple();
    void ResetCharacter();
    void SetDirection();
    void SetDecoration();
    void RaiseText();
    void SetSubSuper();
    void ClearSubSuper();
    void InsertQuote();
    void SetLanguage();
    void SetUnicodeSkip();
    void SetListOverride();
    void ReadListOverrideTable();
    void ReadStyleSheet();
    void ApplyParagraphStyle();
    void SkipLabelGroup();

    void SetCodePage(int CodePage);
    double FontLineHeight(const QString& Family, double SizePt);
    // The line height of the text about to be flushed; 0 for none.
    double RunLineHeight();
    void ApplyLineSpacing();
    QString CurrentFontName() const;

private:
    void ReadFontEntry();
    void ReadListEntry();
    void ReadListLevel(TRTFListLevel& Level);
    void ReadListOverride();
    // A table group of braced entries, each read by ReadEntry.
    void ReadEntryTable(void (TRTFProcessor::*ReadEntry)());
    // The current row-definition paragraph, made when there is none.
    void NewRowDefinition();
    void ReadStyleEntry();
    void EndConsumedGroup();
    void ReadPicture();
    void AddHeaderFooterPara(std::unique_ptr<TRTFPara> Marker);
    TRTFCellProp* CurrentCellProp();
    bool ValidColor(qint64 Index) const { return Index >= 0 && Index < qint64(Colors.size()); }
};

// The span of a SYMBOL field instruction.
QString SymbolFieldHtml(const QString& Instruction);
// The opening a element of a HYPERLINK field instruction.
QString HyperlinkStartTag(const QString& Instruction);
