/*
 * Checks how metafiles are recognized, sized, drawn and registered as a picture format, with data
 * built in memory. A small EMF from the project's own writer is the base of most tests; it is
 * compressed, cut short or changed in a few bytes to get the other inputs. Helpers wrap the bytes
 * in an open buffer and call the probe or the reader on it. The format must be registered before
 * it is looked up by extension or used through the picture layer.
 */
#include "snippetry/tasks/metafile_format.h"

#include "platform/image/picture_formats.h"
#include "platform/image/picture_kinds.h"
#include "platform/metafile/mf_file.h"
#include "platform/metafile/mf_writer.h"

#include <QBuffer>
#include <QPainterPath>
#include <QtEndian>

#include <gtest/gtest.h>
#include <zlib.h>

namespace {

// A 40 x 56 pixel EMF: white, with a red square in its middle.
QByteArray SmallEmf()
{
    TEmfWriter Writer(QSize(40, 56));
    Writer.SelectObject(Writer.CreateBrush(QBrush(Qt::red)));
    Writer.SelectStockObject(0x80000008);  // U_NULL_PEN
    QPainterPath Square;
    // The square covers 10 to 30 across and 18 to 38 down, so pixel (20, 28) is red and (2, 2)
    // stays background; the reading tests look at both.
    Square.addRect(QRectF(10, 18, 20, 20));
    Writer.Path(Square);
    Writer.FillPath(Square.boundingRect());
    return Writer.Finish();
}

QByteArray Gzip(const QByteArray& Data)
{
    z_stream Stream{};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own.
    deflateInit2(&Stream, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // deflateBound() gives the largest size the result can have, so a single deflate() call with
    // Z_FINISH is enough.
    QByteArray Out(int(deflateBound(&Stream, uLong(Data.size()))) + 32, '\0');
    Stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Data.constData()));
    Stream.avail_in = uInt(Data.size());
    Stream.next_out = reinterpret_cast<Bytef*>(Out.data());
    Stream.avail_out = uInt(Out.size());
    deflate(&Stream, Z_FINISH);
    Out.resize(qsizetype(Stream.total_out));
    deflateEnd(&Stream);
    return Out;
}

// A placeable header (22 bytes) with its checksum, and a few more bytes.
QByteArray Placeable(bool GoodSum)
{
    QByteArray Head(22, '\0');
    // This key opens a placeable metafile; all numbers in the header are little-endian.
    qToLittleEndian<quint32>(0x9AC6CDD7, Head.data());
    qToLittleEndian<quint16>(100, Head.data() + 10);  // right
    qToLittleEndian<quint16>(50, Head.data() + 12);   // bottom
    // The header's units per inch, which turn the rectangle into a size.
    qToLittleEndian<quint16>(1440, Head.data() + 14);
    quint16 Sum = 0;
    // The checksum is the XOR of the first ten 16-bit words, bytes 0 to 19, and is stored right
    // behind them.
    for (int I = 0; I < 10; ++I)
        Sum ^= qFromLittleEndian<quint16>(Head.constData() + I * 2);
    // Flipping one bit makes the sum wrong for certain.
    qToLittleEndian<quint16>(GoodSum ? Sum : quint16(Sum ^ 1), Head.data() + 20);
    return Head + QByteArray(18, '\0');
}

bool Probe(const QByteArray& Data)
{
    QBuffer Buffer;
    Buffer.setData(Data);
    Buffer.open(QIODevice::ReadOnly);
    const bool Result = MetafileProbe(Buffer);
    // A moved position would spoil the next probe or read on the same device.
    EXPECT_EQ(Buffer.pos(), 0) << "the probe leaves the position";
    return Result;
}

struct TRead
{
    QImage Bitmap;
    TPictureReadParams Params;
};

// With ParamsOnly the reader fills in Params and leaves Bitmap null.
TRead Read(const QByteArray& Data, bool ParamsOnly)
{
    QBuffer Buffer;
    Buffer.setData(Data);
    Buffer.open(QIODevice::ReadOnly);
    TRead Result;
    MetafileRead(Buffer, Result.Bitmap, Result.Params, ParamsOnly);
    return Result;
}

}  // namespace

TEST(MetafileFormat, ProbeByContent)
{
    const QByteArray Emf = SmallEmf();
    EXPECT_TRUE(Probe(Emf));
    QByteArray NoSignature = Emf;
    // Byte 40 is the blank that starts the signature " EMF".
    NoSignature[40] = 'X';
    EXPECT_FALSE(Probe(NoSignature));
    EXPECT_FALSE(Probe(Emf.left(108))) << "an EMF needs more than 108 bytes";
    EXPECT_TRUE(Probe(Placeable(true)));
    EXPECT_FALSE(Probe(Placeable(false))) << "the header checksum does not match";
    EXPECT_FALSE(Probe(Gzip(Emf))) << "compressed files are known by their extension only";
    EXPECT_FALSE(Probe("short"));
}

TEST(MetafileFormat, RegisteredUnderItsExtensions)
{
    RegisterMetafileFormat();
    const TPictureFormat* Format = PictureFormats().Find(MetafileFileType);
    ASSERT_TRUE(Format);
    EXPECT_EQ(Format->FullName, QStringLiteral("Windows Metafile"));
    EXPECT_EQ(Format->Extensions, QStringLiteral("emf;wmf;emz;wmz"));
    // Neither capitals nor a leading dot in the extension matter.
    for (const char* Ext : {"emf", "WMF", ".emz", "wmz"})
        EXPECT_EQ(PictureFormats().FindByExtension(QString::fromLatin1(Ext)), Format) << Ext;
    QBuffer Compressed;
    Compressed.setData(Gzip(SmallEmf()));
    Compressed.open(QIODevice::ReadOnly);
    EXPECT_EQ(PictureFormats().FindByContent(Compressed), nullptr);
}

TEST(MetafileFormat, DrawingSizes)
{
    // With a limit of 8000, the 20000 x 28000 picture shrinks by 8000 / 28000 to 5714 x 8000. Only
    // the first row is drawn larger than it is fitted, four times per side; the same factor would
    // take 2500 x 3500 to 10000 x 14000, past the limit. A thumbnail of the first size is drawn at
    // its own size, and quickly.
    const struct
    {
        QSize Picture;
        bool Thumbnail;
        QSize Fitted, Drawn;
        bool Quick;
    } Cases[] = {
        {{1000, 1400}, false, {1000, 1400}, {4000, 5600}, false},
        {{2500, 3500}, false, {2500, 3500}, {2500, 3500}, false},
        {{5000, 7000}, false, {5000, 7000}, {5000, 7000}, true},
        {{20000, 28000}, false, {5714, 8000}, {5714, 8000}, true},
        {{1000, 1400}, true, {1000, 1400}, {1000, 1400}, true},
    };
    for (const auto& Case : Cases) {
        const TMetafileDrawing Plan = PlanMetafileDrawing(Case.Picture, 8000, Case.Thumbnail);
        EXPECT_EQ(Plan.Fitted, Case.Fitted) << Case.Picture.width();
        EXPECT_EQ(Plan.Drawn, Case.Drawn) << Case.Picture.width();
        EXPECT_EQ(Plan.Quick, Case.Quick) << Case.Picture.width();
    }
}

TEST(MetafileFormat, ReadsPlainAndCompressedMetafiles)
{
    const QByteArray Emf = SmallEmf();
    for (const QByteArray& Data : {Emf, Gzip(Emf)}) {
        const TRead Only = Read(Data, true);
        EXPECT_TRUE(Only.Bitmap.isNull()) << "parameters only";
        EXPECT_EQ(Only.Params.Width, 40);
        EXPECT_EQ(Only.Params.Height, 56);
        EXPECT_EQ(Only.Params.DpiX, 96);
        EXPECT_EQ(Only.Params.BitsPerSample, 8);
        EXPECT_EQ(Only.Params.SamplesPerPixel, 3);

        const TRead Full = Read(Data, false);
        ASSERT_EQ(Full.Bitmap.size(), QSize(40, 56));
        EXPECT_EQ(Full.Bitmap.format(), QImage::Format_RGB888);
        EXPECT_FALSE(Full.Params.IsThumbnail);
        EXPECT_EQ(Full.Bitmap.pixelColor(20, 28), QColor(Qt::red));
        EXPECT_EQ(Full.Bitmap.pixelColor(2, 2), QColor(Qt::white)) << "drawn over white";
    }
}

TEST(MetafileFormat, BrokenDataFailsWithoutACrash)
{
    const QByteArray Emf = SmallEmf();
    // The first 60 bytes still hold the signature, but the header breaks off behind it.
    EXPECT_THROW(Read(Emf.left(60), false), Exception);
    // 1F 8B 08 announces gzip data, so the failure has to come from inflating what follows.
    EXPECT_THROW(Read("\x1F\x8B\x08garbage", false), Exception);
    // a bomb: far more zeros than the cap allows
    const QByteArray Bomb = Gzip(QByteArray(MaxInflatedMetafile + 1, '\0'));
    EXPECT_THROW(InflateGzip(Bomb, MaxInflatedMetafile), Exception);
    // Output of exactly the cap's length is allowed: three bytes under a cap of 3.
    EXPECT_EQ(InflateGzip(Gzip("abc"), 3), "abc");
}

TEST(MetafileFormat, ThePictureLayerLoadsMetafilesThroughIt)
{
    RegisterMetafileFormat();
    const QByteArray Emf = SmallEmf();
    EXPECT_EQ(PictureSize(Emf), QSize(40, 56));
    const QImage Picture = LoadPicture(Emf);
    ASSERT_EQ(Picture.size(), QSize(40, 56));
    EXPECT_EQ(Picture.pixelColor(20, 28), QColor(Qt::red));
    // a header record longer than the file
    QByteArray Broken = Emf;
    // Bytes 4 to 7 hold the size of the header record; 0x100000 is one mebibyte, far beyond the
    // end of this data.
    qToLittleEndian<quint32>(0x100000, Broken.data() + 4);
    EXPECT_THROW(LoadPicture(Broken), EPictureError);
    // Asking for the size does not throw on broken data as loading does; it returns an invalid
    // QSize.
    EXPECT_EQ(PictureSize(Broken), QSize());
}
