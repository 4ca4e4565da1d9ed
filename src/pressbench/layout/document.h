#pragma once
// THtDocument: the root element of the layout engine. It owns the element
// tree, the document style sheet and the scratch lists of the style pass,
// and keeps the interaction state that elements clear when they go.
//
// Where the members live: document.cpp (construction, the canvas class,
// order keys, events and the clean-up of references to a destroyed
// element), document_parse.cpp (Parse with the quirks decision, loading,
// root normalisation), document_sheets.cpp (style elements, linked and
// imported sheets, the document sheet cache), document_pipeline.cpp (the
// style pass, CalcSize and the layout driver, the layout budget),
// document_utils.cpp (small operations and setters), web_fonts.cpp
// (@font-face fonts), document_animations.cpp (the animation list).

#include "pressbench/canvas/canvas.h"
#include "pressbench/canvas/canvas_scene.h"
#include "pressbench/css/css_media_set.h"
#include "pressbench/dom/html_encodings.h"
#include "pressbench/layout/element.h"
#include "pressbench/layout/form_values.h"
#include "pressbench/layout/ht_global.h"
#include "pressbench/layout/mouse_events.h"
#include "pressbench/layout/mouse_walk.h"
#include "pressbench/layout/pager_state.h"
#include "pressbench/layout/script_adapter.h"
#include "pressbench/layout/selection.h"
#include "pressbench/layout/self_styles.h"
#include "pressbench/layout/wrap_pins.h"

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class QIODevice;
class TAbstractAnimation;
class TCSSCustomFont;
class TCSSStyleSheet;
class TCSSWeightList;
class THtBitmap;
class THtFontCollection;
class THtHostControl;
class THtHostedControl;
class THtImages;
class THtmlParser;
class TPageBreakElement;

enum THtQuirksMode : quint8
{
    qmAuto,
    qmDocType,
    qmQuirks
};

// One queued element event.
struct THtElementEvent
{
    TElement* E = nullptr;       // not owned
    TElement* Target = nullptr;  // not owned
    QString Event;
    int Shift = 0;
};
using THtElementEvents = std::vector<THtElementEvent>;

// Page margins in CSS pixels.
struct THtPageMargins
{
    qint32 Top = 0;
    qint32 Right = 0;
    qint32 Bottom = 0;
    qint32 Left = 0;
};

// The margins and outer bottom of an element before a trial layout.
struct THtMarginUndo
{
    TStyledHTMLNode* E = nullptr;  // not owned
    float MarginTop = 0;
    float MarginBottom = 0;
    float OuterBottom = 0;
    bool HadMargin = false;  // the style had cgMargin
};

// What of a footnote is shown on the current page.
struct THtFootNoteWindow
{
    THtLineBlock* Start = nullptr;  // first block shown; nil: from the beginning
    THtLineBlock* Stop = nullptr;   // first block not shown; nil: to the end
    float Top = 0;
    qint32 Height = 0;
    bool Empty = false;
    bool Rest = false;
};

// A footnote to continue on the next page from Start (nil: from the
// beginning).
struct THtFootNoteCarry
{
    TElement* E = nullptr;          // not owned
    THtLineBlock* Start = nullptr;  // not owned
};
using THtFootNoteCarryList = std::vector<THtFootNoteCarry>;

// A "style" element of type text/css (or without type): its trimmed text,
// without a "<!--" or "<![CDATA[" wrapper, joins the document sheet.
void ReadStyleElementText(TElement* E);

// The font locale of a document: (its text, its language, its code page) to
// a locale name. A canvas back-end whose fonts depend on the language
// installs it at start-up; nil when none does.
using THtFontLocaleDetector = QString (*)(const QString& Text, const QString& Lang, int CodePage);
extern THtFontLocaleDetector HtFontLocaleDetector;

// The host's answer for an address (the bytes of a font or an image).
using THtGetImageEvent = std::function<void(THtDocument* Sender, const QString& Url, QByteArray& Data)>;
using THtDocumentEvent = std::function<void(THtDocument* Sender)>;
// Designer options of the host: tables offer marks to insert rows (columns)
// where the pointer rests.
enum THtHostOption : quint8
{
    hoAddRowMarks,
    hoAddColMarks
};
using THtHostOptions = THtEnumSet<THtHostOption>;
// A table column moved from OldIndex to NewIndex.
using THtTableColumnMoveEvent =
    std::function<void(THtDocument* Sender, TElement* Table, qint32 OldIndex, qint32 NewIndex)>;

class THtDocument : public TElement
{
    HT_NODE_CLASS(THtDocument)

public:
    // Create(nil): a surface of DefaultCanvasClass when there is one, else a
    // document that computes styles only (no surface, no fonts).
    THtDocument();
    // A null class means DefaultCanvasClass; without any raises Exception
    // "No canvas class provided to HTML document". AThreaded gives the
    // document a font collection of its own.
    explicit THtDocument(THtCanvasClass ACanvasClass, bool AThreaded = false);
    ~THtDocument() override;

    // --- parsing and loading (document_parse.cpp)
    // Parses the text once (EHtmlParserException "THtDOcument.Parse should be
    // called only once" on a second call): quirks decision, declarations,
    // the tree, root normalisation, sheets, web fonts, styles.
    virtual void Parse(const QString& HTML, THtmlEncoding AEncoding, int ACodePage);
    void Parse(const QString& HTML, bool AIgnoreMetaEncoding = false) override;
    // Reads the main document and parses it; CurrentFile becomes FileName.
    // A file that is missing, not a regular file, empty or larger than
    // SourceLimitBytes raises EFOpenError naming it and the reason.
    void LoadfromFile(const QString& FileName);
    // Parses AText as the document the file ABaseFile would hold, without
    // reading that file: CurrentFile becomes ABaseFile, so that relative
    // references resolve beside it. Text longer than SourceLimitBytes
    // raises EFOpenError naming ABaseFile.
    void LoadfromText(const QString& AText, const QString& ABaseFile);
    // Bytes the main document may have (its linked files have their own cap).
    qint64 SourceLimitBytes = qint64(1) << 30;
    // False leaves the style pass of the load out: a caller that pages
    // right after loading has the document styled for print at the start
    // of paging, which restyles every element anyway.
    bool StyleOnLoad = true;
    // Reads the whole stream, decodes it by its byte-order mark, else by
    // AEncoding (heUTF16: UTF-16 LE, heANSI: AnsiCodePage, else UTF-8).
    void LoadfromStream(QIODevice* AStream, THtmlEncoding AEncoding, int ACodePage);
    void SetInnerHTML(const QString& Value) override;
    void SetOuterHTML(const QString& Value) override;
    // A new element of the class registered for the tag (the caller owns it).
    virtual std::unique_ptr<TElement> CreateElement(const QString& ATag);
    virtual std::unique_ptr<TElement> CreateTextNode(const QString& AContent);
    // The inner text of the parsed markup.
    static QString HTMLtoText(const QString& AHTML);
    // The content of the nodes in document order without scripts, styles,
    // comments, directives and CDATA, cut at Limit characters.
    QString DocumentText(int Limit = 1048576) const;

    // --- sheets (document_sheets.cpp)
    // Adds CSS text to the document sheet (through the shared-sheet cache
    // when SharedStyles).
    void ParseStyles(const QString& StyleText);
    // The document's own OnGetUrl when set, else the global resolver.
    void GetURL(const QString& Url, TElement* Element, QString& Result);
    // At most this many @import sheets are read per document.
    static constexpr int MaxImportedSheets = 64;

    // --- style pass and layout (document_pipeline.cpp)
    // Tests the media sets and runs the element style pass on the whole tree.
    bool CalcStyle(TCSSStyleSheet* AStyles) override;
    // Renumbers the order keys when they ran out, then restyles.
    bool RecalcStyles();
    void RecalcIndexes();
    // Renders the quote depths of the generated content in document order.
    void ResolveQuotes();
    // Lays the document out for a viewport in device pixels; repeats at most
    // three times while container sizes read by container queries change.
    void CalcSize(const TRect& AViewPort);
    void CalcSize(int AWidth, int AHeight) { CalcSize(TRect{0, 0, AWidth, AHeight}); }
    void RecalcLayout();
    // The view port in CSS pixels: the corner kept, the size scaled by
    // 96 / DPI.
    TRectF CssViewport(const TRect& AViewPort) const;
    void Recalc();
    void Refresh();
    void ResetCache();
    virtual void Repaint();
    bool NeedFullRepaint() const;
    // Stores the budget (0: unlimited), restarts its clock and clears
    // LayoutTimedOut and LayoutOutOfMemory.
    void SetLayoutBudgetMS(quint32 Value);
    // True once the budget ran out or the memory ceiling was passed (sticky
    // until the budget is set again).
    bool LayoutBudgetSpent();
    // Media sizes of the media-rule tests.
    int GetMediaWidth() const;
    int GetMediaHeight() const;
    int GetMediaDeviceWidth() const;
    int GetMediaDeviceHeight() const;
    // A container that recorded a container-size read now has another size.
    bool ContainerSizesChanged() const;
    void ClearContainerReads();

    // --- web fonts (web_fonts.cpp)
    void LoadWebFonts();
    // The registered name of Name's face for Style, else Name.
    void ResolveFontFaceName(const QString& Name, THtFontStyles Style, QString& Result) const;
    bool IsWebFontAvailable(const QString& Family) const;
    // Grows by one with each web family that becomes available.
    qsizetype AvailableWebFamilyCount() const { return FAvailableWebFamilies.size(); }
    // A font-family list resolved against this document's fonts, shared by
    // every style naming the same list.
    struct TResolvedFamily
    {
        qsizetype WebFamilies = -1;
        void* Hook = nullptr;
        std::uint64_t Serial = 0;
        QString Family;
    };
    // The entry of a list (empty when new).
    TResolvedFamily& ResolvedFamily(const QStringList& Families) const { return FResolvedFamilies[Families]; }

    // --- small operations and setters (document_utils.cpp)
    TElement* AddStyleElement(const QString& StyleContent);
    TElement* AddScriptElement(const QString& ScriptContent);
    // False while an image of the list waits for the loader thread.
    bool AllImagesLoaded() const;
    // The element at which AIndex tagged elements have been counted in
    // document order (the document for AIndex <= 0); nil past the end.
    TElement* ElementbyAbsoluteTagIndex(int AIndex);
    void SetDPI(qint32 Value);
    qint32 GetDPI() const { return DPI; }
    // name=value lines; the value is everything after the first "=".
    void SetFormValues(const QStringList& Value);
    void SetHighlightText(const QString& Value);
    const QString& GetHighlightText() const { return FHighlightText; }
    // Every element's presentational attributes become its "style" text.
    void ConvertAttributesToStyle();
    void SetScrollLeft(float Value) override;
    void SetScrollTop(float Value) override;
    float GetScrollLeft() const override { return -FDocOffsetX; }
    float GetScrollTop() const override { return -FDocOffsetY; }
    int DocOffsetX() const;
    int DocOffsetY() const;
    // The next ordering key, counting up from 0.
    qint64 GenIndex() { return FNextIndex++; }
    // The widest of the root's width and the content widths of the tree.
    int RealContentWidth();
    // The document is the origin.
    float GetRealTop() const override { return 0; }

    // --- queries, search and words (document_queries.cpp)
    // Clears W.StartBlock and finds the first word of the whole document.
    bool GetFirstWord(THtWord& W) override;
    // True while GetSelectedHTML writes: element writers then emit only
    // the selected parts.
    bool FSerializingSelection = false;
    // The host's spelling check: true when Word is spelled correctly.
    std::function<bool(TElement* Element, const QString& Word)> OnSpellCheck;

    // --- output (document_save.cpp)
    // The root tag around the children only when the document has a tag,
    // no direct "html" child and at least two children.
    QString GetOuterHTML() override;

    // --- images (document_images.cpp)
    // The image of Url from the document's image cache, loaded on first
    // use; nil when there is none (also remembered). SetURLOnly caches an
    // empty image that only records the address.
    THtImage* GetImage(const QString& Url, TElement* Element, bool SetURLOnly);
    // The image cache, made on first use; it also holds the cached gradient
    // patterns under "htgradpat:" keys.
    THtImages& ImageList();
    // Stores Image (nil: remembered as missing) under Key as loaded.
    THtImage* CacheImage(const QString& Key, std::unique_ptr<THtImage> Image);
    // Drops the tree's references to cached images (backgrounds, image
    // elements), cancels the document's background loads and frees the
    // cache's images.
    void ClearSharedImages();
    // ClearSharedImages when the cache exists.
    void ResetImageCache();
    // The bytes of a local image file (a ".bmp" comes back re-saved with 24
    // bits per pixel); empty when it cannot be read.
    static QByteArray ImageFiletoBytes(const QString& FileName);
    // The file's bytes as text of the ANSI code page; empty on failure.
    static QString ImageFiletoString(const QString& FileName);
    QByteArray ImageListItemtoBytes(QObject* ImageList, int Index) const;
    // Makes Image the vector picture of SVG markup (Text, else Bytes read
    // as text); nothing while no SVG renderer is installed.
    void RenderSvgImage(THtImage& Image, const QByteArray& Bytes, const QString& Text);
    // Every img with a loaded picture and no inline prefix carries the
    // picture in its src as a data URL.
    void EmbedAllImages();
    // The host's image object for an address (the cache owns it then).
    std::function<std::unique_ptr<THtImage>(THtDocument* Sender, const QString& Url, TElement* Element)>
        OnGetImageObject;
    // Fired on the loader thread when a background load ends.
    std::function<void(THtImage* Image)> AfterImageLoaded;
    std::function<void(THtImage* Image)> OnImageLoadedFailed;
    // Images are queued on the loader thread instead of loaded at once.
    bool BackgroundImageLoading = false;
    // A broken img shows its alt text (or collapses when it is empty and
    // BrokenImageAltEmpty is on).
    bool BrokenImageAlt = false;
    bool BrokenImageAltEmpty = false;
    // The document of the frame that shows this one; nil for a top one.
    THtDocument* FrameParent = nullptr;  // not owned
    // Frames and pictures nested in each other end at this depth.
    static constexpr int MaxNestedDocuments = 8;

    // --- animations (document_animations.cpp)
    // The list takes Item over (under FAnimationsLock).
    void AddAnimation(std::unique_ptr<TAbstractAnimation> Item);
    // Removes and frees Item under the lock; nothing when it is not listed.
    void RemoveAnimation(TAbstractAnimation* Item);
    // Removes every animation of E except AExcept, clearing the state of
    // its transition first.
    void DeleteElementAnimations(const TElement* E, const TAbstractAnimation* AExcept = nullptr);
    void DeleteAllAnimations();
    int AnimationCount() const;
    // Registers the document with the animation thread (animation.h).
    void SubscribetoAnimation();
    // Advances animated images and the animations by Step ms (on the
    // animation thread): ended ones fire OnAnimationEnd, queue
    // "transitionend" and go; a change marks the document for repaint.
    virtual void Animate(int Step);
    // Advances every animated image of the cache; true when a frame changed.
    bool StepAnimatedImages(int Step);
    std::atomic<bool> SubscribedtoAnimation{false};
    std::function<void(THtDocument* Sender, TAbstractAnimation* Animation)> OnAnimationEnd;

    // --- painting (paint/document_paint.cpp)
    using TElement::Draw;
    // Paints the laid-out document for one view port onto Canvas, the
    // back-end's drawing target; a null Canvas paints onto the surface
    // alone (pages). A Draw during a pass only sets NeedRepaint.
    void Draw(void* Canvas, const TRect& AViewPort, const TRect& AClipRect, float ADocOffsetX, float ADocOffsetY,
              quint32 AWindowHandle);
    // The view port DrawRect, clipped at 0 on the left and top.
    void Draw(void* Canvas, const TRect& DrawRect);
    // One pass over the current scene (Draw and the default repaint).
    void PaintScene();
    // Paints onto ASurface with a complete scene, without page extras or
    // overlays; the document's own surface comes back on every path.
    void RawPaint(std::unique_ptr<THtCanvas>& ASurface, const THtCanvasScene& AScene);
    // The RSource part of the document drawn at AScale into a new bitmap
    // of RDest's size; the caller owns it. Null without a surface.
    virtual std::unique_ptr<THtBitmap> AsBitmap(const TRect& RSource, const TRect& RDest, float AScale);
    qint32 PaintCount = 0;
    std::unique_ptr<THtBitmap> B;  // the double buffer
    qint32 CacheOffsetX = 0;
    qint32 CacheOffsetY = 0;
    bool CacheHoldsDocument = false;
    bool EditorMode = false;
    THtDocumentEvent BeforePaint;
    std::function<void(THtDocument* Sender, THtCanvasScene& Scene)> BeforeBeginScene;
    std::function<void(THtDocument* Sender, THtCanvasScene& Scene)> BeforeEndScene;
    // The window showing the document; null for printing and export.
    THtHostControl* Control = nullptr;  // not owned
    // Hosted controls (hosted_control.h): the host may hand in a control for
    // an element (the element then owns it); each new control is announced.
    std::function<void(THtDocument* Sender, TElement* Element, std::unique_ptr<THtHostedControl>& Control)>
        OnCreateControl;
    std::function<void(TElement* Element, THtHostedControl* Control)> AfterControlCreated;
    std::function<void(TElement* Element)> OnControlMouseUp;
    std::function<void(THtHostedControl* Sender, int Key, int Shift)> OnControlKeyDown;

    // --- canvas (document.cpp)
    THtCanvasClass CanvasClass() const { return FCanvasClass; }
    // Replaces the surface (and the fonts unless both classes share them);
    // EHtmlParserException "Cannot change canvas class while loading images"
    // while images load.
    void SetCanvasClass(THtCanvasClass Value);
    THtFontCollection* FontCollection() const { return FFontCollection; }
    bool OwnsFontCollection() const { return FOwnFontCollection != nullptr; }

    void SetQuirksModeSelector(THtQuirksMode Value);
    THtQuirksMode QuirksModeSelector() const { return FQuirksModeSelector; }
    bool IsQuirksMode() const override { return FQuirksMode; }
    THtNodeClass GetElementClass(const QString& Tag, THtNode* ARoot = nullptr) override;
    void NotifyParent(TElement* A, int B, int C) override;
    // Queues an element event under the events lock.
    void AddElementEvent(TElement* E, const QString& Event, int Shift);
    // Queues "click" for Sender, and "dblclick" too when Shift holds ssDouble.
    void DoOnClick(TElement* Sender, int Shift);
    // The element is going: every document reference to it goes too.
    void ForgetElement(TElement* E);
    THtScriptAdapter* GetScriptAdapter() const { return ScriptAdapter; }
    // The adapter, made by the global service's adapter factory when the
    // document has none yet (the document then owns it); nil without a
    // factory.
    THtScriptAdapter* ScriptAdapterObject();
    // Frees an adapter the document made and takes Value without owning it.
    void SetScriptAdapter(THtScriptAdapter* Value);

    // --- style sheets and the style pass
    std::unique_ptr<TCSSStyleSheet> Styles;
    bool SharedStyles = true;
    TSelfStyles SelfStyles;  // self sheets shared by the document's elements
    QStringList DocumentClasses;
    TCSSMedia Media = cmScreen;
    int MediaViewportWidth = 0;
    bool DependOnViewport = false;
    std::unique_ptr<TCSSWeightList> WeightList;
    std::unique_ptr<TCSSWeightList> BeforeWeightList;
    std::unique_ptr<TCSSWeightList> AfterWeightList;
    std::vector<TElement*> TransitionElements;  // not owned
    bool GeneratingContent = false;             // the style pass or layout runs
    bool HasQuotes = false;
    bool DisplayChanged = false;
    bool FootnotesPresent = false;
    bool HasFixedAttachment = false;
    bool EnableAnimations = true;
    bool FContainerQueryRead = false;

    // --- defaults and settings
    float DefaultFontSize = 16;
    QString DefaultFontName = QStringLiteral("Times New Roman");
    THAlign DefaultTextAlign = thStart;
    quint32 DefaultTextColor = 0xFF000000u;
    quint32 DefaultBackgroundColor = 0x00FFFFFFu;
    quint32 HighlightTextColor = 0xFFFFEF80u;
    float Opacity = 1;
    float FontScale = 1;
    qint32 DPI = 96;
    qint32 PrintDPI = 96;
    bool ExportHyperlinks = true;
    qint32 MaxNonBreakPart = 10;
    bool LineBoxQuirks = true;
    // Nowrap text stays whole even where word-break would cut it; the line
    // pass notes when such a run was kept although it overflows.
    bool NoWrapRunsWhole = false;
    bool NoWrapRunKept = false;
    bool NoDoctypeSeen = true;
    QString FontLocale;
    bool ShowImages = true;
    bool EnableResize = true;
    bool TouchEnabled = false;
    bool EnableSelection = false;
    bool Transparent = false;
    bool Visible = true;
    bool DoubleBuffered = false;
    // Editor mode: borderless table cells show grid lines.
    bool DesignerGrid = false;
    // The selection is not painted; text gets spelling marks.
    bool HideSelection = false;
    bool SpellChecking = false;
    bool AdaptiveZoom = false;
    // Code page of heANSI streams (the system ANSI code page).
    int AnsiCodePage = HtAnsiCodePage;

    // --- source
    // Declarations met before the first element, each as "<!" text ">".
    std::unique_ptr<QStringList> ProcessingInstructins;
    QString Title;
    THtmlEncoding Encoding = heUTF16;
    int Codepage = 0;
    QString CurrentFile;
    TFormValuesList FormValues{this};  // name=value
    // Pictures load when they are painted, not when the layout sizes them.
    bool LazyImageLoading = false;

    // --- page and viewport
    bool Paged = false;
    // Screen view marks forced page breaks with a dashed line.
    bool ShowPageBreaks = false;
    qint32 Page = -1;  // 0-based, -1 before the first page
    // Digits of the page count that paging reserves for page-count
    // placeholders (0: none).
    qint32 PageCountDigits = 0;
    qint32 ClientWidth = 0;
    qint32 ClientHeight = 0;
    qint32 ScaledClientWidth = 0;
    qint32 ScaledClientHeight = 0;
    qint32 DeviceWidth = 0;
    qint32 DocumentWidth = 0;
    qint32 DocumentHeight = 0;
    TRect LastMeasureViewPort;
    THtCanvasScene Scene;
    TRectF ViewportRect;  // the viewport in CSS pixels
    float FDocOffsetX = 0;
    float FDocOffsetY = 0;
    float PageWidthPixels = 0;
    float PageHeightPixels = 0;
    // Size caps of images and svg elements on a page (0: none); the svg
    // elements shrunk by a cap are counted once, the last one described.
    float ImgPageCapWidth = 0;
    float ImgPageCapHeight = 0;
    qint32 SvgPageCapCount = 0;
    QString SvgPageCapInfo;
    // Nodes made by copies of svg use targets, charged against a budget.
    qint32 SvgUseCopyNodes = 0;
    std::unique_ptr<THtCanvas> Surface;
    std::unique_ptr<TFlow> FLayoutFlow;
    std::vector<std::pair<bool, TRectF>> FixedRects;

    // --- page state of paged layout (paged_boxes.cpp, footnote_trials.cpp)
    // A page mark is Page + 3; 0 means "never".
    qint32 PageMark() const { return Page + 3; }
    bool MarkIsThisPage(qint32 AMark) const { return AMark == Page + 3; }
    bool MarkIsPreviousPage(qint32 AMark) const { return AMark == Page + 2; }
    // 0 no mark, 1 this page, 2 the previous page, 3 older.
    int MarkAge(qint32 AMark) const;
    // The bottom of the printable band of the page being laid out, in the
    // root's content coordinates.
    float PageBottom() const;
    THtPageMargins PageMargins;
    TRectF PageAreaRect;
    float PageAreaWidth = 0;
    float PageAreaHeight = 0;
    float PageBottomShift = 0;
    qint32 ForcedPage = 0;
    TCSSOrientation NextPageOrientation = coDefault;
    // Margin changes of the line breaker, undone by footnote trials.
    std::vector<THtMarginUndo> MarginUndoLog;
    // Notes the margins of E before a trial layout changes them.
    void NoteMarginUndo(TStyledHTMLNode* E);
    // Undoes the entries after the first Keep and drops them.
    void UndoMargins(std::size_t Keep);
    qint32 FootnoteTrialDepth = 0;
    // Footnotes placed on the current page and what of each is shown.
    std::vector<TElement*> PageFootnotes;  // not owned
    std::vector<THtFootNoteWindow> FootnoteWindows;
    qint32 FootnoteHeight = 0;
    qint32 FootnoteReserve = 0;
    qint32 ForcedPageMark = 0;
    // Footnotes in table rows settle by trial layouts.
    bool FootnoteCellsEnabled = false;
    // Page-break state of the line breaker that trial layouts keep.
    std::array<bool, 2> LineBreakPageFlags{};
    qint32 ReplacedPageBreakCount = 0;
    QString ReplacedPageBreakInfo;
    // A running footer taller than its band grows upwards into the page.
    bool HFRunawayFooter = false;
    // Height the footnotes take at the top of the bottom page margin.
    float FootnoteAreaHeight = 0;
    // The page printed content / received continued or carried material
    // (kept in LineBreakPageFlags so that trial layouts restore them).
    bool& PageHasContent() { return LineBreakPageFlags[0]; }
    bool& PageHasCarry() { return LineBreakPageFlags[1]; }
    // Images on a line that overflows the page shrink to keep their text.
    bool ImgKeepWithText = false;
    // The wrap-pin measuring layout runs unpaged decisions.
    bool MeasuringWrapPins = false;

    // --- wrap pins (wrap_pins.cpp)
    // The measuring layout of BeginPaging on one endless page.
    void MeasureWrapPins();
    // Line layout: block E of AFlow has been laid out while measuring.
    void RecordWrapPin(TFlow* AFlow, TElement* E);
    // Line layout: block E is placed at AY in AFlow while paging; the index
    // of E's pin when E is a pinned table whose pin is active, else -1.
    int ApplyWrapPins(TFlow* AFlow, TElement* E, float AY);
    // The pin of E is a float band on this page.
    bool WrapPinOn(const TElement* E) const;
    // Line layout starts AOwner's flow again.
    void ForgetWrapPins(const TElement* AOwner);
    std::vector<THtWrapPin> WrapPins;

    // --- footnotes of the page (footnotes.cpp); PageFootnotes are placed,
    // FootnoteHeight is their height, FootnoteReserve the trial reserve.
    std::vector<TElement*> PrintedFootNotes;  // not owned; calls printed
    THtFootNoteCarryList FootNoteCarry;
    qint32 FootNoteCapacity = 0;
    // Per page: empties the page lists, capacity 70 % of ClientHeight, then
    // places the carried footnotes; True when some were waiting.
    bool StartPageFootNotes();
    void AddFootNote(TElement* E);
    qint32 FootNoteGrowth(TElement* E, bool Measure);
    void FitFootNote(TElement* E, THtLineBlock* Start, THtFootNoteWindow& W, bool Force, qint32 Avail);
    void PlaceCarriedFootNotes();
    void RelayoutFootNote(TElement* E);
    void CarryFootNote(TElement* E, THtLineBlock* Start);
    void NotePrintedFootNote(TElement* E);
    // Paint steps: FootnoteAreaHeight becomes the band height; the band is
    // drawn below the page body and the unprinted rest is carried.
    void LayoutFootNotesForPaint();
    void DrawFootNotes();
    // Lays the document out at the printable width before paging; the
    // footnote state is cleared afterwards, also on failure.
    void CalcSizeForPrint();
    // Aspect-ratio bookkeeping of the box sizes.
    bool IgnoreAspectRatio = false;
    bool AspectApplied = false;
    bool AspectSeen = false;
    bool AspectCut = false;
    // Measuring layouts with paging switched off inside paged output.
    qint32 UnpagedMeasureDepth = 0;
    // While the flex line builder memoises, laid-out elements are stamped.
    bool FlexMemoActive = false;
    qint64 FlexStampSerial = 0;
    // Flex statistics of the last layout (flex_memo.cpp).
    qint64 FlexLineRuns = 0;
    qint64 FlexLineRunsSkipped = 0;
    qint32 FlexFitTried = 0;
    qint32 FlexFitKept = 0;
    qint32 FlexRouted = 0;
    qint32 FlexBlockFlows = 0;
    // Memo-eligible flex layouts after which unchanged containers come from
    // their memo; -1 (unset): 200000. A negative value stores 0.
    qint64 FlexMemoFuse() const;
    void SetFlexMemoFuse(qint64 Value);
    qint64 FFlexMemoFuse = 0;
    qint64 FlexMemoCalls = 0;
    qint32 FlexMemoGeneration = 0;
    bool FlexMemoEnabled = false;
    qint32 FlexTrialDepth = 0;
    qint32 FlexFitWork = 0;
    // The millisecond clock of the layout budget; null: GetTickCount.
    std::function<quint32()> LayoutClock;
    quint32 LayoutTick() const;

    // --- layout budget
    quint32 LayoutBudgetMS = 0;
    bool LayoutTimedOut = false;
    // Bytes of memory the process may hold while styles and layout run (0:
    // no ceiling); past it LayoutBudgetSpent answers True as for the time,
    // with LayoutOutOfMemory set.
    qint64 LayoutMemoryLimitBytes = 0;
    bool LayoutOutOfMemory = false;
    // The process's resident bytes for the ceiling; null: ProcessResidentBytes.
    std::function<qint64()> LayoutMemory;
    // A time budget or a memory ceiling is in force.
    bool LayoutBudgetArmed() const { return LayoutBudgetMS != 0 || LayoutMemoryLimitBytes > 0; }
    qint32 FLayoutMemoryChecks = 0;
    quint32 FLayoutMemoryTick = 0;  // tick of the last reading of the resident size
    // --- dark mode and seen text (box_metrics.cpp)
    bool DarkMode = false;
    // Text is drawn in the default colour only.
    bool DefaultColorOnly = false;
    // Visible characters recorded on the pages of a paged surface.
    qint32 SeenTextLength() const;
    quint32 FLayoutBudgetStart = 0;
    // Layout driver runs of the last CalcSize (1 plus container-query rounds).
    int LayoutRounds = 0;

    // --- page geometry (page_geometry.cpp)
    // Page size and orientation from @page and CustomPageSize; running
    // bands widen the margins. DefaultMarginMM is not used.
    void GetPageBounds(TCSSOrientation CustomOrientation, const QString& CustomPageSize, float DefaultMarginMM);
    // PageMargins from @page and the current section, widened by the header
    // and footer bands unless MarginsOnly.
    void CalcPageMargins(bool MarginsOnly);
    void ApplySectionPageSize(const QString& Size);
    // False (and counted in HFRunawayCount) when the band is taller than
    // the text width.
    bool BandTakesMargin(float ABand, bool AHeader, float ATextWidth);
    // Page width minus the margins of CalcPageMargins(True); PageMargins
    // stay as they are.
    float TextWidthNow();
    float HeadingReach(TElement* Heading);
    TCSSOrientation GetOrientation() const { return Orientation; }
    float PageWidthMM = 0;
    float PageHeightMM = 0;
    TCSSOrientation Orientation = coDefault;
    bool FitInOnePage = false;
    QString HFRunawayInfo;
    qint32 HFRunawayCount = 0;
    QString HFReachInfo;
    qint32 HFReachCount = 0;

    // --- running elements and sections (running_elements.cpp)
    void AddRunningElement(TElement* E);
    void DrawRunningElements();
    // The first running element whose "id" is Id, else nil.
    TElement* FindRunningElement(const QString& Id) const;
    // The running elements shown on this page without sections, last
    // registered first, by the heading and footer choice rules.
    std::vector<TElement*> ChosenRunningElements() const;
    // E is going: the running list drops it.
    void ForgetRunningElement(TElement* E);
    std::vector<TElement*> RunningElements;  // not owned
    // Fixed boxes repeat on every page: the document's fixed boxes, found
    // when paging starts, in tree order and by the stacking context and
    // layer that paint them (not owned). Drawn are the page-fixed ones of
    // Boxes that this page's flow did not paint.
    using TFixedLayerKey = std::pair<const TElement*, qint32>;
    void CollectPageFixedBoxes();
    void DrawPageFixedBoxes(const std::vector<TElement*>& Boxes);
    std::vector<TElement*> PageFixedBoxes;
    QHash<TFixedLayerKey, std::vector<TElement*>> PageFixedLayers;
    TPageBreakElement* CurrentSection = nullptr;  // not owned
    // The sections that were in force while paging (not owned); a section
    // that goes unlinks itself from them.
    std::vector<TPageBreakElement*> SectionsInForce;

    // --- paging driver (paging.cpp)
    // Zero sizes let the document decide; ATopOffset is not used.
    virtual void BeginPaging(float APageWidthMM, float APageHeightMM, bool AFitInOnePage, qint32 ATopOffset);
    // Lays out and paints the next page; True while another page follows.
    virtual bool NextPage(qint32 TopOffset);
    // The paged tree, flows and counters reset before the first page.
    void StartPagedLayout();
    // A trial layout of the first page before paging: container queries
    // answered from the continuous layout are styled again when the cut into
    // pages gives their containers other sizes.
    void PagedPrepass();
    // Page state, margins and the layout of the page Page (no painting).
    void LayOutPage(qint32 TopOffset);
    // Sets efCompletelyDrawn on the whole tree, through UndrawnLog when it
    // is valid, and starts the log for the page.
    void SetAllDrawn();
    void EndPaging();
    virtual void GeneratePagesForPrint(float APageWidthMM = 0, float APageHeightMM = 0, bool AFitInOnePage = false,
                                       qint32 ATopOffset = 0);
    void PrepareMediaViewport();
    // Paginates with the defaults unless paged already, then prints the
    // surface's pages with Title as the job name; False when nothing printed.
    bool Print(QObject* PrintDialog, bool APrintAsBitmap);
    // Called with the new page index before a page is laid out; False ends
    // paging.
    std::function<bool(THtDocument* Sender, qint32 APage)> OnNewPage;
    qint32 ForcedPageWork = 0;
    bool DropTrailingContentlessPage = false;
    bool PagerWitness = false;
    quint32 PagerWitnessHash = 0;
    qint32 PagesWithoutProgress = 0;
    // Consecutive pages whose pager state equalled the previous page's.
    qint32 StalledPages = 0;
    // The page PagerWitnessHash was taken on.
    qint32 PagerWitnessPage = -1;
    // The elements' paging state during a paging run; code that writes an
    // element's page marks or its flow's first unprinted block calls
    // NotePagerWrite first.
    TPagerStateSum PagerState;
    void NotePagerWrite(const TElement* E)
    {
        if (PagerState.Active())
            PagerState.Note(E, Page);
    }
    // The height of the page areas printed before this page: boxes placed
    // against the initial containing block sit that much higher on it.
    float PrintedFlowHeight = 0;
    // Counts the paging runs, so that a run takes its own offsets.
    quint32 PagingRun = 0;
    // The absolute boxes this page shows by their top offset (FOffsetPage),
    // whether one waits below it, and whether the flow ended on an earlier
    // page, so that this page prints only such boxes.
    std::vector<TElement*> OffsetBoxesOnPage;
    bool OffsetBoxBelowPage = false;
    // Absolute boxes of a block that ended on an earlier page while they ran
    // on below it: later pages paint them where their offsets put them,
    // from the left their block gave them, until they are printed.
    struct TBoxBelowBlock
    {
        TElement* Box = nullptr;
        TFlow* Flow = nullptr;
        float Left = 0;
    };
    std::vector<TBoxBelowBlock> BoxesBelowBlocks;
    bool FlowEnded = false;
    // The nodes whose efCompletelyDrawn was cleared since the last page
    // began, so the next page sets only them again. Valid while it holds
    // every cleared node: elements joining or leaving the tree drop it and
    // the next page sets the whole tree.
    std::vector<TStyledHTMLNode*> UndrawnLog;
    bool UndrawnLogValid = false;
    // Stops against documents that never finish: after this many
    // consecutive pages without a pager state change, and at this many
    // pages (0: no limit). PagingStopInfo says which one ended the run.
    qint32 MaxPagesWithoutProgress = 100;
    qint32 MaxPages = 10000;
    QString PagingStopInfo;
    TRectF PageViewPortF;
    bool UsePageViewPort = false;
    bool PageMediaActive = false;
    qint32 PageDeviceWidth = 0;
    qint32 PageDeviceHeight = 0;
    TRectF PageContentRect;
    float PageContentWidth = 0;
    float PageContentHeight = 0;
    // One-call conversions (html_to_pdf.cpp): paginate the markup and hand
    // the pages to the "PDF" exporter. A null class means the default
    // canvas class's print class.
    static QByteArray HTMLtoPDF(const QString& AHTML, const QString& AStyles, THtCanvasClass ACanvasClass);
    static void HTMLtoPDFFile(const QString& AHTML, const QString& FileName, THtCanvasClass ACanvasClass);

    // --- state flags
    bool NeedRecalc = true;
    bool NeedRepaint = false;
    bool fCacheReady = false;
    bool ForceFullRepaint = false;
    bool Changed = false;
    bool Active = true;
    bool Painting = false;
    bool Calculating = false;
    bool IndexesDirty = false;
    bool Destroying = false;
    bool FViewportRecalcPending = false;
    bool FScriptLoaded = false;

    // --- animations (owned), shared with the animation thread
    std::vector<std::unique_ptr<TAbstractAnimation>> FAnimations;
    mutable std::recursive_mutex FAnimationsLock;

    // --- host events
    THtGetUrlEvent OnGetUrl;
    THtGetImageEvent OnGetImage;
    THtDocumentEvent OnSizeChanged;
    THtDocumentEvent OnRepaint;
    THtTableColumnMoveEvent AfterTableColumnMoved;
    // Called by TElement::Draw before an element paints.
    std::function<void(TElement* E)> BeforeElementDraw;
    // The content of a text element from its template.
    std::function<QString(TElement* Sender, const QString& Template)> OnGetParam;

    // --- interaction state (not owned)
    TElement* BodyElement = nullptr;
    TElement* DragElement = nullptr;
    TElement* SizingElement = nullptr;
    TElement* ActiveTable = nullptr;
    TElement* HoverElement = nullptr;
    TElement* PressedElement = nullptr;
    qint32 SizingUserWidth = 0;
    qint32 SizingUserHeight = 0;
    // The handle being dragged: 1 top-left .. 8 bottom-right, 0 none.
    quint8 SizingHandle = 0;
    // An image is being sized with Shift held: its aspect is free.
    bool SizingFreeAspect = false;
    bool ProportionalImageResize = false;
    TPoint DragPoint;
    qint32 DragX = 0;
    qint32 DragY = 0;
    TElementPosition DragSavedPosition = epStatic;
    TDocSelection Selection{this};
    THtElementEvents ElementEvents;  // under EventsLock
    THtElementEvents RunningEvents;  // the batch being run
    QMutex EventsLock;
    // Held while styles are calculated and while the layout driver runs.
    std::recursive_mutex FLayoutLock;
    std::function<void(TElement* E)> OnElementDeleted;
    THtScriptAdapter* ScriptAdapter = nullptr;
    // The adapter when the document made it.
    std::unique_ptr<THtScriptAdapter> FOwnedScriptAdapter;
    // Images by address (data URLs by content key), made on first use.
    std::shared_ptr<THtImages> FImages;
    // Editor mode: the designer frame colour (alpha 0: no frame); the block
    // under the caret is highlighted. HideSelection is declared above.
    quint32 DesignerSelectionColor = 0;
    THtHostOptions HostOptions;
    bool HighlightCurrentBlock = false;

    // --- mouse and element events (mouse_events.cpp); X, Y in viewport
    // pixels
    // A press (Down) or release: hover and target, the end of a drag or a
    // sizing, the elements' own press handling, the queue, the selection.
    void OnMouseDown(int X, int Y, int Shift, bool Down);
    // Hover, drag-over, sizing and the selection end; failures are
    // swallowed. Nothing before the first paint.
    void OnMouseMove(int X, int Y, int State);
    void OnMouseWheel(int Shift, int WheelDelta, const TPoint& MousePos);
    TPointF ViewporttoDocument(const TPointF& P) const;
    TPointF DocumenttoViewport(const TPointF& P) const;
    // The element of the line block at the viewport point, with the class
    // and tag filters of GetLineBlockAt; nil when there is none.
    TElement* GetElementAt(int X, int Y, const QString& AStyleClass, const QString& ATag);
    // OnElementEnter (OnElementExit), then "mouseover" ("mouseout") queued.
    void DoElementEnter(TElement* Sender);
    void DoElementExit(TElement* Sender);
    void ClearElementsEvents();
    // Runs the queued events through the script adapter and OnClick; a
    // failing handler ends the batch and reaches the caller.
    void ProcessElementEvents();
    THtMouseEvent Event;
    // The elements a dragged element is over, innermost first (not owned).
    std::vector<TElement*> FDragOverList;
    bool FProcessingEvents = false;
    qint32 FPressOffsetX = 0;
    qint32 FPressOffsetY = 0;
    std::function<void(TElement* Sender)> OnClick;
    std::function<void(TElement* Sender)> OnElementEnter;
    std::function<void(TElement* Sender)> OnElementExit;
    std::function<void(TElement* Sender)> OnElementResizeEnd;
    std::function<void(TElement* Sender, const TPoint& P)> OnElementDragMoved;
    std::function<void(TElement* Sender, const TPoint& P)> OnElementDragEnd;

    // --- hit testing and hover (hit_testing.cpp, mouse_walk.cpp)
    // The elements under the viewport point, topmost first: each z layer
    // of the document from the highest to the lowest.
    IHtNodeListPtr ElementsFromPoint(float X, float Y);
    // The cursor the host shows; the walk starts from DefaultCursor.
    TCursor Cursor = crDefault;
    TCursor DefaultCursor = crDefault;
    // The mouse entered (left) a link element.
    std::function<void(TElement* Sender)> OnURLEnter;
    std::function<void(TElement* Sender)> OnURLExit;

    // --- selection and resize overlays (paint/overlays.cpp)
    // Rectangles of selected content recorded during a paint pass, ordered
    // by Top; the pass empties them first.
    std::vector<TRectF> SelectionRects;
    // One translucent outline over the selection instead of per-run fills.
    bool BlendedSelection = false;
    // 0 none, 1 the start handle is dragged, 2 the end handle.
    quint8 TouchMarkerTracking = 0;
    // The shape of the touch handles (THtSelectHandleStyle; 0: the default).
    quint8 SelectHandleStyle = 0;
    // Replaces the built-in size label of the element being resized.
    std::function<void(THtDocument* Sender, TElement* Element)> OnShowResizeHint;
    void AddSelectionRect(const TRectF& R);
    void DrawBlendedSelection();
    void DrawSelectionHandles();
    void DrawResizeHint();

private:
    struct TNoCanvas
    {};
    explicit THtDocument(TNoCanvas);
    void Init();
    void AttachCanvas(THtCanvasClass AClass, bool AThreaded);
    // Title, the lone "html" child, the body (Parse and the HTML setters).
    void NormaliseRoot();
    // False when a body was found with other content beside it.
    bool FindBody();
    void WrapTopLevelInBody();
    // Declarations before the first element; their DOCTYPE may end quirks.
    // True when a DOCTYPE asks for names kept as written ("DOCTYPE X...").
    bool ReadDeclarations(THtmlParser& HP);
    // FontLocale from the detector, when the canvas's fonts need one.
    void DetectFontLocale();
    // The @import sheets of the document sheet, each address once.
    void ReadImports();
    // Parses a linked or imported sheet with its own address as the base;
    // markup pages are no sheets.
    void ParseSheetAt(const QString& Text, const QString& BaseUrl);
    // One run of the layout driver; False when it was running already.
    bool LayoutDriver(const TRect& AViewPort);
    // Prepares the tree and lays the root out over the boxes already built.
    void LayoutContent();
    void FinishRootSize(float SurfaceScale);
    float AvailableWidth() const;
    void LoadWebFontFace(TCSSCustomFont& Face, bool HasGlobal);
    void MarkWebFontAvailable(const QString& Family, const QString& CollectionFamily);
    void ReleaseFonts();
    void AcquireFonts(bool AThreaded);

    THtCanvasClass FCanvasClass = nullptr;
    THtFontCollection* FFontCollection = nullptr;  // FOwnFontCollection or shared
    std::unique_ptr<THtFontCollection> FOwnFontCollection;
    THtQuirksMode FQuirksModeSelector = qmAuto;
    bool FQuirksMode = true;
    qint64 FNextIndex = 0;
    QString FHighlightText;
    QSet<QString> FAvailableWebFamilies;  // lower case
    mutable QHash<QStringList, TResolvedFamily> FResolvedFamilies;
};
