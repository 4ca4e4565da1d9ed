/*
 * Checks svg text from both ends: the boxes and line blocks that layout leaves on the elements,
 * and the strings, fonts and pixels that painting produces. Most tests lay a page out through
 * TextPage and measure elements, and some then call RecordText, which swaps in a recording canvas
 * and paints once more. Strings are logged in paint order, so tests address them by index.
 */
#include "svg_raster.h"

#include "pressbench/layout/flow.h"
#include "pressbench/layout/line_block.h"
#include "pressbench/svg/svg_style.h"
#include "pressbench/svg/svg_text.h"

#include <gtest/gtest.h>

namespace {

// A recording canvas that also notes the strings drawn and their font size.
class TTextRecorder : public TSvgRecordingCanvas
{
public:
    void DrawStringEx(const QString& s, const TRectF& R, const THtFont& Font, const THtTextStyle& /*TextStyle*/,
                      std::span<const float> ASpacing, THtBrush* AFill, THtPen* /*AStroke*/, qint32 /*AFirstChar*/,
                      qint32 /*ALength*/) override
    {
        // The spacing is copied out of the span, which does not own its numbers, so the log can be
        // read after the paint. A missing fill brush is logged as colour 0.
        Strings.push_back(
            {s, R, Font.Height(), std::vector<float>(ASpacing.begin(), ASpacing.end()), AFill ? AFill->Color() : 0u});
    }

    // One drawn string. Size is the height of the font in use at that call, which shows the font a
    // use element handed down.
    struct TString
    {
        QString Text;
        TRectF R;
        float Size = 0;
        std::vector<float> Spacing;
        quint32 Fill = 0;
    };
    std::vector<TString> Strings;
};

// Attribute text put in for %1. Naming one family and size for several texts makes their widths
// comparable.
const QString Font = QStringLiteral("font-family='DejaVu Sans' font-size=16");

std::unique_ptr<THtDocument> TextPage(const QString& Body)
{
    auto Doc = SvgPage(QStringLiteral("<svg width=400 height=200>") + Body + QStringLiteral("</svg>"));
    RenderDocument(*Doc, 400, 200);
    return Doc;
}

// The reference is taken before ownership moves to the document, so the result stays valid only
// while the document keeps this canvas as its surface.
TTextRecorder& RecordText(THtDocument& Doc)
{
    auto Recorder = std::make_unique<TTextRecorder>();
    TTextRecorder& R = *Recorder;
    Doc.Surface = std::move(Recorder);
    THtCanvasScene Scene;
    Scene.Init(TRect{0, 0, 400, 200}, nullptr);
    R.BeginScene(Scene);
    LayOutAndPaint(Doc, 400, 200);
    R.EndScene();
    return R;
}

// The first line block of the text run that is the first child of E.
THtLineBlock* FirstBlockOf(TElement* E)
{
    // Gives null for a null element and for a first child that is not a text run, so callers
    // assert on the result before using it.
    auto* Run = E ? dynamic_cast<TTextElement*>(E->GetNode(0)) : nullptr;
    return Run ? Run->FirstRun() : nullptr;
}

float Width(const TRectF& R)
{
    return R.Right - R.Left;
}

}  // namespace

TEST(SvgText, MiddleAnchorCentresAndYIsTheBaseline)
{
    auto Doc = TextPage(QStringLiteral("<text id=s x=100 y=40 %1>Hello</text>"
                                       "<text id=m x=100 y=40 text-anchor=middle %1>Hello</text>"
                                       "<text id=e x=100 y=40 text-anchor=end %1>Hello</text>")
                            .arg(Font));
    auto* S = SvgById<TSVGTextElement>(*Doc, QStringLiteral("s"));
    auto* M = SvgById<TSVGTextElement>(*Doc, QStringLiteral("m"));
    auto* E = SvgById<TSVGTextElement>(*Doc, QStringLiteral("e"));
    const float W = Width(S->OuterRect);
    // With a width near zero the three anchors would land on the same spot and the checks below
    // would prove little.
    ASSERT_GT(W, 20);
    EXPECT_FLOAT_EQ(S->OuterRect.Left, 100);
    EXPECT_NEAR(M->OuterRect.Left, 100 - W / 2, 0.01);
    EXPECT_NEAR(E->OuterRect.Left, 100 - W, 0.01);
    THtLineBlock* B = FirstBlockOf(S);
    ASSERT_NE(B, nullptr);
    EXPECT_GT(B->Ascent, 8);
    // The y attribute names the baseline, so the top of the block plus its ascent comes back to
    // 40.
    EXPECT_NEAR(B->Top + B->Ascent, 40, 0.5);
}

// The second tspan has no x of its own and carries on where the first one ends, at 150 plus that
// width, instead of returning to the run that began at 10.
TEST(SvgText, TspanXRestartsTheRun)
{
    auto Doc = TextPage(QStringLiteral("<text id=t x=10 y=40 %1>ab<tspan id=s x=150>cd</tspan><tspan id=u>ef</tspan>"
                                       "</text>")
                            .arg(Font));
    THtLineBlock* Start = FirstBlockOf(SvgById<TSVGTextElement>(*Doc, QStringLiteral("t")));
    THtLineBlock* Moved = FirstBlockOf(SvgById<TSVGTextElement>(*Doc, QStringLiteral("s")));
    THtLineBlock* After = FirstBlockOf(SvgById<TSVGTextElement>(*Doc, QStringLiteral("u")));
    ASSERT_TRUE(Start && Moved && After);
    EXPECT_FLOAT_EQ(Start->Left, 10);
    EXPECT_FLOAT_EQ(Moved->Left, 150);
    EXPECT_NEAR(After->Left, 150 + Moved->LogicalWidth, 0.5);
    EXPECT_FLOAT_EQ(Moved->Top, Start->Top);
    // The box of the outer text takes in its tspans as well, from the first run at 10 to the end
    // of the last one.
    const TRectF Box = SvgById<TSVGTextElement>(*Doc, QStringLiteral("t"))->OuterRect;
    EXPECT_FLOAT_EQ(Box.Left, 10);
    EXPECT_FLOAT_EQ(Box.Top, Start->Top);
    EXPECT_NEAR(Box.Right, After->Left + After->LogicalWidth, 0.01);
}

TEST(SvgText, DxListWidensTheBox)
{
    auto Doc = TextPage(QStringLiteral("<text id=p x=10 y=40 %1>abc</text>"
                                       "<text id=l x=10 y=80 dx='1 2 3' %1>abc</text>"
                                       "<text id=o x=10 y=120 dx=4 %1>abc</text>"
                                       "<text id=bad x=10 y=160 dx='1 x 3' %1>abc</text>")
                            .arg(Font));
    auto* Plain = SvgById<TSVGTextElement>(*Doc, QStringLiteral("p"));
    auto* List = SvgById<TSVGTextElement>(*Doc, QStringLiteral("l"));
    auto* One = SvgById<TSVGTextElement>(*Doc, QStringLiteral("o"));
    auto* Bad = SvgById<TSVGTextElement>(*Doc, QStringLiteral("bad"));
    EXPECT_EQ(List->DxList, (std::vector<float>{1, 2, 3}));
    // The offsets add up to 6, but the first one moves the start of the text and does not widen
    // it, leaving 2 + 3 = 5.
    EXPECT_FLOAT_EQ(List->ExtraDx, 5);
    EXPECT_NEAR(Width(List->OuterRect), Width(Plain->OuterRect) + 5, 0.01);
    // A single dx is not kept as a list and adds no extra width.
    EXPECT_TRUE(One->DxList.empty());
    EXPECT_FLOAT_EQ(One->ExtraDx, 0);
    // Reading stops at the x, so the 3 behind it is lost while the 1 in front is kept.
    EXPECT_EQ(Bad->DxList, (std::vector<float>{1}));

    TTextRecorder& R = RecordText(*Doc);
    ASSERT_EQ(R.Strings.size(), 4u);
    // Index 1 is the text with the dx list, the second one in the markup. The canvas receives the
    // whole list, including the first offset.
    EXPECT_EQ(R.Strings[1].Spacing, (std::vector<float>{1, 2, 3}));
}

// The attribute value is matched by case: Preserve with a capital leaves the white space property
// unset.
TEST(SvgText, XmlSpacePreserveIsExact)
{
    auto Doc = TextPage(QStringLiteral("<text id=a y=20 xml:space=preserve>a  b</text>"
                                       "<text id=b y=40 xml:space=Preserve>a  b</text>"));
    const TSVGElementStyle* A = SvgById<TSVGTextElement>(*Doc, QStringLiteral("a"))->SvgStyle();
    const TSVGElementStyle* B = SvgById<TSVGTextElement>(*Doc, QStringLiteral("b"))->SvgStyle();
    EXPECT_TRUE(A->PropertySet[cspWhiteSpace]);
    EXPECT_EQ(A->WhiteSpace, wsNowrap);
    EXPECT_FALSE(B->PropertySet[cspWhiteSpace]);
}

// Both uses paint the same text element, so its layout has to be redone between them: the strings
// come out at 10 and then at 40.
TEST(SvgText, DefsTextIsLaidOutAgainForEachUseFont)
{
    auto Doc = SvgPage(QStringLiteral("<svg width=400 height=200><defs><text id=t y=40 font-family='DejaVu Sans'>"
                                      "Hello</text></defs><use href='#t' font-size=10 />"
                                      "<use href='#t' y=80 font-size=40 /></svg>"));
    TTextRecorder& R = RecordText(*Doc);
    ASSERT_EQ(R.Strings.size(), 2u);
    EXPECT_FLOAT_EQ(R.Strings[0].Size, 10);
    EXPECT_FLOAT_EQ(R.Strings[1].Size, 40);
    auto* T = SvgById<TSVGTextElement>(*Doc, QStringLiteral("t"));
    EXPECT_TRUE(T->LaidOutForUse);
    // The key belongs to the layout made last, the one for the second use.
    EXPECT_TRUE(T->FontKey.startsWith(u"40|"));
    // The box follows the font of the latest paint.
    EXPECT_GT(Width(T->OuterRect), 80);
    EXPECT_FLOAT_EQ(R.Strings[1].R.Left, 0);
}

TEST(SvgText, SetInnerTextForcesALayout)
{
    auto Doc = TextPage(QStringLiteral("<text id=t x=10 y=40 %1>ab</text>").arg(Font));
    auto* T = SvgById<TSVGTextElement>(*Doc, QStringLiteral("t"));
    const float Before = Width(T->OuterRect);
    T->SetInnerText(QStringLiteral("abababab"));
    // Changing the text just marks the layout as stale. The new box is there after the next
    // render.
    EXPECT_FALSE(T->LaidOut);
    RenderDocument(*Doc, 400, 200);
    EXPECT_TRUE(T->LaidOut);
    // Eight letters in place of two make the text about four times as wide, so a factor of 3
    // leaves some slack.
    EXPECT_GT(Width(T->OuterRect), 3 * Before);
}

TEST(SvgText, StatsCountTextsAndPrimitives)
{
    auto Doc = TextPage(QStringLiteral("<text id=t y=20>a<tspan>b</tspan><tspan>c</tspan></text>"));
    TSVGStats Stats;
    SvgById<TSVGTextElement>(*Doc, QStringLiteral("t"))->GetStats(Stats);
    // The text and its two tspans each count as a text, and the three strings they hold as
    // primitives.
    EXPECT_EQ(Stats.Texts, 3);
    EXPECT_EQ(Stats.Primitives, 3);
}

TEST(SvgText, PaintsWithTheFillAtItsPosition)
{
    auto Doc = SvgPage(QStringLiteral("<svg width=100 height=100><text x=10 y=60 fill=red "
                                      "font-family='DejaVu Sans' font-size=40>HH</text></svg>"));
    const QImage I = RenderDocument(*Doc);
    int Red = 0;
    int RedAbove = 0;
    for (int Y = 0; Y < 100; ++Y)
        for (int X = 0; X < 100; ++X) {
            const QColor C = I.pixelColor(X, Y);
            // The limits leave out the paler pixels that smoothing puts along the edges of the
            // letters.
            const bool IsRed = C.red() > 200 && C.green() < 60 && C.blue() < 60;
            Red += IsRed;
            // Counts red outside the expected band. Capital letters on a baseline at 60 have
            // nothing hanging below it, and none may start left of x = 10.
            RedAbove += IsRed && (Y < 25 || Y > 61 || X < 10);
        }
    EXPECT_GT(Red, 200);
    EXPECT_EQ(RedAbove, 0);
}

TEST(SvgText, UseFontReachesTextInsideASymbol)
{
    auto Doc = SvgPage(QStringLiteral("<svg width=400 height=200><symbol id=s><text id=a y=40>Hi</text>"
                                      "<text id=b y=80 font-family='DejaVu Sans'>Own</text></symbol>"
                                      "<use href='#s' font-size=30 font-family='DejaVu Serif' font-weight=bold />"
                                      "</svg>"));
    TTextRecorder& R = RecordText(*Doc);
    ASSERT_EQ(R.Strings.size(), 2u);
    EXPECT_FLOAT_EQ(R.Strings[0].Size, 30);
    // The keys of the layouts: size, family, then the weight and italic bits.
    EXPECT_EQ(SvgById<TSVGTextElement>(*Doc, QStringLiteral("a"))->FontKey, QStringLiteral("30|DejaVu Serif|0,"));
    // This text names its own family and keeps it, but takes the size of 30 from the use like its
    // neighbour.
    EXPECT_EQ(SvgById<TSVGTextElement>(*Doc, QStringLiteral("b"))->FontKey, QStringLiteral("30|DejaVu Sans|0,"));
    // The symbol's own size is back after the paint.
    auto* Symbol = Doc->FindNode(u"symbol");
    // The use lends its font to the symbol during the paint only, so 30 must not remain in the
    // symbol's style.
    EXPECT_NE(static_cast<TSVGBaseElement*>(AsElement(Symbol))->SvgStyle()->FontEm(), 30);
}
