/*
 * Checks the HTML and SVG drawn for Office drawing shapes. Each shape is put together as record
 * bytes, parsed by LoadShape and drawn by Render or DrawHtml, and the tests then look for exact
 * fragments of the output, so spacing and attribute order matter. Anchor8 coordinates come out at
 * six units to a pixel, which makes 600 by 300 a box of 100 by 50 px. Colours are stored with red
 * in the low byte, so 0xFF is #ff0000 and 0xFF0000 is #0000ff. Parent and master links are set by
 * hand where a test needs them, and the linked shape must outlive the drawing.
 */
#include "ppt_test_support.h"

#include "pressbench/office/word/word_document.h"

#include <gtest/gtest.h>

using namespace pptw;

// The same bytes are read twice. No line property is stored, so the border comes from the reader's
// default: black 1px in a Word document, none on a slide.
TEST(OfficeArtRender, RectangleBorderDependsOnTheReader)
{
    const QByteArray Records = Shape({Fsp(3, 0, 1), Opt({{0x0181, 0x0000FF}}), Anchor8(0, 0, 600, 300)});
    TWordDocument Word;
    const auto InWord = LoadShape(Records, &Word, true);
    const QString W = Render(*InWord, &Word);
    EXPECT_TRUE(W.contains(u"background: #ff0000;")) << W.toStdString();
    EXPECT_TRUE(W.contains(u"border: solid black 1px;")) << W.toStdString();
    const auto InSlide = LoadShape(Records, nullptr, false);
    const QString P = Render(*InSlide, nullptr);
    EXPECT_TRUE(P.contains(u"background: #ff0000;"));
    EXPECT_FALSE(P.contains(u"border")) << P.toStdString();
    // The first Fsp argument comes back as shape-id; the third is the shape type, 1 being the
    // plain rectangle used in most tests.
    EXPECT_TRUE(P.startsWith(u"<div shape-id=\"3\" style=\"white-space: pre-line;position: absolute;"))
        << P.toStdString();
    EXPECT_TRUE(P.contains(u"left: 0px; top: 0px; width: 100px; height: 50px;\">"));
}

TEST(OfficeArtRender, PlacementOfRotatedAndThinShapes)
{
    struct TCase
    {
        // Degrees in 16.16 fixed point: 0x005A0000 is 90, 0x010E0000 is 270 and 0x001E0000 is 30.
        quint32 Rotation;
        const char16_t* Expected;
    } Cases[] = {
        {0x005A0000, u"left: 50px; top: -50px; height: 200px; width: 100px;\">"},
        {0x010E0000, u"left: 50px; top: -50px; height: 200px; width: 100px;\">"},
        {0x001E0000, u"left: 0px; top: 0px; width: 200px; height: 100px;\">"},
    };
    // The anchor gives 200 by 100 px, centred at (100, 50). At 90 and 270 degrees the box is
    // swapped to 100 by 200 about that centre, hence left 100 - 50 = 50 and top 50 - 100 = -50. At
    // 30 degrees it stays as anchored, and the rotation is written in every case.
    for (const TCase& C : Cases) {
        const auto S =
            LoadShape(Shape({Fsp(4, 0, 1), Opt({{0x0004, C.Rotation}, {0x0181, 0xFF}}), Anchor8(0, 0, 1200, 600)}));
        const QString Html = Render(*S, nullptr);
        EXPECT_TRUE(Html.contains(QString::fromUtf16(C.Expected))) << Html.toStdString();
        EXPECT_TRUE(Html.contains(u"rotate(")) << Html.toStdString();
    }
    // An unrounded width of 0.4 px is drawn 1 px wide.
    auto Group = LoadShape(Shape({Rec(0xF009, Rect32(0, 0, 1000, 1000)), Fsp(1, 1, 0), Anchor8(0, 0, 600, 600)}));
    // The group maps 1000 of its units to 100 px, so 4 units are 0.4 px. Plain rounding would give
    // a width of 0 and the line would vanish.
    auto Thin = LoadShape(Shape({Fsp(2, 0, 1), Opt({{0x0181, 0xFF}}), Rec(0xF00F, Rect32(0, 0, 4, 1000))}));
    // The child's coordinates are in the group's units, so it needs its parent to be scaled.
    // FParent takes a bare pointer, and Group keeps ownership.
    Thin->FParent = Group.get();
    EXPECT_TRUE(Render(*Thin, nullptr).contains(u"width: 1px; height: 100px;"));
}

// Fill type 7 with a colour gives a gradient. Without a second colour (0x0183) it fades to
// transparent white, and a focus (0x018C) of 50 puts the second colour in the middle with the
// first at both ends. A stored angle (0x018B) is signed 16.16, and the expected CSS angle fits 90
// minus it: 45 gives 45deg, and 0xFFA60000, which is -90, gives 180deg. The last case has only a
// list of stops, each a colour and a 16.16 position where 0x10000 is 100%.
TEST(OfficeArtRender, Gradients)
{
    struct TCase
    {
        std::vector<TProp> Props;
        const char16_t* Expected;
    } Cases[] = {
        {{{0x0181, 0xFF}, {0x0180, 7}}, u"background: linear-gradient(to bottom,#ff0000 0%, #ffffff00 100%);"},
        {{{0x0181, 0xFF}, {0x0180, 7}, {0x0183, 0xFF0000}, {0x018C, 50}},
         u"background: linear-gradient(to bottom,#ff0000 0%, #0000ff 50%,#ff0000 100%);"},
        {{{0x0181, 0xFF}, {0x0180, 7}, {0x018B, 0x002D0000}},
         u"background: linear-gradient(45deg,#ff0000 0%, #ffffff00 100%);"},
        {{{0x0181, 0xFF}, {0x0180, 7}, {0x018B, 0xFFA60000}}, u"background: linear-gradient(180deg,"},
        {{{0x0197, 0, Array(2, 8, U32(0xFF) + U32(0) + U32(0xFF0000) + U32(0x10000))}},
         u"background: linear-gradient(to bottom, #ff0000 0%,#0000ff 100%);"},
    };
    for (const TCase& C : Cases) {
        const auto S = LoadShape(Shape({Fsp(5, 0, 1), Opt(C.Props), Anchor8(0, 0, 600, 600)}));
        const QString Html = Render(*S, nullptr);
        EXPECT_TRUE(Html.contains(QString::fromUtf16(C.Expected))) << Html.toStdString();
    }
}

// A placeholder that does not say where its text stands takes its master
// shape's anchor; its own anchor wins.
TEST(OfficeArtRender, TextAnchorFromTheMasterShape)
{
    // Property 0x0087 is the text anchor: 1 is middle, 0 is top.
    const auto Master = LoadShape(Shape({Fsp(30, 0, 1), Opt({{0x0087, 1}}), Anchor8(0, 0, 600, 600)}));
    const QString Middle =
        QStringLiteral("<div style=\"position: absolute; top: 50%; width:100%; transform: translatey(-50%);\">");
    // The second case stores 0 explicitly. That has to count as a value of its own and not as
    // unset, or the master's middle anchor would replace it.
    const struct
    {
        std::vector<TProp> Own;
        bool Centred;
    } Cases[] = {{{{0x0181, 0xFF}}, true}, {{{0x0181, 0xFF}, {0x0087, 0}}, false}};
    for (const auto& C : Cases) {
        const auto S = LoadShape(Shape({Fsp(31, 0, 1), Opt(C.Own), Anchor8(0, 0, 600, 600)}));
        // Before the link is made neither shape may be centred, which shows that the later result
        // comes from the master.
        EXPECT_FALSE(Render(*S, nullptr).contains(Middle));
        S->FMasterShape = Master.get();
        const QString Html = Render(*S, nullptr);
        EXPECT_EQ(Html.contains(Middle), C.Centred) << Html.toStdString();
    }
}

// With no fill, line, picture or text there must be no empty div left behind, whether the shape
// has an anchor or not.
TEST(OfficeArtRender, EmptyShapeRendersNothing)
{
    EXPECT_TRUE(Render(*LoadShape(Shape({Fsp(6, 0, 1), Anchor8(0, 0, 600, 600)})), nullptr).isEmpty());
    EXPECT_TRUE(Render(*LoadShape(Shape({Fsp(6, 0, 0)})), nullptr).isEmpty());
}

TEST(OfficeArtRender, GroupMembersAreOffsetByTheGroup)
{
    // The group stands at 10 px, is 100 px wide and has 100 units of its own, so one unit is one
    // pixel and the child's 50 to 100 becomes left 50, width 50.
    auto Group = LoadShape(Shape({Rec(0xF009, Rect32(0, 0, 100, 100)), Fsp(1, 1, 0), Anchor8(60, 60, 660, 660)}));
    Group->Children.push_back(
        LoadShape(Shape({Fsp(2, 0, 1), Opt({{0x0181, 0xFF}}), Rec(0xF00F, Rect32(50, 50, 100, 100))})));
    const QString Positioned = Render(*Group, nullptr);
    EXPECT_TRUE(Positioned.contains(u"isgroup=\"true\""));
    EXPECT_TRUE(Positioned.contains(u"left: 50px; top: 50px; width: 50px; height: 50px;")) << Positioned.toStdString();
    // Given a style by the caller, the group's own 10 px are added to the child's place: 10 + 50 =
    // 60. In the first drawing the child's offset stays relative to the group.
    const QString Flow = Render(*Group, nullptr, QStringLiteral("z-index:1;"));
    EXPECT_TRUE(Flow.contains(u"left: 60px; top: 60px; width: 50px; height: 50px;")) << Flow.toStdString();
}

TEST(OfficeArtRender, PicturesAndCrops)
{
    TTestOwner Owner;
    Owner.Pictures.push_back({QByteArray("\x89PNG\r\n\x1a\n", 8), QStringLiteral("PNG")});
    Owner.Pictures.push_back({QByteArray(100, '\0'), QStringLiteral("EMF")});
    // Property 0x0104 counts pictures from 1, while data-index in the output counts from 0.
    const auto Png = LoadShape(Shape({Fsp(7, 0, 75), Opt({{0x0104, 1}}), Anchor8(0, 0, 600, 300)}));
    // The picture fills its frame, whatever its own proportions.
    const QString P = Render(*Png, &Owner);
    EXPECT_TRUE(
        P.contains(u"<img alt=\"\" data-index=\"0\" style=\"position: absolute;left: 0px; top: 0px; \" "
                   u"src=\"data:image/png;base64,iVBORw0KGgo=\" loading=\"lazy\" width=\"100\" height=\"50\"/>"))
        << P.toStdString();
    // Crops are 16.16 fractions of the picture: 0x4000 off the left is a quarter, 0x8000 off the
    // top is a half. For the EMF entry only the clipping box is checked, not what lies in it.
    const auto Cropped = LoadShape(
        Shape({Fsp(8, 0, 75), Opt({{0x0104, 2}, {0x0102, 0x4000}, {0x0100, 0x8000}}), Anchor8(0, 0, 600, 300)}));
    const QString C = Render(*Cropped, &Owner);
    EXPECT_TRUE(
        C.contains(u"<div style=\"position:absolute;overflow:hidden;left:0px;top:0px;width:100px;height:50px;\">"))
        << C.toStdString();
    // A cropped raster picture: the whole picture at its uncropped size
    // (a quarter off the left, half off the top), moved under the box.
    const auto CroppedPng = LoadShape(
        Shape({Fsp(11, 0, 75), Opt({{0x0104, 1}, {0x0102, 0x4000}, {0x0100, 0x8000}}), Anchor8(0, 0, 600, 300)}));
    // The visible 100 px are three quarters of the width, so the whole is 100 / 0.75 = 133 px,
    // shifted left by 33. The visible 50 px are half the height, so the whole is 100 px, shifted
    // up by 50.
    const QString R = Render(*CroppedPng, &Owner);
    EXPECT_TRUE(
        R.contains(u"<div style=\"position:absolute;overflow:hidden;left:0px;top:0px;width:100px;height:50px;\">"
                   u"<img alt=\"\" style=\"position:absolute;left:-33px;top:-50px;\" "
                   u"src=\"data:image/png;base64,iVBORw0KGgo=\" width=\"133\" height=\"100\"/></div>"))
        << R.toStdString();
    // A picture fill lies before the shape div.
    const auto Filled = LoadShape(Shape({Fsp(9, 0, 1), Opt({{0x0186, 1}}), Anchor8(0, 0, 600, 300)}));
    const QString F = Render(*Filled, &Owner);
    EXPECT_TRUE(
        F.startsWith(u"<div style=\"position: absolute;overflow:hidden;left: 0px; top: 0px; width: 100px; height: "
                     u"50px;\"><img alt=\"\" style=\"position: absolute;\" src=\"data:image/png;base64,"))
        << F.toStdString();
    // Outside the store: nothing.
    const auto Missing = LoadShape(Shape({Fsp(10, 0, 75), Opt({{0x0104, 9}}), Anchor8(0, 0, 600, 300)}));
    EXPECT_TRUE(Render(*Missing, &Owner).isEmpty());
}

// An embedded object's shape shows its picture once: the object's own
// presentation is drawn only when the shape has no picture.
TEST(OfficeArtRender, EmbeddedObjectDrawsItsPresentationOnlyWithoutAPicture)
{
    TTestOwner Owner;
    Owner.Pictures.push_back({QByteArray("\x89PNG\r\n\x1a\n", 8), QStringLiteral("PNG")});
    // The reference carries object number 7, which the assertions look for as the text "object 7".
    const QByteArray ObjectRef = Rec(0xF011, Rec(0x0BC1, U32(7)));
    const auto WithPicture = LoadShape(Shape({Fsp(12, 0, 75), Opt({{0x0104, 1}}), Anchor8(0, 0, 600, 300), ObjectRef}));
    const QString P = Render(*WithPicture, &Owner);
    EXPECT_EQ(P.count(u"<img "), 1) << P.toStdString();
    EXPECT_FALSE(P.contains(u"object 7")) << P.toStdString();
    const auto Bare = LoadShape(Shape({Fsp(13, 0, 75), Anchor8(0, 0, 600, 300), ObjectRef}));
    const QString B = Render(*Bare, &Owner);
    EXPECT_TRUE(B.contains(u"<i>object 7</i>")) << B.toStdString();
    EXPECT_FALSE(B.contains(u"<img ")) << B.toStdString();
}

TEST(OfficeArtRender, OutlinesAndShadows)
{
    // Widths are in EMU, 9525 to a pixel, so 19050 is 2px. In the flag properties (0x01BF, 0x01FF,
    // 0x023F) the high half says which bits are stated and the low half gives their values:
    // 0x00080008 turns the line on, 0x00080000 turns it off even when a colour is stored. A shadow
    // colour alone draws nothing until 0x023F switches the shadow on.
    struct TCase
    {
        std::vector<TProp> Props;
        const char16_t* Expected;
        // False means that the fragment must be absent, so those cases use a short word that would
        // match any form of the property.
        bool Present;
    } Cases[] = {
        {{{0x01C0, 0xFF}, {0x01CB, 19050}}, u"border-top: solid #ff0000 2px;border-left: solid #ff0000 2px;", true},
        {{{0x01C0, 0xFF}, {0x01CE, 2}}, u"border-top: dotted #ff0000 1px;", true},
        {{{0x01C0, 0xFF}, {0x01CE, 7}}, u"border-bottom: dashed #ff0000 1px;", true},
        {{{0x01C0, 0xFF}, {0x01FF, 0x00080000}}, u"border", false},
        // A line switched on without a colour is black; unset, a slide's
        // shape has none.
        {{{0x01FF, 0x00080008}, {0x01CB, 19050}}, u"border: solid black 2px;", true},
        {{{0x01CB, 19050}}, u"border", false},
        {{{0x0181, 0xFF}, {0x0201, 0x808080}, {0x023F, 0x00020002}}, u"box-shadow: 2px 2px 2px #808080;", true},
        {{{0x0181, 0xFF}, {0x0201, 0x808080}}, u"box-shadow", false},
        {{{0x0181, 0xFF}, {0x01BF, 0x00100000}}, u"background", false},
    };
    for (const TCase& C : Cases) {
        const auto S = LoadShape(Shape({Fsp(11, 0, 1), Opt(C.Props), Anchor8(0, 0, 600, 300)}));
        EXPECT_EQ(Render(*S, nullptr).contains(QString::fromUtf16(C.Expected)), C.Present)
            << Render(*S, nullptr).toStdString();
    }
}

TEST(OfficeArtRender, PresetAndCustomGeometryDrawSvg)
{
    const auto Star = LoadShape(Shape({Fsp(12, 0, 12), Opt({{0x0181, 0xFF}}), Anchor8(0, 0, 600, 600)}));
    const QString S = Render(*Star, nullptr);
    EXPECT_TRUE(S.startsWith(u"<svg")) << S.left(200).toStdString();
    EXPECT_TRUE(S.contains(u"#ff0000"));
    // Three points of two 16-bit numbers each: (0, 0), (100, 0) and (100, 100).
    const QByteArray Vertices = Array(3, 0xFFF0, U16(0) + U16(0) + U16(100) + U16(0) + U16(100) + U16(100));
    // Properties 0x0142 and 0x0143 make the geometry 100 units wide and high. On a box of 200 px
    // each unit is 2 px, so (100, 100) becomes 200 200. No segment list is stored, so the points
    // are joined by straight lines and the path stays open.
    const auto Custom =
        LoadShape(Shape({Fsp(13, 0, 0), Opt({{0x0145, 0, Vertices}, {0x0142, 100}, {0x0143, 100}, {0x01C0, 0}}),
                         Anchor8(0, 0, 1200, 1200)}));
    const QString C = Render(*Custom, nullptr);
    EXPECT_TRUE(C.contains(u"<svg width=\"200\" height=\"200\" style=\"position: absolute\"><path stroke=\"#000000\"  "
                           u"fill=\"none\" d=\"M 0 0 L 200 0 L 200 200\"/></svg>"))
        << C.toStdString();
    // A gradient fill reaches the SVG as a gradient of its own: the CSS
    // text is no SVG paint. The stops keep their places and, for a colour
    // with alpha, its opacity.
    const auto Faded = LoadShape(Shape(
        {Fsp(14, 0, 0),
         Opt({{0x0145, 0, Vertices}, {0x0142, 100}, {0x0143, 100}, {0x0181, 0xFF}, {0x0180, 7}, {0x018B, 0x005A0000}}),
         Anchor8(0, 0, 1200, 1200)}));
    const QString F = Render(*Faded, nullptr);
    // The gradient id ends in the shape id, so that several shapes on one page do not share a
    // gradient. An angle of 90 runs from bottom to top, hence y1 is 1 and y2 is 0.
    EXPECT_TRUE(F.contains(u"<defs><linearGradient id=\"grad14\" x1=\".5\" y1=\"1\" x2=\".5\" y2=\"0\">"
                           u"<stop offset=\"0%\" stop-color=\"#ff0000\"/><stop offset=\"100%\" "
                           u"stop-color=\"#ffffff\" stop-opacity=\"0\"/></linearGradient></defs>"))
        << F.toStdString();
    EXPECT_TRUE(F.contains(u"fill=\"url(#grad14)\""));
    EXPECT_FALSE(F.contains(u"fill=\"linear-gradient"));
    const auto FadedStar = LoadShape(
        Shape({Fsp(15, 0, 12), Opt({{0x0181, 0xFF}, {0x0180, 7}, {0x0183, 0xFF0000}}), Anchor8(0, 0, 600, 600)}));
    const QString FS = Render(*FadedStar, nullptr);
    // Without a stored angle the gradient runs from top to bottom, as in the CSS form.
    EXPECT_TRUE(FS.contains(u"><defs><linearGradient id=\"grad15\" x1=\".5\" y1=\"0\" x2=\".5\" y2=\"1\">"))
        << FS.left(400).toStdString();
    EXPECT_TRUE(FS.contains(u"fill=\"url(#grad15)\"")) << FS.left(600).toStdString();
    EXPECT_EQ(ShapeTypePresetName(12), u"star5");
    EXPECT_EQ(ShapeTypePresetName(200), u"actionButtonMovie");
    // A type without a preset gives an empty name, both for the gap at 14 and for 201, just past
    // actionButtonMovie.
    EXPECT_TRUE(ShapeTypePresetName(14).isEmpty());
    EXPECT_TRUE(ShapeTypePresetName(201).isEmpty());
}

TEST(OfficeArtRender, PageCentredWordArt)
{
    TWordDocument Word;
    const QByteArray Text = Utf16(QStringLiteral("Centred"));
    // Centred on the page horizontally, on the margin area vertically.
    auto S = LoadShape(Shape({Fsp(40, 0, 136), Opt({{0x00FF, 0x40004000},
                                                    {0x00C0, 0, Text},
                                                    {0x0181, 0xFF},
                                                    {0x038F, 2},
                                                    {0x0390, 1},
                                                    {0x0391, 2},
                                                    {0x0392, 0}})}),
                       &Word, true);
    // Has to come before DrawHtml, which places the shape from the values kept here. The last two
    // arguments are the bottom and left margins, as the checks below show.
    S->ReadPositioning(800, 1000, 60, 100);
    EXPECT_EQ(S->FPositionH, 2);
    EXPECT_EQ(S->FPositionV, 1);
    EXPECT_EQ(S->FLeftMargin, 100);
    EXPECT_EQ(S->FBottomMargin, 60);
    const QString Html = S->DrawHtml(QStringLiteral("position: absolute;"), 0, 0, 200, 100);
    // Horizontally the place is worked out in pixels: (800 - 200) / 2 = 300, less the left margin
    // of 100, gives 200. Vertically CSS does it, with top 50% and a negative margin of half the
    // height, 100 / 2 = 50.
    EXPECT_TRUE(
        Html.contains(u" position: fixed; left: 200px; top: 50%; margin-top: -50px; width: 200px; height: 100px;\">"))
        << Html.toStdString();
    // Not WordArt, or not centred: nothing is kept.
    auto Plain =
        LoadShape(Shape({Fsp(41, 0, 1), Opt({{0x038F, 2}, {0x0390, 1}, {0x0391, 2}, {0x0392, 0}})}), &Word, true);
    // The four placement properties are the same as above; the shape differs in its type and in
    // having no WordArt text, and that alone must leave the fields at zero.
    Plain->ReadPositioning(800, 1000, 60, 100);
    EXPECT_EQ(Plain->FPositionH, 0);
    EXPECT_EQ(Plain->FPageWidth, 0);
}
