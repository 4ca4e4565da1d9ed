/*
 * Exercises the outer surface of the picture reader: finding where a picture starts, loading it
 * from a file or a stream, and turning raw bytes into SVG. Small pictures are built in memory with
 * TPictWriter and the resulting markup is compared as text. Loading from a file accepts 512 bytes
 * of header in front of the picture, while PictBytesToHTML takes its input as the picture itself.
 * The fixture registers an image converter before a test runs and removes it afterwards.
 */
#include "pict_test_writer.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class PictImage : public TPictFixture
{
protected:
    static QByteArray RedSquare()
    {
        auto W = TPictWriter::Picture(0, 0, 10, 10);
        return W.Rgb(0x001A, 0xFFFF, 0, 0).Op(0x0031).Rect(0, 0, 10, 10).End();
    }

    // Builds a 14 byte picture with one byte opcodes, 0x11 0x01 giving the version. The width
    // decides how PictureStart judges it: 100 is accepted at offset 0, 3000 is not.
    static QByteArray Version1(int Width)
    {
        TPictWriter W;
        return W.U16(0).Rect(0, 0, 10, Width).U8(0x11).U8(0x01).U8(0xFF).U8(0xFF).Bytes;
    }

    static qint64 StartOf(const QByteArray& Bytes)
    {
        QBuffer Buffer;
        Buffer.setData(Bytes);
        Buffer.open(QIODevice::ReadOnly);
        Buffer.seek(0);
        const qint64 Start = TPictImage::PictureStart(Buffer);
        // PictureStart examines the device but must leave its position at 0.
        EXPECT_EQ(Buffer.pos(), 0);
        return Start;
    }

    QString LoadFile(const QByteArray& Bytes)
    {
        const QString Name = Dir.filePath(QStringLiteral("picture.pct"));
        QFile File(Name);
        EXPECT_TRUE(File.open(QIODevice::WriteOnly));
        File.write(Bytes);
        File.close();
        TPictImage Doc;
        Doc.LoadfromFile(Name);
        EXPECT_EQ(Doc.ShortName, QStringLiteral("picture.pct"));
        QString Html;
        Doc.GetHTML(Html);
        return Html;
    }

    QTemporaryDir Dir;
};

const QString RedSquareSvg =
    QStringLiteral("<svg fill=\"none\" stroke=\"none\" viewbox=\"0 0 10 10\">"
                   "<rect x=\"0\" y=\"0\" width=\"10\" height=\"10\" fill=\"#ff0000\"/></svg>");

TEST_F(PictImage, HeaderDetectionPrefersTheFileHeader)
{
    const QByteArray Picture = RedSquare();
    // The copied 14 bytes hold size, frame and version, so offsets 0 and 512 both look like a
    // picture start; 512 has to win.
    QByteArray LookAlike = QByteArray(512, 'x');
    LookAlike.replace(0, 14, Picture.left(14));
    const struct
    {
        QByteArray Bytes;
        qint64 Start;
    } Cases[] = {
        {Picture, 0},
        {QByteArray(512, '\0') + Picture, 512},
        {LookAlike + Picture, 512},
        {Version1(100), 0},
        {Version1(3000), 512},
        {QByteArray("tiny"), 512},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(StartOf(Case.Bytes), Case.Start) << Case.Bytes.left(16).toHex().toStdString();
}

TEST_F(PictImage, FilesAreReadWithOrWithoutHeader)
{
    EXPECT_EQ(LoadFile(RedSquare()), RedSquareSvg);
    EXPECT_EQ(LoadFile(QByteArray(512, '\x7F') + RedSquare()), RedSquareSvg);
    try {
        // Offset 0 is refused for this width, so reading starts at 512. Padding in pairs from 14
        // up to 600 bytes puts 0x11 0x01 there, which is no version 2 start and ends in an opcode
        // error.
        QByteArray Bytes = Version1(3000);
        while (Bytes.size() < 600)
            Bytes += QByteArray("\x11\x01", 2);
        LoadFile(Bytes);
        ADD_FAILURE() << "a version 1 picture behind no header must fail";
    } catch (const Exception& E) {
        EXPECT_TRUE(E.Message().startsWith(QStringLiteral("Opcode "))) << E.Message().toStdString();
    }
    TPictImage Doc;
    EXPECT_THROW(Doc.LoadfromFile(Dir.filePath(QStringLiteral("missing.pct"))), EFOpenError);
}

TEST_F(PictImage, BytesFillTheTargetRectangleWithStyle)
{
    EXPECT_EQ(PictSvg(RedSquare()), RedSquareSvg);
    EXPECT_TRUE(PictSvg(RedSquare(), {0, 0, 200, 100})
                    .startsWith(QStringLiteral("<svg fill=\"none\" stroke=\"none\" viewbox=\"0 0 10 10\" "
                                               "width=\"200\" height=\"100\">")));
    // The rectangle is left, top, right, bottom: 20.5 - 10 gives width 10.5 and 15 - 5 gives
    // height 10. The default rectangle in the first check writes no size attributes.
    EXPECT_TRUE(PictSvg(RedSquare(), {10, 5, 20.5, 15}, false, QStringLiteral("left:10px"))
                    .startsWith(QStringLiteral("<svg fill=\"none\" stroke=\"none\" viewbox=\"0 0 10 10\" "
                                               "width=\"10.5\" height=\"10\" style=\"left:10px\">")));
    // The style cannot leave its attribute.
    EXPECT_TRUE(PictSvg(RedSquare(), {}, false, QStringLiteral("a\"><script>"))
                    .contains(QStringLiteral(" style=\"a&quot;&gt;&lt;script&gt;\">")));
}

TEST_F(PictImage, BytesWithAHeaderAreReadAsThePicture)
{
    EXPECT_THROW(PictSvg(QByteArray(512, '\x7F') + RedSquare()), Exception);
}

TEST_F(PictImage, FailuresReachTheCallerWithNothingWritten)
{
    TPictWriter Junk = TPictWriter::Picture();
    Junk.Op(0x4242);
    QString Html = QStringLiteral("stale");
    EXPECT_THROW(TPictImage::PictBytesToHTML(Junk.Bytes, {}, Html, false, {}), Exception);
    // The target is not touched before the conversion succeeds, so old content survives the
    // exception.
    EXPECT_EQ(Html, QStringLiteral("stale"));
}

TEST_F(PictImage, ConverterHandsOutThePictureReader)
{
    const TPictConverterInt Converter;
    EXPECT_EQ(Converter.DocumentClass(), &TPictImage::StaticClass());
    EXPECT_EQ(QString::fromLatin1(TPictImage::StaticClass().ClassName), QStringLiteral("TPictImage"));
    TPictConverterInt Writer;
    QBuffer Input;
    Input.setData(RedSquare());
    Input.open(QIODevice::ReadOnly);
    EXPECT_EQ(Writer.StreamtoHTML(Input, {}), RedSquareSvg);
}

}  // namespace
