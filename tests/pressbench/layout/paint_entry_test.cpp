/*
 * Paints single elements on canvases that record their calls, then checks the names, counts, order
 * and arguments of those calls instead of pixels. The tests set OuterRect by hand where geometry
 * matters, and HangChild links a child's run into a parent's flow so that painting the parent can
 * reach it. Apart from the first test, all go through TRecordDocument, whose x-rec elements log
 * their painting slots on the same canvas. The call list keeps growing over several draws, so a
 * count covers every draw made since the document was built.
 */
#include "call_log_canvas.h"
#include "paint_record.h"

#include "pressbench/layout/paint/paint_entry.h"
#include "style_test_document.h"

#include <gtest/gtest.h>

namespace {

// Notes the named destinations registered on it.
class TLinkLogCanvas : public TCallLogCanvas
{
public:
    TLinkLogCanvas() : TCallLogCanvas(10, 10) {}
    // Stores the call without forwarding it to the base class. Anchors and ordinary links both
    // arrive here, and IsAnchor tells them apart.
    void DrawLink(const TRectF& R, const QString& Href, bool IsAnchor) override
    {
        Links.push_back({Href, R, IsAnchor});
    }
    struct TLink
    {
        QString Name;
        TRectF R;
        bool IsAnchor = false;
    };
    std::vector<TLink> Links;
};

}  // namespace

TEST(PaintEntry, AnchorsRegisterTheIdAndADifferentName)
{
    auto Doc = StyledDocument({}, QStringLiteral("<a id='x' name='y' style='display:block'>t</a>"
                                                 "<a id='z' name='z' style='display:block'>u</a>"));
    auto Canvas = std::make_unique<TLinkLogCanvas>();
    // Take the raw pointer before the move: afterwards the document's Surface owns the canvas, and
    // Log stays valid only while it does.
    TLinkLogCanvas* Log = Canvas.get();
    Doc->Surface = std::move(Canvas);
    TElement& X = ById(*Doc, QStringLiteral("x"));
    X.OuterRect = {10, 20, 110, 40};
    X.DrawIdAnchors();
    ASSERT_EQ(Log->Links.size(), 2u);
    EXPECT_EQ(Log->Links[0].Name, QStringLiteral("x"));
    EXPECT_EQ(Log->Links[1].Name, QStringLiteral("y"));
    EXPECT_TRUE(Log->Links[0].IsAnchor);
    // The registered rectangle is in surface coordinates: OuterRect shifted by the element's
    // surface offset.
    EXPECT_FLOAT_EQ(Log->Links[0].R.Left, 10 + X.GetSurfaceLeft());
    EXPECT_FLOAT_EQ(Log->Links[0].R.Top, 20 + X.GetSurfaceTop());
    // A name equal to the id is registered once.
    Log->Links.clear();
    ById(*Doc, QStringLiteral("z")).DrawIdAnchors();
    ASSERT_EQ(Log->Links.size(), 1u);
}

namespace {

// A block run of Child in Parent's own flow, with the content in view.
void HangChild(TElement& Parent, TElement& Child)
{
    TFlow* F = Parent.EnsureSelfFlow();
    F->ContentRect = {0, 0, 200, 100};
    AddRun(*F, Child, 0, 0, 50, 0, 0, {trfBlock});
}

}  // namespace

TEST(PaintEntry, HiddenBlockPaintsOnlyItsVisibleChildren)
{
    TRecordDocument D(QStringLiteral("<div id='p' style='visibility:hidden;background:red'>"
                                     "<x-rec id='s' style='display:block;visibility:visible'>y</x-rec></div>"));
    TElement& P = D["p"];
    TElement& S = D["s"];
    P.OuterRect = {0, 0, 200, 100};
    S.OuterRect = {0, 0, 100, 20};
    HangChild(P, S);
    ASSERT_TRUE(P.HiddenByVisibility());
    ASSERT_TRUE(P.HasVisibleDescendant());
    D.Draw(P);
    // P's red background would show up as one of these two fills. S has no background, so both
    // lists must stay empty.
    EXPECT_TRUE(D.Canvas->Named(QStringLiteral("FillRectangle")).empty());
    EXPECT_TRUE(D.Canvas->Named(QStringLiteral("FillPath")).empty());
    // P is a plain div and logs no slots, so the one DrawBlock comes from S.
    EXPECT_EQ(D.Canvas->Order({"DrawBlock"}).size(), 1);
    // The children-only state must not outlast the draw, or a later paint of P would still be
    // restricted.
    EXPECT_FALSE(P.PaintChildrenOnly());
}

TEST(PaintEntry, HiddenImagePaintsNothing)
{
    // img is a void element, so the visible span becomes its sibling, not a descendant that could
    // still need painting.
    TRecordDocument D(QStringLiteral("<img id='i' style='visibility:hidden'><span style='visibility:visible'>"));
    TElement& I = D["i"];
    I.OuterRect = {0, 0, 50, 50};
    D.Draw(I);
    EXPECT_TRUE(D.Canvas->Calls.empty());
    // The element counts as drawn even though it put nothing on the canvas.
    EXPECT_TRUE(I.Flags.Has(efDrawn));
}

TEST(PaintEntry, InlinePaintsOnlyInItsLayer)
{
    TRecordDocument D(QStringLiteral("<p><x-rec id='r'>t</x-rec></p>"));
    // Three draws of the same element share one call list, so a total of one DrawInline shows that
    // two of the layers skipped it.
    for (int Z : {0, 1, -1})
        D.Draw(D["r"], Z);
    EXPECT_EQ(D.Canvas->Order({"DrawInline"}).size(), 1);
}

TEST(PaintEntry, PageFixedElementsClipToThePageArea)
{
    struct TCase
    {
        const char* Attr;
        // Side of the square page area whose top left corner is (20, 20).
        float AreaSide;
        bool Clipped;
    };
    // The element is 50 by 50. An area side of 100 gives a clip, a side of 10 does not. The
    // attribute turns the clip off with the value 1, while an empty value acts as if it were
    // absent.
    for (const TCase& C : {TCase{"", 100, true}, TCase{"", 10, false}, TCase{" data-dud-sheet-fixed='1'", 100, false},
                           TCase{" data-dud-sheet-fixed=''", 100, true}}) {
        TRecordDocument D(QStringLiteral("<x-rec id='f' style='position:fixed;display:block'%1>x</x-rec>")
                              .arg(QLatin1String(C.Attr)));
        D.Doc->Paged = true;
        D.Doc->PageAreaRect = {20, 20, 20 + C.AreaSide, 20 + C.AreaSide};
        TElement& F = D["f"];
        F.OuterRect = {0, 0, 50, 50};
        D.Draw(F);
        const auto Clips = D.Canvas->Named(QStringLiteral("IntersectClip"));
        EXPECT_EQ(!Clips.empty(), C.Clipped) << C.Attr << C.AreaSide;
        if (C.Clipped) {
            // The clip is the page area itself, not its overlap with the element: side 100 gives
            // 20, 20, 120, 120.
            EXPECT_EQ(Clips[0].Args, (std::vector<float>{20, 20, 20 + C.AreaSide, 20 + C.AreaSide}));
        }
        // Saves and restores must balance on the clipped and the unclipped path alike, or a clip
        // would leak into later painting.
        EXPECT_EQ(D.Canvas->Order({"SaveState"}).size(), D.Canvas->Order({"RestoreState"}).size());
    }
}

TEST(PaintEntry, AnchorsOncePerElementInPagedOutputOnly)
{
    for (bool Paged : {false, true}) {
        TRecordDocument D(QStringLiteral("<x-rec id='a' style='display:block'>x</x-rec>"));
        D.Doc->Paged = Paged;
        D.Doc->Page = 0;
        TElement& A = D["a"];
        A.OuterRect = {0, 0, 50, 20};
        D.Draw(A);
        // The second draw must not register the anchor again: paged output ends with one, unpaged
        // with none.
        D.Draw(A);
        EXPECT_EQ(D.Canvas->Order({"Anchor"}).size(), Paged ? 1 : 0) << Paged;
    }
}

TEST(PaintEntry, ZeroScaleAndSingularMatricesPaintNothing)
{
    // scale(1) is the control case, showing that the same element does paint its background under
    // a usable matrix.
    for (const char* T : {"scale(0)", "matrix(0, 0, 0, 0, 0, 0)", "scale(1)"}) {
        TRecordDocument D(QStringLiteral("<x-rec id='r' style='display:block;background:red;transform:%1'>x</x-rec>")
                              .arg(QLatin1String(T)));
        TElement& R = D["r"];
        R.OuterRect = {10, 10, 60, 60};
        D.Draw(R);
        const bool Painted = QLatin1String(T) == QLatin1String("scale(1)");
        EXPECT_EQ(D.Canvas->Order({"FillBackground"}).size(), Painted ? 1 : 0) << T;
        EXPECT_EQ(D.Canvas->Order({"SaveState"}).size(), D.Canvas->Order({"RestoreState"}).size()) << T;
    }
}

TEST(PaintEntry, OpacityMultipliesDownTheTree)
{
    TRecordDocument D(QStringLiteral("<div id='o' style='opacity:0.5'><x-rec id='r' style='display:block;"
                                     "opacity:0.5'>x</x-rec></div>"));
    // Set by hand after styling, so the chain starts from a known value: 0.8 * 0.5 = 0.4 for o,
    // then 0.4 * 0.5 = 0.2 for r.
    D["o"].Parent()->Style()->CalculatedOpacity = 0.8f;
    // Draw o before r, because r multiplies its own opacity by the value o's draw leaves in its
    // style.
    D.Draw(D["o"]);
    D.Draw(D["r"]);
    EXPECT_FLOAT_EQ(D["o"].Style()->CalculatedOpacity, 0.4f);
    EXPECT_FLOAT_EQ(D["r"].Style()->CalculatedOpacity, 0.2f);
}

TEST(PaintEntry, RootLayersInAscendingOrder)
{
    TRecordDocument D(QStringLiteral("<x-rec id='r' style='display:block'>x</x-rec>"));
    TElement& R = D["r"];
    R.OuterRect = {0, 0, 50, 20};
    R.ZLayers = {-2, 0, 7};
    DrawZLayers(R, nullptr);
    const auto Blocks = D.Canvas->Named(QStringLiteral("DrawBlock"));
    ASSERT_EQ(Blocks.size(), 3u);
    // DrawBlock logs the layer's ZIndex as its first argument, so the position in the list gives
    // the paint order.
    EXPECT_EQ(Blocks[0].Args[0], -2);
    EXPECT_EQ(Blocks[2].Args[0], 7);
}
