/*
 * Checks which canvas calls painting a block makes and in what order: shadow, background, border,
 * outline, then the content within its clips. The tests build a small document that paints onto a
 * call log, give the element its OuterRect by hand, draw it and compare the logged calls with an
 * expected list. Other tests cover the cases where painting is skipped, and the pairing of saved
 * and restored states when the content throws.
 */
#include "call_log_canvas.h"
#include "paint_record.h"
#include "pressbench/layout/draw_info.h"
#include "style_test_document.h"

#include <gtest/gtest.h>

TEST(BlockPaint, BlurFilterTakesTheNumberAsWritten)
{
    struct TCase
    {
        const char* Filter;
        bool Blurs;
    };
    for (const TCase& C :
         {TCase{"blur(2em)", true}, TCase{"blur(2px)", true}, TCase{"grayscale(1)", false}, TCase{"none", false}}) {
        auto Doc =
            StyledDocument({}, QStringLiteral("<div id='d' style='filter:%1'>x</div>").arg(QLatin1String(C.Filter)),
                           [](THtDocument& D) { D.SetCanvasClass(THtCanvasGP::StaticClass()); });
        auto Canvas = std::make_unique<TCallLogCanvas>(200, 200);
        // The document takes ownership of the canvas in the next step, so a plain pointer is kept
        // for reading the log.
        TCallLogCanvas* Log = Canvas.get();
        Doc->Surface = std::move(Canvas);
        TElement& D = ById(*Doc, QStringLiteral("d"));
        D.OuterRect = {10, 10, 110, 60};
        THtDrawInfo DI;
        DI.CX = 5;
        DI.CY = 7;
        D.ApplyFilterBlur(DI);
        const auto Blurs = Log->Named(QStringLiteral("BlurRect"));
        if (!C.Blurs) {
            EXPECT_TRUE(Blurs.empty()) << C.Filter;
            continue;
        }
        ASSERT_EQ(Blurs.size(), 1u) << C.Filter;
        // The box is moved by the draw offset: 10 + 5 = 15, 10 + 7 = 17, 110 + 5 = 115, 60 + 7 =
        // 67. The last number is 2 for both 2em and 2px, as the unit is not applied.
        EXPECT_EQ(Blurs[0].Args, (std::vector<float>{15, 17, 115, 67, 2})) << C.Filter;
    }
}

namespace {

const QStringList PaintSteps{"DrawShadow", "FillBackground", "DrawBorder", "DrawOutline",
                             "SaveState",  "IntersectClip",  "Content",    "RestoreState"};

TElement& Placed(TRecordDocument& D, const char* Id)
{
    TElement& E = D[Id];
    E.OuterRect = {10, 10, 110, 60};
    return E;
}

}  // namespace

TEST(BlockPaint, PaintOrderAndShadowSides)
{
    struct TCase
    {
        const char* Shadow;
        QStringList Order;
    };
    // An outer shadow lies beneath the background, an inset one above it but beneath the border,
    // so only the first two steps swap. Border and outline come before the clip and are therefore
    // not cut by overflow:hidden.
    for (const TCase& C : {TCase{"4px 4px 2px black",
                                 {"DrawShadow", "FillBackground", "DrawBorder", "DrawOutline", "SaveState",
                                  "IntersectClip", "Content", "RestoreState"}},
                           TCase{"inset 4px 4px 2px black",
                                 {"FillBackground", "DrawShadow", "DrawBorder", "DrawOutline", "SaveState",
                                  "IntersectClip", "Content", "RestoreState"}}}) {
        TRecordDocument D(QStringLiteral("<x-rec id='r' style='display:block;background:red;border:1px solid blue;"
                                         "outline:1px solid green;overflow:hidden;box-shadow:%1'>x</x-rec>")
                              .arg(QLatin1String(C.Shadow)));
        D.Draw(Placed(D, "r"));
        EXPECT_EQ(D.Canvas->Order(PaintSteps), C.Order) << C.Shadow;
    }
}

TEST(BlockPaint, OpacityZeroPaintsNothingAndCountsAsDrawn)
{
    TRecordDocument D(QStringLiteral("<x-rec id='r' style='display:block;background:red;opacity:0'>x</x-rec>"));
    TElement& R = Placed(D, "r");
    D.Draw(R);
    EXPECT_TRUE(D.Canvas->Order(PaintSteps).isEmpty());
    EXPECT_TRUE(R.Flags.Has(efCompletelyDrawn));
}

TEST(BlockPaint, ZeroHeightOverflowCollapsesOnScreenOnly)
{
    for (bool Paged : {false, true}) {
        TRecordDocument D(QStringLiteral("<x-rec id='r' style='display:block;overflow:hidden'>x</x-rec>"));
        D.Doc->Paged = Paged;
        TElement& R = D["r"];
        // Top and bottom are both 10, so the box has no height and the clip leaves no room for the
        // content. On screen the content is skipped, while in paged mode it is still painted once.
        R.OuterRect = {10, 10, 110, 10};
        R.DrawBlock(nullptr, THtDrawInfo{});
        EXPECT_EQ(D.Canvas->Order({"Content"}).size(), Paged ? 1 : 0) << Paged;
    }
}

TEST(BlockPaint, OverflowXAloneIsUnboundedVertically)
{
    TRecordDocument D(QStringLiteral("<x-rec id='r' style='display:block;overflow-x:hidden'>x</x-rec>"));
    TElement& R = Placed(D, "r");
    THtDrawInfo DI;
    DI.CX = 5;
    R.DrawBlock(nullptr, DI);
    const auto Clips = D.Canvas->Named(QStringLiteral("IntersectClip"));
    ASSERT_EQ(Clips.size(), 1u);
    const TRectF P = R.PaddingRect();
    // The horizontal edges are those of the padding box moved by CX = 5. Vertically the clip is a
    // range of a million pixels either way, so content may still overflow at the top and bottom.
    EXPECT_EQ(Clips[0].Args, (std::vector<float>{P.Left + 5, -1000000, P.Right + 5, 1000000}));
    EXPECT_EQ(D.Canvas->Order({"SaveState", "RestoreState"}), (QStringList{"SaveState", "RestoreState"}));
}

TEST(BlockPaint, RowsAndCellsPaintNoShadowOrBackground)
{
    // Table boxes outside a table are blockified: the display is set as the
    // table classes have it.
    for (TDisplayStyle Display : {dsTableCell, dsTableRow}) {
        TRecordDocument D(
            QStringLiteral("<x-rec id='r' style='display:block;background:red;box-shadow:3px 3px black'>x</x-rec>"));
        D["r"].Style()->FDisplay = Display;
        Placed(D, "r").DrawBlock(nullptr, THtDrawInfo{});
        EXPECT_TRUE(D.Canvas->Order({"DrawShadow", "FillBackground"}).isEmpty()) << int(Display);
    }
}

TEST(BlockPaint, StackingContextPaintsOnlyInItsLayer)
{
    TRecordDocument D(
        QStringLiteral("<x-rec id='r' style='display:block;position:relative;z-index:5;background:red'>x</x-rec>"));
    TElement& R = Placed(D, "r");
    ASSERT_TRUE(R.Flags.Has(efStackingContext));
    // The layer of z-index 5 in the style's own numbering.
    const int Own = R.Style()->ZIndex;
    for (int Z : {0, Own}) {
        // Without this the second pass would also count what the first one logged.
        D.Canvas->Calls.clear();
        D.Draw(R, Z);
        EXPECT_EQ(D.Canvas->Order({"FillBackground"}).size(), Z == Own ? 1 : 0) << Z;
    }
}

TEST(BlockPaint, FailingContentLeavesTheSurfaceStateBalanced)
{
    TRecordDocument D(QStringLiteral("<x-rec id='r' style='display:block;overflow:hidden;border-radius:4px;"
                                     "transform:rotate(10deg)'>x</x-rec>"));
    TElement& R = Placed(D, "r");
    const int Depth = D.Canvas->StateDepth();
    // The switch is static and shared by all recording elements, so it must be turned off again
    // before another test draws. EXPECT_THROW carries on after a failure, which lets the reset
    // below run in that case too.
    TRecElement::ThrowInContent = true;
    EXPECT_THROW(D.Draw(R), std::runtime_error);
    TRecElement::ThrowInContent = false;
    EXPECT_EQ(D.Canvas->StateDepth(), Depth);
    // The block has both a transform and a rounded overflow clip. Asking for at least two saves
    // makes sure that nested states were open when the content threw; otherwise the balance would
    // prove little.
    EXPECT_GE(D.Canvas->Order({"SaveState"}).size(), 2);
    EXPECT_EQ(D.Canvas->Order({"SaveState"}).size(), D.Canvas->Order({"RestoreState"}).size());
}

TEST(BlockPaint, PageFixedBlockIsClippedToThePageAreaThenToItsOverflow)
{
    TRecordDocument D(QStringLiteral("<x-rec id='r' style='display:block;position:fixed;overflow:hidden'>x</x-rec>"));
    D.Doc->Paged = true;
    D.Doc->PageAreaRect = {0, 0, 300, 200};
    TElement& R = Placed(D, "r");
    // A fixed box is a stacking context: it paints in its own layer.
    D.Draw(R, R.Style()->ZIndex);
    // The outer save and clip belong to the page area, the inner ones to the overflow. The states
    // are restored in reverse, so the overflow clip ends before the page clip does.
    EXPECT_EQ(D.Canvas->Order({"SaveState", "IntersectClip", "Content", "RestoreState"}),
              (QStringList{"SaveState", "IntersectClip", "SaveState", "IntersectClip", "Content", "RestoreState",
                           "RestoreState"}));
}
