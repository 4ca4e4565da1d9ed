#include "pressbench/office/base/office_hooks.h"

#include "rtf_test_support.h"

#include <gtest/gtest.h>

namespace {

using rtftest::Html;

const QByteArray Png = "{\\rtf1{\\pict\\pngblip\\picwgoal1500\\pichgoal750 89504e470d0a1a0a}}";

TEST(RtfPictures, EmbeddedBitmapWithGoalSize)
{
    EXPECT_EQ(Html(Png), QStringLiteral("<img alt=\"\" src=\"data:image/bitmap;base64,iVBORw0KGgo=\"  width=\"100\" "
                                        "height=\"50\"/>"));
}

TEST(RtfPictures, NumberedImagesWhenNotEmbedded)
{
    auto Doc = rtftest::Load(Png, {false, false});
    QString Out;
    Doc->GetHTML(Out);
    EXPECT_TRUE(Out.contains(QStringLiteral("src=\"pic:0\"")));
    QByteArray Bytes;
    Doc->GetImageBytes(QStringLiteral("0"), Bytes);
    EXPECT_EQ(Bytes, QByteArray::fromHex("89504e470d0a1a0a"));
    Doc->GetImageBytes(QStringLiteral("1"), Bytes);
    EXPECT_TRUE(Bytes.isEmpty());
    Doc->GetImageBytes(QStringLiteral("x"), Bytes);
    EXPECT_TRUE(Bytes.isEmpty());
}

TEST(RtfPictures, ScaleHalvesGoalWidth)
{
    EXPECT_TRUE(Html("{\\rtf1{\\pict\\pngblip\\picscalex50\\picwgoal1500\\pichgoal750 89}}")
                    .contains(QStringLiteral("width=\"50\" height=\"50\"")));
}

TEST(RtfPictures, BehindDocumentIsDropped)
{
    EXPECT_TRUE(
        Html("{\\rtf1{\\*\\shppict{\\*\\shpinst{\\sp{\\sn fBehindDocument}{\\sv 1}}}{\\pict\\pngblip 89}}}").isEmpty());
    EXPECT_TRUE(Html("{\\rtf1{\\*\\shppict{\\pict\\pngblip 89}}{\\nonshppict{\\pict\\wmetafile8 89}}}")
                    .contains(QStringLiteral("<img")));
}

TEST(RtfPictures, MetafileThroughTheHook)
{
    auto Saved = OfficeHooks().MetafileToHTML;
    QRectF Seen;
    OfficeHooks().MetafileToHTML = [&](const QByteArray&, const QRectF& Rect, const QString&, bool) {
        Seen = Rect;
        return QStringLiteral("<svg/>");
    };
    const QString Out = Html("{\\rtf1{\\pict\\wmetafile8\\picw300\\pich150 0100}}");
    OfficeHooks().MetafileToHTML = Saved;
    EXPECT_EQ(Out, QStringLiteral("<svg/>"));
    EXPECT_EQ(Seen, QRectF(0, 0, 300, 150));
}

}  // namespace
