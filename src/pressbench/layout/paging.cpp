// The paging driver: the document laid out and painted page by page onto
// the surface's pages.

#include "pressbench/layout/paging.h"

#include "pressbench/canvas/conversion_report.h"
#include "pressbench/css/climb_memo.h"
#include "pressbench/css/css_style_sheet.h"
#include "pressbench/layout/document.h"
#include "pressbench/layout/element_style.h"
#include "pressbench/layout/element_walk.h"
#include "pressbench/layout/flow.h"
#include "pressbench/layout/layout_round.h"
#include "pressbench/layout/line_block.h"
#include "pressbench/layout/paging_rewrites.h"
#include "pressbench/layout/running_elements.h"

#include <QScopeGuard>

#include <cmath>

namespace {

// A missing surface or a scale that is not positive counts as 1, so callers can divide by the
// result.
float SurfaceScaleOf(const THtDocument& Doc)
{
    const float S = Doc.Surface ? Doc.Surface->ScaleFactor() : 1.0f;
    return S > 0 ? S : 1.0f;
}

float SurfaceDPIOf(const THtDocument& Doc)
{
    return Doc.Surface && Doc.Surface->DPI() > 0 ? float(Doc.Surface->DPI()) : 96.0f;
}

// Pixels here are unscaled page pixels: dots per inch times inches, divided by the surface's
// scale. With no surface, 210 mm gives 96 * 210 / 25.4, about 793.7, before rounding to a whole
// pixel.
float MMToPagePixels(const THtDocument& Doc, float MM)
{
    return float(LayoutRound(SurfaceDPIOf(Doc) * MM / (SurfaceScaleOf(Doc) * 25.4f)));
}

TPageBreakElement* FirstSection(THtDocument& Doc)
{
    TPageBreakElement* Found = nullptr;
    // The walk goes on past a visit that answers False (it only skips that
    // element's children): once found, every later element is passed over.
    WalkElements(&Doc, false, [&Found](TElement* E) {
        // The cast can give null for an element with this tag; Found then stays null and the
        // search goes on to later elements.
        if (!Found && E->Tag() == u"doc-section")
            Found = dynamic_cast<TPageBreakElement*>(E);
        return !Found;
    });
    return Found;
}

}  // namespace

// The sign is not counted. 1234 is divided down to 123, 12 and 1, which makes three steps on top
// of the starting 1, so 4.
qint32 DecimalDigits(qint64 N)
{
    qint32 Digits = 1;
    for (qint64 V = N < 0 ? -N : N; V >= 10; V /= 10)
        ++Digits;
    return Digits;
}

namespace {

quint32 MixFootNoteCarry(quint32 H, const THtDocument& Doc)
{
    for (const THtFootNoteCarry& C : Doc.FootNoteCarry) {
        const quint32 E = C.E ? quint32(C.E->Index) : 0;
        const quint32 Start = C.Start ? C.Start->Serial : 0;
        // The same as two rounds of "times 31 plus value", so the order of the carried notes
        // counts as well as their content. H = 1, E = 2, Start = 3 gives 961 + 62 + 3 = 1026.
        // Unsigned arithmetic wraps, a null member counts as 0, and an empty carry leaves H as it
        // was.
        H = H * 961u + E * 31u + Start;
    }
    return H;
}

// Absolute, fixed and sticky boxes are paged from where the layout at the
// page's width placed them: only a document holding one needs that layout
// before the pages are laid out.
bool NeedsUnpagedLayout(THtDocument& Doc)
{
    bool Found = false;
    WalkElements(&Doc, true, [&Found](TElement* E) {
        if (Found || E->Flags.Has(efText))
            return false;
        if (const TElementStyle* S = E->Style()) {
            const TElementPosition P = S->Position();
            Found = P == epAbsolute || P == epFixed || P == epSticky;
        }
        return !Found;
    });
    return Found;
}

}  // namespace

// Refresh remembers the page it was last asked for. A second call for the same page would not
// count as following it, and would put the sum back to retaking every element for that page and
// the next two.
quint32 PagerWitnessOf(THtDocument& Doc)
{
    return MixFootNoteCarry(Doc.PagerState.Refresh(Doc.Page), Doc);
}

// Prepares a run up to the point where NextPage can lay out page 0. The order matters: run state
// is reset first, then the page size is settled, then styles are computed against that size, then
// the rewrites that read computed styles run, and the flow is started last.
void THtDocument::BeginPaging(float APageWidthMM, float APageHeightMM, bool AFitInOnePage, qint32 /*ATopOffset*/)
{
    EnableAnimations = false;
    Media = cmPrint;
    FitInOnePage = AFitInOnePage;
    FlexFitWork = 0;
    // NextPage increments before it lays out, so the first page is number 0.
    Page = -1;
    ForcedPage = 0;
    ForcedPageWork = 0;
    PagerWitnessHash = 0;
    PagerWitnessPage = -1;
    PagerState.Begin();
    PrintedFlowHeight = 0;
    ++PagingRun;
    OffsetBoxesOnPage.clear();
    BoxesBelowBlocks.clear();
    PageFixedBoxes.clear();
    PageFixedLayers.clear();
    OffsetBoxBelowPage = false;
    FlowEnded = false;
    // The log still describes an earlier run; with it invalid, the first SetAllDrawn marks the
    // whole tree.
    UndrawnLogValid = false;
    FootNoteCarry.clear();
    PagesWithoutProgress = 0;
    StalledPages = 0;
    PagingStopInfo.clear();
    PageCountDigits = 1;
    PageWidthMM = APageWidthMM;
    PageHeightMM = APageHeightMM;

    ParseStyles(QStringLiteral(".footnote:before {display: inline}"));
    ParseStyles(QStringLiteral(".htfootnote:after {display: inline; padding: 0}"));
    Styles->TestMediaSets(Media, ClientWidth, DeviceWidth, ClientHeight, 0);

    CurrentSection = FirstSection(*this);
    SectionsInForce.clear();
    if (CurrentSection) {
        SectionsInForce.push_back(CurrentSection);
        CurrentSection->RestartNumbering = true;
        CurrentSection->ReadPageNumbering();
        GetPageBounds(coDefault, CurrentSection->GetAttribute(u"size"), 4);
    } else
        GetPageBounds(coDefault, QString(), 4);
    // A size given by the caller is put back after GetPageBounds, so it wins over the section's
    // size. Landscape swaps the sides only when they stand upright: 210 x 297 becomes 297 x 210,
    // while 297 x 210 stays.
    if (APageWidthMM != 0) {
        PageWidthMM = APageWidthMM;
        PageHeightMM = APageHeightMM;
        if (Orientation == coLandscape && PageWidthMM < PageHeightMM)
            std::swap(PageWidthMM, PageHeightMM);
    }
    if (PageWidthMM == 0) {
        const bool Landscape = Orientation == coLandscape;
        PageWidthMM = Landscape ? 297 : 210;
        PageHeightMM = Landscape ? 210 : 297;
    }
    PageWidthPixels = MMToPagePixels(*this, PageWidthMM);
    PageHeightPixels = MMToPagePixels(*this, PageHeightMM);
    Paged = true;
    ClientWidth = LayoutRound(PageWidthPixels - float(PageMargins.Right) - float(PageMargins.Left));
    ClientHeight = LayoutRound(PageHeightPixels - float(PageMargins.Top) - float(PageMargins.Bottom));
    PrepareMediaViewport();
    // This reads style attributes rather than computed styles, so it can run before the first
    // RecalcStyles, which then picks up the CSS it adds.
    DropFloatTables(*this);
    const bool FootnotesKnown = FootnotesPresent;
    RecalcStyles();
    // A footnote takes its classes while it is styled, after its own rules
    // matched: a document first styled here needs a second pass for them.
    if (FootnotesPresent && !FootnotesKnown)
        RecalcStyles();
    // Both rewrites below read computed styles, so each needs the styles up to date and is
    // followed by another pass when it added CSS. The sheet rewrite thus sees the rows and body as
    // already rewritten.
    if (FlowDisplacedRows(*this))
        RecalcStyles();
    if (RebaseSheetStack(*this))
        RecalcStyles();
    MeasureWrapPins();

    // Container queries read the sizes that layout gives their containers.
    const float DPIScale = float(DPI) / 96.0f;
    if (FContainerQueryRead || NeedsUnpagedLayout(*this))
        CalcSize(TRect{0, 0, LayoutRound(DPIScale * float(ClientWidth)), LayoutRound(DPIScale * float(ClientHeight))});
    const float Scale = SurfaceScaleOf(*this);
    if (Surface) {
        Surface->BeginPaging(PageWidthMM, PageHeightMM, DPI, Orientation);
        // The surface has the last word on the page size; its pixels are scaled, hence the
        // division.
        PageWidthPixels = float(Surface->PageWidthPixels()) / Scale;
        PageHeightPixels = float(Surface->PageHeightPixels()) / Scale;
    }
    if (FitInOnePage) {
        const TRect Full{0, 0, LayoutRound(float(DPI) * PageWidthMM / (Scale * 25.4f)),
                         LayoutRound(float(DPI) * PageHeightMM / (Scale * 25.4f))};
        CalcSize(Full);
        // The font shrinks by 5% a step until the content's height in mm fits the page. The limit
        // is tested before the step, so from a scale of 1 the loop makes at most 14 steps and can
        // end near 0.488, a little under 0.5.
        while (FontScale > 0.5f && PageHeightMM < OuterRect.Bottom * 25.4f / SurfaceDPIOf(*this)) {
            FontScale *= 0.95f;
            RecalcStyles();
            CalcSize(Full);
        }
    }
    if (FContainerQueryRead && !FitInOnePage)
        PagedPrepass();
    NextPageOrientation = coDefault;
    ViewportRect.Top = MarginTop;
    ViewportRect.Bottom = float(ClientHeight) + MarginTop;
    StartPagedLayout();
}

// Called by BeginPaging, and before that by PagedPrepass when container queries are in use, so it
// must bring the flow, the boxes and the flex and aspect counters back to a fresh start each time.
void THtDocument::StartPagedLayout()
{
    // The boxes remember their inherited climbs as a layout round does.
    const TCSSClimbWindow Window;
    if (FLayoutFlow)
        FLayoutFlow->Reset();
    else
        FLayoutFlow = std::make_unique<TFlow>(this);
    FInnerWidth = PageWidthPixels - OuterDeltaX() - InnerDeltaX() - float(PageMargins.Right) - float(PageMargins.Left);
    FInnerHeight =
        PageHeightPixels - OuterDeltaY() - InnerDeltaY() - float(PageMargins.Top) - float(PageMargins.Bottom);
    CalcBoxes(FLayoutFlow.get());
    BeforeCalcLayout();
    CollectPageFixedBoxes();
    FlexFitTried = 0;
    FlexFitKept = 0;
    FlexRouted = 0;
    FlexBlockFlows = 0;
    AspectApplied = false;
    AspectCut = false;
    AspectSeen = false;
}

// Lays out the first page without painting it, so that container queries can be answered from the
// sizes containers get on a page. The styles are computed again if those sizes changed.
// BeginPaging then calls StartPagedLayout once more, because this trial has used up the flow.
void THtDocument::PagedPrepass()
{
    StartPagedLayout();
    // LayOutPage overwrites the margins and the client size, so they are saved before it and put
    // back after it.
    const THtPageMargins Margins = PageMargins;
    const qint32 Width = ClientWidth;
    const qint32 Height = ClientHeight;
    Page = 0;
    {
        const TCSSClimbWindow Window;
        LayOutPage(0);
    }
    // Back to the value from before the first page; otherwise NextPage would begin with page 1.
    Page = -1;
    PageMargins = Margins;
    ClientWidth = Width;
    ClientHeight = Height;
    FootNoteCarry.clear();
    ForcedPage = 0;
    ForcedPageWork = 0;
    if (ContainerSizesChanged())
        RecalcStyles();
}

// Marks everything as drawn ahead of a layout, so that NextPage can later tell from the document's
// flag whether something is left. With a valid log only the logged nodes and the document itself
// are set, which spares a walk over the tree. The log is left empty and valid for the next page.
void THtDocument::SetAllDrawn()
{
    if (UndrawnLogValid) {
        for (TStyledHTMLNode* N : UndrawnLog)
            N->Flags.Include(efCompletelyDrawn);
        Flags.Include(efCompletelyDrawn);
    } else
        SetFlag(efCompletelyDrawn, true, false, true, nullptr);
    UndrawnLog.clear();
    UndrawnLogValid = true;
}

void THtDocument::LayOutPage(qint32 TopOffset)
{
    CalcPageMargins(false);
    // The offset is taken from the bottom of the page area: a TopOffset of 10 makes ClientHeight
    // 10 less.
    PageMargins.Bottom += TopOffset;
    const float Right = float(PageMargins.Right);
    const float Left = float(PageMargins.Left);
    const float Top = float(PageMargins.Top);
    const float Bottom = float(PageMargins.Bottom);
    ClientWidth = LayoutRound(PageWidthPixels - Right - Left);
    ClientHeight = LayoutRound(PageHeightPixels) - PageMargins.Top - PageMargins.Bottom;
    // Fixed boxes are placed against this page's area; painting the last
    // page left the viewport in page coordinates, and the first page's
    // margins were not known when paging began.
    ViewportRect = {0, MarginTop, float(ClientWidth), float(ClientHeight) + MarginTop};
    PageAreaRect = {0, 0, float(ClientWidth), float(ClientHeight)};
    PageAreaWidth = float(ClientWidth);
    PageAreaHeight = float(ClientHeight);

    // The answer is kept until PageHasCarry is set below; NextPage uses it to tell a page that
    // holds only carried notes from an empty one.
    const bool CarriedWaiting = StartPageFootNotes();
    SetAllDrawn();
    OffsetBoxesOnPage.clear();
    OffsetBoxBelowPage = false;
    PageHasContent() = false;
    PageHasCarry() = CarriedWaiting;

    FInnerWidth = PageWidthPixels - Right - Left - OuterDeltaX() - InnerDeltaX();
    FInnerHeight = PageHeightPixels - Top - Bottom - OuterDeltaY() - InnerDeltaY();
    OuterRect = {0, 0, PageWidthPixels - Right - Left, PageHeightPixels - Top - Bottom};
    PageContentRect = OuterRect;
    PageContentWidth = PageContentRect.Right - PageContentRect.Left;
    PageContentHeight = PageContentRect.Bottom - PageContentRect.Top;
    CalcRects();
    Container = this;
    // Past the flow's end only the boxes placed by offset move: the flow
    // keeps the layout of its last page.
    if (!FlowEnded)
        CalcLayout();
    // The repaint areas of fixed and filtered boxes are this page's.
    FixedRects.clear();
    ReplaceOutOfFlow();
    Changed = false;
    NeedRecalc = false;
}

// Lays out and paints one page and answers whether another should follow. GeneratePagesForPrint
// calls it until it answers False.
bool THtDocument::NextPage(qint32 TopOffset)
{
    // The page works on a copy. ForcedPage takes the copy back at the end of the method, so the
    // early returns leave it unchanged.
    ForcedPageWork = ForcedPage;
    ++Page;
    if (PageCountDigits > 0)
        PageCountDigits = std::max(PageCountDigits, DecimalDigits(qint64(Page) + 1));
    const float Scale = SurfaceScaleOf(*this);
    // Page 0 uses the page that BeginPaging opened on the surface. Later pages pass their size on
    // before NewPage and read it back afterwards, since the orientation may have changed it.
    if (Page > 0 && Surface) {
        Surface->SetPageWidthMM(PageWidthMM);
        Surface->SetPageHeightMM(PageHeightMM);
        Surface->NewPage(NextPageOrientation);
        PageWidthPixels = float(Surface->PageWidthPixels()) / Scale;
        PageHeightPixels = float(Surface->PageHeightPixels()) / Scale;
        PageWidthMM = Surface->PageWidthMM();
        PageHeightMM = Surface->PageHeightMM();
        ClientWidth = LayoutRound(PageWidthPixels - float(PageMargins.Right) - float(PageMargins.Left));
        ClientHeight = LayoutRound(PageHeightPixels - float(PageMargins.Top) - float(PageMargins.Bottom));
    }
    if (OnNewPage && !OnNewPage(this, Page))
        return false;
    {
        const TCSSClimbWindow Window;
        LayOutPage(TopOffset);
        // ViewPort is in unscaled page pixels inside the margins; Clip covers the whole page in
        // surface pixels.
        const TRect ViewPort{PageMargins.Left, PageMargins.Top, LayoutRound(PageWidthPixels) - PageMargins.Right,
                             LayoutRound(PageHeightPixels) - PageMargins.Bottom};
        const TRect Clip{0, 0, LayoutRound(PageWidthPixels * Scale), LayoutRound(PageHeightPixels * Scale)};
        Draw(nullptr, ViewPort, Clip, 0, 0, 0);
    }

    // Boxes placed below the end of the flow get pages of their own.
    const bool BoxesBelow = OffsetBoxBelowPage && ClientHeight > 0;
    if (FlowEnded && !BoxesBelow)
        return false;
    const bool Pending = !FootNoteCarry.empty() || BoxesBelow;
    if (!Pending && Flags.Has(efCompletelyDrawn))
        return false;
    // Reached with the flow drawn to its end and boxes still waiting below: from the next page on,
    // LayOutPage skips CalcLayout.
    if (FootNoteCarry.empty() && Flags.Has(efCompletelyDrawn))
        FlowEnded = true;
    // Something is undrawn, yet this page took neither content nor carried notes, so paging ends
    // here instead of adding empty pages.
    if (!Pending && !PageHasContent() && !PageHasCarry())
        return false;
    PrintedFlowHeight += float(ClientHeight);
    bool Result = LayoutRound(PageHeightPixels) - PageMargins.Bottom >= 0;

    bool Repeated = false;
    if (!FlowEnded) {
        const quint32 Hash = PagerWitnessOf(*this);
        // Only the witness of the page directly before counts, so equal hashes further apart are
        // no repetition.
        Repeated = Result && Page > 0 && PagerWitnessPage == Page - 1 && Hash == PagerWitnessHash;
        PagerWitnessHash = Hash;
        PagerWitnessPage = Page;
    }
    if (PagerWitness && Repeated)
        ++PagesWithoutProgress;
    // A page after the flow's end moves on towards the boxes below it.
    if (FlowEnded)
        Repeated = false;
    // Counts repeats in a row and falls back to 0 on progress, unlike PagesWithoutProgress, which
    // adds up over the run. With a limit of 3 and equal witnesses on page indexes 4 to 7, the
    // count is 1, 2, 3 on 5, 6, 7, and paging stops there, reported as page 8.
    StalledPages = Repeated ? StalledPages + 1 : 0;
    if (Result && MaxPagesWithoutProgress > 0 && StalledPages >= MaxPagesWithoutProgress) {
        PagingStopInfo =
            QStringLiteral("paging stopped after %1 pages without progress (page %2)").arg(StalledPages).arg(Page + 1);
        ReportConversionCut(QStringLiteral("truncated at page %1: %2 pages without progress")
                                .arg(CutCount(Page + 1), CutCount(StalledPages)));
        // With MaxPages 10 this stops after index 9. A document that ends by itself on its tenth
        // page has returned above and is not reported as cut.
        Result = false;
    } else if (Result && MaxPages > 0 && Page + 1 >= MaxPages) {
        PagingStopInfo = QStringLiteral("paging stopped at the page limit of %1 pages").arg(MaxPages);
        ReportConversionCut(QStringLiteral("truncated at %1 pages: page limit").arg(CutCount(MaxPages)));
        Result = false;
    }
    ForcedPage = ForcedPageWork;
    return Result;
}

// Drops the lists gathered for the run and closes the surface. Paged stays set, which lets Print
// use the finished pages without laying them out again.
void THtDocument::EndPaging()
{
    PagerState.End();
    UndrawnLogValid = false;
    UndrawnLog.clear();
    PageMediaActive = false;
    WrapPins.clear();
    BoxesBelowBlocks.clear();
    PageFixedBoxes.clear();
    PageFixedLayers.clear();
    if (Surface)
        Surface->EndPaging();
}

void THtDocument::GeneratePagesForPrint(float APageWidthMM, float APageHeightMM, bool AFitInOnePage, qint32 ATopOffset)
{
    BeginPaging(APageWidthMM, APageHeightMM, AFitInOnePage, ATopOffset);
    // The guard also runs when a page throws. On the normal path it runs after the last page has
    // been deleted, so the surface is still open for that.
    const auto End = qScopeGuard([this] { EndPaging(); });
    while (NextPage(0)) {
    }
    // The content flags are those of the last page laid out. A page is deleted only if at least
    // one other remains.
    if (DropTrailingContentlessPage && Surface && Surface->PageCount() > 1 && !PageHasContent() && !PageHasCarry())
        Surface->DeleteLastPage();
}

bool THtDocument::Print(QObject* PrintDialog, bool APrintAsBitmap)
{
    if (!Paged)
        GeneratePagesForPrint();
    if (!Surface)
        return false;
    Surface->SetPrintAsBitmap(APrintAsBitmap);
    return Surface->Print(PrintDialog, Title);
}

// Works out the page area that media queries and viewport units may use, without disturbing
// PageMargins: the guard puts them back on each way out. When fitting to one page, or when less
// than one pixel is left in either direction, both flags stay off.
void THtDocument::PrepareMediaViewport()
{
    UsePageViewPort = false;
    PageMediaActive = false;
    if (FitInOnePage)
        return;
    const THtPageMargins Saved = PageMargins;
    const auto Restore = qScopeGuard([&] { PageMargins = Saved; });
    CalcPageMargins(true);
    const qint32 W = LayoutRound(PageWidthPixels - float(PageMargins.Right) - float(PageMargins.Left));
    const qint32 H = LayoutRound(PageHeightPixels) - PageMargins.Top - PageMargins.Bottom;
    if (W < 1 || H < 1)
        return;
    PageViewPortF = {0, 0, float(W), float(H)};
    UsePageViewPort = true;
    PageDeviceWidth = LayoutRound(PageWidthPixels);
    PageDeviceHeight = LayoutRound(PageHeightPixels);
    PageMediaActive = true;
}
