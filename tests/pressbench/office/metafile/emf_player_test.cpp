/*
 * Plays small WMF and EMF files, built record by record in memory, and checks the SVG text that
 * comes back. The tests cover how the format and picture size are chosen, how selected pens and
 * brushes reach the shapes, and how broken input is handled. Objects follow the metafile pattern:
 * a record creates one under an index, another selects it, and later shapes use whatever is
 * selected. Unusable data must lead to an empty string or a complete svg element.
 */
#include "metafile_test_writer.h"

#include "platform/metafile/mf_writer.h"
#include "pressbench/office/metafile/emf_player.h"

#include <QBrush>
#include <QPen>

#include <gtest/gtest.h>

#include <random>

using namespace metafile_test;

namespace {

// Ref holds red in its lowest byte, the order of a Windows COLORREF and the reverse of an SVG
// colour: 0x0000FF comes out as #ff0000.
U_LOGBRUSH Solid(quint32 Ref)
{
    return logbrush_set(U_BS_SOLID, U_COLORREF{quint8(Ref), quint8(Ref >> 8), quint8(Ref >> 16), 0}, 0);
}

QByteArray SelectStock(quint32 Stock)
{
    TBytes B;
    // The high bit marks a stock object, which exists without a create record. The low bits tell
    // which one.
    B.u32(0x80000000u | Stock);
    return B.Data;
}

}  // namespace

// The same player takes both formats, so the leading bytes alone decide how the data is read.
TEST(EmfSvgPlayer, HeaderDecidesTheFormat)
{
    TWmfBuilder W;
    TBytes Ext;
    Ext.i16(40).i16(60);  // y, x
    W.Record(0x020C, Ext.Data);
    EXPECT_TRUE(Play(W.Finish()).contains(QStringLiteral("viewBox=\"0 0 60 40\"")));
    // Other types and versions are not WMF; read as EMF their sizes do not fit.
    EXPECT_FALSE(Play(W.Finish(16, 0x0300, 2)).contains(QStringLiteral("viewBox=\"0 0 60 40\"")));
    EXPECT_FALSE(Play(W.Finish(16, 0x0100, 1)).contains(QStringLiteral("viewBox=\"0 0 60 40\"")));
    // The placeable header sizes the picture: 1440 units at 720 per inch.
    const QString Placeable = Play(W.Placeable(1440, 720, 720));
    // 1440 / 720 is 2 inches and 720 / 720 is 1 inch, at 96 pixels each.
    EXPECT_TRUE(Placeable.contains(QStringLiteral("width=\"192\" height=\"96\""))) << Placeable.toStdString();
    // With no drawing records the result is the bare element. Comparing it from start to end also
    // pins the order of the attributes and the empty style.
    EXPECT_TRUE(
        Play(TEmfBuilder().Finish())
            .startsWith(QStringLiteral(
                "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"100\" "
                "height=\"100\" viewBox=\"0 0 100 100\" style=\"\"></svg>")));
}

TEST(EmfSvgPlayer, StreamShorterThanItsHeaderGivesNothing)
{
    const QByteArray Full = TEmfBuilder().Add(U_EMRRECTANGLE_set(Rect(1, 1, 5, 5))).Finish();
    EXPECT_FALSE(Play(Full).isEmpty());
    // One missing byte is enough: the length in the header no longer fits, and nothing is drawn,
    // not even the records that are still complete.
    EXPECT_EQ(Play(Full.left(Full.size() - 1)), QString());
}

TEST(EmfSvgPlayer, ZeroRectangleSizesFromFrameOrBounds)
{
    // A valid frame: 100 x 48 pixels and a viewBox from the frame.
    const QString Framed = Play(TEmfBuilder(Rect(0, 0, 100, 48), true).Finish());
    EXPECT_TRUE(Framed.contains(QStringLiteral("width=\"100\" height=\"48\""))) << Framed.toStdString();
    EXPECT_TRUE(Framed.contains(QStringLiteral("viewBox=\"0 0 100 48\" preserveAspectRatio=\"none\"")));
    // Without a device size the bounds serve.
    const QString Bounds = Play(TEmfBuilder(Rect(10, 10, 70, 40)).Finish());
    // The size is the extent of the bounds, 70 - 10 and 40 - 10, while the viewBox keeps their
    // corner at 10 10, so the drawing needs no shift.
    EXPECT_TRUE(Bounds.contains(QStringLiteral("width=\"60\" height=\"30\" viewBox=\"10 10 60 30\"")))
        << Bounds.toStdString();
    // The caller's rectangle wins.
    EXPECT_TRUE(
        Play(TEmfBuilder().Finish(), TRect{0, 0, 300, 200}).contains(QStringLiteral("width=\"300\" height=\"200\"")));
}

TEST(EmfSvgPlayer, WidthInStyleDropsTheSizeAttributes)
{
    const QByteArray Emf = TEmfBuilder().Finish();
    const QString Sized = Play(Emf, {}, QStringLiteral("width: 5px; position: absolute;"));
    // The leading blank keeps this from matching a "stroke-width" attribute.
    EXPECT_FALSE(Sized.contains(QStringLiteral(" width=\"")));
    EXPECT_TRUE(Sized.contains(QStringLiteral("style=\"width: 5px; position: absolute;\"")));
    EXPECT_TRUE(Play(Emf).contains(QStringLiteral("style=\"\"")));
}

TEST(EmfSvgPlayer, OpenPathIsNeverFilled)
{
    auto Build = [](bool Close) {
        TEmfBuilder B;
        // A brush is selected in both variants, so a missing fill can only come from the path
        // being open.
        B.Add(U_EMRCREATEBRUSHINDIRECT_set(1, Solid(0x0000FF)));
        B.Add(U_EMRSELECTOBJECT_set(1));
        B.Add(U_EMRMOVETOEX_set(U_POINTL{10, 10}))
            .Add(U_EMRLINETO_set(U_POINTL{50, 10}))
            .Add(U_EMRLINETO_set(U_POINTL{50, 50}));
        // The three points are the same either way. Only the close record separates a line from a
        // filled figure.
        if (Close)
            B.Add(U_EMRCLOSEFIGURE_set());
        return B.Finish();
    };
    const QString Open = Play(Build(false));
    EXPECT_TRUE(Open.contains(QStringLiteral("fill=\"none\""))) << Open.toStdString();
    EXPECT_FALSE(Open.contains(QStringLiteral("#ff0000")));
    const QString Closed = Play(Build(true));
    // The two blanks before fill-rule are part of the text as written.
    EXPECT_TRUE(Closed.contains(QStringLiteral(" fill=\"#ff0000\"  fill-rule=\"evenodd\" "))) << Closed.toStdString();
}

TEST(EmfSvgPlayer, RestoreWithoutSaveChangesNothing)
{
    TEmfBuilder B;
    B.Add(U_EMRCREATEBRUSHINDIRECT_set(1, Solid(0x00FF00)))
        .Add(U_EMRSELECTOBJECT_set(1))
        .Add(U_EMRRESTOREDC_set(-1))
        .Add(U_EMRRECTANGLE_set(Rect(0, 0, 10, 10)));
    // No state was saved, so the restore has nothing to go back to. The green brush must survive
    // it and not give way to a default.
    EXPECT_TRUE(Play(B.Finish()).contains(QStringLiteral("fill=\"#00ff00\"")));
}

TEST(EmfSvgPlayer, StockObjects)
{
    struct TCase
    {
        quint32 Stock;
        // The pieces for brushes run to the end of the tag, the ones for pens cover colour and
        // width.
        const char* Expected;
    };
    const TCase Cases[] = {
        {4, "fill=\"#000000\"/>"},  // BLACK_BRUSH
        {1, "fill=\"#aaaaaa\"/>"},  // LTGRAY_BRUSH
        {5, "fill=\"none\"/>"},     // NULL_BRUSH
        {6, "stroke=\"#ffffff\" stroke-width=\"1\""},
        {8, "stroke=\"#00000000\" stroke-width=\"0\""},  // NULL_PEN: no pen left
        {15, "fill=\"#ff0000\"/>"},                      // DEFAULT_PALETTE keeps the brush
    };
    for (const TCase& C : Cases) {
        TEmfBuilder B;
        // A red brush and a black pen are selected first. A stock object then shows as a change
        // from a known state, and the palette of the last case shows as no change of the brush.
        B.Add(U_EMRCREATEBRUSHINDIRECT_set(1, Solid(0x0000FF))).Add(U_EMRSELECTOBJECT_set(1));
        B.Add(U_EMRSELECTOBJECT_set(0x80000007));  // BLACK_PEN
        // Type 37 is the select-object record, here written from a raw payload.
        B.Raw(37, SelectStock(C.Stock)).Add(U_EMRRECTANGLE_set(Rect(0, 0, 10, 10)));
        const QString Svg = Play(B.Finish());
        EXPECT_TRUE(Svg.contains(QString::fromLatin1(C.Expected))) << C.Stock << " " << Svg.toStdString();
    }
}

TEST(EmfSvgPlayer, ObjectIndexPastTheHandleCountIsIgnored)
{
    // The last argument sets the handle count to 4, so index 2 fits and index 4000000 does not.
    // Both its creation and its selection must be skipped, without a table grown to that size.
    TEmfBuilder B(Rect(0, 0, 100, 100), false, 4);
    B.Add(U_EMRCREATEBRUSHINDIRECT_set(2, Solid(0x0000FF)));
    B.Add(U_EMRCREATEBRUSHINDIRECT_set(4000000, Solid(0x00FF00)));
    B.Add(U_EMRSELECTOBJECT_set(4000000)).Add(U_EMRRECTANGLE_set(Rect(0, 0, 10, 10)));
    B.Add(U_EMRSELECTOBJECT_set(2)).Add(U_EMRRECTANGLE_set(Rect(0, 0, 10, 10)));
    const QString Svg = Play(B.Finish());
    // The next rectangle follows directly, so this is the first one, drawn while no valid brush
    // had been selected. The second has the red brush of index 2.
    EXPECT_TRUE(Svg.contains(QStringLiteral("fill=\"none\"/><rect")));
    EXPECT_TRUE(Svg.contains(QStringLiteral("fill=\"#ff0000\"/>")));
    EXPECT_FALSE(Svg.contains(QStringLiteral("#00ff00")));
}

TEST(EmfSvgPlayer, DamagedFilesEndInBoundedTime)
{
    // The sample mixes pen, brush, path, font, text and image records, so that damage can strike
    // many kinds of record.
    TEmfWriter Writer(QSize(200, 100));
    Writer.SelectObject(Writer.CreatePen(QPen(Qt::red, 3)));
    Writer.SelectObject(Writer.CreateBrush(QBrush(Qt::blue)));
    QPainterPath Path;
    Path.addEllipse(QRectF(10, 10, 80, 60));
    Path.addRect(QRectF(100, 20, 50, 50));
    Writer.Path(Path);
    Writer.StrokeAndFillPath(QRectF(0, 0, 200, 100));
    Writer.SelectObject(Writer.CreateFont(-20, 700, false, false, QStringLiteral("DejaVu Sans")));
    Writer.ExtTextOut(QPoint(20, 90), 0, QStringLiteral("Cut"), {10, 10, 10});
    QImage Image(4, 4, QImage::Format_RGB32);
    Image.fill(Qt::green);
    Writer.StretchDIBits(Image, QRectF(150, 0, 40, 40), QRect(0, 0, 4, 4));
    const QByteArray Emf = Writer.Finish();
    // The intact file has to draw first, or the loops below would only be testing input that was
    // refused from the start.
    ASSERT_TRUE(Play(Emf).contains(QStringLiteral("<path"))) << Play(Emf).toStdString();

    // Cuts the file at every 16th byte, starting with an empty one. The result is not examined;
    // the call only has to return.
    for (qsizetype n = 0; n < Emf.size(); n += 16)
        Play(Emf.left(n));
    // A constant seed gives the same damage on each run, so a failure can be repeated.
    std::mt19937 Random(75);
    for (int i = 0; i < 1000; ++i) {
        QByteArray Flipped = Emf;
        // Up to four bytes change, as an offset may be drawn twice or a byte may get its old
        // value.
        for (int k = 0; k < 4; ++k)
            Flipped[qsizetype(Random() % quint32(Flipped.size()))] = char(Random() & 0xFF);
        const QString Svg = Play(Flipped);
        // What the picture shows is left open. The element must be closed, however, even when a
        // damaged record ends the playing early.
        EXPECT_TRUE(Svg.isEmpty()
                    || (Svg.startsWith(QStringLiteral("<svg")) && Svg.endsWith(QStringLiteral("</svg>"))));
    }
}
