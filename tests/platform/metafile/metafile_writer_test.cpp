/*
 * Checks the EMF writer by reading its output back and playing it onto a white image. Some tests
 * wrap a whole bitmap in a metafile, others issue drawing calls one by one and then finish the
 * file. Since reader and player judge the result, a failure here can come from either side.
 */
#include "platform/metafile/mf_file.h"
#include "platform/metafile/mf_player.h"
#include "platform/metafile/mf_writer.h"

#include "metafile_play.h"

#include <uemf.h>

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

std::vector<quint32> Types(const QByteArray& Data)
{
    std::vector<quint32> T;
    // Kept in a named variable so that it outlives the loop over its records.
    const TMetafile M = TMetafile::FromBytes(Data);
    for (const TMetafileRecord& R : M.Records())
        T.push_back(R.Type);
    return T;
}

// An 8 x 6 blue image whose upper left quarter is red, half transparent on request. Only one
// corner differs, so a flipped picture would be noticed.
QImage Quadrants(bool Alpha)
{
    QImage I(8, 6, Alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    I.fill(QColor(0, 0, 255));
    for (int Y = 0; Y < 3; ++Y)
        for (int X = 0; X < 4; ++X)
            I.setPixelColor(X, Y, QColor(255, 0, 0, Alpha ? 128 : 255));
    return I;
}

}  // namespace

TEST(MetafileWriter, BitmapEmfHoldsHeaderOneBitmapAndEnd)
{
    const QByteArray Data = WriteBitmapEmf(Quadrants(false));
    EXPECT_EQ(Types(Data), (std::vector<quint32>{U_EMR_HEADER, U_EMR_STRETCHDIBITS, U_EMR_EOF}));
    const TMetafile M = TMetafile::FromBytes(Data);
    EXPECT_EQ(M.Size(), QSize(8, 6));
    const QImage Out = Play(Data, QSize(8, 6));
    EXPECT_EQ(Out.pixelColor(1, 1), QColor(255, 0, 0));
    EXPECT_EQ(Out.pixelColor(6, 4), QColor(0, 0, 255));
}

TEST(MetafileWriter, BitmapWithAlphaKeepsItsTranslucency)
{
    const QImage Out = Play(WriteBitmapEmf(Quadrants(true)), QSize(8, 6));
    const QColor C = Out.pixelColor(1, 1);
    EXPECT_NEAR(C.red(), 255, 2);
    // Red at alpha 128 over white leaves 255 * (1 - 128/255) = 127 in green, while red stays at
    // 255. The tolerances allow for rounding in the blend.
    EXPECT_NEAR(C.green(), 127, 3);
    EXPECT_EQ(Out.pixelColor(6, 4), QColor(0, 0, 255));
}

TEST(MetafileWriter, HeaderCountsBytesRecordsAndHandles)
{
    TEmfWriter W(QSize(50, 40), 192);
    const quint32 Brush = W.CreateBrush(QBrush(Qt::green));
    const quint32 Pen = W.CreatePen(QPen(Qt::black, 2));
    W.SelectObject(Brush);
    W.SelectObject(Pen);
    W.DeleteObject(Brush);
    EXPECT_EQ(W.CreateBrush(QBrush(Qt::red)), Brush);  // the freed slot is taken again
    const QByteArray Data = W.Finish();
    U_EMRHEADER H;
    // Copied out because the byte array gives no promise of the alignment the struct needs.
    std::memcpy(&H, Data.constData(), sizeof(H));
    EXPECT_EQ(H.nBytes, quint32(Data.size()));
    EXPECT_EQ(H.nRecords, quint32(TMetafile::FromBytes(Data).Records().size()));
    // Slot 0 is reserved and counted. With the pen and the brush slot used twice that makes 3, not
    // 4.
    EXPECT_EQ(H.nHandles, 3);
    // 50 device units at 192 dpi are 6.61 mm.
    EXPECT_EQ(H.rclFrame.right, 661);
    // Finishing again must give the same bytes, not add a second end record.
    EXPECT_EQ(W.Finish(), Data);
}

TEST(MetafileWriter, PathsFillAndClipAsPlayed)
{
    TEmfWriter W(QSize(40, 40));
    W.SelectObject(W.CreateBrush(QBrush(Qt::red)));
    W.SelectStockObject(U_NULL_PEN);
    QPainterPath Clip;
    Clip.addRect(0, 0, 20, 40);
    // Selecting the clip uses up the current path, so the ellipse has to be sent as a new one.
    W.Path(Clip);
    W.SelectClipPath(U_RGN_AND);
    QPainterPath Shape;
    Shape.addEllipse(QRectF(5, 5, 30, 30));
    W.Path(Shape);
    W.FillPath(Shape.boundingRect());
    const QImage Out = Play(W.Finish(), QSize(40, 40));
    EXPECT_EQ(Out.pixelColor(12, 20), QColor(Qt::red));
    EXPECT_EQ(Out.pixelColor(28, 20), QColor(Qt::white));  // clipped away
    // (6, 6) lies about 19.8 from the centre (20, 20), beyond the radius of 15.
    EXPECT_EQ(Out.pixelColor(6, 6), QColor(Qt::white));    // outside the ellipse
}

TEST(MetafileWriter, SavedStatesAndResetsEndTheClip)
{
    TEmfWriter W(QSize(40, 20));
    W.SelectObject(W.CreateBrush(QBrush(Qt::blue)));
    W.SelectStockObject(U_NULL_PEN);
    QPainterPath Left, All;
    Left.addRect(0, 0, 10, 20);
    All.addRect(0, 0, 40, 20);
    W.SaveDC();
    W.Path(Left);
    W.SelectClipPath(U_RGN_AND);
    // Must bring back the unclipped state; otherwise the fill below would stop at x 10 and the
    // probe at x 30 would stay white.
    W.RestoreDC(-1);
    W.Path(All);
    W.FillPath(All.boundingRect());
    W.Path(Left);
    W.SelectClipPath(U_RGN_AND);
    // Nothing is painted from here on, so these last records need only play without raising.
    W.ResetClip();
    W.SetWorldTransform(QTransform::fromTranslate(0, 10));
    W.SetPolyFillMode(Qt::WindingFill);
    const QImage Out = Play(W.Finish(), QSize(40, 20));
    EXPECT_EQ(Out.pixelColor(30, 5), QColor(Qt::blue));  // the saved clip ended with the restore
}

TEST(MetafileWriter, RejectsEmptySizes)
{
    EXPECT_THROW(TEmfWriter(QSize(0, 10)), EMetafileError);
    // An empty image gives empty data, while the writer itself raises for a size with a zero side.
    EXPECT_TRUE(WriteBitmapEmf(QImage()).isEmpty());
}
