/*
 * Checks how SVG pattern fills are laid out and painted, from the numbers of a tile grid up to
 * pixels. Layout tests parse a small document, resolve the href chain of its pattern and hand that
 * chain with a box to the layout function, without painting. Paint tests draw whole pages, either
 * on a recording canvas whose calls are counted or on an image whose pixels are probed. Shapes,
 * chains and recorders live in the document they came from, so each test keeps it alive while it
 * reads them.
 */
#include "svg_raster.h"

#include "../layout/paint_test_support.h"

#include "pressbench/svg/svg_id_cache.h"
#include "pressbench/svg/svg_pattern_fill.h"
#include "pressbench/svg/svg_patterns.h"
#include "pressbench/svg/svg_shapes.h"

#include <gtest/gtest.h>

namespace {

constexpr quint32 PatternGreen = 0xFF008000u;
constexpr quint32 PatternBlue = 0xFF0000FFu;

// Shape and Chain refer to the tree that Doc owns and are valid only as long as Doc is. Returning
// the case by value keeps them valid: the move hands over the document pointer, and the nodes stay
// where they are.
struct TPatternCase
{
    std::unique_ptr<THtDocument> Doc;
    TSVGBaseElement* Shape = nullptr;
    TSvgPatternChain Chain;
};

// A document with the pattern "p" (attributes PatternAttrs, content
// Content) and the rect "s" that it fills.
TPatternCase PatternCase(const QString& PatternAttrs,
                         const QString& Content = QStringLiteral("<rect width=1 height=1 />"))
{
    TPatternCase C;
    C.Doc = ParseSvgDocument(QStringLiteral("<html><body><svg width=100 height=100><defs><pattern id=p %1>%2"
                                            "</pattern></defs><rect id=s x=5 y=5 width=30 height=20 fill='url(#p)' />"
                                            "</svg></body></html>")
                                 .arg(PatternAttrs, Content));
    C.Shape = SvgById<TSVGBaseElement>(*C.Doc, QStringLiteral("s"));
    THtNode* P = C.Doc->FindNodebyAttr(u"", u"id", u"p");
    if (C.Shape && P)
        C.Chain = ResolveSvgPatternChain(C.Shape, P);
    return C;
}

// T is to be read only after a true result. The default Cost of 1 per tile keeps the cost limit
// out of tests that look at geometry alone.
bool Tiles(const TPatternCase& C, const TRectF& Box, TSvgPatternTiles& T, int Cost = 1)
{
    return LayoutSvgPatternTiles(C.Chain, Box, Cost, false, THtMatrixData(), T);
}

// A page with one svg root holding Body.
std::unique_ptr<THtDocument> Page(const QString& Body)
{
    return SvgPage(QStringLiteral("<svg width=100 height=100>") + Body + QStringLiteral("</svg>"));
}

}  // namespace

TEST(SvgPatterns, TileRanges)
{
    const TPatternCase C = PatternCase(QStringLiteral("patternUnits=userSpaceOnUse width=10 height=10"));
    ASSERT_EQ(C.Chain.size(), 1u);
    const struct
    {
        // Left, top, right, bottom, not a width and height. With tiles of 10, {5, 5, 35, 25}
        // starts in column 0 and ends in column 3 (35/10 = 3.5). The start rounds down below zero
        // too, so -15 gives column -2.
        TRectF Box;
        int FirstColumn, LastColumn, FirstRow, LastRow;
    } Cases[] = {
        {{5, 5, 35, 25}, 0, 3, 0, 2},
        {{0, 0, 30, 20}, 0, 2, 0, 1},       // an exact edge adds no column
        {{0, 0, 30.005f, 20}, 0, 2, 0, 1},  // nor does less than a thousandth of a tile
        {{-15, -5, 5, 5}, -2, 0, -1, 0},
    };
    for (const auto& Case : Cases) {
        TSvgPatternTiles T;
        ASSERT_TRUE(Tiles(C, Case.Box, T));
        EXPECT_EQ(T.FirstColumn, Case.FirstColumn);
        EXPECT_EQ(T.LastColumn, Case.LastColumn);
        EXPECT_EQ(T.FirstRow, Case.FirstRow);
        EXPECT_EQ(T.LastRow, Case.LastRow);
    }
}

TEST(SvgPatterns, UnitsViewBoxAndAspect)
{
    // Plain numbers and percentages are fractions of this box, so 0.25 gives a tile 50 wide; a px
    // length is refused in these units.
    const TRectF Box{0, 0, 200, 100};
    const struct
    {
        const char* Attrs;
        bool Ok;
        float TileWidth;
        // A viewBox without exactly four numbers is ignored and the pattern still lays out, while
        // one with zero width rules the whole pattern out.
        bool HasViewBox;
        float ScaleX, ScaleY;
    } Cases[] = {
        {"width=0.25 height=0.5", true, 50, false, 1, 1},
        {"width=25% height=50%", true, 50, false, 1, 1},
        {"width=25px height=0.5", false, 0, false, 1, 1},
        {"width=0.25 height=0.5 viewBox='0 0 0 10'", false, 0, false, 1, 1},
        {"width=0.25 height=0.5 viewBox='0 0 10'", true, 50, false, 1, 1},
        {"width=0.25 height=0.5 viewBox='0 0 10 10'", true, 50, true, 5, 5},
        {"width=0.25 height=0.5 viewBox='0 0 10 10' preserveAspectRatio=none", true, 50, true, 5, 5},
        {"width=0.5 height=0.5 viewBox='0 0 10 10' preserveAspectRatio=none", true, 100, true, 10, 5},
        {"width=0.5 height=0.5 viewBox='0 0 10 10'", true, 100, true, 5, 5},
        {"width=0.5 height=0.5 viewBox='0 0 10 10 5'", true, 100, false, 1, 1},
        {"patternUnits=userSpaceOnUse width=0 height=10", false, 0, false, 1, 1},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Attrs);
        const TPatternCase C = PatternCase(QString::fromLatin1(Case.Attrs));
        TSvgPatternTiles T;
        ASSERT_EQ(Tiles(C, Box, T), Case.Ok);
        if (!Case.Ok)
            continue;
        EXPECT_FLOAT_EQ(T.TileWidth, Case.TileWidth);
        EXPECT_EQ(T.HasViewBox, Case.HasViewBox);
        EXPECT_FLOAT_EQ(T.ScaleX, Case.ScaleX);
        EXPECT_FLOAT_EQ(T.ScaleY, Case.ScaleY);
    }
    // Meet centres the viewBox in the wider tile.
    const TPatternCase Meet = PatternCase(QStringLiteral("width=0.5 height=0.5 viewBox='0 0 10 10'"));
    TSvgPatternTiles T;
    ASSERT_TRUE(Tiles(Meet, Box, T));
    // The scale is the smaller of 100/10 and 50/10, so the content is 50 wide and (100 - 50) / 2 =
    // 25 is left on each side.
    EXPECT_FLOAT_EQ(T.OffsetX, 25);
    EXPECT_FLOAT_EQ(T.OffsetY, 0);
}

TEST(SvgPatterns, ContentCostIsCappedAndLimitsTheTiles)
{
    QString Many;
    for (int I = 0; I < 30000; ++I)
        Many += QStringLiteral("<g></g>");
    const TPatternCase C = PatternCase(QStringLiteral("patternUnits=userSpaceOnUse width=10 height=10"), Many);
    THtNode* P = C.Doc->FindNodebyAttr(u"", u"id", u"p");
    const int Cost = SvgPatternContentCost(P);
    EXPECT_EQ(Cost, 20000);
    TSvgPatternTiles T;
    // Cost times tiles is limited too: one tile is 20,000 units and two are 40,000, which pass,
    // but three make 60,000 and the layout fails.
    EXPECT_TRUE(Tiles(C, TRectF{0, 0, 10, 10}, T, Cost));
    EXPECT_TRUE(Tiles(C, TRectF{0, 0, 20, 10}, T, Cost));
    EXPECT_FALSE(Tiles(C, TRectF{0, 0, 30, 10}, T, Cost));
    EXPECT_FALSE(Tiles(C, TRectF{0, 0, 1000000, 10}, T, 1)) << "more than 20,000 tiles";
    // Ordered comparisons with NaN are false, so a check of the form count > limit would let this
    // box through; the layout has to reject it some other way.
    EXPECT_FALSE(Tiles(C, TRectF{0, 0, std::nanf(""), 10}, T, 1));
    EXPECT_FALSE(Tiles(C, TRectF{0, 0, 2e7f, 10}, T, 1));
}

TEST(SvgPatterns, HrefChainsHoldEachPatternOnce)
{
    // The patterns a and b refer to each other, once through href and once through xlink:href, so
    // following the links without remembering visited patterns would not end.
    auto Doc = ParseSvgDocument(QStringLiteral(
        "<html><body><svg><defs><pattern id=a href='#b' width=5></pattern>"
        "<pattern id=b xlink:href='#a' height=7 patternUnits=userSpaceOnUse><rect width=1 height=1 /></pattern>"
        "</defs><rect id=s width=10 height=10 fill='url(#a)' /></svg></body></html>"));
    auto* S = SvgById<TSVGBaseElement>(*Doc, QStringLiteral("s"));
    THtNode* A = Doc->FindNodebyAttr(u"", u"id", u"a");
    const TSvgPatternChain Chain = ResolveSvgPatternChain(S, A);
    ASSERT_EQ(Chain.size(), 2u);
    // The pattern a comes first but has no children, so the content is taken from b.
    EXPECT_EQ(SvgPatternContentHolder(Chain), Chain[1]);
    TSvgPatternTiles T;
    ASSERT_TRUE(LayoutSvgPatternTiles(Chain, TRectF{0, 0, 10, 10}, 1, false, THtMatrixData(), T));
    // What a lacks is filled in from b: the width is a's, the height and patternUnits are b's.
    // Were the units not inherited, 5 would be a fraction of the box and give 50.
    EXPECT_FLOAT_EQ(T.TileWidth, 5);
    EXPECT_FLOAT_EQ(T.TileHeight, 7);
}

TEST(SvgPatterns, AxisAlignedTransforms)
{
    const struct
    {
        const char* Text;
        // 0 means a scale above zero plus an offset, and only then are the four numbers compared.
        // 1 means a scale of zero. 2 covers what this form cannot hold or read: mirroring,
        // rotation, skew, a huge offset, an unclosed bracket.
        int Code;
        float SX, SY, TX, TY;
    } Cases[] = {
        {"", 0, 1, 1, 0, 0},
        {"scale(2)", 0, 2, 2, 0, 0},
        {"translate(3,4) scale(2 3)", 0, 2, 3, 6, 12},
        {"matrix(2 0 0 2 1 1)", 0, 2, 2, 1, 1},
        {"scale(0)", 1, 0, 0, 0, 0},
        {"scale(-1 1)", 2, -1, 1, 0, 0},
        {"rotate(45)", 2, 1, 1, 0, 0},
        {"matrix(1 1 0 1 0 0)", 2, 1, 1, 0, 0},
        {"translate(1e31)", 2, 1, 1, 0, 0},
        {"scale(1", 2, 1, 1, 0, 0},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Text);
        float SX = 0, SY = 0, TX = 0, TY = 0;
        const int Code = ParseAxisAlignedTransform(QString::fromLatin1(C.Text), SX, SY, TX, TY);
        EXPECT_EQ(Code, C.Code);
        if (Code == 0) {
            EXPECT_FLOAT_EQ(SX, C.SX);
            EXPECT_FLOAT_EQ(SY, C.SY);
            EXPECT_FLOAT_EQ(TX, C.TX);
            EXPECT_FLOAT_EQ(TY, C.TY);
        }
    }
}

TEST(SvgPatterns, ImagePatternLayouts)
{
    auto Doc = ParseSvgDocument(
        QStringLiteral("<html><body><svg><defs><image id=img width=10 height=10 />"
                       "<pattern id=p patternUnits=userSpaceOnUse width=20 height=20><use id=u href='#img' /></pattern>"
                       "</defs><rect id=s width=100 height=100 fill='url(#p)' /></svg></body></html>"));
    THtNode* P = Doc->FindNodebyAttr(u"", u"id", u"p");
    THtNode* Use = nullptr;
    THtNode* Image = FindSvgPatternImage(P, SvgRootOf(P), Use);
    ASSERT_TRUE(Image);
    ASSERT_EQ(Use, Doc->FindNodebyAttr(u"", u"id", u"u"));
    const struct
    {
        const char* Transform;
        TRectF Box;
        // A false Ok alone does not say what to paint. NothingToDraw tells a collapsed image,
        // where the fill is empty, from a case this layout does not take, such as a rotation.
        bool Ok, NothingToDraw;
        TRectF Dest;
    } Cases[] = {
        {"scale(0)", {0, 0, 100, 100}, false, true, {}},
        {"rotate(30)", {0, 0, 100, 100}, false, false, {}},
        // Translated first, then scaled.
        {"translate(5 5) scale(0.5)", {0, 0, 100, 100}, true, false, {2.5f, 2.5f, 7.5f, 7.5f}},
        {"scale(2)", {0, 0, 100, 100}, true, false, {0, 0, 20, 20}},
        // One image filling a tile that covers the box is drawn once.
        {"scale(2)", {0, 0, 20, 20}, false, false, {}},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Transform);
        Use->SetAttribute(QStringLiteral("transform"), QString::fromLatin1(C.Transform));
        TSvgImagePatternLayout L;
        bool Nothing = false;
        EXPECT_EQ(LayoutSvgImagePattern(P, Image, Use, 8, 8, C.Box, Nothing, L), C.Ok);
        EXPECT_EQ(Nothing, C.NothingToDraw);
        if (C.Ok) {
            EXPECT_EQ(L.ImageDest, C.Dest);
            EXPECT_EQ(L.LastColumn, 4);
        }
    }
}

TEST(SvgPatterns, ContentIsTiledOverTheShape)
{
    auto Doc = Page(QStringLiteral("<defs><pattern id=p patternUnits=userSpaceOnUse width=10 height=10>"
                                   "<rect width=5 height=5 fill=green /></pattern></defs>"
                                   "<rect x=5 y=5 width=30 height=20 fill='url(#p)' stroke=blue />"));
    const TSvgRecordingCanvas& C = RecordDocument(*Doc);
    // Painted tiles are counted, not visible ones: the square of column 0 covers x 0 to 5 and lies
    // outside the shape, which starts at 5, yet it is recorded.
    EXPECT_EQ(C.Count(u"FillRectangle", PatternGreen), 12) << "columns 0 to 3, rows 0 to 2";
    EXPECT_EQ(C.Count(u"DrawRectangle", PatternBlue), 1) << "the stroke after the pattern";
}

TEST(SvgPatterns, SelfReferenceAndTheFourthLevelPaintNothing)
{
    auto Self = Page(QStringLiteral("<pattern id=p patternUnits=userSpaceOnUse width=20 height=20>"
                                    "<rect width=10 height=10 fill='url(#p)' stroke=blue /></pattern>"
                                    "<rect width=20 height=20 fill='url(#p)' />"));
    EXPECT_EQ(RecordDocument(*Self).Count(u"DrawRectangle", PatternBlue), 1) << "painted once, no recursion";
    for (const int Levels : {3, 4}) {
        SCOPED_TRACE(Levels);
        QString Defs;
        // p1 is filled with p2 and so on, and only the last pattern holds green. Each tile has the
        // size of the shape, so three nested patterns give one green rectangle; with four, the
        // green one is a level too deep.
        for (int I = 1; I <= Levels; ++I)
            Defs += QStringLiteral("<pattern id=p%1 patternUnits=userSpaceOnUse width=20 height=20>"
                                   "<rect width=20 height=20 fill='%2' /></pattern>")
                        .arg(I)
                        .arg(I == Levels ? QStringLiteral("green") : QStringLiteral("url(#p%1)").arg(I + 1));
        auto Doc = Page(Defs + QStringLiteral("<rect width=20 height=20 fill='url(#p1)' />"));
        EXPECT_EQ(RecordDocument(*Doc).Count(u"FillRectangle", PatternGreen), Levels == 3 ? 1 : 0);
    }
}

TEST(SvgPatterns, PerThreadWorkLimitAndRepaints)
{
    // Each fill is 2 tiles of cost 20,000: 40,000 units.
    QString Hidden;
    // 19,998 groups plus the visible rect and the group around them make 20,000. The hidden groups
    // add to the cost though they paint nothing.
    for (int I = 0; I < 19998; ++I)
        Hidden += QStringLiteral("<g></g>");
    QString Body = QStringLiteral("<pattern id=p patternUnits=userSpaceOnUse width=10 height=10>"
                                  "<rect width=10 height=10 fill=green /><g display=none>%1</g></pattern>")
                       .arg(Hidden);
    // 25 fills use 25 x 40,000 = 1,000,000 units, and the 26th would bring the sum to 1,040,000.
    for (int I = 0; I < 26; ++I)
        Body += QStringLiteral("<rect width=20 height=10 fill='url(#p)' />");
    auto Doc = Page(Body);
    // The paints run on one thread, so units that were not given back after a paint would leave
    // the next one without green.
    for (int Paint = 0; Paint < 3; ++Paint) {
        SCOPED_TRACE(Paint);
        EXPECT_EQ(RecordDocument(*Doc).Count(u"FillRectangle", PatternGreen), 25 * 2)
            << "the 26th fill is over the thread's limit; a later paint paints again";
    }
}

TEST(SvgPatterns, RotatedTilesAreClippedByAPath)
{
    for (const char* Transform : {"rotate(45)", "translate(3 3)", "scale(2)"}) {
        SCOPED_TRACE(Transform);
        auto Doc = Page(QStringLiteral("<pattern id=p patternUnits=userSpaceOnUse width=10 height=10 "
                                       "patternTransform='%1'><rect width=5 height=5 fill=green /></pattern>"
                                       "<rect width=40 height=40 fill='url(#p)' />")
                            .arg(QString::fromLatin1(Transform)));
        const TSvgRecordingCanvas& C = RecordDocument(*Doc);
        // The number of tiles depends on the transform, so clips are compared with what was
        // painted: one path clip per rotated tile, none while tiles stay upright.
        const int Tiles = C.Count(u"FillRectangle", PatternGreen);
        ASSERT_GT(Tiles, 0);
        if (QByteArray(Transform).startsWith("rotate"))
            EXPECT_EQ(C.PathClips, Tiles);
        else
            EXPECT_EQ(C.PathClips, 0);
    }
}

TEST(SvgPatterns, PixelsOfAPatternFill)
{
    const QImage I = Render(Doc100(
        QStringLiteral("<defs><pattern id=p width=0.5 height=0.5><rect width=25 height=25 fill=blue /></pattern></defs>"
                       "<rect width=100 height=100 fill='url(#p)' />")));
    // Tiles are 0.5 x 100 = 50 wide, but the content stays in user units, so the square fills 25
    // of each 50. (60, 60) is 10 into the second tile and therefore blue.
    EXPECT_EQ(I.pixelColor(10, 10), QColor(Qt::blue));
    EXPECT_EQ(I.pixelColor(60, 60), QColor(Qt::blue));
    EXPECT_EQ(I.pixelColor(35, 35), QColor(Qt::white));
    EXPECT_EQ(I.pixelColor(85, 10), QColor(Qt::white));
}

TEST(SvgPatterns, ImageFillsAreTiledInsideTheShapesOutline)
{
    const QString Pattern = QStringLiteral("<defs><pattern id=p patternUnits=userSpaceOnUse width=20 height=20>"
                                           "<image width=10 height=10 href='%1' /></pattern></defs>")
                                .arg(PngDataUrl(4, 4, qRgb(255, 0, 0)));
    const QImage Round = Render(Doc100(Pattern + QStringLiteral("<rect width=100 height=100 rx=45 fill='url(#p)' />")));
    EXPECT_EQ(Round.pixelColor(25, 25), QColor(Qt::red)) << "a tile inside the outline";
    EXPECT_EQ(Round.pixelColor(35, 35), QColor(Qt::white)) << "between the tiles";
    // By the tile grid alone (2, 2) would be red. The corner arc is centred on (45, 45), about 61
    // away and beyond the radius of 45, so the outline has to cut the tile off.
    EXPECT_EQ(Round.pixelColor(2, 2), QColor(Qt::white)) << "a tile outside the rounded corner";
    const QImage Circle = Render(Doc100(Pattern + QStringLiteral("<circle cx=50 cy=50 r=50 fill='url(#p)' />")));
    EXPECT_EQ(Circle.pixelColor(45, 45), QColor(Qt::red));
    EXPECT_EQ(Circle.pixelColor(3, 3), QColor(Qt::white));
}

// The switch is read once per process; a second CTest entry runs this case
// with QM_NO_SVGPATTERNIMG set to "1".
TEST(SvgPatterns, PathsLeaveImagePatternsToTheCanvasUnderTheSwitch)
{
    // Without this match the expectation below would test the wrong branch. Setting the variable
    // inside the test would not help once the value has been read.
    ASSERT_EQ(SvgPatternImageDisabled(), qgetenv("QM_NO_SVGPATTERNIMG") == "1");
    auto Doc = Page(QStringLiteral("<defs><pattern id=p patternUnits=userSpaceOnUse width=20 height=20>"
                                   "<image width=10 height=10 href='%1' /></pattern></defs>"
                                   "<path d='M0 0 L60 0 L30 50 Z' fill='url(#p)' />")
                        .arg(PngDataUrl(4, 4, qRgb(255, 0, 0))));
    const TSvgRecordingCanvas& C = RecordDocument(*Doc);
    int Fills = 0;
    for (const TSvgCall& Call : C.Calls)
        Fills += Call.Name == u"FillPath";
    EXPECT_EQ(Fills, SvgPatternImageDisabled() ? 1 : 0) << "the image brush goes to the canvas's own fill";
}
