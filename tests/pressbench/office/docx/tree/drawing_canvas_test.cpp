// Group frame geometry, locked canvases with their groups and members, and
// the choice between alternate content branches.

#include "drawing_test_support.h"

#include <gtest/gtest.h>

namespace {

// Arguments are pixels: the frame's own box first, then the child coordinate space mapped onto it.
// With WithChExt false the a:chExt element is left out entirely and ChCx and ChCy have no effect,
// which is not the same as writing a zero child extent.
QByteArray GroupXfrm(double X, double Y, double Cx, double Cy, double ChX, double ChY, double ChCx, double ChCy,
                     bool WithChExt = true)
{
    // 9525 EMU make one pixel at 96 dpi (914400 / 96), so 200 px is written as 1905000. The cast
    // cuts any fraction of an EMU.
    auto N = [](double V) { return QByteArray::number(qint64(V * 9525)); };
    return "<a:xfrm><a:off x=\"" + N(X) + "\" y=\"" + N(Y) + "\"/><a:ext cx=\"" + N(Cx) + "\" cy=\"" + N(Cy)
           + "\"/><a:chOff x=\"" + N(ChX) + "\" y=\"" + N(ChY) + "\"/>"
           + (WithChExt ? "<a:chExt cx=\"" + N(ChCx) + "\" cy=\"" + N(ChCy) + "\"/>" : QByteArray()) + "</a:xfrm>";
}

// Extra lands inside a:spPr, after the geometry, so it can add properties such as a fill but not
// siblings of a:spPr.
QByteArray Member(double X, double Y, double Cx, double Cy, const QByteArray& Extra = QByteArray())
{
    return "<a:sp><a:spPr>" + Xfrm(Px(X), Px(Y), Px(Cx), Px(Cy)) + "<a:prstGeom prst=\"rect\"/>" + Extra
           + "</a:spPr></a:sp>";
}

// A 200 x 100 px inline drawing holding a canvas with that content.
QByteArray Canvas(const QByteArray& Content)
{
    return InParagraph(InlineDrawing(QByteArray::number(Px(200)), QByteArray::number(Px(100)),
                                     "<a:graphic><a:graphicData><lc:lockedCanvas>" + Content
                                         + "</lc:lockedCanvas></a:graphicData></a:graphic>"));
}

// The caller owns the parsed tree. Calls below pass Element(...).get() straight on, so the node
// lives only until the end of that statement and no pointer into it may be kept.
std::unique_ptr<THtXMLNode> Element(const QByteArray& Xml)
{
    return THtXMLNode::Create(QString::fromUtf8(Xml));
}

// The four numbers of a TRectF are edges here, not a position and a size. The checks are not
// fatal, so all four edges of a wrong box are reported under the case's name.
void ExpectRect(const TRectF& R, const TRectF& E, const char* Name)
{
    EXPECT_NEAR(R.Left, E.Left, 0.01) << Name;
    EXPECT_NEAR(R.Top, E.Top, 0.01) << Name;
    EXPECT_NEAR(R.Right, E.Right, 0.01) << Name;
    EXPECT_NEAR(R.Bottom, E.Bottom, 0.01) << Name;
}

}  // namespace

TEST(DocxCanvas, TransformBoxes)
{
    // One zero side is still a usable box, as for a straight line, while two zero sides or a
    // negative one are not. The negative row expects Cx to be 100 even though the box is refused,
    // and the last row has an extent that does not fit 32 bits.
    const struct
    {
        const char* Xml;
        bool Valid;
        double Cx;
    } Cases[] = {
        {"<p><a:xfrm><a:off x=\"9525\" y=\"0\"/><a:ext cx=\"0\" cy=\"0\"/></a:xfrm></p>", false, 0},
        {"<p><a:xfrm><a:ext cx=\"0\" cy=\"952500\"/></a:xfrm></p>", true, 0},
        {"<p><a:xfrm><a:ext cx=\"952500\" cy=\"-9525\"/></a:xfrm></p>", false, 100},
        {"<p><a:xfrm><a:off x=\"9525\" y=\"0\"/></a:xfrm></p>", false, 0},
        {"<p/>", false, 0},
        {"<p><a:xfrm><a:ext cx=\"20000000000\" cy=\"9525\"/></a:xfrm></p>", true, 20000000000.0 / 9525},
    };
    for (const auto& Case : Cases) {
        // The variables are left unset on purpose of no case: Cx is compared after refused boxes
        // too, so ReadTransformBox has to write it even when it returns false.
        double X, Y, Cx, Cy;
        EXPECT_EQ(ReadTransformBox(Element(Case.Xml).get(), X, Y, Cx, Cy), Case.Valid) << Case.Xml;
        EXPECT_NEAR(Cx, Case.Cx, 0.001) << Case.Xml;
    }
    double X, Y, Cx, Cy;
    EXPECT_FALSE(ReadTransformBox(nullptr, X, Y, Cx, Cy));
}

TEST(DocxCanvas, GroupTransforms)
{
    double Sx, Sy, Oy, Ox;
    // The outputs come as Sx, Sy, Oy, Ox, with the y offset before the x offset. Scale is 200 /
    // 100 = 2 and 100 / 100 = 1; the offsets take the scaled child origin off the position, 10 - 5
    // * 2 = 0 and 20 - 5 * 1 = 15.
    GroupTransform(Element("<g>" + GroupXfrm(10, 20, 200, 100, 5, 5, 100, 100) + "</g>").get(), Sx, Sy, Oy, Ox);
    EXPECT_DOUBLE_EQ(Sx, 2);
    EXPECT_DOUBLE_EQ(Sy, 1);
    EXPECT_NEAR(Ox, 0, 1e-9);
    EXPECT_NEAR(Oy, 15, 1e-9);
    // Without a:chExt the group's own extent is its child extent.
    GroupTransform(Element("<g>" + GroupXfrm(10, 20, 200, 100, 0, 0, 0, 0, false) + "</g>").get(), Sx, Sy, Oy, Ox);
    EXPECT_DOUBLE_EQ(Sx, 1);
    EXPECT_DOUBLE_EQ(Sy, 1);
    EXPECT_NEAR(Ox, 10, 1e-9);
    // No properties node means the identity: children keep their own coordinates.
    GroupTransform(nullptr, Sx, Sy, Oy, Ox);
    EXPECT_EQ(Sx, 1);
    EXPECT_EQ(Ox, 0);
}

TEST(DocxCanvas, BoundsStopSixteenGroupsDeep)
{
    // A member inside sixteen nested groups still counts towards the bounds, one level more and it
    // is ignored. The limit keeps the recursion finite on deeply nested input, and Bounds then
    // stays not valid.
    for (const auto& [Depth, Valid] : {std::pair{16, true}, std::pair{17, false}}) {
        QByteArray Xml = Member(0, 0, 10, 10);
        for (int i = 0; i < Depth; ++i)
            Xml = "<a:grpSp><a:grpSpPr/>" + Xml + "</a:grpSp>";
        GroupBounds Bounds;
        CollectCanvasBounds(Element("<lc:lockedCanvas>" + Xml + "</lc:lockedCanvas>").get(), 0, Bounds, 0, 0, 1, 1);
        EXPECT_EQ(Bounds.Valid, Valid) << Depth;
    }
    GroupBounds Bounds;
    // The arguments are edges: the second call moves Left to 0 and Bottom to 20, while Top stays
    // at 5 and Right at 10 because 7 and 8 lie inside. The first call on fresh bounds has to set
    // the edges rather than merge with them.
    ExtendGroupBounds(Bounds, 5, 5, 10, 10);
    ExtendGroupBounds(Bounds, 0, 7, 8, 20);
    EXPECT_TRUE(Bounds.Valid);
    EXPECT_EQ(Bounds.Left, 0);
    EXPECT_EQ(Bounds.Top, 5);
    EXPECT_EQ(Bounds.Right, 10);
    EXPECT_EQ(Bounds.Bottom, 20);
}

TEST(DocxCanvas, FrameAxisTolerance)
{
    // The declared child frame is kept when the content lies within it, give or take 100 / 20 = 5
    // px plus one EMU: 105 passes, 106 does not and the content's own range 0 to 106 is used.
    // Content from 10 to 90 misses a frame at 50 to 150 but fits 0 to 100, so only the origin
    // changes. Without valid content the declared frame stands, and with no declared extent
    // either, the drawing size of 300 does.
    const struct
    {
        bool Valid;
        double Max, Min, ChildExtent, ChildOffset;
        double Origin, Extent;
    } Cases[] = {
        {true, 105, 0, 100, 0, 0, 100},                                      // within a twentieth plus one EMU
        {true, 106, 0, 100, 0, 0, 106},                                      // outside: the content box
        {true, 150, 60, 100, 50, 50, 100}, {true, 90, 10, 100, 50, 0, 100},  // fits the frame at the origin
        {true, 30, 30, 0, 0, 30, 300},  // a flat content box takes the drawing size
        {false, 0, 0, 100, 20, 20, 100},   {false, 0, 0, 0, 20, 0, 300},
    };
    for (const auto& C : Cases) {
        // Starting from -1, which no row expects, shows an output that was never written. Note the
        // argument order in the call: Max comes before Min.
        double Origin = -1, Extent = -1;
        ChooseFrameAxis(C.Valid, Origin, Extent, 300, C.Max, C.Min, C.ChildExtent, C.ChildOffset);
        EXPECT_NEAR(Origin, C.Origin, 1e-9) << C.Max;
        EXPECT_NEAR(Extent, C.Extent, 1e-9) << C.Max;
    }
}

TEST(DocxCanvas, CanvasMapsMembersToTheDrawingBox)
{
    // First row: 200 / 400 halves everything, so 100..200 by 50..100 becomes 50..100 by 25..50.
    // Second row: the inner group doubles x to 20..40 and keeps y, then the canvas halves both.
    // Third row: the content spans 50..200 by 50..100 and is stretched over 200 x 100, which puts
    // the first member at 0 to 133.3.
    const struct
    {
        const char* Name;
        QByteArray Content;
        TRectF Expected;
    } Cases[] = {
        {"declared frame twice the drawing",
         "<a:grpSpPr>" + GroupXfrm(0, 0, 200, 100, 0, 0, 400, 200) + "</a:grpSpPr>" + Member(100, 50, 100, 50),
         {50, 25, 100, 50}},
        {"group scaled by 2 in x, then the canvas",
         "<a:grpSpPr>" + GroupXfrm(0, 0, 200, 100, 0, 0, 400, 200) + "</a:grpSpPr><a:grpSp><a:grpSpPr>"
             + GroupXfrm(0, 0, 200, 100, 0, 0, 100, 100) + "</a:grpSpPr>" + Member(10, 10, 10, 10) + "</a:grpSp>",
         {10, 5, 20, 10}},
        {"no declared frame: the content box",
         Member(50, 50, 100, 50) + Member(150, 50, 50, 50),
         {0, 0, 200 * 100 / 150.0f, 100}},
    };
    for (const auto& Case : Cases) {
        const auto Doc = LoadDrawingDocx({Canvas(Case.Content)});
        // The node belongs to the tree in Doc, so Doc must stay alive while Shape is used. It is
        // the first a:sp in the document, also in the row with two members.
        auto* Shape = NthNode<TDOCXCanvasShapeNode>(Doc->MainPart.get(), u"a:sp");
        ASSERT_NE(Shape, nullptr) << Case.Name;
        ExpectRect(Shape->ShapeRect(), Case.Expected, Case.Name);
        EXPECT_TRUE(Shape->InGroup());
        EXPECT_EQ(Shape->PaddingRect(), TRectF());
    }
    // The same box as in the first row, now as written out: edges 50, 25, 100, 50 turn into left
    // and top plus a width of 50 and a height of 25.
    const QString Html = DrawingHTML({Canvas("<a:grpSpPr>" + GroupXfrm(0, 0, 200, 100, 0, 0, 400, 200) + "</a:grpSpPr>"
                                             + Member(100, 50, 100, 50))});
    EXPECT_TRUE(Html.contains(QStringLiteral(
        "<div class=\"shape\" style=\"position:absolute;text-align:left;left:50px;top:25px;width: 50px; height:25px;")))
        << Html.toStdString();
    // An empty canvas without a:chExt maps one to one.
    const auto Empty = LoadDrawingDocx({Canvas("")});
    auto* C = NthNode<TDOCXLockedCanvasNode>(Empty->MainPart.get(), u"lc:lockedCanvas");
    ASSERT_NE(C, nullptr);
    ExpectRect(C->MapToFrame({10, 10, 20, 20}), {10, 10, 20, 20}, "empty canvas");
}

TEST(DocxCanvas, PictureMembersAreRectanglesWithAPictureFill)
{
    TDrawingPackage P;
    P.Relations = {{"rIdPic", "media/image1.png"}};
    P.Parts = {{"word/media/image1.png", TinyPng()}};
    P.Body = Canvas("<a:pic><a:blipFill><a:blip r:embed=\"rIdPic\"/></a:blipFill><a:spPr>" + Xfrm(0, 0, Px(100), Px(50))
                    + "</a:spPr></a:pic>");
    const auto Doc = LoadDrawingDocx(P);
    auto* Pic = NthNode<TDOCXCanvasShapeNode>(Doc->MainPart.get(), u"a:pic");
    ASSERT_NE(Pic, nullptr);
    // The a:pic has no a:prstGeom, so the rectangle has to be supplied by the node itself.
    EXPECT_EQ(Pic->PresetGeometry(), QStringLiteral("rect"));
    ASSERT_NE(Pic->ImageFill(), nullptr);
    const QString Html = Doc->HTML.AsString();
    EXPECT_TRUE(Html.contains(QStringLiteral("<div class=\"shape\" style=\"position:absolute;")));
    EXPECT_TRUE(Html.contains(QStringLiteral("src=\"data:image/PNG;base64,"))) << Html.toStdString();
}

TEST(DocxCanvas, MembersOutsideACanvasWriteOnlyTheirChildren)
{
    // The member sits directly in a:graphicData, so there is no canvas to map its coordinates and
    // no shape box may be written for it.
    const QString Html = DrawingHTML({InParagraph(InlineDrawing(
        "9525", "9525", "<a:graphic><a:graphicData>" + Member(0, 0, 10, 10) + "</a:graphicData></a:graphic>"))});
    EXPECT_FALSE(Html.contains(QStringLiteral("class=\"shape\"")));
}

TEST(DocxCanvas, AlternateContentChoice)
{
    // A choice is taken only if everything in Requires is accepted: wps and wpg are, wp14 is not,
    // and so "wps wp14" falls back as well. A refused choice is still shown when there is no
    // fallback, since otherwise the content would be lost. Loose children outside both branches
    // are written too.
    const struct
    {
        const char* Name;
        QByteArray Xml;
        const char* Shown;
        const char* Hidden;
    } Cases[] = {
        {"wps choice",
         "<mc:Choice Requires=\"wps\"><w:t>modern</w:t></mc:Choice><mc:Fallback><w:t>legacy</w:t>"
         "</mc:Fallback>",
         "modern", "legacy"},
        {"wpg choice",
         "<mc:Choice Requires=\"wpg\"><w:t>modern</w:t></mc:Choice><mc:Fallback><w:t>legacy</w:t>"
         "</mc:Fallback>",
         "modern", "legacy"},
        {"wp14 choice",
         "<mc:Choice Requires=\"wp14\"><w:t>modern</w:t></mc:Choice><mc:Fallback><w:t>legacy</w:t>"
         "</mc:Fallback>",
         "legacy", "modern"},
        {"two namespaces",
         "<mc:Choice Requires=\"wps wp14\"><w:t>modern</w:t></mc:Choice><mc:Fallback>"
         "<w:t>legacy</w:t></mc:Fallback>",
         "legacy", "modern"},
        {"choice without fallback", "<mc:Choice Requires=\"wp14\"><w:t>modern</w:t></mc:Choice>", "modern", nullptr},
        {"neither branch", "<w:t>loose</w:t>", "loose", nullptr},
    };
    for (const auto& Case : Cases) {
        const QString Html =
            DrawingHTML({"<w:p><w:r><mc:AlternateContent>" + Case.Xml + "</mc:AlternateContent></w:r></w:p>"});
        EXPECT_TRUE(Html.contains(QString::fromUtf8(Case.Shown))) << Case.Name;
        // Rows with nothing to suppress carry nullptr. Without the guard it would become an empty
        // string, which every string contains, and the check would fail.
        if (Case.Hidden) {
            EXPECT_FALSE(Html.contains(QString::fromUtf8(Case.Hidden))) << Case.Name;
        }
    }
}
