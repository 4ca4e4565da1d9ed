/*
 * Builds bitmaps of a few pixels and compares exact pixel values after depth conversion, masking,
 * combining, cropping, resizing and DIB loading. Small helpers write DIB headers as little-endian
 * bytes and load them through a QBuffer, and two fake colour spaces show which conversion path was
 * taken and how often it was called. Many operations change the bitmap in place, with its depth,
 * size and stride, so later expectations in a test build on earlier calls and their order matters.
 * Broken preconditions are expected as EHtCanvasAssertion, while impossible sizes and bad streams
 * raise EHtBitmapError.
 */
#include "pressbench/canvas/bitmap_data.h"

#include "pressbench/canvas/color_space.h"
#include "pressbench/canvas/matrix.h"  // EHtCanvasAssertion

#include <gtest/gtest.h>

#include <QBuffer>
#include <QtEndian>

#include <tuple>

namespace {

// Swaps red and blue and counts its calls.
class TSwapSpace : public THtColorSpace
{
public:
    quint32 ConvertColor(quint32 c) const override
    {
        ++Calls;
        // Alpha is forced to opaque and the outer bytes trade places: 0x0000FF becomes 0xFFFF0000.
        return 0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
    }
    bool IsIdentity() const override { return false; }
    // Mutable because ConvertColor is const but still has to count.
    mutable int Calls = 0;
};

// Converts whole 8-bit images itself: every pixel becomes its value in blue.
class TBlueSpace : public TSwapSpace
{
public:
    bool Convert8to32(const uchar* SourceData, quint32* DestData, qint32 SourceWidth, qint32 SourceHeight,
                      qint32 SourceStride) const override
    {
        // Source rows are stepped by the stride, since they may end in padding (2 pixels of 8 bits
        // take 4 bytes), while the 32-bit output is packed without gaps.
        for (qint32 y = 0; y < SourceHeight; ++y)
            for (qint32 x = 0; x < SourceWidth; ++x)
                DestData[y * SourceWidth + x] = 0xFF000000u | SourceData[y * SourceStride + x];
        // True reports the image as done, so the caller need not convert pixel by pixel.
        return true;
    }
};

QByteArray LE32(quint32 v)
{
    QByteArray B(4, '\0');
    qToLittleEndian<quint32>(v, B.data());
    return B;
}

QByteArray LE16(quint16 v)
{
    QByteArray B(2, '\0');
    qToLittleEndian<quint16>(v, B.data());
    return B;
}

// A BITMAPINFOHEADER with the given fields.
QByteArray InfoHeader(qint32 Width, qint32 Height, quint16 Bits, quint32 ImageSize = 0, quint32 ColorsUsed = 0)
{
    // The eleven fields add up to the 40 bytes given in the first one. An ImageSize of 0 is valid
    // and leaves the size to be worked out from width, height and depth.
    return LE32(40) + LE32(quint32(Width)) + LE32(quint32(Height)) + LE16(1) + LE16(Bits) + LE32(0) + LE32(ImageSize)
           + LE32(0) + LE32(0) + LE32(ColorsUsed) + LE32(0);
}

THtBitmapData LoadDIB(const QByteArray& Bytes, qint32 ABits, bool AFlip)
{
    QBuffer B;
    B.setData(Bytes);
    B.open(QIODevice::ReadOnly);
    THtBitmapData D;
    D.LoadfromDIB(B, QByteArray(), ABits, AFlip);
    return D;
}

// Returns a null string when F throws nothing, so a comparison with an expected message also fails
// if the error never came.
QString ErrorOf(const std::function<void()>& F)
{
    try {
        F();
    } catch (const Exception& E) {
        return E.Message();
    }
    return QString();
}

}  // namespace

TEST(BitmapData, CalcStride)
{
    // Rows are rounded up to whole bytes and then to a multiple of four: 3 x 24 bits are 9 bytes,
    // stride 12; 33 x 1 bit are 5 bytes, stride 8.
    for (const auto& [Width, Bits, Stride] :
         {std::tuple{3, 24, 12}, {5, 1, 4}, {1, 32, 4}, {33, 1, 8}, {3, 4, 4}, {0, 8, 0}, {2, 48, 12}})
        EXPECT_EQ(THtBitmapData::CalcStride(Width, Bits), Stride) << Width << " x " << Bits;
    // Depths from 1 to 48 are accepted; a depth outside is a caller's mistake, a width that is
    // negative or overflows is a bitmap error.
    EXPECT_THROW(THtBitmapData::CalcStride(1, 0), EHtCanvasAssertion);
    EXPECT_THROW(THtBitmapData::CalcStride(1, 49), EHtCanvasAssertion);
    EXPECT_THROW(THtBitmapData::CalcStride(-1, 8), EHtBitmapError);
    EXPECT_THROW(THtBitmapData::CalcStride(0x7FFFFFFF, 48), EHtBitmapError);
    // Each row fits here, but 70000 x 70000 x 4 is 19.6 billion bytes, so the total size has to be
    // checked too.
    EXPECT_THROW(THtBitmapData(70000, 70000, 32), EHtBitmapError);
}

TEST(BitmapData, SetDataAdoptsEqualStridesAndPacks48Bits)
{
    const QByteArray Rows(8, '\x11');
    THtBitmapData D;
    D.SetData(Rows, 1, 2, 32);
    // Equal pointers prove that the bytes are shared, not copied: the 4-byte rows given already
    // have the stride the bitmap uses.
    EXPECT_EQ(D.Data().constData(), Rows.constData());
    // Two 48-bit pixels: samples 0x1234, 0x5678, 0x9ABC (little-endian).
    const QByteArray Wide = QByteArray::fromHex("34127856bc9a34127856bc9a");
    D.SetData(Wide, 2, 1, 48);
    EXPECT_EQ(D.PixelBits(), 32);
    EXPECT_EQ(D.Stride(), 8);
    // Each 16-bit sample keeps its high byte (0x12, 0x56, 0x9A); the first sample lands in the
    // lowest byte and alpha stays 0.
    EXPECT_EQ(D.GetPixel(0, 0), 0x009A5612u);
    EXPECT_EQ(D.GetPixel(1, 0), 0x009A5612u);
    EXPECT_THROW(D.SetData(QByteArray(), 1, 1, 8), EHtCanvasAssertion);
    EXPECT_THROW(D.SetData(Rows, 1, 0, 8), EHtCanvasAssertion);
}

TEST(BitmapData, PixelsOutsideAreIgnored)
{
    THtBitmapData D(3, 2, 1);
    D.SetPixel(2, 1, 1);
    // Pixel 3 would still fall in the padding bits of the row, so the check has to be against the
    // width and not against the buffer.
    D.SetPixel(3, 0, 1);
    D.SetPixel(-1, 0, 1);
    EXPECT_EQ(D.GetPixel(2, 1), 1u);
    EXPECT_EQ(D.GetPixel(3, 0), 0u);
    // Row 1 starts at byte 4, and the leftmost pixel is the highest bit, so pixel 2 is 0x80 >> 2 =
    // 0x20.
    EXPECT_EQ(quint8(D.Data()[4]), 0x20);
}

TEST(BitmapData, Convertto32WithoutColorSpace)
{
    THtBitmapData One(2, 1, 1);
    One.SetPixel(0, 0, 1);
    One.Convertto32(nullptr);
    EXPECT_EQ(One.GetPixel(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(One.GetPixel(1, 0), 0xFF000000u);
    EXPECT_EQ(One.Stride(), 8);

    THtBitmapData Eight(1, 1, 8);
    Eight.SetPixel(0, 0, 128);
    Eight.Convertto32(nullptr);
    EXPECT_EQ(Eight.GetPixel(0, 0), 0xFF808080u);

    THtBitmapData Four;
    Four.SetData(QByteArray::fromHex("f1000000"), 2, 1, 4);
    Four.Convertto32(nullptr);
    // The high nibble is the left pixel, and a nibble is spread to a byte by repeating it: 15
    // gives 0xFF, 1 gives 0x11.
    EXPECT_EQ(Four.GetPixel(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(Four.GetPixel(1, 0), 0xFF111111u);

    THtBitmapData Sixteen;
    // 16-bit pixels hold five bits for each colour, red on top: 0x7C00 is full red and 0x001F full
    // blue, both widened from 31 to 255.
    Sixteen.SetData(LE16(0x7C00) + LE16(0x001F), 2, 1, 16);
    Sixteen.Convertto32(nullptr);
    EXPECT_EQ(Sixteen.GetPixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(Sixteen.GetPixel(1, 0), 0xFF0000FFu);

    THtBitmapData TwentyFour(1, 1, 24);
    TwentyFour.SetPixel(0, 0, 0x123456);
    TwentyFour.Convertto32(nullptr);
    EXPECT_EQ(TwentyFour.GetPixel(0, 0), 0xFF123456u);
}

TEST(BitmapData, Convertto32ThroughAColorSpaceCachesRepeatedValues)
{
    THtBitmapData D(3, 1, 24);
    D.SetPixel(0, 0, 0x0000FF);
    D.SetPixel(1, 0, 0x0000FF);
    D.SetPixel(2, 0, 0x00FF00);
    TSwapSpace Space;
    D.Convertto32(&Space);
    EXPECT_EQ(D.GetPixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(D.GetPixel(2, 0), 0xFF00FF00u);
    // Three pixels but two calls: the second pixel repeats the value of the first and takes the
    // result already found.
    EXPECT_EQ(Space.Calls, 2);

    THtBitmapData Mono(2, 1, 1);
    Mono.SetPixel(1, 0, 1);
    Mono.Convertto32(&Space);
    EXPECT_EQ(Mono.GetPixel(0, 0), 0xFF000000u);
    // The bit goes to the colour space as the plain value 1, not as white; swapping moves it to
    // red, giving 0x010000.
    EXPECT_EQ(Mono.GetPixel(1, 0), 0xFF010000u);

    THtBitmapData Grey(2, 2, 8);
    Grey.SetPixel(1, 1, 0x42);
    THtBitmapData Table(Grey.Width(), Grey.Height(), 8);
    Table.SetPixel(1, 1, 0x42);
    TBlueSpace Blue;
    Grey.Convertto32(&Blue);
    // The value in blue alone shows that TBlueSpace converted the image as a whole; going through
    // ConvertColor would have given three equal components, as for Table below.
    EXPECT_EQ(Grey.GetPixel(1, 1), 0xFF000042u);
    Table.Convertto32(&Space);  // value repeated in all four bytes, then swapped
    EXPECT_EQ(Table.GetPixel(1, 1), 0xFF424242u);
}

TEST(BitmapData, Convertto8KeepsAlpha)
{
    THtBitmapData D(3, 1, 32);
    D.SetPixel(1, 0, 0x80000000u);
    D.Convertto8(nullptr);
    EXPECT_EQ(D.PixelBits(), 8);
    // The 8-bit result is packed: 3 bytes a row, not the 4 that CalcStride would give. Code that
    // walks the rows must use Stride().
    EXPECT_EQ(D.Stride(), 3);
    EXPECT_EQ(D.GetPixel(1, 0), 0x80u);
    // The first call has already made the bitmap 8 bits deep, and that depth is not accepted as a
    // source.
    EXPECT_EQ(ErrorOf([&] { D.Convertto8(nullptr); }), QStringLiteral("Bitness not supported"));
    EXPECT_THROW(D.ConverttoMask(), EHtCanvasAssertion);
}

TEST(BitmapData, CMYKCorners)
{
    EXPECT_EQ(THtBitmapData::CMYKToRGB(0), 0xFFFFFFFFu);
    // The top byte is the black ink. Black alone gives a dark grey of 35, 31, 32; pure black takes
    // all four inks, as in the next check.
    EXPECT_EQ(THtBitmapData::CMYKToRGB(0xFF000000u), 0xFF000000u | (35u << 16) | (31u << 8) | 32u);
    EXPECT_EQ(THtBitmapData::CMYKToRGB(0xFFFFFFFFu), 0xFF000000u);
    THtBitmapData D(2, 1, 32);
    D.SetPixel(0, 0, 0xFF000000u);
    D.CMYKtoRGBA();
    EXPECT_EQ(D.GetPixel(0, 0), THtBitmapData::CMYKToRGB(0xFF000000u));
    EXPECT_EQ(D.GetPixel(1, 0), 0xFFFFFFFFu);
}

TEST(BitmapData, ColorRangeMaskClearsNearBlack)
{
    THtBitmapData D(2, 1, 24);
    D.SetPixel(0, 0, 0x050A00);
    D.SetPixel(1, 0, 0x0B0000);
    D.ApplyColorRangeMask(0, 10, 0, 10, 0, 10);
    EXPECT_EQ(D.PixelBits(), 32);
    // The ranges include both ends: 5, 10 and 0 all lie in 0 to 10, so alpha becomes 0 while the
    // colour stays. The other pixel has red 11, one too many, and turns opaque.
    EXPECT_EQ(D.GetPixel(0, 0), 0x00050A00u);
    EXPECT_EQ(D.GetPixel(1, 0), 0xFF0B0000u);
}

TEST(BitmapData, SingleColorAndResize)
{
    THtBitmapData D(2, 2, 32);
    D.Clear(0xFF336699u);
    EXPECT_TRUE(D.IsSingleColor());
    D.Resize(5, 3);
    EXPECT_EQ(D.Width(), 5);
    EXPECT_EQ(D.Height(), 3);
    EXPECT_TRUE(D.IsSingleColor());
    EXPECT_EQ(D.GetPixel(4, 2), 0xFF336699u);
    // A resize to no columns is ignored and leaves the old size in place.
    D.Resize(0, 3);
    EXPECT_EQ(D.Width(), 5);

    THtBitmapData Grey(2, 1, 8);
    Grey.SetPixel(1, 0, 9);
    Grey.Resize(4, 2);
    // Doubling the width repeats source pixels without blending: columns 0 and 1 come from pixel
    // 0, columns 2 and 3 from pixel 1.
    EXPECT_EQ(Grey.GetPixel(1, 1), 0u);
    EXPECT_EQ(Grey.GetPixel(2, 1), 9u);
    EXPECT_EQ(Grey.GetPixel(3, 0), 9u);

    THtBitmapData Rgb(1, 1, 24);
    EXPECT_EQ(ErrorOf([&] { return void(Rgb.IsSingleColor()); }), QStringLiteral("Only 32 bit image is supported"));
}

TEST(BitmapData, CombineAndKeepsBitsLeftOfTheSource)
{
    THtBitmapData Dest(16, 1, 1);
    Dest.Clear(1);
    THtBitmapData Source(4, 1, 1);  // all clear
    Dest.Combine(Source, 3, 0, poAnd);
    // The four clear pixels cover 3 to 6, so the byte becomes 1110 0001. The source starts inside
    // a byte, and neighbouring bits must survive.
    EXPECT_EQ(quint8(Dest.Data()[0]), 0xE1);  // pixels 0-2 and 7 still set
    EXPECT_EQ(quint8(Dest.Data()[1]), 0xFF);

    Source.Clear(1);
    Dest.Combine(Source, -2, 0, poXor);  // only pixels 0 and 1 overlap
    // At -2 the source's pixels 2 and 3 land on 0 and 1 and flip them: 1110 0001 becomes 0010
    // 0001.
    EXPECT_EQ(quint8(Dest.Data()[0]), 0x21);
    Dest.Combine(Source, 20, 0, poCopy);  // no overlap
    EXPECT_EQ(quint8(Dest.Data()[0]), 0x21);
    THtBitmapData Other(1, 1, 8);
    EXPECT_THROW(Dest.Combine(Other, 0, 0, poOr), EHtCanvasAssertion);
}

TEST(BitmapData, Combine24BitsPerByte)
{
    THtBitmapData Dest(2, 2, 24);
    Dest.SetPixel(1, 1, 0x0F0F0F);
    THtBitmapData Source(1, 1, 24);
    Source.SetPixel(0, 0, 0xF0F000);
    Dest.Combine(Source, 1, 1, poNXor);
    // 0x0F0F0F xor 0xF0F000 is 0xFFFF0F, and inverting it gives 0x0000F0.
    EXPECT_EQ(Dest.GetPixel(1, 1), 0x0000F0u);
    EXPECT_EQ(Dest.GetPixel(0, 0), 0u);
}

TEST(BitmapData, CropInsideAndOutside)
{
    THtBitmapData Bits(10, 2, 1);
    Bits.SetPixel(5, 1, 1);
    Bits.Crop(TRect{3, 1, 7, 2});
    EXPECT_EQ(Bits.Width(), 4);
    EXPECT_EQ(Bits.Height(), 1);
    // Column 5 moves to 5 - 3 = 2 and row 1 to row 0; the left edge is not on a byte boundary, so
    // the bits have to be shifted.
    EXPECT_EQ(Bits.GetPixel(2, 0), 1u);
    EXPECT_EQ(Bits.GetPixel(1, 0), 0u);

    THtBitmapData D(4, 4, 32);
    D.SetPixel(2, 3, 0xAABBCCDDu);
    D.Crop(TRect{1, 2, 3, 4});
    EXPECT_EQ(D.Stride(), 8);
    EXPECT_EQ(D.GetPixel(1, 1), 0xAABBCCDDu);
    // D is 2 x 2 after the crop above, so a right edge of 3 is already outside; the other two have
    // a negative left and a right before the left.
    for (const TRect& Outside : {TRect{-1, 0, 1, 1}, TRect{0, 0, 3, 1}, TRect{1, 1, 0, 2}})
        EXPECT_EQ(ErrorOf([&] { D.Crop(Outside); }), QStringLiteral("Crop rectangle outside the bitmap"));
}

TEST(BitmapData, MasksSetAlpha)
{
    THtBitmapData D(2, 1, 24);
    THtBitmapData Mask(2, 1, 1);
    Mask.SetPixel(1, 0, 1);
    D.Convertto32Mask(Mask);
    EXPECT_EQ(D.GetPixel(0, 0), 0xFF000000u);
    // A set mask bit makes the pixel transparent and a clear one leaves it opaque.
    EXPECT_EQ(D.GetPixel(1, 0), 0u);

    THtBitmapData Grey(2, 1, 8);
    Grey.Clear(0x40);
    THtBitmapData Small;
    Small.SetData(QByteArray::fromHex("c0000000"), 1, 1, 4);  // one 4-bit sample 12
    Grey.ApplyMask(Small);
    // ApplyMask also changes the mask it is given: it is brought to 8 bits and stretched to the
    // bitmap's width.
    EXPECT_EQ(Small.PixelBits(), 8);
    EXPECT_EQ(Small.Width(), 2);
    // The mask sample 12 widens to 12 x 17 = 0xCC and becomes the alpha of the grey 0x40.
    EXPECT_EQ(Grey.GetPixel(1, 0), 0xCC404040u);

    THtBitmapData Rgb(1, 1, 24);
    THtBitmapData Nibbles(1, 1, 4);
    EXPECT_EQ(ErrorOf([&] { Rgb.Convertto32Mask(Nibbles); }), QStringLiteral("Mask bits 4"));
}

TEST(BitmapData, ColorMaskPaintsTheMaskedColour)
{
    THtBitmapData Mask(2, 1, 8);
    Mask.SetPixel(0, 0, 0x80);
    Mask.ApplyColorMask(0xFF0000FFu);
    EXPECT_EQ(Mask.PixelBits(), 32);
    // The mask value 0x80 replaces the alpha of the given colour, whose own 0xFF is not used.
    EXPECT_EQ(Mask.GetPixel(0, 0), 0x800000FFu);
    EXPECT_EQ(Mask.GetPixel(1, 0), 0x000000FFu);
}

TEST(BitmapData, SimpleInPlaceOperations)
{
    THtBitmapData D(1, 2, 32);
    D.SetPixel(0, 0, 0x11223344u);
    D.BGRtoRGB();
    EXPECT_EQ(D.GetPixel(0, 0), 0x11443322u);
    D.FlipVertical();
    EXPECT_EQ(D.GetPixel(0, 1), 0x11443322u);
    D.InvertComponents();
    // Alpha is inverted along with the colours: 0x11 becomes 0xEE.
    EXPECT_EQ(D.GetPixel(0, 1), 0xEEBBCCDDu);
    D.SetWidth(3);
    // The buffer follows the new width: 3 pixels x 4 bytes x 2 rows.
    EXPECT_EQ(D.Data().size(), 24);
}

TEST(BitmapData, DIBWithPaletteAndFlip)
{
    // 2 x 2, 8 bits, two palette entries; rows stored bottom-up.
    const QByteArray Palette = QByteArray::fromHex("0000ff00"
                                                   "00ff0000");
    // Each row has two indices and two padding bytes; the first row stored is 0, 1 and the second
    // 1, 0.
    const QByteArray Pixels = QByteArray::fromHex("00010000"
                                                  "01000000");
    const QByteArray Dib = InfoHeader(2, 2, 8, 0, 2) + Palette + Pixels;
    THtBitmapData D = LoadDIB(Dib, 24, true);
    EXPECT_EQ(D.PixelBits(), 24);
    // Palette triples are red, green, blue; the top row is the last stored.
    EXPECT_EQ(D.GetPixel(0, 0), 0x00FF00u);
    EXPECT_EQ(D.GetPixel(1, 0), 0x0000FFu);
    EXPECT_EQ(D.GetPixel(0, 1), 0x0000FFu);
    EXPECT_EQ(LoadDIB(Dib, 24, false).GetPixel(0, 0), 0x0000FFu);
    // Asking for 8 bits does not hand back the stored index: this pixel has index 0 but reads
    // 0xFF.
    EXPECT_EQ(LoadDIB(Dib, 8, false).GetPixel(0, 0), 0xFFu);
}

TEST(BitmapData, DIBWithoutPalette)
{
    const QByteArray Dib = InfoHeader(1, 2, 32) + LE32(0x00010203) + LE32(0x00040506);
    THtBitmapData D = LoadDIB(Dib, 24, true);
    // The 24 bits asked for do not reduce a 32-bit image, and its zero top bytes come out as
    // opaque alpha.
    EXPECT_EQ(D.PixelBits(), 32);
    EXPECT_EQ(D.GetPixel(0, 0), 0xFF040506u);
    EXPECT_EQ(D.GetPixel(0, 1), 0xFF010203u);
}

TEST(BitmapData, MalformedDIBsRaise)
{
    const QByteArray Pixel = LE32(0);
    for (const QByteArray& Dib : {
             // The length is given because the text has zero bytes in it; without it the array
             // would end after the first byte.
             QByteArray("\x28\0\0", 3),                              // truncated header
             InfoHeader(-1, 1, 32) + Pixel,                          // negative width
             InfoHeader(1, 0, 32) + Pixel,                           // no rows
             InfoHeader(100000, 100000, 32) + Pixel,                 // beyond the pixel limit
             InfoHeader(1, 1, 7) + Pixel,                            // odd depth
             InfoHeader(1, 1, 8, 0, 300) + Pixel,                    // palette larger than 256
             InfoHeader(1, 1, 8, 0, 200) + Pixel,                    // palette beyond the data
             InfoHeader(1, 1, 32, 0x7FFFFFF0) + Pixel,               // image size beyond the stream
             InfoHeader(64, 64, 32) + Pixel,                         // pixels beyond the stream
             InfoHeader(64, 64, 32, 4) + Pixel,                      // image size shorter than the rows
             LE32(0x7FFFFFFF) + InfoHeader(1, 1, 32).mid(4) + Pixel  // header size beyond the stream
         })
        EXPECT_THROW(LoadDIB(Dib, 24, false), EHtBitmapError) << Dib.toHex().constData();
}

TEST(BitmapData, BaseColorSpaceIsIdentity)
{
    THtColorSpace Space;
    // 0.5 is rounded up to 0x80, and the fourth argument has no effect with three components.
    EXPECT_EQ(Space.ConvertFloat(1, 0.5, 0, 7), 0xFF0080FFu);
    // Values outside 0 to 1 are clamped: -3 gives 0 and 2 gives 0xFF.
    EXPECT_EQ(Space.ConvertFloat(-3, 2, 0, 0), 0xFF00FF00u);
    EXPECT_EQ(Space.ConvertColor(0x12345678u), 0x12345678u);
    EXPECT_TRUE(IsIdentitySpace(&Space));
    EXPECT_EQ(Space.InComponentCount(), 3);
}
