// Emoji runs cut out of text for the PDF's pictures.

#include "pressbench/pdfexport/pdf_emoji.h"

#include "pressbench/canvas/box_shadow.h"
#include "pressbench/canvas/meta_records.h"
#include "pressbench/pdfexport/pdf_shadow.h"
#include "pressbench/support/html_to_pdf_hook.h"

#include <gtest/gtest.h>

#include <QScopeGuard>

#include <algorithm>

namespace {

struct TSplitCase
{
    const char16_t* Text;
    std::vector<std::pair<const char16_t*, bool>> Segments;
};

// Pictographs of the astral planes always, older symbols only with the
// emoji selector; joiners, skin tones and selectors stay with their
// cluster, and neighbouring clusters form one run. Keycaps stay text.
TEST(PdfExportEmoji, SplitKeepsClustersTogether)
{
    const TSplitCase Cases[] = {
        {u"plain text", {{u"plain text", false}}},
        {u"a😀b", {{u"a", false}, {u"😀", true}, {u"b", false}}},
        {u"😀🎉 x", {{u"😀🎉", true}, {u" x", false}}},
        {u"x 👩‍👩‍👧", {{u"x ", false}, {u"👩‍👩‍👧", true}}},
        {u"👍🏽!", {{u"👍🏽", true}, {u"!", false}}},
        {u"♥ and ❤️", {{u"♥ and ", false}, {u"❤️", true}}},
        {u"1⃣ #️⃣", {{u"1⃣ #️⃣", false}}},
    };
    for (const TSplitCase& C : Cases) {
        const QString Text = QString::fromUtf16(C.Text);
        const std::vector<TPdfTextSegment> Got = SplitEmoji(Text);
        ASSERT_EQ(Got.size(), C.Segments.size()) << Text.toStdString();
        for (size_t i = 0; i < Got.size(); ++i) {
            EXPECT_EQ(Got[i].Text, QString::fromUtf16(C.Segments[i].first)) << Text.toStdString();
            EXPECT_EQ(Got[i].Emoji, C.Segments[i].second) << Text.toStdString();
        }
        bool Any = false;
        for (const auto& S : C.Segments)
            Any = Any || S.second;
        EXPECT_EQ(HasEmoji(Text), Any) << Text.toStdString();
    }
}

// A run comes apart into its clusters, each drawn as one picture.
TEST(PdfExportEmoji, RunsComeApartIntoClusters)
{
    EXPECT_EQ(EmojiClusters(QString::fromUtf16(u"😀🎉👍🏽👩‍👩‍👧❤️")),
              (QStringList{QString::fromUtf16(u"😀"), QString::fromUtf16(u"🎉"), QString::fromUtf16(u"👍🏽"),
                           QString::fromUtf16(u"👩‍👩‍👧"), QString::fromUtf16(u"❤️")}));
    EXPECT_EQ(EmojiClusters(QString::fromUtf16(u"😀")), QStringList{QString::fromUtf16(u"😀")});
}

// A cluster's picture has four pixels per page pixel, fewer once its
// longest side would pass 2,048, and none above the largest font size;
// its size on the page stays what the font gives.
TEST(PdfExportEmoji, PicturesAreBoundedAndKeepTheirPageSize)
{
    const QString Cluster = QString::fromUtf16(u"😀");
    for (const float Size : {16.0f, 300.0f, 3000.0f}) {
        const TPdfEmojiRaster R = RasterizeEmoji(Cluster, QStringLiteral("sans-serif"), false, false, Size);
        ASSERT_FALSE(R.Image.isNull()) << Size;
        EXPECT_FLOAT_EQ(R.Height, 2 * Size);
        EXPECT_FLOAT_EQ(R.Ascent, 1.5f * Size);
        EXPECT_LE(std::max(R.Image.width(), R.Image.height()), 2048) << Size;
        const double PerPagePixel = R.Image.height() / double(R.Height);
        EXPECT_NEAR(PerPagePixel, std::min(4.0, 2048 / double(std::max(R.Width, R.Height))), 0.01) << Size;
    }
    EXPECT_TRUE(RasterizeEmoji(Cluster, QStringLiteral("sans-serif"), false, false, 5000).Image.isNull());
}

// A lower picture limit paints an emoji coarser at the same page size and
// leaves out a shadow whose picture would pass it.
TEST(PdfExportEmoji, PictureLimitBoundsEmojiAndShadows)
{
    const QString Cluster = QString::fromUtf16(u"😀");
    const TPdfEmojiRaster Full = RasterizeEmoji(Cluster, QStringLiteral("sans-serif"), false, false, 100);
    THtShadowProps Props;
    MakeShadowProps(BoundsRectF(0, 0, 200, 100), true, 0xFF000000u, 0, 4, 4, 10, 255, false, Props);
    THtMetaShadowRec Shadow(nullptr, Props);
    ASSERT_FALSE(RasterizeShadow(Shadow).Image.isNull());

    const double Saved = HtmlToPdfLimits().PicturePixels;
    const auto Restore = qScopeGuard([Saved] { HtmlToPdfLimits().PicturePixels = Saved; });
    HtmlToPdfLimits().PicturePixels = 10000;
    const TPdfEmojiRaster Coarse = RasterizeEmoji(Cluster, QStringLiteral("sans-serif"), false, false, 100);
    ASSERT_FALSE(Coarse.Image.isNull());
    EXPECT_LE(double(Coarse.Image.width()) * Coarse.Image.height(), 10000 * 1.05);
    EXPECT_LT(Coarse.Image.height(), Full.Image.height());
    EXPECT_FLOAT_EQ(Coarse.Width, Full.Width);
    EXPECT_FLOAT_EQ(Coarse.Height, Full.Height);
    EXPECT_TRUE(RasterizeShadow(Shadow).Image.isNull());
}

}  // namespace
