/*
 * Draws on a metafile DC, closes it into a byte array and checks those bytes by parsing their
 * records, playing them onto an image or handing them to an outside converter. Closing is what
 * yields the data, so all drawing comes before it. Several tests share one page, whose coordinates
 * determine the pixels they probe. The remaining tests cover antialiased painting and the
 * operations that a DC without pixels refuses.
 */
#include "gdi_test_support.h"

#include "../metafile/metafile_play.h"

#include "platform/gdi/gdi_blit.h"
#include "platform/gdi/gdi_metafile_dc.h"
#include "platform/gdi/gdi_paths.h"
#include "platform/gdi/gdi_shapes.h"
#include "platform/metafile/mf_file.h"

#include <uemf.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <set>

using GdiMetafileDC = TGdiTest;

namespace {

// A page: a red square under a transform, a clipped blue band, a
// translucent bitmap and a gradient.
QByteArray Page()
{
    const HDC DC = CreateEnhMetaFile(QSize(100, 80));
    // By the Windows rules a world transform needs the advanced mode, so the mode is set first.
    SetGraphicsMode(DC, GM_ADVANCED);
    // Without a pen the fills alone decide the pixels, and no outline shifts the edges that the
    // tests probe.
    SelectObject(DC, GetStockObject(NULL_PEN));
    SelectObject(DC, GetStockObject(DC_BRUSH));
    SetDCBrushColor(DC, RGB(255, 0, 0));
    SaveDC(DC);
    SetWorldTransform(DC, XFORM{2, 0, 0, 2, 0, 0});
    // Scaled by 2, the square covers 4 to 24 in both directions, so (10, 10) is red and (30, 30)
    // stays white.
    Rectangle(DC, 2, 2, 12, 12);
    RestoreDC(DC, -1);
    SaveDC(DC);
    // The clip leaves columns 0 to 49 and rows 40 to 49 of the band below. The saved state keeps
    // it away from the gradient and the bitmap.
    IntersectClipRect(DC, 0, 40, 50, 50);
    SetDCBrushColor(DC, RGB(0, 0, 255));
    Rectangle(DC, 0, 30, 100, 60);
    RestoreDC(DC, -1);
    // Vertex colours have 16 bits per channel, so 0xFF00 is full intensity: black at x = 60 runs
    // to yellow-free white at x = 100.
    const TRIVERTEX V[] = {{60, 0, 0, 0, 0, 0}, {100, 20, 0xFF00, 0xFF00, 0xFF00, 0}};
    const GRADIENT_RECT R{0, 1};
    GradientFill(DC, V, 2, &R, 1, GRADIENT_FILL_RECT_H);
    QImage Green(1, 1, QImage::Format_ARGB32_Premultiplied);
    Green.fill(QColor(0, 255, 0));
    const HDC Source = CreateImageDC(Green);
    // A constant alpha of 128 over white leaves red at 255 * 127 / 255 = 127, while green stays at
    // 255.
    AlphaBlend(DC, 60, 60, 20, 20, Source, 0, 0, 1, 1, BLENDFUNCTION{AC_SRC_OVER, 0, 128, 0});
    // The source can go before the metafile is closed, because its pixels are already in the
    // record.
    DeleteDC(Source);
    return CloseEnhMetaFile(DC);
}

}  // namespace

TEST_F(GdiMetafileDC, RecordsPlayBackAsDrawn)
{
    const QByteArray Data = Page();
    ASSERT_FALSE(Data.isEmpty());
    const TMetafile M = TMetafile::FromBytes(Data);
    EXPECT_EQ(M.Size(), QSize(100, 80));
    EXPECT_EQ(M.Records().back().Type, quint32(U_EMR_EOF));
    const QImage Out = Play(Data, QSize(100, 80));
    EXPECT_EQ(Out.pixelColor(10, 10), QColor(Qt::red));
    EXPECT_EQ(Out.pixelColor(30, 30), QColor(Qt::white));  // beyond the scaled square
    EXPECT_EQ(Out.pixelColor(20, 45), QColor(Qt::blue));
    EXPECT_EQ(Out.pixelColor(20, 35), QColor(Qt::white));  // clipped away
    EXPECT_EQ(Out.pixelColor(70, 45), QColor(Qt::white));
    EXPECT_NEAR(Out.pixelColor(61, 10).red(), 6, 6);
    // At x = 98 the gradient has run 38 of 40 columns: 255 * 38 / 40 is about 242.
    EXPECT_NEAR(Out.pixelColor(98, 10).red(), 242, 8);
    const QColor Half = Out.pixelColor(70, 70);
    EXPECT_NEAR(Half.red(), 127, 3);
    EXPECT_EQ(Half.green(), 255);
}

TEST_F(GdiMetafileDC, WritesTransformsObjectsPathsAndBitmaps)
{
    const TMetafile M = TMetafile::FromBytes(Page());
    std::set<quint32> Types;
    // The set drops order and repeats, so the test proves only that each kind of record occurs.
    for (const TMetafileRecord& R : M.Records())
        Types.insert(R.Type);
    for (quint32 T : {U_EMR_SETWORLDTRANSFORM, U_EMR_CREATEBRUSHINDIRECT, U_EMR_BEGINPATH, U_EMR_FILLPATH,
                      U_EMR_SELECTCLIPPATH, U_EMR_STRETCHDIBITS})
        EXPECT_TRUE(Types.count(T)) << T;
}

TEST_F(GdiMetafileDC, AntiAliasedDrawingGoesInAsABitmap)
{
    const HDC DC = CreateEnhMetaFile(QSize(40, 40));
    {
        // The inner block ends the painter's scope before the metafile is closed.
        TGdiPaintScope Scope(DC);
        ASSERT_NE(Scope.Painter(), nullptr);
        Scope.Painter()->setRenderHint(QPainter::Antialiasing);
        Scope.Painter()->setBrush(QColor(0, 128, 0));
        Scope.Painter()->drawEllipse(QRectF(5, 5, 30, 30));
    }
    const QImage Out = Play(CloseEnhMetaFile(DC), QSize(40, 40));
    EXPECT_EQ(Out.pixelColor(20, 20), QColor(0, 128, 0));
    // This point lies inside the bounding box but outside the ellipse, so the bitmap must not
    // cover its corners with a background.
    EXPECT_EQ(Out.pixelColor(6, 6), QColor(Qt::white));
}

TEST_F(GdiMetafileDC, ReadsBackNoPixelsAndRejectsEmptySizes)
{
    const HDC DC = CreateEnhMetaFile(QSize(10, 10));
    TImageDC D(QSize(10, 10));
    // A metafile DC holds records and no image, so it cannot be the source of a copy. The refusal
    // leaves it usable, as the close at the end shows.
    EXPECT_FALSE(BitBlt(D.DC, 0, 0, 5, 5, DC, 0, 0, SRCCOPY));
    EXPECT_EQ(DCImage(DC), nullptr);
    EXPECT_EQ(GetDeviceCaps(DC, HORZRES), 10);
    EXPECT_FALSE(CreateEnhMetaFile(QSize(0, 10)));
    EXPECT_TRUE(CloseEnhMetaFile(D.DC).isEmpty());  // no metafile DC
    EXPECT_FALSE(CloseEnhMetaFile(DC).isEmpty());
}

TEST_F(GdiMetafileDC, ConverterReadsThePage)
{
    QTemporaryDir Dir;
    const QString Emf = Dir.filePath(QStringLiteral("page.emf")), Svg = Dir.filePath(QStringLiteral("page.svg"));
    QFile File(Emf);
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    File.write(Page());
    File.close();
    QProcess Convert;
    Convert.start(QStringLiteral("emf2svg-conv"), {QStringLiteral("-i"), Emf, QStringLiteral("-o"), Svg});
    // A missing tool skips the test, while a tool that starts and then fails is a real failure.
    if (!Convert.waitForStarted(10000))
        GTEST_SKIP() << "emf2svg-conv is not installed";
    ASSERT_TRUE(Convert.waitForFinished(30000));
    EXPECT_EQ(Convert.exitCode(), 0) << Convert.readAllStandardError().constData();
    QFile Out(Svg);
    ASSERT_TRUE(Out.open(QIODevice::ReadOnly));
    EXPECT_TRUE(Out.readAll().contains("<svg"));
}
