// Drawing through the base canvas: every shape reaches the back-end as a
// path, and the form controls, wavy lines, text shadows and Clear are built
// from those shapes.

#include "test_canvas.h"

#include "pressbench/canvas/custom_path.h"
#include "pressbench/canvas/font_collection.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

using CanvasContract = TTestCanvasTest;

namespace {
// Works for calls recorded with a path, that is fills and strokes. A recorded text call is no
// valid argument.
const THtCustomPath& CustomOf(const TTestCanvasCall& Call)
{
    return *Call.Path->CustomPath();
}
}  // namespace

TEST_F(CanvasContract, BaseShapesAreBuiltAsPaths)
{
    struct TCase
    {
        const char* Name;
        // Takes both tools so that one signature fits strokes and fills; a case leaves the
        // unneeded one unnamed.
        std::function<void(THtCanvas&, THtPen&, THtBrush&)> Draw;
        TTestCanvasCallKind Kind;
        // The expected path as text: M starts a figure, further pairs are line points, and Z
        // closes it. An arc is written as A with its corner, its size, and then the start and
        // sweep angles, so a full ellipse reads 0,360 Z.
        const char* Points;
    };
    const std::array<TCase, 10> Cases{{
        {"DrawLine", [](THtCanvas& C, THtPen& P, THtBrush&) { C.DrawLine(P, 1, 2, 3, 4); }, tcDrawPath, "M1,2 3,4"},
        {"DrawRectangle", [](THtCanvas& C, THtPen& P, THtBrush&) { C.DrawRectangle(P, 0, 0, 10, 5); }, tcDrawPath,
         "M0,0 10,0 10,5 0,5 Z"},
        {"DrawRectangle(R)",
         [](THtCanvas& C, THtPen& P, THtBrush&) {
             C.DrawRectangle(P, TRectF{1, 1, 4, 3});
         },
         tcDrawPath, "M1,1 4,1 4,3 1,3 Z"},
        {"FillRectangle", [](THtCanvas& C, THtPen&, THtBrush& B) { C.FillRectangle(B, 0, 0, 10, 5); }, tcFillPath,
         "M0,0 10,0 10,5 0,5 Z"},
        {"FillRectangle(R)",
         [](THtCanvas& C, THtPen&, THtBrush& B) {
             C.FillRectangle(B, TRectF{1, 1, 4, 3});
         },
         tcFillPath, "M1,1 4,1 4,3 1,3 Z"},
        {"DrawArc", [](THtCanvas& C, THtPen& P, THtBrush&) { C.DrawArc(P, 0, 0, 10, 6, 90, 45); }, tcDrawPath,
         "A0,0 10,6 90,45"},
        {"DrawEllipse", [](THtCanvas& C, THtPen& P, THtBrush&) { C.DrawEllipse(P, 0, 0, 10, 6); }, tcDrawPath,
         "A0,0 10,6 0,360 Z"},
        {"FillEllipse", [](THtCanvas& C, THtPen&, THtBrush& B) { C.FillEllipse(B, 0, 0, 10, 6); }, tcFillPath,
         "A0,0 10,6 0,360 Z"},
        {"StrokePath",
         [](THtCanvas& C, THtPen& P, THtBrush& B) {
             THtCustomPath Path;
             Path.AddLine(5, 5, 6, 6);
             // The brush is passed along but leaves no trace in the base class: one stroke in the
             // pen's colour is expected and no fill.
             C.StrokePath(P, B, Path);
         },
         tcDrawPath, "M5,5 6,6"},
        {"FillRoundRect(0, 0)",
         [](THtCanvas& C, THtPen&, THtBrush& B) {
             // A radius of 0.00001 counts as zero, so the result is the plain four-point rectangle
             // without arcs.
             C.FillRoundRect(B, TRectF{0, 0, 10, 5}, 0, 0.00001f);
         },
         tcFillPath, "M0,0 10,0 10,5 0,5 Z"},
    }};
    for (const TCase& Case : Cases) {
        TTestCanvas Canvas;
        THtPen Pen;
        // Pen and brush get different colours, so the recorded colour shows which of the two
        // reached the back-end.
        Pen.Create(0xFF00FF00, 2);
        THtBrush Brush;
        Brush.Create(0xFF0000FF);
        Case.Draw(Canvas, Pen, Brush);
        ASSERT_EQ(Canvas.Calls.size(), 1u) << Case.Name;
        const TTestCanvasCall& Call = Canvas.Calls[0];
        EXPECT_EQ(Call.Kind, Case.Kind) << Case.Name;
        EXPECT_EQ(Call.Color, Case.Kind == tcDrawPath ? 0xFF00FF00u : 0xFF0000FFu) << Case.Name;
        EXPECT_EQ(TestPathPoints(*Call.Path), QString::fromLatin1(Case.Points)) << Case.Name;
    }
}

TEST_F(CanvasContract, RoundedRectanglesUseRoundedPaths)
{
    TTestCanvas Canvas;
    THtPen Pen;
    THtBrush Brush;
    // One radius above zero is enough to keep the path rounded, unlike the pair of near-zero radii
    // in the table above.
    Canvas.FillRoundRect(Brush, {0, 0, 20, 10}, 0, 3);
    Canvas.RoundRect(Pen, {0, 0, 20, 10}, 4, 4);
    ASSERT_EQ(Canvas.Calls.size(), 2u);
    EXPECT_EQ(Canvas.Calls[0].Kind, tcFillPath);
    EXPECT_EQ(Canvas.Calls[1].Kind, tcDrawPath);
    // The list holds a single entry after two calls: RoundRect switched smoothing on, while
    // FillRoundRect left the setting alone.
    EXPECT_EQ(Canvas.Settings, QStringList{QStringLiteral("smooth 1")});  // stroking only
    Canvas.SetSmoothingLevel(0);
    EXPECT_EQ(Canvas.Settings.last(), QStringLiteral("smooth 0"));
    const std::array<std::array<float, 2>, 2> Radii{{{0, 3}, {4, 4}}};
    for (std::size_t i = 0; i < Radii.size(); ++i) {
        THtCustomPath Expected;
        // The expected path is built with the same AddRoundRect, so this checks that rectangle and
        // radii are passed on, not the shape of the arcs.
        Expected.AddRoundRect(TRectF{0, 0, 20, 10}, Radii[i][0], Radii[i][1]);
        EXPECT_EQ(TestPathPoints(*Canvas.Calls[i].Path), TestPathPoints(Expected));
        EXPECT_FALSE(CustomOf(Canvas.Calls[i]).IsRect());
    }
}

TEST_F(CanvasContract, WavyLinePoints)
{
    struct TCase
    {
        float x1, x2;
        const char* Points;
    };
    // The line alternates between y + 1 and y - 1, here 11 and 9, in steps of 3. From 0 to 7 the
    // points are 0, 3 and 6, and the last step is cut to 7. From 0 to 6 the last point is 3. An
    // empty or reversed range leaves just the starting point.
    const std::array<TCase, 4> Cases{{
        {0, 7, "M0,11 3,9 6,11 7,9"},
        {0, 6, "M0,11 3,9"},
        {2, 2, "M2,11"},
        {5, 1, "M5,11"},
    }};
    for (const TCase& Case : Cases) {
        TTestCanvas Canvas;
        THtPen Pen;
        // The second y, 99, has no influence: the wave stays level around the first one.
        Canvas.DrawWavyLine(Case.x1, 10, Case.x2, 99, Pen);
        ASSERT_EQ(Canvas.Calls.size(), 1u);
        EXPECT_EQ(Canvas.Calls[0].Kind, tcDrawPath);
        EXPECT_EQ(Canvas.PathPoints().value(0), QString::fromLatin1(Case.Points)) << Case.x1 << ".." << Case.x2;
    }
}

TEST_F(CanvasContract, WavyLineStaysBounded)
{
    // A step of 3 is below the float resolution at 1e9, and 1e30 is far.
    const std::array<std::array<float, 2>, 2> Cases{{{1e9f, 1e9f + 4096}, {0, 1e30f}}};
    for (const auto& Case : Cases) {
        TTestCanvas Canvas;
        THtPen Pen;
        // Neighbouring floats near 1e9 are 64 apart, so x + 3 rounds back to x and a loop that
        // merely adds the step would never end. With 1e30 the steps would be too many to store.
        // The call has to return with a limited path in both cases.
        Canvas.DrawWavyLine(Case[0], 0, Case[1], 0, Pen);
        ASSERT_EQ(Canvas.Calls.size(), 1u);
        EXPECT_LE(CustomOf(Canvas.Calls[0]).Count(), 200001);
    }
}

TEST_F(CanvasContract, CheckBoxLooks)
{
    struct TCase
    {
        bool Checked, HOver, Disabled;
        quint32 Color;
    };
    // Hover tints the frame, but disabled wins over hover: the third case sets both and expects
    // the grey.
    const std::array<TCase, 4> Cases{{
        {false, false, false, 0xFF000000},
        {false, true, false, 0xFF000050},
        {false, true, true, 0xFFAAAAAA},
        {true, false, false, 0xFF000000},
    }};
    for (const TCase& Case : Cases) {
        TTestCanvas Canvas;
        Canvas.DrawCheck({0, 0, 16, 16}, 192, Case.Checked, true, Case.HOver, Case.Disabled);
        // The frame is drawn first and the tick follows as a second stroke when checked. The
        // assertion also guards the indexing below.
        ASSERT_EQ(Canvas.Calls.size(), Case.Checked ? 2u : 1u);
        EXPECT_EQ(Canvas.Calls[0].Color, Case.Color);
        // The frame stays 1 wide at a DPI of 192, whereas the tick is 2 wide.
        EXPECT_EQ(Canvas.Calls[0].PenWidth, 1.0f);
        EXPECT_EQ(Canvas.PathPoints()[0], QStringLiteral("M1,1 15,1 15,15 1,15 Z"));
        if (Case.Checked) {
            EXPECT_EQ(Canvas.Calls[1].PenWidth, 2.0f);
            EXPECT_EQ(Canvas.PathPoints()[1], QStringLiteral("M4,8 6,11 11,3"));
        }
    }
}

TEST_F(CanvasContract, RadioButtonLooks)
{
    TTestCanvas Canvas;
    Canvas.DrawRadio({0, 0, 16, 16}, 96, true, false, false, true);
    ASSERT_EQ(Canvas.Calls.size(), 2u);
    EXPECT_EQ(Canvas.Calls[0].Kind, tcDrawPath);
    // Disabled greys the ring but not the dot, which is still filled in black.
    EXPECT_EQ(Canvas.Calls[0].Color, 0xFFAAAAAAu);
    EXPECT_EQ(Canvas.PathPoints()[0], QStringLiteral("A1,1 13,13 0,360 Z"));
    EXPECT_EQ(Canvas.Calls[1].Kind, tcFillPath);
    EXPECT_EQ(Canvas.Calls[1].Color, 0xFF000000u);
    // The dot shares the ring's centre: 4 + 7 / 2 and 1 + 13 / 2 are both 7.5.
    EXPECT_EQ(Canvas.PathPoints()[1], QStringLiteral("A4,4 7,7 0,360 Z"));

    TTestCanvas Unchecked;
    Unchecked.DrawRadio({0, 0, 16, 16}, 96, false, false, false, false);
    EXPECT_EQ(Unchecked.Calls.size(), 1u);
}

TEST_F(CanvasContract, ButtonLooks)
{
    struct TCase
    {
        bool Active, HOver;
        quint32 Pen, Top, Bottom;
    };
    // Neighbouring rows change one flag. Dropping Active changes the outline and the lower half;
    // dropping hover changes both halves of the fill but not the outline.
    const std::array<TCase, 3> Cases{{
        {true, true, 0xFF505090, 0xFFE3F9FF, 0xFFA5D0E5},
        {false, true, 0xFF909090, 0xFFE3F9FF, 0xFFBADFF0},
        {false, false, 0xFF909090, 0xFFEEEEEE, 0xFFDDDDDD},
    }};
    for (const TCase& Case : Cases) {
        TTestCanvas Canvas;
        Canvas.DrawButton({0, 0, 60, 20}, 96, false, Case.Active, Case.HOver, false);
        // The fill comes before the outline, so the stroke is not covered by the gradient.
        ASSERT_EQ(Canvas.Calls.size(), 2u);
        const TTestCanvasCall& Fill = Canvas.Calls[0];
        EXPECT_EQ(Fill.Kind, tcFillPath);
        EXPECT_EQ(Fill.BrushKind, hbGradient);
        // The repeated position 0.5 makes a hard edge: the upper half has one flat colour and the
        // lower half another, with no blend between them.
        EXPECT_EQ(Fill.BrushPositions, (std::vector<float>{0, 0.5f, 0.5f, 1}));
        EXPECT_EQ(Fill.BrushColors, (std::vector<quint32>{Case.Top, Case.Top, Case.Bottom, Case.Bottom}));
        EXPECT_EQ(Canvas.Calls[1].Kind, tcDrawPath);
        EXPECT_EQ(Canvas.Calls[1].Color, Case.Pen);
        EXPECT_EQ(Canvas.PathPoints()[0], Canvas.PathPoints()[1]);  // the same rounded rectangle
    }
}

TEST_F(CanvasContract, TextShadowDrawsShadowThenText)
{
    TTestCanvas Canvas;
    const std::unique_ptr<THtFontCollection> Fonts = TTestCanvas::StaticClass()->CreateFontCollection();
    const THtFont Font(Fonts.get(), QStringLiteral("Arial"), 16, {});
    THtTextStyle Style;
    Style.Color = 0xFF102030;
    const QString Text = QStringLiteral("Shadow");
    // The shadow is the same text in a rectangle moved by 2 and 3, so {10, 20, 70, 40} becomes
    // {12, 23, 72, 43}. The next argument, 4, does not show in the recorded rectangle or colour.
    Canvas.DrawTextShadow(Text, {10, 20, 70, 40}, Style, Font, 2, 3, 4, 0x80000000);
    ASSERT_EQ(Canvas.Calls.size(), 2u);
    const TTestCanvasCall& Shadow = Canvas.Calls[0];
    EXPECT_EQ(Shadow.Kind, tcDrawString);
    EXPECT_EQ(Shadow.R, (TRectF{12, 23, 72, 43}));
    EXPECT_EQ(Shadow.Color, 0x80000000u);
    // Character positions count from 1, so 1 with length 6 covers the whole word.
    EXPECT_EQ(Shadow.FirstChar, 1);
    EXPECT_EQ(Shadow.Length, 6);
    EXPECT_EQ(Shadow.Font, &Font);
    const TTestCanvasCall& Own = Canvas.Calls[1];
    EXPECT_EQ(Own.R, (TRectF{10, 20, 70, 40}));
    // The text keeps the colour of Style, so the shadow's colour must not stay behind in it. Being
    // drawn second, the text lies over its shadow.
    EXPECT_EQ(Own.Color, 0xFF102030u);
    EXPECT_EQ(Own.Text, Text);

    const std::array<float, 2> Spacing{1, 2};
    // Spacing values other than zero still lead to one plain text call in the base canvas, with
    // the character range 2 and 3 passed on unchanged.
    Canvas.DrawStringEx(Text, {0, 0, 5, 5}, Font, Style, Spacing, nullptr, nullptr, 2, 3);
    ASSERT_EQ(Canvas.Calls.size(), 3u);
    EXPECT_EQ(Canvas.Calls[2].FirstChar, 2);
    EXPECT_EQ(Canvas.Calls[2].Length, 3);
    // The base canvas has no text objects and answers null, so a caller needs another way to draw
    // the text.
    EXPECT_EQ(Canvas.CreateTextObject(Text, Font, Style, {}, 1, 6), nullptr);
}

TEST_F(CanvasContract, ClearFillsUpdateRectsInDocumentCoordinates)
{
    TTestCanvas Canvas;
    THtCanvasScene Scene;
    Scene.Init({0, 0, 100, 80}, nullptr);
    Canvas.BeginScene(Scene);
    Canvas.ScaleTransform(2, 2);
    Canvas.Clear(0xFFFFFFFF);
    ASSERT_EQ(Canvas.Calls.size(), 1u);
    EXPECT_EQ(Canvas.Calls[0].Kind, tcFillPath);
    EXPECT_EQ(Canvas.Calls[0].Color, 0xFFFFFFFFu);
    // The scene is 100 by 80 in device pixels. With a scale of 2 the fill has to be 50 by 40 in
    // document units to cover exactly that area.
    EXPECT_EQ(Canvas.PathPoints()[0], QStringLiteral("M0,0 50,0 50,40 0,40 Z"));
    // The setting is switched off for the fill and on again afterwards, so later drawing finds it
    // as usual.
    EXPECT_EQ(Canvas.Settings, (QStringList{QStringLiteral("over 0"), QStringLiteral("over 1")}));

    Scene.AddUpdateRect({10, 10, 20, 20});
    Scene.AddUpdateRect({40, 40, 60, 50});
    // The new scene starts without the earlier scale, which is why the rectangles below come out
    // unhalved. With update rectangles present, those are filled instead of the whole scene.
    Canvas.BeginScene(Scene);
    Canvas.Calls.clear();
    Canvas.Clear(0);
    // Colour 0 is no reason to skip the work: one fill per update rectangle is still expected.
    ASSERT_EQ(Canvas.Calls.size(), 2u);
    EXPECT_EQ(Canvas.PathPoints()[1], QStringLiteral("M40,40 60,40 60,50 40,50 Z"));
}
