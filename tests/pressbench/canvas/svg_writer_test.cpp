/*
 * Compares the output of the SVG writer with exact strings, spaces and attribute order included. A
 * table pairs small lambdas with the text expected of them, and each lambda runs on a new writer,
 * so no open path command passes from one row to the next. Further tests call the static stroke
 * helpers in their attribute and CSS forms and check when a writer counts as empty. Pens and paths
 * are built on the spot; no canvas takes part.
 */
#include "pressbench/canvas/svg_writer.h"

#include "pressbench/canvas/custom_path.h"
#include "pressbench/dom/ht_startup.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

QString Written(const std::function<void(THtSVGWriter&)>& Write)
{
    THtSVGWriter W(64);
    Write(W);
    return W.AsString();
}

struct TWriterCase
{
    const char* Name;
    std::function<void(THtSVGWriter&)> Write;
    const char16_t* Expected;
};

// Callers dereference the result within the call, as in Stroke(*MakeSvgPen(...)); the temporary
// pen lives to the end of that statement.
std::unique_ptr<THtPen> MakeSvgPen(quint32 Color, float Width, THtPenStyle Style)
{
    auto Pen = std::make_unique<THtPen>();
    Pen->Create(Color, Width);
    Pen->SetStyle(Style);
    return Pen;
}

// SVG path data lets a repeated command drop its letter and reads further pairs after M as lines.
// So a Move and a LineTo give M1 2 3 4, while a second Move must write its M again or it would
// draw a line. Raw text in between makes the last command uncertain, so the L returns. Numbers
// keep at most four decimals and no leading zero: .00006 becomes .0001 and 2.00004 becomes 2.
// Alpha takes two forms: AddFillStroke appends it to the colour, #ff000080, and BeginPath writes
// an opacity of .5.
const TWriterCase WriterCases[] = {
    // Implicit command letters.
    TWriterCase{"move-lines-close", [](THtSVGWriter& W) { W.Move(10, 20).LineTo(30, 40).LineTo(50, 60).Z(); },
                u"M10 20 30 40 50 60z "},
    TWriterCase{"line-after-move", [](THtSVGWriter& W) { W.Move(1, 2).LineTo(3, 4); }, u"M1 2 3 4"},
    TWriterCase{"two-moves", [](THtSVGWriter& W) { W.Move(1, 2).Move(3, 4); }, u"M1 2M3 4"},
    TWriterCase{"raw-text-resets", [](THtSVGWriter& W) { W.Move(1, 2).s(u"x").LineTo(3, 4); }, u"M1 2xL3 4"},
    TWriterCase{"repeated-h", [](THtSVGWriter& W) { W.HRel(1).HRel(2).VRel(3).h(4).V(5); }, u"h1 2 v3 H4 V5 "},
    TWriterCase{"line-rel-zero", [](THtSVGWriter& W) { W.LineRel(0, 0); }, u"h0 "},
    TWriterCase{"line-rel-forms", [](THtSVGWriter& W) { W.LineRel(0, 5).LineRel(2, 0).LineRel(-.5f, .25f); },
                u"v5 h2 l-.5 .25 "},
    TWriterCase{"move-rel", [](THtSVGWriter& W) { W.MoveRel(1, -2).MoveRel(3, 4); }, u"m1 -2 3 4 "},
    TWriterCase{"arc", [](THtSVGWriter& W) { W.Arc(10, 5, 30, 1, 0, 20, 0); }, u"A10 5 30 1 0 20 0 "},
    // Numbers.
    TWriterCase{"numbers", [](THtSVGWriter& W) { W.FS(.5f).FS(-.25f).FS(.00006f).FS(2.00004f).F(3.14159f); },
                u".5 -.25 .0001 2 3.1416"},
    // Elements.
    TWriterCase{"fill-alpha", [](THtSVGWriter& W) { W.AddFillStroke(0x80FF0000, 0, 0); }, u" fill=\"#ff000080\""},
    TWriterCase{"fill-stroke-width", [](THtSVGWriter& W) { W.AddFillStroke(0xFFFF0000, 0xFF0000FF, 1.5f); },
                u" fill=\"#ff0000\" stroke=\"#0000ff\" stroke-width=\"1.5\""},
    TWriterCase{"line", [](THtSVGWriter& W) { W.Line(1, 2, 3, 4, 0xFF000000, 1); },
                u"<line x1=\"1\" y1=\"2\" x2=\"3\" y2=\"4\" stroke=\"#000000\" stroke-width=\"1\"/>"},
    TWriterCase{"circle", [](THtSVGWriter& W) { W.Circle(5, 6, 2, 0xFFFF0000, 0, 0); },
                u"<circle r=\"2\" cx=\"5\" cy=\"6\" fill=\"#ff0000\"/>"},
    TWriterCase{"ellipse", [](THtSVGWriter& W) { W.Ellipse(5, 6, 3, 2, 0, 0xFF00FF00, .5f); },
                u"<ellipse rx=\"3\" ry=\"2\" cx=\"5\" cy=\"6\" stroke=\"#00ff00\" stroke-width=\".5\"/>"},
    TWriterCase{"rect-ry-only",
                [](THtSVGWriter& W) { W.Rect(1, 2, 3, 4, 0xFFFFFFFF, 0, 0, QString(), 0, 5, QString()); },
                u"<rect x=\"1\" y=\"2\" width=\"3\" height=\"4\" ry=\"5\" fill=\"#ffffff\"/>"},
    TWriterCase{"rect-style-attr",
                [](THtSVGWriter& W) {
                    // Extra attributes are appended as they stand, so the caller supplies the
                    // leading space. The second radius is 0 and is left out.
                    W.Rect(0, 0, 1, 1, 0, 0, 0, QStringLiteral("opacity:.5"), 2, 0, QStringLiteral(" id=\"r\""));
                },
                u"<rect x=\"0\" y=\"0\" width=\"1\" height=\"1\" rx=\"2\" style=\"opacity:.5\" id=\"r\"/>"},
    TWriterCase{
        "begin-path-attr-fill",
        [](THtSVGWriter& W) { W.BeginPath(0, 0xFF000000, 1, QString(), false, QStringLiteral("fill=\"url(#g)\"")); },
        u"<path  stroke=\"#000000\" stroke-opacity=\"1\" stroke-width=\"1\" fill=\"url(#g)\" d=\""},
    TWriterCase{"begin-path-crisp", [](THtSVGWriter& W) { W.BeginPath(0x80FF0000, 0, 0, QString(), true, QString()); },
                u"<path  fill=\"#ff0000\" fill-opacity=\".5\" shape-rendering=\"crispEdges\"  d=\""},
    TWriterCase{"begin-path-none",
                [](THtSVGWriter& W) { W.BeginPath(0, 0, 0, QStringLiteral("a:b"), false, QString()); },
                u"<path  fill=\"none\" style=\"a:b\"  d=\""},
    TWriterCase{"path-escaped", [](THtSVGWriter& W) { W.Path(QStringLiteral("M0 0\"&"), 0xFFFF0000, 0, 0); },
                u"<path  fill=\"#ff0000\" fill-opacity=\"1\"  d=\"M0 0&quot;&amp;\"/>"},
    TWriterCase{"stroke-pen", [](THtSVGWriter& W) { W.Stroke(*MakeSvgPen(0xFFFF0000, 2, hpsDash)); },
                u" stroke=\"#ff0000\" stroke-width=\"2\" stroke-dasharray=\"8\""},
    TWriterCase{"stroke-path",
                [](THtSVGWriter& W) {
                    THtCustomPath Path;
                    Path.AddRectangle(0, 0, 10, 10);
                    W.StrokePath(Path, *MakeSvgPen(0xFF000000, 1.25f, hpsDot));
                },
                u"<path fill=\"none\" stroke=\"#000000\" stroke-width=\"1.25\" stroke-dasharray=\"1\" "
                u"d=\"M0 0h10 v10 h-10 z \"/>"},
    TWriterCase{"text",
                [](THtSVGWriter& W) {
                    // The writer escapes the content, so callers pass plain text. The empty
                    // strings leave out style, transform and extra attributes.
                    W.Text(1, 2, QStringLiteral("middle"), QStringLiteral("a < b"), QString(), QString(), QString());
                },
                u"<text x=\"1 \" y=\"2 \" text-anchor=\"middle\">a &lt; b</text>"},
    TWriterCase{"text-all",
                [](THtSVGWriter& W) {
                    // Unlike those of Rect, the extra attributes need no leading space here.
                    W.Text(1.5f, 2, QString(), QStringLiteral("x"), QStringLiteral("font-size:3px"),
                           QStringLiteral("rotate(90)"), QStringLiteral("id=\"t\""));
                },
                u"<text x=\"1.5 \" y=\"2 \" style=\"font-size:3px\" transform=\"rotate(90)\" id=\"t\">x</text>"}};

TEST(CanvasSvgWriter, WritesForms)
{
    // Comes before the loop because the lambdas run only there; setting up the table merely stores
    // them.
    InitHtUtilities();
    for (const TWriterCase& Case : WriterCases)
        EXPECT_EQ(Written(Case.Write).toStdString(), QString::fromUtf16(Case.Expected).toStdString()) << Case.Name;
}

TEST(CanvasSvgWriter, StrokeStyles)
{
    // A custom pattern takes precedence over the pen style, even a solid one. Its lengths are
    // rounded to whole numbers, and these ties go to the even one: 3.5 gives 4 and 2.5 gives 2.
    EXPECT_EQ(THtSVGWriter::StrokeStyle(0xFF000000, 1, hpsSolid, {3.5f, 2.5f}),
              QStringLiteral("stroke=\"#000000\" stroke-width=\"1\" stroke-dasharray=\"4,2\""));
    // The lengths are not multiples of the pen width: 8 and 1 come out alike at width 1.5 here and
    // at width 2 below.
    EXPECT_EQ(THtSVGWriter::StrokeStyle(0xFF112233, 1.5f, hpsDashDot, {}),
              QStringLiteral("stroke=\"#112233\" stroke-width=\"1.5\" stroke-dasharray=\"8,1,1,1\""));
    // The clear style leaves out the dash pattern only; colour and width are still written.
    EXPECT_EQ(THtSVGWriter::StrokeStyle(0x80112233, 1, hpsClear, {}),
              QStringLiteral("stroke=\"#11223380\" stroke-width=\"1\""));
    EXPECT_EQ(THtSVGWriter::StrokeStyleCSS(0xFF000000, 2, hpsDashDotDot, {}),
              QStringLiteral("stroke:#000000; stroke-width:2; stroke-dasharray:8,1,1,1,1,1;"));
    // The custom pattern beats the dot style in the CSS form as well, and 2.4 rounds to 2.
    EXPECT_EQ(THtSVGWriter::StrokeStyleCSS(0xFF000000, 2, hpsDot, {1, 2.4f}),
              QStringLiteral("stroke:#000000; stroke-width:2; stroke-dasharray:1,2;"));
}

TEST(CanvasSvgWriter, Empty)
{
    THtSVGWriter W(16);
    EXPECT_TRUE(W.Empty());
    // A zero is still output, so the writer no longer counts as empty.
    W.F(0);
    EXPECT_FALSE(W.Empty());
    EXPECT_EQ(W.AsString(), QStringLiteral("0"));
}

}  // namespace
