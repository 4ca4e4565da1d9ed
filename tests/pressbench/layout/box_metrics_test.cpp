/*
 * Checks how dark mode changes colours, how the length of seen text is read from recorded pages,
 * and how outer rectangles are rebuilt from the styled sizes. The colour tests compare alpha and
 * lightness separately. The clipping test fills a recording canvas by hand, because the order of
 * state, clip and matrix records decides which text counts. The last test puts stale rectangles on
 * two nested boxes and looks at what calls on the outer one do.
 */
#include "pressbench/canvas/canvas_page.h"
#include "pressbench/canvas/meta_canvas.h"
#include "pressbench/canvas/meta_records.h"
#include "pressbench/canvas/meta_text_records.h"
#include "pressbench/css/css_color_functions.h"
#include "style_test_document.h"

#include <gtest/gtest.h>

namespace {

std::unique_ptr<THtDocument> DarkDocument(bool Dark)
{
    return StyledDocument({}, QStringLiteral("<p id=p>x</p>"), [Dark](THtDocument& D) { D.DarkMode = Dark; });
}

float LightnessOf(quint32 Color)
{
    float H, S, L;
    RGBToHSL(Color, H, S, L);
    return L;
}

// A paged recording surface with one page; records go to Page().
struct TPagedSurface
{
    // The document takes over the canvas, while this struct keeps just a reference to the
    // document, which therefore has to outlive it.
    explicit TPagedSurface(THtDocument& Doc) : Doc(Doc)
    {
        auto Canvas = std::make_unique<THtMetaCanvas>();
        Canvas->BeginPaging(210, 297, 96, coPortrait);
        Doc.Surface = std::move(Canvas);
    }
    // The cast is to a reference, so a page of another type throws std::bad_cast instead of giving
    // null.
    THtMetaList& Page() const { return dynamic_cast<THtPageMeta&>(*Doc.Surface->Pages(0)).Meta; }
    void Text(const QString& S, const TRectF& R) const
    {
        Page().Add(std::make_unique<THtMetaTextRec>(S, R, nullptr, THtTextStyle()));
    }
    // True saves the state and false restores it, which ends the clips and shifts recorded in
    // between.
    void State(bool Save) const { Page().Add(std::make_unique<THtMetaStateRec>(Save)); }
    void Clip(const TRectF& R) const { Page().Add(std::make_unique<THtMetaClipRec>(R, nullptr)); }
    void Translate(float DX, float DY) const
    {
        THtMatrixData M;
        M.Translate(DX, DY);
        Page().Add(std::make_unique<THtMetaMatrixRec>(M));
    }

    THtDocument& Doc;
};

}  // namespace

TEST(BoxMetrics, ColoursStayWithoutDarkMode)
{
    auto Doc = DarkDocument(false);
    const TElement& E = ById(*Doc, QStringLiteral("p"));
    EXPECT_EQ(E.AdaptForeColor(0x80123456u), 0x80123456u);
    EXPECT_EQ(E.AdaptBackColor(0xFFFFFFFFu), 0xFFFFFFFFu);
}

TEST(BoxMetrics, DarkModeInvertsLightnessAndKeepsAlpha)
{
    auto Doc = DarkDocument(true);
    const TElement& E = ById(*Doc, QStringLiteral("p"));
    // White text has lightness 1, which inverts to 0, pure black.
    EXPECT_EQ(E.AdaptForeColor(0xFFFFFFFFu), 0xFF000000u);
    EXPECT_EQ(E.AdaptBackColor(0x40000000u), 0x40FFFFFFu);
    const quint32 Back = E.AdaptBackColor(0x80FFFFFFu);  // white background
    EXPECT_EQ(Back >> 24, 0x80u);
    // A white background stops at 0.05, not at 0 as white text does. 0.05 x 255 = 12.75 has no
    // exact byte, hence a tolerance a little over one step of 1/255.
    EXPECT_NEAR(LightnessOf(Back), 0.05f, 0.005f);
    // 0xCC is 0.8 of full red, so the lightness is (0.8 + 0) / 2 = 0.4 and its inverse 0.6.
    const quint32 Red = E.AdaptForeColor(0x7FCC0000u);  // lightness 0.4
    EXPECT_EQ(Red >> 24, 0x7Fu);
    EXPECT_NEAR(LightnessOf(Red), 0.6f, 0.005f);
}

// A document with no recording and a canvas without pages both give 0 rather than an error.
TEST(BoxMetrics, SeenTextNeedsRecordedPages)
{
    auto Doc = DarkDocument(false);
    EXPECT_EQ(Doc->SeenTextLength(), 0);
    Doc->Surface = std::make_unique<THtMetaCanvas>();  // never paged
    EXPECT_EQ(Doc->SeenTextLength(), 0);
}

TEST(BoxMetrics, SeenTextSkipsSpacesAndClippedText)
{
    auto Doc = DarkDocument(false);
    TPagedSurface P(*Doc);
    // The letters a, b, c and d count; the space, no-break space, zero-width space and tab don't.
    P.Text(QString::fromUtf16(u"ab c\u00A0d\u200B\t"), {0, 0, 60, 20});  // 4 characters
    P.State(true);
    P.Clip({0, 0, 100, 50});
    P.Text(QStringLiteral("hidden"), {0, 60, 40, 80});   // below the clip
    P.Text(QStringLiteral("edge"), {0, 49.6f, 40, 70});  // within 0.5 of its bottom
    P.Text(QStringLiteral("in"), {0, 40, 40, 60});       // reaches into it
    // The clip was recorded before this shift and stays at 0 to 50, while the next text lands at
    // 60 - 30 = 30 to 50.
    P.Translate(0, -30);
    P.Text(QStringLiteral("moved"), {0, 60, 40, 80});  // lifted into it
    P.State(false);
    P.Text(QStringLiteral("free"), {0, 500, 40, 520});  // clip restored away
    // The sum is 15: the first text, "in", "moved" and "free". "hidden" and "edge" add nothing.
    EXPECT_EQ(Doc->SeenTextLength(), 4 + 2 + 5 + 4);
}

TEST(BoxMetrics, CacheBoxMetricsRederivesOuterWidths)
{
    auto Doc = StyledDocument(QStringLiteral("div { width: 100px; padding: 5px; margin: 3px; border: 0 }"
                                             "#inner { width: 50px }"),
                              QStringLiteral("<div id=outer><div id=inner></div><span id=s>x</span></div>"));
    TElement& Outer = ById(*Doc, QStringLiteral("outer"));
    TElement& Inner = ById(*Doc, QStringLiteral("inner"));
    // The right edges 11 and 21 are stale on purpose, one pixel from the left edges, which the
    // call has to keep.
    Outer.OuterRect = {10, 0, 11, 20};
    Inner.OuterRect = {20, 0, 21, 20};
    Doc->FlexMemoActive = true;
    Outer.CacheBoxMetrics();
    EXPECT_FLOAT_EQ(Outer.OuterRect.Right, 10 + 100 + 2 * 5 + 2 * 3);
    // The call was made on Outer alone, so Inner's 20 + 50 + 10 + 6 = 86 shows that it reaches
    // descendants.
    EXPECT_FLOAT_EQ(Inner.OuterRect.Right, 20 + 50 + 2 * 5 + 2 * 3);
    EXPECT_GT(Doc->FlexStampSerial, 0);  // flex memos above learn of it (FlexMemo tests)

    Outer.OuterRect.Right = 500;
    Outer.Flags.Include(efKeepOuterRight);  // set by the flex layout: one pass only
    // This call honours the flag and clears it, so the one after it derives 10 + 116 = 126 again.
    Outer.CacheBoxMetrics();
    EXPECT_FLOAT_EQ(Outer.OuterRect.Right, 500);
    EXPECT_FALSE(Outer.KeepOuterRight());
    Outer.CacheBoxMetrics();
    EXPECT_FLOAT_EQ(Outer.OuterRect.Right, 126);
}
