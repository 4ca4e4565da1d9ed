/*
 * Builds small enhanced metafiles in memory, plays them to SVG and compares the markup with exact
 * fragments or element counts. Each test appends records to a TEmfBuilder in playing order, using
 * libuemf's makers for regular records and Raw for hand-set bytes. Finish comes last, because it
 * appends the end record and patches the total size and record count into the header.
 */
#include "metafile_test_writer.h"

#include "pressbench/office/metafile/emf_player.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <clocale>

using namespace metafile_test;

namespace {

U_LOGBRUSH Solid(quint8 R, quint8 G, quint8 B)
{
    return logbrush_set(U_BS_SOLID, U_COLORREF{R, G, B, 0}, 0);
}

int Count(const QString& Text, const QString& What)
{
    return int(Text.count(What));
}

// Payload of a 32-bit poly record: bounds, point count, points. Declared replaces the count
// without changing the points that follow, so a record can claim more than it holds; a negative
// value writes the true count.
QByteArray Points(std::initializer_list<std::pair<int, int>> List, int Declared = -1)
{
    TBytes B;
    B.i32(0).i32(0).i32(100).i32(100).u32(quint32(Declared < 0 ? int(List.size()) : Declared));
    for (const auto& [x, y] : List)
        B.i32(x).i32(y);
    return B.Data;
}

}  // namespace

TEST(EmfRecords, MoveAndLineAreWrittenAtTheEnd)
{
    TEmfBuilder B;
    // The high bit marks a stock object, here the black pen. With no pen selected the stroke would
    // be #00000000 with width 0, as the rectangle test below expects.
    B.Add(U_EMRSELECTOBJECT_set(0x80000007));
    B.Add(U_EMRMOVETOEX_set(U_POINTL{10, 10})).Add(U_EMRLINETO_set(U_POINTL{50, 10}));
    const QString Svg = Play(B.Finish());
    // No record after the line forces the path out, so the end of the metafile has to. In SVG,
    // further coordinates after M are line ends, so 50 10 needs no L.
    EXPECT_TRUE(Svg.contains(QStringLiteral(
        "<path style=\"shape-rendering: crispEdges\" fill=\"none\"  stroke=\"#000000\"  stroke-width=\"1\" "
        "d=\"M10 10 50 10\"/>")))
        << Svg.toStdString();
}

TEST(EmfRecords, SelectObjectInsideABracketWritesThePathUnfilled)
{
    TEmfBuilder B;
    B.Add(U_EMRCREATEBRUSHINDIRECT_set(1, Solid(255, 0, 0)));
    B.Add(U_EMRBEGINPATH_set())
        .Add(U_EMRMOVETOEX_set(U_POINTL{0, 0}))
        .Add(U_EMRLINETO_set(U_POINTL{20, 0}))
        .Add(U_EMRLINETO_set(U_POINTL{20, 20}));
    // Selecting the brush before ENDPATH writes the pending path at once, still unfilled. FILLPATH
    // then adds no second path, so red appears nowhere.
    B.Add(U_EMRSELECTOBJECT_set(1)).Add(U_EMRENDPATH_set()).Add(U_EMRFILLPATH_set(Rect(0, 0, 20, 20)));
    const QString Svg = Play(B.Finish());
    EXPECT_EQ(Count(Svg, QStringLiteral("<path")), 1);
    EXPECT_TRUE(Svg.contains(QStringLiteral("fill=\"none\"")));
    EXPECT_FALSE(Svg.contains(QStringLiteral("#ff0000")));
}

TEST(EmfRecords, PolygonsInsideABracketShareOnePath)
{
    TEmfBuilder B;
    B.Add(U_EMRCREATEBRUSHINDIRECT_set(1, Solid(0, 0, 255))).Add(U_EMRSELECTOBJECT_set(1));
    B.Add(U_EMRBEGINPATH_set());
    // Inside the bracket each polygon adds a subpath instead of its own element: two polygons give
    // two M commands in one path. The brush was selected before the bracket, so the fill applies.
    B.Raw(3, Points({{0, 0}, {10, 0}, {10, 10}}));
    B.Raw(3, Points({{20, 20}, {30, 20}, {30, 30}}));
    B.Add(U_EMRENDPATH_set()).Add(U_EMRFILLPATH_set(Rect(0, 0, 30, 30)));
    const QString Svg = Play(B.Finish());
    EXPECT_EQ(Count(Svg, QStringLiteral("<path")), 1) << Svg.toStdString();
    EXPECT_EQ(Count(Svg, QStringLiteral("M")), 2);
    EXPECT_TRUE(Svg.contains(QStringLiteral("fill=\"#0000ff\"")));
}

TEST(EmfRecords, RectangleWritesTheBracketPathFirst)
{
    TEmfBuilder B;
    B.Add(U_EMRBEGINPATH_set()).Add(U_EMRMOVETOEX_set(U_POINTL{0, 0})).Add(U_EMRLINETO_set(U_POINTL{5, 5}));
    B.Add(U_EMRRECTANGLE_set(Rect(1, 2, 11, 22)));
    const QString Svg = Play(B.Finish());
    // A missing rectangle gives -1 here, which the less-than check rejects too, since PathAt is
    // known to be at least 0 by then.
    const qsizetype PathAt = Svg.indexOf(QStringLiteral("<path")), RectAt = Svg.indexOf(QStringLiteral("<rect"));
    ASSERT_GE(PathAt, 0);
    EXPECT_LT(PathAt, RectAt);
    EXPECT_TRUE(Svg.contains(QStringLiteral("<rect  x=\"1\" y=\"2\" width=\"10\" height=\"20\" stroke=\"#00000000\" "
                                            "stroke-width=\"0\" fill=\"none\"/>")))
        << Svg.toStdString();
}

TEST(EmfRecords, EllipseNumbersUseAPointInAnyLocale)
{
    const char* Old = std::setlocale(LC_NUMERIC, nullptr);
    // The string from setlocale may be overwritten by the next call, so it is copied before the
    // locale changes. The locale is process-wide and is put back before the checks.
    const std::string Saved = Old ? Old : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    TEmfBuilder B;
    TBytes Pen;
    Pen.u32(1).u32(3).i32(2).i32(0).u32(0x000000FF);  // PS_DASHDOT, width 2, red
    B.Raw(38, Pen.Data).Add(U_EMRSELECTOBJECT_set(1));
    // The box 0 to 11 by 0 to 7 has centre and radii 5.5 and 3.5; the halves make the decimal
    // separator visible.
    B.Add(U_EMRELLIPSE_set(Rect(0, 0, 11, 7)));
    const QString Svg = Play(B.Finish());
    std::setlocale(LC_NUMERIC, Saved.c_str());
    EXPECT_TRUE(Svg.contains(QStringLiteral("<ellipse cx=\"5.50\" cy=\"3.50\" rx=\"5.50\" ry=\"3.50\"  "
                                            "stroke=\"#ff0000\" stroke-width=\"2\" stroke-dasharray=\"8,1,1,1\" "
                                            "fill=\"none\"/>")))
        << Svg.toStdString();
}

TEST(EmfRecords, GradientRectanglesAndTriangles)
{
    auto Gradient = [](quint32 Mode, int Rects) {
        TBytes G;
        // After the bounds come the vertex count, the shape count and the mode. Each vertex has a
        // position and 16-bit colour channels, so 0xFF00 becomes ff in the SVG. Each rectangle is
        // a pair of vertex indices.
        G.i32(0).i32(0).i32(100).i32(100).u32(2).u32(quint32(Rects)).u32(Mode);
        G.i32(0).i32(0).u16(0xFF00).u16(0).u16(0).u16(0);
        G.i32(40).i32(20).u16(0).u16(0).u16(0xFF00).u16(0);
        for (int i = 0; i < Rects; ++i)
            G.u32(0).u32(1);
        return G.Data;
    };
    TEmfBuilder Triangle;
    Triangle.Raw(118, Gradient(2, 1));
    EXPECT_FALSE(Play(Triangle.Finish()).contains(QStringLiteral("<rect")));
    TEmfBuilder Two;
    Two.Raw(118, Gradient(0, 2));
    const QString Svg = Play(Two.Finish());
    EXPECT_TRUE(Svg.contains(
        QStringLiteral("<defs><linearGradient id=\"grad1\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\"> <stop offset=\"0%\" "
                       "stop-color=\"#ff0000\"/><stop offset=\"100%\" stop-color=\"#0000ff\"/></linearGradient>")))
        << Svg.toStdString();
    // Both rectangles use the same two vertices, yet each gets its own gradient, so the second
    // refers to grad2.
    EXPECT_TRUE(Svg.contains(
        QStringLiteral("<rect x=\"0\" y=\"0\" width=\"40\" height=\"20\" fill=\"url(#grad2)\" stroke=\"none\"/>")));
}

TEST(EmfRecords, RecordTypesThatSkipOrEnd)
{
    TEmfBuilder Skipped;
    // An end record in the middle of the stream does not stop playing: the rectangle after it is
    // still drawn.
    Skipped.Raw(0, QByteArray()).Raw(14, QByteArray(12, '\0')).Add(U_EMRRECTANGLE_set(Rect(0, 0, 5, 5)));
    EXPECT_TRUE(Play(Skipped.Finish()).contains(QStringLiteral("<rect")));
    TEmfBuilder Ended;
    Ended.Raw(0xFFFFFFFF, QByteArray()).Add(U_EMRRECTANGLE_set(Rect(0, 0, 5, 5)));
    EXPECT_FALSE(Play(Ended.Finish()).contains(QStringLiteral("<rect")));
    TEmfBuilder Broken;
    // A size of 4 is smaller than the record's own 8-byte header. The whole result is then empty,
    // including the valid rectangle before it.
    Broken.Add(U_EMRRECTANGLE_set(Rect(0, 0, 5, 5))).Raw(43, QByteArray(), 4);
    EXPECT_EQ(Play(Broken.Finish()), QString());
}

TEST(EmfRecords, PolylineCountBeyondItsRecord)
{
    TEmfBuilder B;
    B.Add(U_EMRSELECTOBJECT_set(0x80000007));
    // The count claims 100000 points but the record holds two. Those two are drawn, and playing
    // goes on with the next record.
    B.Raw(4, Points({{1, 2}, {30, 40}}, 100000));
    B.Add(U_EMRRECTANGLE_set(Rect(0, 0, 5, 5)));
    const QString Svg = Play(B.Finish());
    EXPECT_TRUE(Svg.contains(QStringLiteral("d=\"M1 2 30 40\"/>"))) << Svg.toStdString();
    EXPECT_TRUE(Svg.contains(QStringLiteral("<rect")));
}
