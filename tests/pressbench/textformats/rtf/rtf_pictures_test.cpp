/*
 * Checks how pictures and drawn shapes come out: embedded or numbered, at what size and in which
 * place. RTF gives positions and goal sizes in twips, 1440 to the inch, and the HTML uses pixels,
 * 96 to the inch, so the expected numbers are twips divided by 15. Shape positions are then
 * shifted from the page to the margin or paragraph that holds the box.
 */
#include "common/empty_wmf.h"
#include "rtf_test_support.h"

#include <QRectF>

#include <gtest/gtest.h>

namespace {

using rtftest::Html;

// The data is just the eight-byte PNG signature. That is enough, because the size comes from the
// goal values and the image is never decoded: 1500 and 750 twips give 100 by 50 pixels.
const QByteArray Png = "{\\rtf1{\\pict\\pngblip\\picwgoal1500\\pichgoal750 89504e470d0a1a0a}}";

TEST(RtfPictures, EmbeddedBitmapWithGoalSize)
{
    EXPECT_EQ(Html(Png), QStringLiteral("<img alt=\"\" src=\"data:image/bitmap;base64,iVBORw0KGgo=\"  width=\"100\" "
                                        "height=\"50\"/>"));
}

TEST(RtfPictures, NumberedImagesWhenNotEmbedded)
{
    // With both flags off, the picture is kept in the document and the HTML only refers to it by
    // number.
    auto Doc = rtftest::Load(Png, {false, false});
    QString Out;
    Doc->GetHTML(Out);
    EXPECT_TRUE(Out.contains(QStringLiteral("src=\"pic:0\"")));
    QByteArray Bytes;
    // The number behind the prefix in the HTML is the key for fetching the bytes.
    Doc->GetImageBytes(QStringLiteral("0"), Bytes);
    EXPECT_EQ(Bytes, QByteArray::fromHex("89504e470d0a1a0a"));
    // Only picture 0 exists. A number past the end and a text that is no number both have to empty
    // the buffer, which still holds the last picture.
    Doc->GetImageBytes(QStringLiteral("1"), Bytes);
    EXPECT_TRUE(Bytes.isEmpty());
    Doc->GetImageBytes(QStringLiteral("x"), Bytes);
    EXPECT_TRUE(Bytes.isEmpty());
}

TEST(RtfPictures, ScaleHalvesGoalWidth)
{
    // Only the horizontal scale is given: 1500 twips are 100 pixels, halved to 50, while the
    // height stays at 50.
    EXPECT_TRUE(Html("{\\rtf1{\\pict\\pngblip\\picscalex50\\picwgoal1500\\pichgoal750 89}}")
                    .contains(QStringLiteral("width=\"50\" height=\"50\"")));
}

TEST(RtfPictures, BehindDocumentIsDropped)
{
    // The property comes before the picture, and with the value 1 the picture is left out, leaving
    // no output at all.
    EXPECT_TRUE(
        Html("{\\rtf1{\\*\\shppict{\\*\\shpinst{\\sp{\\sn fBehindDocument}{\\sv 1}}}{\\pict\\pngblip 89}}}").isEmpty());
    // Without that property the picture stays. The \\nonshppict group holds a second copy meant
    // for readers that do not know \\shppict.
    EXPECT_TRUE(Html("{\\rtf1{\\*\\shppict{\\pict\\pngblip 89}}{\\nonshppict{\\pict\\wmetafile8 89}}}")
                    .contains(QStringLiteral("<img")));
}

struct TMetafileSizeCase
{
    const char* Words;
    QRectF Rect;
};

class RtfPictureSizes : public ::testing::TestWithParam<TMetafileSizeCase>
{};

// Metafile extents are 0.01 mm; the goal size (twips) and the scale win.
TEST_P(RtfPictureSizes, MetafileDrawnAtItsSize)
{
    // The metafile draws nothing, so the size in the output can only come from the control words
    // of the case.
    const QString Out =
        Html(QByteArray("{\\rtf1{\\pict\\wmetafile8") + GetParam().Words + ' ' + EmptyWmf().toHex() + "}}");
    const QRectF& Rect = GetParam().Rect;
    EXPECT_TRUE(Out.startsWith(u"<svg")) << Out.toStdString();
    EXPECT_TRUE(Out.contains(QStringLiteral("width=\"%1\" height=\"%2\"").arg(Rect.width()).arg(Rect.height())))
        << Out.toStdString();
}

// 2540 units are 25.4 mm, one inch, so 96 pixels. 300 units are 3 mm or 11.34 pixels, rounded to
// 11, and 150 units are 5.67, rounded to 6. In the last case the goal of 1500 twips gives 100
// pixels, which the scales turn into 50 and 200.
INSTANTIATE_TEST_SUITE_P(Cases, RtfPictureSizes,
                         ::testing::Values(TMetafileSizeCase{"\\picw2540\\pich1270", QRectF(0, 0, 96, 48)},
                                           TMetafileSizeCase{"\\picw300\\pich150", QRectF(0, 0, 11, 6)},
                                           TMetafileSizeCase{"\\picw52917\\pich26458\\picwgoal1500\\pichgoal750",
                                                             QRectF(0, 0, 100, 50)},
                                           TMetafileSizeCase{"\\picw2540\\pich2540\\picwgoal1500\\pichgoal1500"
                                                             "\\picscalex50\\picscaley200",
                                                             QRectF(0, 0, 50, 200)}));

TEST(RtfPictures, BitmapWithoutGoalTakesItsPixels)
{
    // For a bitmap \\picw and \\pich count pixels and not hundredths of a millimetre: 40 scaled by
    // half is 20, and 30 stays.
    EXPECT_TRUE(Html("{\\rtf1{\\pict\\pngblip\\picw40\\pich30\\picscalex50 89}}")
                    .contains(QStringLiteral("width=\"20\" height=\"30\"")));
}

TEST(RtfPictures, PageAnchoredShapeIsAbsolute)
{
    // The top is 1440 twips from the page edge, 96 pixels. The box is placed relative to the text
    // area, which starts 48 pixels down, so 48 remain.
    const QString Out = Html("{\\rtf1\\margl720\\margr720\\margt720\\margb720 "
                             "a{\\shp{\\*\\shpinst\\shpleft0\\shptop1440\\shpright1500\\shpbottom2880\\shpwr3"
                             "\\shpbxmargin\\shpbypage{\\shptxt box text}}}b\\par}");
    EXPECT_TRUE(Out.contains(QStringLiteral("<div class=\"textbox\" style=\";position:absolute;")))
        << Out.toStdString();
    EXPECT_TRUE(Out.contains(QStringLiteral("top:48px;")));
    EXPECT_TRUE(Out.contains(QStringLiteral("box text")));
    // The text around the shape stays in its own paragraph.
    EXPECT_TRUE(Out.contains(QStringLiteral("<span >a</span><span >b</span>")));
}

TEST(RtfPictures, ParagraphAnchoredShapeKeepsItsPlaceInTheFlow)
{
    // In front of the text, its offset from the paragraph: the page's top is
    // not its containing block.
    const QString Out = Html("{\\rtf1 first\\par\\pard{\\shp{\\*\\shpinst\\shpleft0\\shptop720\\shpright1500"
                             "\\shpbottom2000\\shpwr3\\shpbxignore\\shpbyignore{\\sp{\\sn posrelh}{\\sv 3}}"
                             "{\\shptxt box}}}second\\par}");
    EXPECT_TRUE(Out.contains(QStringLiteral(";position:absolute;"))) << Out.toStdString();
    // 720 twips are 48 pixels, written as a margin so that the box is shifted from where its
    // paragraph stands.
    EXPECT_TRUE(Out.contains(QStringLiteral("margin-top:48px;")));
    EXPECT_FALSE(Out.contains(QStringLiteral(";top:")));
}

TEST(RtfPictures, ShapeOverflowingThePageMovesLeft)
{
    // The left edge at 11000 twips is about 733 pixels; with a width of 3000 twips, 200 pixels,
    // the box would end near 933, past the right edge of the page.
    const QString Out = Html("{\\rtf1\\margl720\\margr720\\margt720\\margb720{\\shp{\\*"
                             "\\shpinst\\shpleft11000\\shptop0\\shpright14000\\shpbottom1000"
                             "\\shpbxpage\\shpbypara{\\shptxt x}}}}");
    // 816 px page, a 200 px box: its left edge is 616 px, 568 px from the margin.
    EXPECT_TRUE(Out.contains(QStringLiteral("left:568px;"))) << Out.toStdString();
}

TEST(RtfPictures, FooterShapeIsMeasuredFromTheBottomMargin)
{
    const QString Out = Html("{\\rtf1\\margl720\\margr720\\margt720\\margb720{\\footer{\\shp{\\*"
                             "\\shpinst\\shpleft0\\shptop14400\\shpright1000"
                             "\\shpbottom15000\\shpbypage\\shpwr3{\\shptxt f}}}}body}");
    // The default page is 15840 twips high, 1056 pixels, so the bottom margin starts at 1008. The
    // shape's top is at 14400 twips, 960 pixels, which is 48 above that line and therefore
    // negative.
    EXPECT_TRUE(Out.contains(QStringLiteral("top:-48px;"))) << Out.toStdString();
}

TEST(RtfPictures, GroupChildrenAreFramedInTheGroupBox)
{
    // Children give their edges in the group's own units, here 0 to 1000 each way, and not in
    // twips.
    const QByteArray Child1 = "{\\shp{\\*\\shpinst{\\sp{\\sn relLeft}{\\sv 0}}{\\sp{\\sn relTop}{\\sv 0}}"
                              "{\\sp{\\sn relRight}{\\sv 500}}{\\sp{\\sn relBottom}{\\sv 500}}{\\shptxt one}}}";
    const QByteArray Child2 = "{\\shp{\\*\\shpinst{\\sp{\\sn relLeft}{\\sv 500}}{\\sp{\\sn relTop}{\\sv 500}}"
                              "{\\sp{\\sn relRight}{\\sv 1000}}{\\sp{\\sn relBottom}{\\sv 1000}}{\\shptxt two}}}";
    const QString Out = Html("{\\rtf1{\\shpgrp{\\*\\shpinst\\shpleft0\\shptop1440\\shpright1500\\shpbottom2940"
                             "\\shpwr3\\shpbypage{\\sp{\\sn groupLeft}{\\sv 0}}{\\sp{\\sn groupTop}{\\sv 0}}"
                             "{\\sp{\\sn groupRight}{\\sv 1000}}{\\sp{\\sn groupBottom}{\\sv 1000}}"
                             + Child1 + Child2 + "}}x}");
    EXPECT_EQ(Out.count(QStringLiteral(";position:absolute;left:")), 2) << Out.toStdString();
    // The group box is 1500 twips or 100 pixels square and spans 1000 units, so 500 units are 50
    // pixels: the second child starts in the middle and fills the lower right quarter.
    EXPECT_TRUE(Out.contains(QStringLiteral("left:50px;top:50px;width:50px;height:50px;")));
    EXPECT_TRUE(Out.contains(QStringLiteral("padding:0px;\">")));
}

}  // namespace
