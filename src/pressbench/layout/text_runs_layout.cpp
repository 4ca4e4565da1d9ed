// The runs of a text element: preparation, measuring, space runs and the
// line blocks they give to the container's flow.

#include "pressbench/canvas/canvas_font.h"
#include "pressbench/canvas/kern_gap_cache.h"
#include "pressbench/canvas/symbol_encodings.h"
#include "pressbench/css/element_style_accessors.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/flow.h"
#include "pressbench/layout/generated_content.h"
#include "pressbench/layout/layout_services.h"
#include "pressbench/layout/line_block.h"
#include "pressbench/layout/table_queries.h"
#include "pressbench/layout/text_element.h"

#include <QLocale>

#include <algorithm>

namespace {

// Width of one tab character under tab stops.
constexpr float TabStopCharWidth = 24;
// The layout budget is looked at once per this many runs.
constexpr int BudgetCheckRuns = 64;

// The layout budget of Doc ran out, asked at every BudgetCheckRuns-th run:
// one text may hold millions of runs.
bool RunBudgetSpent(THtDocument* Doc, int RunIndex)
{
    // The cheap count test comes first, so the document is asked at index 63, 127 and so on, and a
    // text with fewer runs never asks.
    return RunIndex % BudgetCheckRuns == BudgetCheckRuns - 1 && Doc && Doc->LayoutBudgetArmed()
           && Doc->LayoutBudgetSpent();
}

bool IsHangul(QChar C)
{
    const char16_t U = C.unicode();
    return (U >= 0xAC00 && U <= 0xD7A3) || (U >= 0x3130 && U <= 0x318F);
}

bool Preserved(TWhiteSpace WS)
{
    // pre-line is not included: it keeps line breaks but collapses blanks, so MeasureSpaceRuns
    // treats it on its own.
    return WS == wsPre || WS == wsPreWrap;
}

// The declared first family when it is a symbol font (the face resolved for
// it may be a stand-in), else empty. Every text asks, so the first word
// turns the others away before any string is built.
QString DeclaredSymbolFamily(const TElementStyle* S)
{
    const TCSSValue* V = S ? S->FindProp(cspFontFamily, true) : nullptr;
    if (!V || V->IsInherit)
        return QString();
    const auto First = std::find_if(V->Tokens.cbegin(), V->Tokens.cend(), [](const TCSSToken& T) {
        return T.CType == ctIdent || T.CType == ctString || T.CType == ctComma;
    });
    if (First == V->Tokens.cend() || First->CType == ctComma)
        return QString();
    const QString& Word = First->Name;
    QStringView Start;
    switch (Word.isEmpty() ? 0 : Word.front().toLower().unicode()) {
    case u's': Start = u"symbol"; break;
    case u'w': Start = u"wingdings"; break;
    case u'm': Start = u"monotype"; break;
    case u'z': Start = u"zapf"; break;
    default: return QString();
    }
    // The first letter picks one prefix and the whole prefix must then match, so Segoe UI passes
    // the switch and stops here. SymbolFontKind has the last word on the full family name.
    if (!Word.startsWith(Start, Qt::CaseInsensitive))
        return QString();
    const QString Family = FirstFontFamily(V->Tokens);
    return SymbolFontKind(Family) != sfkNone ? Family : QString();
}

// The family of an ancestor that does not name the symbol font: a stand-in
// the system offers for it (Standard Symbols PS for Symbol) has no
// Unicode characters.
QString FamilyOutside(const TElement* E, const QString& Symbol, const QString& Default)
{
    for (; E; E = E->Parent())
        if (TElementStyle* S = E->Style();
            S && S->TBaseElementStyle::FontFamily().compare(Symbol, Qt::CaseInsensitive) != 0)
            return S->FontFamily();
    return Default;
}

// A cell of a CSS table outside a table element: it lays out as an inline
// block, where the white space beside it would be a word space.
bool IsTableInternalBox(const THtNode* N)
{
    const auto* E = dynamic_cast<const TElement*>(N);
    return E && E->Flags.Has(efTableCell);
}

void CopyToRun(const TTextRunSlot& Slot, THtTextRun& Run)
{
    Run.Flags = Slot.Flags;
    Run.Start = Slot.Start;
    Run.Count = Slot.Count;
    Run.LogicalWidth = Slot.LogicalWidth;
    Run.Bidi = Slot.Bidi;
}

}  // namespace

// ---------------------------------------------------------------------------
// Preparation

// Collapsible white space between two cells of a CSS table, or directly in
// a table, row group or row, shows nothing.
bool TTextElement::BetweenTableCells() const
{
    // Every text is laid out here: the cheap tests first.
    if (!IsBlankStr(Content()) || Flags.Has(efLineBreak) || Preserved(WhiteSpace()))
        return false;
    if (const auto* P = dynamic_cast<const TElement*>(Parent());
        P && (P->Display() == dsTableRowGroup || TableQueries().IsTableRow(P) || TableQueries().IsTable(P)))
        return true;
    // Both neighbours must be cells. At either end of a row of cells one sibling is missing or no
    // cell, and this test does not drop the blank.
    return IsTableInternalBox(NextSibling()) && IsTableInternalBox(PreviousSibling());
}

bool TTextElement::ExpandTemplate()
{
    if (Template().isEmpty() || !Document || !Document->OnGetParam)
        return false;
    // The template is copied first and set again after SetContent, so a later layout can expand it
    // anew. An unchanged expansion leaves the content alone; true means that the handler was
    // asked, not that anything changed.
    const QString Template = *FTemplate;
    const QString Expanded = Document->OnGetParam(this, Template);
    if (Expanded != Content()) {
        SetContent(Expanded);
        SetTemplate(Template);
    }
    return true;
}

void TTextElement::CalcBoxes(TFlow* Flow)
{
    // The order matters: expansion can change the content that Empty and the runs depend on,
    // ApplyFont has to come before MeasureSpaceRuns reads the font, and the blocks copy the widths
    // and hidden flags that measuring leaves on the runs.
    ExpandTemplate();
    Empty = Content().isEmpty() || BetweenTableCells();
    if (Empty || !Flow)
        return;
    if (!TextFlags.Has(tfTextPrepared))
        PrepareText();
    Empty = FText.isEmpty();
    ApplyTextTransform();
    ApplyFont(false, 1.0f);
    MeasureSpaceRuns();
    AddBlocksToFlow(Flow);
    // The flow may have refused every block, which leaves the element empty although it has text.
    Empty = LineBlocks->Count() == 0;
}

bool TTextElement::CalcLayout()
{
    return FirstRun() != nullptr;
}

void TTextElement::PrepareText()
{
    ExpandTemplate();
    FText = Content();
    // Case mapping comes before the split, because runs store positions in FText and upper-casing
    // can change its length.
    ApplyTextTransform();
    MapSymbolCodes();
    // Set before the runs are built, because PrepareRuns and MeasureRuns take the flag back when
    // the layout budget runs out. Set afterwards, it would mark a partly built text as finished,
    // and CalcBoxes would not prepare it again.
    TextFlags.Include(tfTextPrepared);
    PrepareRuns();
    if (Font)
        MeasureRuns();
}

void TTextElement::MapSymbolCodes()
{
    const QString Family = DeclaredSymbolFamily(Style());
    QString Mapped;
    // An available web font of the declared name is used as it is: the mapping call is then not
    // reached.
    if (!Family.isEmpty() && !(Document && Document->IsWebFontAvailable(Family)) && MapMissingSymbolFont(Family, FText))
        Mapped = FamilyOutside(Parent(), Family, Document ? Document->DefaultFontName : QString());
    // An absent stored family counts as empty. The font is marked as changed only when the family
    // differs, so repeating the preparation does not raise the flag again.
    if (Mapped != (FMappedFamily ? *FMappedFamily : QString())) {
        FMappedFamily = Mapped.isEmpty() ? nullptr : std::make_unique<QString>(Mapped);
        TextFlags.Include(tfFontChanged);
    }
}

void TTextElement::ApplyTextTransform()
{
    const TElementStyle* S = Style();
    const TCSSTextTransform T = S ? S->TextTransform() : cttNone;
    if (T != cttLowerCase && T != cttUpperCase)
        return;
    // A default QLocale follows the application's default locale, so the same text can map
    // differently, as the Turkish dotted i does. Assigning only on a difference otherwise lets
    // FText go on sharing its data with the content.
    const QLocale Locale;
    const QString Mapped = T == cttLowerCase ? Locale.toLower(FText) : Locale.toUpper(FText);
    if (Mapped != FText)
        FText = Mapped;
}

void TTextElement::PrepareRuns()
{
    const TElementStyle* S = Style();
    const bool HangulBreak = !(S && S->CalculatedKeepAll);
    // No object per run on the way (the canvas classes all split alike).
    // The runs of a short text gather in a list the thread keeps and are
    // copied at their exact number; a long one is counted first, so that
    // its slots are allocated once.
    constexpr qsizetype GatheredLength = 1 << 16;
    // clear() keeps the capacity, so once the list has grown, later short texts on the same thread
    // gather without allocating.
    thread_local std::vector<TTextRunSlot> Gathered;
    std::vector<TTextRunSlot> Counted;
    const bool Short = FText.size() <= GatheredLength;
    std::vector<TTextRunSlot>& Slots = Short ? Gathered : Counted;
    Slots.clear();
    if (!Short) {
        std::size_t Count = 0;
        HtForEachSplitRun(FText, HangulBreak, [&Count](const THtTextRun&) {
            ++Count;
            return true;
        });
        Counted.reserve(Count);
    }
    bool Spent = false;
    HtForEachSplitRun(FText, HangulBreak, [&](const THtTextRun& R) {
        Slots.push_back({R.Flags, R.Start, R.Count, R.LogicalWidth, R.Bidi});
        Spent = RunBudgetSpent(Document, int(Slots.size()));
        return !Spent;
    });
    // The split stopped early and only the runs found so far are stored; without the prepared flag
    // the next CalcBoxes starts over.
    if (Spent)
        TextFlags.Exclude(tfTextPrepared);
    if (Short)
        FRuns.assign(Gathered.begin(), Gathered.end());
    else
        FRuns = std::move(Counted);
}

// A view for callers that want run objects, built on the first request and brought in line with
// FRuns on each call. It belongs to the element: changes to it do not reach FRuns, and a later
// call can delete runs that a caller still points to.
const THtTextRuns* TTextElement::Runs() const
{
    if (FRuns.empty() && !FRunsView)
        return nullptr;
    if (!FRunsView)
        FRunsView = std::make_unique<THtTextRuns>();
    const int Count = int(FRuns.size());
    while (FRunsView->Count() > Count)
        FRunsView->Delete(FRunsView->Count() - 1);
    while (FRunsView->Count() < Count)
        FRunsView->Add(new THtTextRun);
    for (int i = 0; i < Count; ++i)
        CopyToRun(FRuns[std::size_t(i)], *FRunsView->GetRun(i));
    FRunsView->FontScale = FRunScale;
    return FRunsView.get();
}

// ---------------------------------------------------------------------------
// Measuring

float TTextElement::MeasureScale() const
{
    // Paged output measures at printer resolution relative to 96 per inch: a PrintDPI of 600 gives
    // 6.25.
    return Document && Document->Paged ? float(Document->PrintDPI) / 96.0f : SceneScale();
}

qint32 TTextElement::PlaceholderDigits() const
{
    const qint32 Digits = Document ? Document->PageCountDigits : 0;
    // 0 stands for no placeholder. Otherwise the larger of the document's and the declared digit
    // count is used, so 2 and 3 give 3.
    if (Digits < 1 || !FText.contains(PageCountMark) || !InRunningContext(this))
        return 0;
    return std::max(Digits, qint32(DeclaredPageCountDigits(this)));
}

void TTextElement::MeasureRuns()
{
    // Gaps are indexed by run, so those of an earlier split must go even when there is nothing to
    // measure.
    FKernGaps.reset();
    const THtCanvasClass CC = CanvasClass();
    if (FRuns.empty() || !CC || !Font)
        return;
    const float Scale = MeasureScale();
    const qint32 Digits = PlaceholderDigits();
    const bool ZeroSize = Font->Height() == 0;
    for (int i = 0; i < int(FRuns.size()); ++i) {
        if (RunBudgetSpent(Document, i)) {
            TextFlags.Exclude(tfTextPrepared);
            return;
        }
        TTextRunSlot& R = FRuns[std::size_t(i)];
        if (R.Flags.Has(trfSpace))
            continue;
        QString Slice;
        if (ZeroSize)
            R.LogicalWidth = 0;
        else if (Digits > 0 && R.Count >= 5 && ZeroPageCountPlaceholder(Digits, FText, R.Start - 1, R.Count, Slice))
            R.LogicalWidth = CC->MeasureString(Slice, *Font, TextStyle, Scale, 1, qint32(Slice.size()));
        else
            R.LogicalWidth = CC->MeasureString(FText, *Font, TextStyle, Scale, R.Start, R.Count);
    }
    // This adds to the word widths just measured, so it may run only once after each full pass.
    if (!ZeroSize)
        MeasureKernGaps();
    FRunScale = SceneScale();
}

void TTextElement::MeasureKernGaps()
{
    const bool Collapse = !Preserved(WhiteSpace());
    const int Count = int(FRuns.size());
    if (Count < 2)
        return;
    const THtCanvasClass Canvas = CanvasClass();
    const auto View = [this](int i) {
        const TTextRunSlot& R = FRuns[std::size_t(i)];
        return TKernRun{R.Flags, R.Start, R.Count, R.Bidi};
    };
    TKernRun Prev;
    TKernRun Run = View(0);
    for (int i = 0; i + 1 < Count; ++i) {
        const TKernRun Next = View(i + 1);
        const float Gap = KernGapAfterRun(Canvas, *Font, FText, Collapse, i > 0 ? &Prev : nullptr, Run, Next);
        Prev = Run;
        Run = Next;
        if (Gap == 0)
            continue;
        TTextRunSlot& R = FRuns[std::size_t(i)];
        // A word takes the gap into its own width at once. A space cannot, because
        // MeasureSpaceRuns overwrites space widths at each layout, so its gap is kept in FKernGaps
        // and added again there.
        if (!R.Flags.Has(trfSpace)) {
            R.LogicalWidth += Gap;
            continue;
        }
        if (!FKernGaps)
            FKernGaps = std::make_unique<std::vector<float>>(std::size_t(Count), 0.0f);
        (*FKernGaps)[std::size_t(i)] = Gap;
    }
}

bool TTextElement::TabStopsApply() const
{
    // Tab stops are decided by the container's style, not by the text's own.
    const TBaseElementStyle* CS = Container ? Container->BaseStyle() : nullptr;
    return CS && CS->TabStops();
}

void TTextElement::MeasureSpaceRuns()
{
    FFirstRunIndex = 0;
    FLastRunIndex = int(FRuns.size()) - 1;
    if (FLastRunIndex < 0)
        return;
    const bool ZeroSize = !Font || Font->Height() == 0;
    const float Space = ZeroSize ? 0 : Font->SpaceWidth + TextStyle.LetterSpacing + TextStyle.WordSpacing;
    const bool Tabs = TabStopsApply();
    const bool Preserve = Preserved(WhiteSpace());
    const bool KeepsBreaks = WhiteSpace() == wsPreLine;
    for (int i = FFirstRunIndex; i <= FLastRunIndex; ++i) {
        TTextRunSlot& R = FRuns[std::size_t(i)];
        if (!R.Flags.Has(trfSpace))
            continue;
        const bool TabRun = Tabs && R.Flags.Has(trfTab);
        // With Space at 5, a run of 3 blanks gets 5 when it collapses and 15 when it is preserved;
        // a run of 2 tabs under tab stops gets 48.
        if (ZeroSize)
            R.LogicalWidth = 0;
        else if (TabRun)
            R.LogicalWidth = float(R.Count) * TabStopCharWidth;
        else
            R.LogicalWidth = R.Flags.Has(trfBlank) && !Preserve ? Space : float(R.Count) * Space;
        if (!ZeroSize && std::size_t(i) < KernGaps().size())
            R.LogicalWidth += KernGaps()[std::size_t(i)];
        if (!R.Flags.Has(trfBlank) || Preserve || TabRun)
            continue;
        // The blanks right after a collapsing run take no room; a forced
        // break that white-space keeps is no blank to fold away.
        for (int j = i + 1; j <= FLastRunIndex; ++j) {
            TTextRunSlot& N = FRuns[std::size_t(j)];
            if (!N.Flags.Has(trfBlank) || (Tabs && N.Flags.Has(trfTab)) || (KeepsBreaks && N.Flags.Has(trfLineBreak)))
                break;
            N.LogicalWidth = 0;
            // AddBlocksToFlow makes no block for a hidden run, and moving i past it keeps the
            // outer loop from giving it a width again.
            N.Flags.Include(trfHidden);
            i = j;
        }
    }
}

// ---------------------------------------------------------------------------
// Blocks

void TTextElement::AddBlocksToFlow(TFlow* Flow)
{
    if (FFirstRunIndex > FLastRunIndex || !LineBlocks)
        return;
    const TElementStyle* S = Style();
    const TVAlign VA = S && S->Display() == dsInline ? S->VerticalAlign() : vaBaseLine;
    const bool IsBr = Flags.Has(efLineBreak);
    const bool IsWbr = Tag() == QLatin1StringView("wbr");
    const TWhiteSpace WS = WhiteSpace();
    const bool Tabs = TabStopsApply();
    const bool KeepAll = S && S->CalculatedKeepAll;
    int K = 0;
    for (int i = FFirstRunIndex; i <= FLastRunIndex; ++i) {
        // A block per run: the blocks of a huge text must not outgrow the
        // memory limit before the next check between elements.
        if (RunBudgetSpent(Document, i))
            break;
        const TTextRunSlot& R = FRuns[std::size_t(i)];
        // A hidden run gives no block, except for a forced break in preserved text, which must
        // still end the line.
        if (R.Flags.Has(trfHidden) && !(R.Flags.Has(trfLineBreak) && Preserved(WS)))
            continue;
        // Blocks of an earlier layout are reused in order, with K counting those in use. The
        // fields below therefore have to be set for every run, or a reused block would carry over
        // values from its former run.
        THtLineBlock* B = K < LineBlocks->Count() ? LineBlocks->GetBlock(K) : LineBlocks->CreateBlock(this);
        ++K;
        B->LogicalWidth = R.LogicalWidth;
        B->Start = R.Start;
        B->Bidi = R.Bidi;
        B->HangMark = false;
        B->TabTwin = false;
        ResetIsolation(B);
        B->LogicalHeight = Font ? Font->LineHeight : 0;
        B->Ascent = Font ? Font->Ascent : 0;
        B->VAlign = VA;

        THtTextRunFlags F = R.Flags;
        qint32 Count = R.Count;
        const bool Blank = F.Has(trfBlank);
        F.Include(trfText);
        if (IsBr) {
            F.Include(trfLineBreak);
            B->LogicalWidth = 1.0f;
        }
        switch (WS) {
        case wsNowrap:
            F.Exclude(trfBreakBefore);
            F.Exclude(trfBreakAfter);
            F.Exclude(trfLineBreak);
            if (Blank) {
                Count = 1;
                F.Include(trfCollapsible);
            }
            break;
        case wsPre:
            F.Exclude(trfBreakBefore);
            F.Exclude(trfBreakAfter);
            if (F.Has(trfLineBreak))
                B->LogicalWidth = 0;
            break;
        default:
            if (WS == wsNormal && !IsBr)
                F.Exclude(trfLineBreak);
            if (Blank && WS != wsPreWrap) {
                if (Tabs && F.Has(trfTab)) {
                    F.Include(trfCollapsible);
                } else {
                    // A collapsed run shows one character but still covers several: 4 blanks at 6
                    // give Start 6 and Count 1, and the next block starts at 10. VisibleText
                    // relies on that gap.
                    Count = 1;
                    F.Exclude(trfTab);
                    if (!IsBr)
                        F.Include(trfCollapsible);
                }
            }
            if (KeepAll && R.Count == 1 && !F.Has(trfSpace) && R.Start >= 1 && R.Start <= FText.size()
                && IsHangul(FText.at(R.Start - 1))) {
                F.Exclude(trfBreakBefore);
                F.Exclude(trfBreakAfter);
            }
            if (WS == wsPreWrap && F.Has(trfLineBreak))
                B->LogicalWidth = 1.0f;
            break;
        }
        // This has to follow the switch: nowrap and pre remove trfBreakAfter there, and a wbr
        // keeps its break chance even then.
        if (IsWbr) {
            B->LogicalWidth = 0;
            F.Include(trfBreakAfter);
        }
        // Tested after the switch, where a collapsed tab has lost its flag and no longer counts.
        if (F.Has(trfTab))
            NoteTabBlock();
        B->Flags = F;
        B->Count = Count;
        // Flags and Count are filled in before the flow sees the block. When it refuses the block,
        // K steps back and the next run reuses the same one.
        if (!Flow->AddBlock(B))
            --K;
    }
    // Removes what a longer earlier layout, an early stop or a refused last block left over.
    // Deleting from the end keeps the used blocks at indices 0 to K - 1.
    while (LineBlocks->Count() > K)
        LineBlocks->Delete(LineBlocks->Count() - 1);
}
