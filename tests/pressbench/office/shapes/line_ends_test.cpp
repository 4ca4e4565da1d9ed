/*
 * Checks how arrowheads on line ends are read from XML and drawn as SVG. ReadLineEnd fills a
 * TOOLineEnd, whose packed form the drawing routines take. TOOLEModel records a path through
 * MoveTo, LineTo, ArcTo and ClosePath; after that, ArrowheadsSVG puts the arrowheads into one
 * string and rewrites the path data in another, shortened so that the stroke does not show past
 * the tip. The expected coordinates depend on the stroke width and on the width and length classes
 * of the line end.
 */
#include "pressbench/office/shapes/line_ends.h"
#include "shapes_test_support.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Classes 0, 1 and 2 stand for sm, med and lg, so a line end defaults to medium both ways.
TOOLineEnd End(quint8 Kind, quint8 W = 1, quint8 L = 1)
{
    return {Kind, W, L};
}

// The numbers of a path data text in order.
std::vector<double> Numbers(const QString& Data)
{
    std::vector<double> V;
    // The leading digits are optional because path data may write .5 for 0.5. Exponents are not
    // understood: 1e-9 would be read as 1 and -9.
    static const QRegularExpression Num(QStringLiteral("-?\\d*\\.?\\d+"));
    for (auto It = Num.globalMatch(Data); It.hasNext();)
        V.push_back(It.next().captured().toDouble());
    return V;
}

}  // namespace

TEST(DrawingMLLineEnds, ReadLineEnd)
{
    // Packed puts the kind in the low byte, the width class from bit 8 and the length class from
    // bit 16. Type names match in either case. For none and for an unknown type the kind is 0 and
    // the sizes stay medium, even where w says lg.
    struct Case
    {
        QString Xml;
        int Packed;
    };
    const Case Cases[] = {
        {"<a:tailEnd type=\"triangle\"/>", 1 | 1 << 8 | 1 << 16},
        {"<a:tailEnd type=\"STEALTH\" w=\"sm\" len=\"lg\"/>", 2 | 0 << 8 | 2 << 16},
        {"<a:tailEnd type=\"oval\" w=\"lg\" len=\"med\"/>", 4 | 2 << 8 | 1 << 16},
        {"<a:tailEnd type=\"none\" w=\"lg\"/>", 0 | 1 << 8 | 1 << 16},
        {"<a:tailEnd type=\"bogus\"/>", 0 | 1 << 8 | 1 << 16},
    };
    for (const Case& C : Cases) {
        TOOLineEnd E;
        ReadLineEnd(THtXMLNode::Create(C.Xml).get(), E);
        EXPECT_EQ(E.Packed(), C.Packed) << C.Xml.toStdString();
    }
    TOOLineEnd Head, Tail;
    ReadPPTXLineEnds(THtXMLNode::Create(QStringLiteral("<a:ln><a:headEnd type=\"arrow\"/></a:ln>")).get(), Head, Tail);
    EXPECT_EQ(Head.Kind, 5);
    EXPECT_EQ(Tail.Kind, 0);
}

TEST(DrawingMLLineEnds, TriangleOnThinLine)
{
    TOOLEModel Model;
    Model.MoveTo(0, 0);
    Model.LineTo(100, 0);
    QString Data = QStringLiteral("unchanged"), Markup;
    // The first line end belongs to the end of the path and the second to its start. Data goes in
    // with a text that must be replaced by the shortened path. The line stops at 92.56, half a
    // pixel inside the triangle whose base is at 92.06, so no gap opens between them.
    Model.ArrowheadsSVG(QStringLiteral("#ff0000"), Data, Markup, 1, End(1), End(0));
    // Effective width 2.6457: 3 widths long and wide, the line 7.44 shorter.
    EXPECT_EQ(Markup,
              QStringLiteral("<path fill=\"#ff0000\" stroke=\"none\" d=\"M 100 0 L 92.06 3.97 L 92.06 -3.97 Z\"/>"));
    EXPECT_EQ(Data, QStringLiteral("M 0 0 L 92.56 0"));
    EXPECT_NEAR(LineEndInset(2.645669291338582677, End(1).Packed()), 7.44, 0.005);
}

TEST(DrawingMLLineEnds, ShortLineKeepsItsLength)
{
    TOOLEModel Model;
    Model.MoveTo(0, 0);
    Model.LineTo(10, 0);
    QString Data = QStringLiteral("M0 0L10 0"), Markup;
    // Two insets of 7.44 exceed the length of 10, so the line is left whole under both arrowheads.
    Model.ArrowheadsSVG(QStringLiteral("red"), Data, Markup, 1, End(1), End(1));
    EXPECT_EQ(Markup.count(QStringLiteral("<path")), 2);
    EXPECT_EQ(Data, QStringLiteral("M 0 0 L 10 0"));
}

TEST(DrawingMLLineEnds, DocxFormDropsTooShortLine)
{
    // In this form the too short line goes away altogether, while both arrowheads are still drawn.
    TOOLEModel Model(true);
    Model.MoveTo(0, 0);
    Model.LineTo(10, 0);
    QString Data, Markup;
    Model.ArrowheadsSVG(QStringLiteral("red"), Data, Markup, 1, End(1), End(1));
    EXPECT_EQ(Markup.count(QStringLiteral("<path")), 2);
    EXPECT_EQ(Data, QString());
    EXPECT_NEAR(Model.MinStrokeWidth(), 4.0 / 3, 1e-9);
}

TEST(DrawingMLLineEnds, ClosedPathHasNoArrowheads)
{
    TOOLEModel Model;
    Model.MoveTo(0, 0);
    Model.LineTo(100, 0);
    Model.LineTo(100, 100);
    Model.ClosePath();
    QString Data = QStringLiteral("kept"), Markup;
    // A closed path has no ends, so even the caller's data text must come back untouched.
    Model.ArrowheadsSVG(QStringLiteral("red"), Data, Markup, 1, End(1), End(1));
    EXPECT_TRUE(Markup.isEmpty());
    EXPECT_EQ(Data, QStringLiteral("kept"));
}

TEST(DrawingMLLineEnds, OvalAndDiamondAreCentred)
{
    for (int Kind : {3, 4}) {
        QString Data;
        // Stroke width 2 times 3 for the medium class gives an extent of 6 about the point, where
        // the triangle below has its tip instead.
        LineEndPathSVG({50, 20}, {1, 0}, Data, 2, 1, End(quint8(Kind)).Packed());
        const std::vector<double> V = Numbers(Data);
        double MinX = 1e9, MaxX = -1e9, MinY = 1e9, MaxY = -1e9;
        for (size_t i = 0; i + 1 < V.size(); i += 2) {
            MinX = std::min(MinX, V[i]);
            MaxX = std::max(MaxX, V[i]);
            MinY = std::min(MinY, V[i + 1]);
            MaxY = std::max(MaxY, V[i + 1]);
        }
        EXPECT_NEAR((MinX + MaxX) / 2, 50, 0.01) << Kind;
        EXPECT_NEAR((MinY + MaxY) / 2, 20, 0.01) << Kind;
        EXPECT_NEAR(MaxX - MinX, 6, 0.01) << Kind;
    }
    QString Triangle;
    LineEndPathSVG({50, 20}, {1, 0}, Triangle, 2, 1, End(1).Packed());
    EXPECT_TRUE(Triangle.startsWith(QStringLiteral("M 50 20 ")));
}

TEST(DrawingMLLineEnds, QuarterArcIsThirtyChords)
{
    TOOLEModel Model;
    Model.MoveTo(100, 0);
    // From (100, 0) to (0, 100) about the origin, with 3 degrees to a chord. The start point is
    // not among the segments, so index 14 is the fifteenth chord's end, at 45 degrees. The last
    // point must hit the given end without rounding drift.
    Model.ArcTo(false, true, 0, 100, 100, 100);
    ASSERT_EQ(Model.Subpaths().size(), 1u);
    const auto& Segs = Model.Subpaths()[0].Segs;
    ASSERT_EQ(Segs.size(), 30u);
    EXPECT_NEAR(Segs[14].P.X, 100 * std::cos(45 * M_PI / 180), 1e-9);
    EXPECT_NEAR(Segs[14].P.Y, 100 * std::sin(45 * M_PI / 180), 1e-9);
    EXPECT_DOUBLE_EQ(Segs.back().P.Y, 100);
}

TEST(DrawingMLLineEnds, TrailingMoveToDropped)
{
    TOOLEModel Model;
    Model.MoveTo(0, 0);
    Model.LineTo(50, 0);
    Model.MoveTo(80, 80);
    QString Data, Markup;
    Model.ArrowheadsSVG(QStringLiteral("red"), Data, Markup, 1, End(0), End(1));
    EXPECT_EQ(Data, QStringLiteral("M 7.44 0 L 50 0"));
}

// A medium head is 3 x 8/3 = 8 long and 4 to either side, hence the base at 92. Kinds 3 and 4 are
// centred on the tip and so start at 104. An expected inset of -1 marks a case where just a
// positive value is asked for.
TEST(DrawingMLLineEnds, ArrowHeadPathSVGPerKind)
{
    struct Case
    {
        int Kind;
        double Inset;
        QString Start;
    };
    // SizeBase 8/3, LineWidth 4/3, tip (100, 0) pointing right.
    const Case Cases[] = {
        {1, 8 - 4.0 / 3, "M 100 0 L 92 4 L 92 -4 Z"},
        {2, (1.8 - 3.0 / 16) * 8 / 3, "M 100 0 L"},
        {3, (1.5 - 3.0 / 16) * 8 / 3, "M 104 0 L"},
        {4, (1.5 - 3.0 / 16) * 8 / 3, "M 104 0 C"},
        {5, -1, "M 100 0 L"},
        {0, 0, ""},
    };
    for (const Case& C : Cases) {
        // Starts at an impossible value, so that kind 0 proves it writes 0.
        double Inset = -5;
        QString Svg;
        ArrowHeadPathSVG({100, 0}, QStringLiteral("#123456"), Inset, End(quint8(C.Kind)).Packed(), 1, 0, 8.0 / 3,
                         4.0 / 3, Svg);
        if (C.Kind == 0) {
            EXPECT_TRUE(Svg.isEmpty());
            EXPECT_EQ(Inset, 0);
            continue;
        }
        EXPECT_TRUE(Svg.startsWith(QStringLiteral("<path fill=\"#123456\" stroke=\"none\" d=\"") + C.Start))
            << C.Kind << " " << Svg.toStdString();
        if (C.Inset >= 0)
            EXPECT_NEAR(Inset, C.Inset, 1e-9) << C.Kind;
        else
            EXPECT_GT(Inset, 0);
    }
}

TEST(DrawingMLLineEnds, ReplaceLastStrokeWidth)
{
    QString Out;
    // Just the last match changes, and the new width is cut to two decimals. Without a match the
    // text is passed on as it is.
    ReplaceLastStrokeWidth(QStringLiteral("<a stroke-width=\"1px\"/><b stroke-width=\"1px\"/>"), QStringLiteral("1px"),
                           QStringLiteral("px"), Out, 1.3333);
    EXPECT_EQ(Out, QStringLiteral("<a stroke-width=\"1px\"/><b stroke-width=\"1.33px\"/>"));
    ReplaceLastStrokeWidth(QStringLiteral("<a stroke-width=\"2px\"/>"), QStringLiteral("1px"), QStringLiteral("px"),
                           Out, 3);
    EXPECT_EQ(Out, QStringLiteral("<a stroke-width=\"2px\"/>"));
}
