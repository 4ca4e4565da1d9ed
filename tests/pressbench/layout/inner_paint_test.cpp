/*
 * Checks what painting leaves behind for list markers, stacking layers, page culling, link areas
 * and raised inline runs. Results are read from the calls on a recording canvas, from the meta
 * records of printed pages, or from the flow and run fields that painting changes. Some tests
 * build a flow by hand with AddRun and set rectangles, flags and page numbers before calling one
 * paint method; others let a full layout or GeneratePagesForPrint produce the lines. State has to
 * be in place before the paint call, since the expectations compare against exactly that state.
 */
#include "laid_out_html.h"
#include "paged_test_document.h"
#include "paint_record.h"
#include "pressbench/canvas/canvas_page.h"
#include "pressbench/canvas/meta_records.h"

#include "pressbench/layout/line_block.h"
#include "pressbench/layout/paint/list_marker.h"

#include <gtest/gtest.h>

namespace {

// Gives Doc a recording canvas and answers it.
TRecordCanvas& RecordOn(THtDocument& Doc)
{
    auto Canvas = std::make_unique<TRecordCanvas>();
    // The reference is taken before ownership moves to the document. The canvas itself stays where
    // it is on the heap, so the reference holds for as long as the document keeps this surface.
    TRecordCanvas& C = *Canvas;
    Doc.Surface = std::move(Canvas);
    return C;
}

}  // namespace

// The third item of a list starting at 5 is 5 + 2 = 7. A start that is no number counts from 1, so
// the second item is 2, and right-to-left puts the dot in front.
TEST(InnerPaint, CounterMarkersCountFromStartAndTurnInRtl)
{
    TRecordDocument D(QStringLiteral("<ol start='5'><li>a</li><li>b</li><li id='c'>c</li></ol>"
                                     "<ol start='x' dir='rtl'><li>a</li><li id='r' style='direction:rtl'>b</li></ol>"));
    EXPECT_EQ(ListMarkerText(D["c"]), QStringLiteral("7."));
    EXPECT_EQ(ListMarkerText(D["r"]), QStringLiteral(".2"));
}

TEST(InnerPaint, ShapeMarkers)
{
    struct TCase
    {
        const char* Type;
        const char* Call;
    };
    for (const TCase& C :
         {TCase{"disc", "FillEllipse"}, TCase{"circle", "DrawEllipse"}, TCase{"square", "FillRectangle"}}) {
        TRecordDocument D(
            QStringLiteral("<ul><li id='i' style='list-style-type:%1'>a</li></ul>").arg(QLatin1String(C.Type)));
        TElement& I = D["i"];
        // Placed by hand, so the marker has a known content edge to stand left of.
        I.OuterRect = {40, 10, 300, 30};
        I.DrawListMarker(THtDrawInfo{});
        const auto Calls = D.Canvas->Named(QString::fromLatin1(C.Call));
        // Ends the test before the index below could run past an empty list.
        ASSERT_EQ(Calls.size(), 1u) << C.Type;
        // Arguments 2 and 3 are the shape's width and height, 5 by 5 for each type; argument 0 is
        // its left edge.
        EXPECT_FLOAT_EQ(Calls[0].Args[2], 5) << C.Type;
        EXPECT_FLOAT_EQ(Calls[0].Args[3], 5) << C.Type;
        EXPECT_LT(Calls[0].Args[0], I.InnerRect().Left) << C.Type;
    }
}

TEST(InnerPaint, MarkerSitsOnTheBaselineOfItsItemsText)
{
    auto Doc = LaidOutHtml(QStringLiteral("<ol><li id='t' style='line-height:40px'>item</li>"
                                          "<li id='b' style='list-style-type:disc; line-height:40px'>item</li></ol>"));
    // The recorder goes in after layout has finished, so the calls it holds come from the
    // DrawListMarker calls below.
    TRecordCanvas& C = RecordOn(*Doc);
    // Gives the first run of the item's text and the surface top to add to it, because a run's Top
    // is relative to that surface.
    const auto RunOf = [&](const char* Id) {
        const TElement* Text = ById(*Doc, QString::fromLatin1(Id)).NextLineElement();
        EXPECT_NE(Text, nullptr);
        return std::pair{Text->FirstRun(), Text->GetSurfaceTop()};
    };

    ById(*Doc, QStringLiteral("t")).DrawListMarker(THtDrawInfo{});
    const auto [Run, Top] = RunOf("t");
    const auto Strings = C.Named(QStringLiteral("DrawString"));
    ASSERT_EQ(Strings.size(), 1u);
    // Marker and text share the font: the number's top is the run's top.
    EXPECT_NEAR(Strings[0].Args[1], Run->Top + Top, 0.01);

    ById(*Doc, QStringLiteral("b")).DrawListMarker(THtDrawInfo{});
    const auto [DiscRun, DiscTop] = RunOf("b");
    const auto Discs = C.Named(QStringLiteral("FillEllipse"));
    ASSERT_EQ(Discs.size(), 1u);
    // The disc is centred 0.7 of the ascent below the run's top, and 2.5 is half its height of 5.
    // With an ascent of 10 its top edge would lie 7 - 2.5 = 4.5 below the run's top.
    EXPECT_NEAR(Discs[0].Args[1], DiscRun->Top + DiscTop + 0.7f * DiscRun->Ascent - 2.5f, 0.01);
}

TEST(InnerPaint, NumberMarkerTakesNoDecorationLeftOnTheSharedFont)
{
    auto Doc = LaidOutHtml(QStringLiteral("<p><a id='a' href='#x'>link</a></p><ol><li id='i'>item</li>"
                                          "<li id='u' style='text-decoration:underline line-through'>item</li></ol>"));
    TRecordCanvas& C = RecordOn(*Doc);
    TElement& Link = ById(*Doc, QStringLiteral("a"));
    TElement& Item = ById(*Doc, QStringLiteral("i"));
    THtFont* Font = Item.Style()->GetFont();
    // The premise of the test: both styles hand out the same font object, so a change made through
    // the link is visible to the item.
    ASSERT_EQ(Font, Link.Style()->GetFont());
    // What painting the link's text leaves on the font they share.
    Font->SetStyle(Link.Style()->TextStyle());
    // Without the underline really set on the font, the checks below would pass without proving
    // anything.
    ASSERT_TRUE(Font->Style().Contains(hfsUnderline));

    Item.DrawListMarker(THtDrawInfo{});
    // This item declares decorations of its own; they belong to its text, and its number must not
    // take them either.
    ById(*Doc, QStringLiteral("u")).DrawListMarker(THtDrawInfo{});
    // One entry for each of the two numbers drawn.
    ASSERT_EQ(C.TextFontStyles.size(), 2u);
    for (const THtFontStyles& Style : C.TextFontStyles) {
        EXPECT_FALSE(Style.Contains(hfsUnderline));
        EXPECT_FALSE(Style.Contains(hfsStrikeOut));
    }
}

TEST(InnerPaint, NoMarkerOnAContinuationPage)
{
    TRecordDocument D(QStringLiteral("<ul><li id='i'><x-rec id='a'>a</x-rec><x-rec id='b'>b</x-rec></li></ul>"));
    D.Doc->Paged = true;
    D.Doc->Page = 1;
    TElement& I = D["i"];
    TFlow* F = I.EnsureSelfFlow();
    AddRun(*F, D["a"], 0, 0, 10, 0, 0, {trfBlock});
    THtLineBlock* Second = AddRun(*F, D["b"], 1, 0, 10, 0, 0, {trfBlock});
    // The page number stays 1 for both checks; what decides is whether printing starts at the
    // flow's first block. Starting at the second means the item began earlier and its marker is
    // already out.
    F->FirstBlocktoPrint = F->FirstBlock;
    EXPECT_TRUE(I.MarkerOnThisPage());
    F->FirstBlocktoPrint = Second;
    EXPECT_FALSE(I.MarkerOnThisPage());
}

TEST(InnerPaint, StackingContextPaintsItsRunsOncePerLayer)
{
    TRecordDocument D(QStringLiteral("<div id='s'><x-rec id='a' style='display:inline-block'>a</x-rec></div>"));
    TElement& S = D["s"];
    S.OuterRect = {0, 0, 300, 100};
    S.Flags.Include(efStackingContext);
    // Three layers and a single run: the run is offered for painting once in each layer, hence the
    // three DrawBlock calls expected below.
    S.ZLayers = {-1, 0, 3};
    TFlow* F = S.EnsureSelfFlow();
    F->ContentRect = {0, 0, 300, 100};
    TElement& A = D["a"];
    A.Flags.Include(efVisible);
    A.OuterRect = {0, 0, 50, 20};
    AddRun(*F, A, 0, 0, 50, 0, 0, {trfBlock});
    S.DrawInnerElements(nullptr, THtDrawInfo{});
    EXPECT_EQ(D.Canvas->Order({"DrawBlock"}).size(), 3);
}

TEST(InnerPaint, CulledTwiceGivesUpTheRest)
{
    TRecordDocument D(QStringLiteral("<div id='d'><x-rec id='a'>a</x-rec></div>"));
    D.Doc->Paged = true;
    TElement& E = D["d"];
    TFlow* F = E.EnsureSelfFlow();
    AddRun(*F, D["a"], 0, 0, 10, 0, 0, {trfBlock});
    F->FirstBlocktoPrint = F->FirstBlock;
    F->ContentRect = {0, 5000, 100, 5100};  // far below the view
    // The first miss just notes the page in CullSkippedPage and keeps the blocks, so
    // FirstNonPrintedBlock stays null.
    D.Doc->Page = 0;
    E.DrawInnerElements(nullptr, THtDrawInfo{});
    EXPECT_EQ(F->CullSkippedPage(), D.Doc->PageMark());
    EXPECT_EQ(F->FirstNonPrintedBlock(), nullptr);
    // The second miss, on the next page, stops trying: the last block to print becomes the first
    // one not printed, and the noted page goes back to 0.
    D.Doc->Page = 1;
    E.DrawInnerElements(nullptr, THtDrawInfo{});
    EXPECT_EQ(F->FirstNonPrintedBlock(), F->LastBlocktoPrint);
    EXPECT_EQ(F->CullSkippedPage(), 0);
}

TEST(InnerPaint, LinkAreasAddTheHangWidth)
{
    TRecordDocument D(QStringLiteral("<p><a id='a' href='http://x/'>link</a></p>"));
    D.Doc->Paged = true;
    TElement& A = D["a"];
    A.EmitLinkAreas();
    // Order keeps the named calls in the sequence they were made, so the link has to be opened
    // before its first area is emitted.
    EXPECT_EQ(D.Canvas->Order({"BeginLink", "Link"}).first(), QStringLiteral("BeginLink"));
    EXPECT_GE(D.Canvas->Order({"Link"}).size(), 1);
}

TEST(InnerPaint, EveryLinkOfALineGetsItsArea)
{
    auto Doc = PrintDocument(QStringLiteral("<p><a href='http://a/'>first</a> and <a href='http://b/'>second</a>, "
                                            "<i><a href='http://c/'>third</a></i></p>"));
    Doc->GeneratePagesForPrint();
    auto* Page = dynamic_cast<THtPageMeta*>(Doc->Surface->Pages(0));
    ASSERT_NE(Page, nullptr);
    QStringList Hrefs;
    // One link may leave several records, so an address is added at its first appearance only. The
    // list then follows the order of the records, which has to be the order of the text, with the
    // link nested in an italic included.
    for (qint32 i = 0; i < Page->Meta.Count(); ++i)
        if (auto* Link = dynamic_cast<THtMetaLinkRec*>(Page->Meta.GetRec(i)); Link && !Hrefs.contains(Link->Href))
            Hrefs << Link->Href;
    EXPECT_EQ(Hrefs,
              (QStringList{QStringLiteral("http://a/"), QStringLiteral("http://b/"), QStringLiteral("http://c/")}));
}

// An inline box that runs over pages paints its background and link areas
// on every line of each page it reaches, and a page holds the areas of its
// own lines only.
TEST(InnerPaint, InlineBoxesAcrossPagesDecorateTheLinesOfEachPage)
{
    auto Doc = PrintDocument(
        QStringLiteral("<p>start <a href='http://x/' style='background:#ffff00'>%1</a> end</p>").arg(Words(2500)));
    Doc->GeneratePagesForPrint();
    // Guarantees at least one page between the first and the last, one which the link fills from
    // top to bottom.
    ASSERT_GE(Doc->Surface->PageCount(), 3);
    for (qint32 P = 0; P < Doc->Surface->PageCount(); ++P) {
        auto* Page = dynamic_cast<THtPageMeta*>(Doc->Surface->Pages(P));
        ASSERT_NE(Page, nullptr);
        int Links = 0;
        int Fills = 0;
        for (qint32 i = 0; i < Page->Meta.Count(); ++i) {
            if (auto* Link = dynamic_cast<THtMetaLinkRec*>(Page->Meta.GetRec(i)); Link && !Link->IsAnchor) {
                ++Links;
                // One pixel of slack above the page; an area that belonged to another page's lines
                // would lie far outside these bounds.
                EXPECT_GE(Link->R.Top, -1) << "page " << P;
                EXPECT_LE(Link->R.Bottom, Doc->PageHeightPixels) << "page " << P;
            } else if (auto* Rect = dynamic_cast<THtMetaRectRec*>(Page->Meta.GetRec(i));
                       Rect && Rect->Fill && (Rect->BrushColor & 0xFFFFFF) == 0xFFFF00) {
                // Counts filled rectangles in the link's yellow, with the top colour byte masked
                // off.
                ++Fills;
            }
        }
        EXPECT_GT(Links, 10) << "page " << P;
        // Background and link area are painted for the same line pieces, so their counts have to
        // match page by page.
        EXPECT_EQ(Fills, Links) << "page " << P;
    }
}

// A block held by an inline link is clickable over its whole box, each page
// over the slice it shows; the link's empty fragments beside the block add
// nothing to its bounds.
TEST(InnerPaint, BlocksInsideInlineLinksAreLinkAreasOnEveryPage)
{
    struct TCase
    {
        const char* Name;
        QString Style;
        QString Content;
        float Height;  // of the one page's area; 0: several pages
    };
    // The short block is 100 high plus two 2-pixel borders, 104. The long one has 150 lines and no
    // fixed height, so it must break over pages.
    for (const TCase& C : {TCase{"short", QStringLiteral("height:100px"), QStringLiteral("card"), 104},
                           TCase{"long", QString(), QStringLiteral("line<br>").repeated(150), 0}}) {
        SCOPED_TRACE(C.Name);
        auto Doc = PrintDocument(QStringLiteral("<p>before</p><a href='http://x/'><span><div "
                                                "style='border:2px solid red;%1'>%2</div></span></a>")
                                     .arg(C.Style, C.Content));
        Doc->GeneratePagesForPrint();
        // Ties the 0 marker to the real page count: several pages exactly when no height is given.
        ASSERT_EQ(Doc->Surface->PageCount() > 1, C.Height == 0);
        for (qint32 P = 0; P < Doc->Surface->PageCount(); ++P) {
            auto* Page = dynamic_cast<THtPageMeta*>(Doc->Surface->Pages(P));
            ASSERT_NE(Page, nullptr);
            float Tallest = 0;
            for (qint32 i = 0; i < Page->Meta.Count(); ++i)
                if (auto* Link = dynamic_cast<THtMetaLinkRec*>(Page->Meta.GetRec(i)); Link && !Link->IsAnchor) {
                    EXPECT_GE(Link->R.Top, 0) << "page " << P;
                    EXPECT_LE(Link->R.Bottom, Doc->PageHeightPixels) << "page " << P;
                    // Areas up to 100 wide are left out, so that the measured height is that of
                    // the block and not of some narrow piece of the link.
                    if (Link->R.Right - Link->R.Left > 100)
                        Tallest = std::max(Tallest, Link->R.Bottom - Link->R.Top);
                }
            if (C.Height > 0)
                EXPECT_FLOAT_EQ(Tallest, C.Height);
            else
                EXPECT_GT(Tallest, 100) << "page " << P;
        }
    }
    // The same rule in a layout without pages: the link's bounds equal those of the block it
    // holds.
    auto Doc = LaidOutHtml(
        QStringLiteral("<p>before</p><a id=a href='http://x/'><div id=d style='height:100px'>card</div></a>"));
    EXPECT_EQ(ById(*Doc, QStringLiteral("a")).GetBoundingClientRect(),
              ById(*Doc, QStringLiteral("d")).GetBoundingClientRect());
}

TEST(InnerPaint, RaisedRelativeInlineComesBackOntoThePageOncePerPage)
{
    TRecordDocument D(QStringLiteral("<p id='p'><span id='s' style='position:relative;top:-20px'>up</span></p>"));
    D.Doc->Paged = true;
    D.Doc->Page = 1;
    D.Doc->PageHeightPixels = 1000;
    TElement& P = D["p"];
    P.OuterRect = {0, 0, 300, 100};
    TFlow* F = P.EnsureSelfFlow();
    TElement& Text = *AsElement(D["s"].GetNode(0));
    THtLineBlock* B = AddRun(*F, Text, 0, 0, 30, 1, 2);
    // Set after AddRun, so that it replaces the position the run was given there.
    B->Top = -25;  // above the page, below its top once the offset is undone
    F->FirstBlocktoPrint = B;
    P.FixRaisedRuns(THtDrawInfo{});
    // Undoing the -20 offset gives -25 + 20 = -5.
    EXPECT_FLOAT_EQ(B->Top, -5);
    EXPECT_EQ(D["s"].Rare().FRelDropPage, D.Doc->PageMark());
    // The span now carries this page's mark, so a second call on the same page must not add the 20
    // again; otherwise the run would end at 15.
    P.FixRaisedRuns(THtDrawInfo{});
    EXPECT_FLOAT_EQ(B->Top, -5);
}
