/*
 * Decodes TIFF data held in memory into 32-bit bitmaps with bytes in the order blue, green, red,
 * alpha. Both public decoders check length and signature, open the bytes through libtiff's client
 * callbacks and give each directory to Decode. Decode checks the claimed size against the stored
 * data before it allocates, then chooses the CMYK reader here or libtiff's RGBA reader. Failures
 * surface as null or an empty list, with libtiff's own messages silenced.
 */
#include "pressbench/canvas/gdiplus/tiff_gp.h"

#include "pressbench/canvas/canvas_image.h"

#include <tiffio.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

namespace {

// Process-wide, and raised only by DecodeTiffGP for data that has a TIFF signature but does not
// decode. Atomic, so decodes on several threads lose no count.
std::atomic<quint32> Failures{0};

// libtiff allocates no more than this at once for a hostile directory.
constexpr tmsize_t MaxTiffAllocation = tmsize_t(1) << 28;

// The bytes libtiff reads, with its own position.
struct TMemoryFile
{
    // Held by reference: the bytes must outlive the TIFF handle, which both callers ensure by
    // closing it before they return.
    const QByteArray& Data;
    toff_t Pos = 0;
};

tmsize_t ReadProc(thandle_t Handle, void* Buffer, tmsize_t Size)
{
    auto& File = *static_cast<TMemoryFile*>(Handle);
    // SeekProc lets the position run past the end, where the unsigned subtraction would wrap,
    // hence the comparison first. With 100 bytes, a read of 20 at position 90 gives 10 and one at
    // 120 gives 0.
    const toff_t Available = File.Pos < toff_t(File.Data.size()) ? toff_t(File.Data.size()) - File.Pos : 0;
    const tmsize_t Count = tmsize_t(std::min<toff_t>(Available, toff_t(Size)));
    if (Count > 0)
        std::memcpy(Buffer, File.Data.constData() + File.Pos, size_t(Count));
    File.Pos += toff_t(Count);
    return Count;
}

tmsize_t WriteProc(thandle_t, void*, tmsize_t)
{
    return 0;
}

toff_t SeekProc(thandle_t Handle, toff_t Offset, int Whence)
{
    auto& File = *static_cast<TMemoryFile*>(Handle);
    const toff_t Base = Whence == SEEK_CUR ? File.Pos : Whence == SEEK_END ? toff_t(File.Data.size()) : 0;
    // toff_t is unsigned, so a backward offset arrives as a huge number and the wrapping addition
    // still lands right: 50 plus -10 gives 40.
    File.Pos = Base + Offset;
    return File.Pos;
}

int CloseProc(thandle_t)
{
    return 0;
}

toff_t SizeProc(thandle_t Handle)
{
    return toff_t(static_cast<TMemoryFile*>(Handle)->Data.size());
}

int QuietHandler(TIFF*, void*, const char*, const char*, va_list)
{
    // A non-zero answer tells libtiff that the message is dealt with, so its global handlers are
    // not called.
    return 1;
}

// Opens the picture quietly, with libtiff's allocations capped.
TIFF* OpenTiff(TMemoryFile& File)
{
    TIFFOpenOptions* Options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetMaxSingleMemAlloc(Options, MaxTiffAllocation);
    TIFFOpenOptionsSetErrorHandlerExtR(Options, &QuietHandler, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(Options, &QuietHandler, nullptr);
    // The "m" turns memory mapping off, which fits the two null mapping callbacks.
    TIFF* Tif = TIFFClientOpenExt("memory", "rm", &File, &ReadProc, &WriteProc, &SeekProc, &CloseProc, &SizeProc,
                                  nullptr, nullptr, Options);
    TIFFOpenOptionsFree(Options);
    return Tif;
}

// A x X / 255 of two 8-bit values, rounded.
quint32 Scale255(quint32 A, quint32 X)
{
    // 128 x 200 is 25600, and 25727 / 255 gives 100; with A = 255 the value X comes back
    // unchanged.
    return (A * X + 127) / 255;
}

// Samples of contiguous CMYK strips (8 or 16 bits, optional alpha), read
// row by row: only one source row is held at a time.
bool IsContiguousCMYK(TIFF* Tif, quint16 Samples, quint16 Bits)
{
    // The photometric tag has no default, so it starts at 0, which is not the separated kind: a
    // picture without the tag is not taken for CMYK.
    quint16 Photometric = 0;
    quint16 Planar = PLANARCONFIG_CONTIG;
    quint16 InkSet = INKSET_CMYK;
    TIFFGetField(Tif, TIFFTAG_PHOTOMETRIC, &Photometric);
    TIFFGetFieldDefaulted(Tif, TIFFTAG_PLANARCONFIG, &Planar);
    TIFFGetFieldDefaulted(Tif, TIFFTAG_INKSET, &InkSet);
    return Photometric == PHOTOMETRIC_SEPARATED && InkSet == INKSET_CMYK && Planar == PLANARCONFIG_CONTIG
           && !TIFFIsTiled(Tif) && (Samples == 4 || Samples == 5) && (Bits == 8 || Bits == 16);
}

bool DecodeCMYK(TIFF* Tif, THtBitmapData& Result, quint16 Samples, quint16 Bits, bool Premultiplied)
{
    const qint32 W = Result.Width();
    const tmsize_t RowSize = TIFFScanlineSize(Tif);
    const tmsize_t Needed = tmsize_t(W) * Samples * (Bits / 8);
    // The loop below indexes Row by Needed bytes, so a shorter scanline would be read past its
    // end. 100 pixels of 5 samples at 16 bits need 1000 bytes.
    if (RowSize < Needed || RowSize > MaxTiffAllocation)
        return false;
    std::vector<quint8> Row(size_t(RowSize), 0);
    for (qint32 y = 0; y < Result.Height(); ++y) {
        // Rows are asked for in ascending order because libtiff decodes compressed strips
        // sequentially.
        if (TIFFReadScanline(Tif, Row.data(), quint32(y), 0) < 0)
            return false;
        uchar* Dest = Result.GetScanLine(y);
        for (qint32 x = 0; x < W; ++x) {
            // The fifth slot is alpha; with only four samples it keeps 255 and the pixel is
            // opaque.
            quint32 V[5] = {0, 0, 0, 0, 255};
            for (quint16 s = 0; s < Samples; ++s) {
                const size_t i = (size_t(x) * Samples + s) * (Bits / 8);
                if (Bits == 8) {
                    V[s] = Row[i];
                } else {
                    quint16 Wide = 0;
                    std::memcpy(&Wide, &Row[i], 2);  // libtiff hands samples in host order
                    // Maps the 16-bit range evenly onto 8 bits: 65535 gives 255, and 257 gives 1.
                    V[s] = (quint32(Wide) + 128) / 257;
                }
            }
            // Ink is turned into light, and black dims all three channels. Inks 0, 128, 255 with
            // no black give red 255, green 127, blue 0; full black makes K 0 and the pixel black.
            const quint32 K = 255 - V[3];
            quint32 Rgb[3] = {Scale255(255 - V[0], K), Scale255(255 - V[1], K), Scale255(255 - V[2], K)};
            const quint32 A = V[4];
            if (Premultiplied && A < 255)
                for (quint32& c : Rgb)
                    c = Scale255(A, c);
            uchar* P = Dest + qint64(x) * 4;
            P[0] = uchar(Rgb[2]);
            P[1] = uchar(Rgb[1]);
            P[2] = uchar(Rgb[0]);
            P[3] = uchar(A);
        }
    }
    return true;
}

// Everything libtiff's RGBA reader handles; its pixels come premultiplied.
bool DecodeRGBA(TIFF* Tif, THtBitmapData& Result, bool Premultiplied)
{
    // libtiff writes straight into the bitmap, which relies on its rows lying top-down and without
    // gaps from scanline 0, four bytes a pixel.
    auto* Raster = reinterpret_cast<quint32*>(Result.GetScanLine(0));
    // The final 0 lets libtiff carry on after a read error in the pixel data instead of stopping.
    if (!TIFFReadRGBAImageOriented(Tif, quint32(Result.Width()), quint32(Result.Height()), Raster, ORIENTATION_TOPLEFT,
                                   0))
        return false;
    const qint64 Count = qint64(Result.Width()) * Result.Height();
    for (qint64 i = 0; i < Count; ++i) {
        // The whole pixel is fetched first because its four bytes are overwritten in place below.
        const quint32 Abgr = Raster[i];
        quint32 R = TIFFGetR(Abgr), G = TIFFGetG(Abgr), B = TIFFGetB(Abgr);
        const quint32 A = TIFFGetA(Abgr);
        // Divides the alpha out again: 50 at alpha 128 becomes 12814 / 128 = 100. Alpha 0 is left
        // out to avoid dividing by zero, and the cap at 255 catches colours larger than their
        // alpha.
        if (!Premultiplied && A > 0 && A < 255) {
            R = std::min<quint32>(255, (R * 255 + A / 2) / A);
            G = std::min<quint32>(255, (G * 255 + A / 2) / A);
            B = std::min<quint32>(255, (B * 255 + A / 2) / A);
        }
        auto* P = reinterpret_cast<uchar*>(Raster + i);
        P[0] = uchar(B);
        P[1] = uchar(G);
        P[2] = uchar(R);
        P[3] = uchar(A);
    }
    return true;
}

// The most raw bytes one stored byte can give under a compression: blank
// fax rows take one bit each, and codecs without a known bound get a
// generous one, so a few stored bytes never claim a page of pixels.
quint64 BestPackingRatio(quint16 Compression, quint32 Width)
{
    switch (Compression) {
    case COMPRESSION_NONE: return 1;
    // Two stored bytes can repeat one byte up to 128 times.
    case COMPRESSION_PACKBITS: return 64;
    case COMPRESSION_CCITTRLE:
    case COMPRESSION_CCITTRLEW:
    case COMPRESSION_CCITTFAX3:
    // One byte can hold eight blank rows, about Width bytes of raw data; the extra 8 covers rows
    // rounded up to whole bytes. At width 1700 a row takes 213 bytes, eight rows 1704, and the
    // bound is 1708.
    case COMPRESSION_CCITTFAX4: return quint64(Width) + 8;
    case COMPRESSION_LZW:
    case COMPRESSION_DEFLATE:
    case COMPRESSION_ADOBE_DEFLATE: return 2048;
    default: return 1 << 16;
    }
}

// Whether the stored strips or tiles can hold the raw samples of the image.
bool DataCanHoldPixels(TIFF* Tif, quint32 W, quint32 H, quint16 Samples, quint16 Bits)
{
    quint16 Compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(Tif, TIFFTAG_COMPRESSION, &Compression);
    const quint32 Striles = TIFFIsTiled(Tif) ? TIFFNumberOfTiles(Tif) : TIFFNumberOfStrips(Tif);
    quint64 Stored = 0;
    for (quint32 i = 0; i < Striles; ++i)
        Stored += quint64(TIFFGetStrileByteCount(Tif, i));
    // 1000 x 1000 pixels of three 8-bit samples are 3000000 raw bytes: uncompressed data must
    // store all of them, deflate at least 1464. Zero samples or bits count as 1, so such a header
    // does not bring the requirement down to nothing.
    const quint64 RawBits = quint64(W) * H * std::max<quint16>(Samples, 1) * std::max<quint16>(Bits, 1);
    const quint64 RawBytes = RawBits / 8;
    return Stored >= RawBytes / BestPackingRatio(Compression, W);
}

bool AllAlphaOpaque(const THtBitmapData& Bitmap)
{
    for (qint32 y = 0; y < Bitmap.Height(); ++y) {
        const uchar* Row = Bitmap.ScanLine(y);
        for (qint32 x = 0; x < Bitmap.Width(); ++x)
            if (Row[qint64(x) * 4 + 3] != 255)
                return false;
    }
    return true;
}

std::unique_ptr<THtBitmapData> Decode(TIFF* Tif, bool Premultiplied)
{
    quint32 W = 0;
    quint32 H = 0;
    quint16 Samples = 1;
    quint16 Bits = 1;
    TIFFGetField(Tif, TIFFTAG_IMAGEWIDTH, &W);
    TIFFGetField(Tif, TIFFTAG_IMAGELENGTH, &H);
    TIFFGetFieldDefaulted(Tif, TIFFTAG_SAMPLESPERPIXEL, &Samples);
    TIFFGetFieldDefaulted(Tif, TIFFTAG_BITSPERSAMPLE, &Bits);
    // W and H stay 0 when their tags are missing, which is refused here. The product is taken in
    // 64 bits because two 32-bit sides can overflow 32.
    if (W == 0 || H == 0 || quint64(W) * H > quint64(MaxTiffPixels))
        return nullptr;
    if (!DataCanHoldPixels(Tif, W, H, Samples, Bits))
        return nullptr;
    // CMYK is tested first, so layouts the reader above handles never depend on libtiff's RGBA
    // check.
    const bool CMYK = IsContiguousCMYK(Tif, Samples, Bits);
    // Layouts libtiff cannot convert are refused before the pixels are allocated.
    char Message[1024];
    if (!CMYK && !TIFFRGBAImageOK(Tif, Message))
        return nullptr;
    auto Result = std::make_unique<THtBitmapData>(qint32(W), qint32(H), 32);
    const bool Done =
        CMYK ? DecodeCMYK(Tif, *Result, Samples, Bits, Premultiplied) : DecodeRGBA(Tif, *Result, Premultiplied);
    return Done ? std::move(Result) : nullptr;
}

}  // namespace

std::unique_ptr<THtBitmapData> DecodeTiffGP(const QByteArray& Data, bool Premultiplied, bool& AllOpaque)
{
    AllOpaque = false;
    // Data that is too short or not TIFF at all returns without being counted as a failure.
    if (Data.size() <= 15 || !THtImage::IsTIFF(Data))
        return nullptr;
    std::unique_ptr<THtBitmapData> Result;
    TMemoryFile File{Data};
    if (TIFF* Tif = OpenTiff(File)) {
        // An exception, such as a failed allocation, is caught here so that TIFFClose still runs.
        try {
            Result = Decode(Tif, Premultiplied);
        } catch (const std::exception&) {
            Result.reset();
        }
        TIFFClose(Tif);
    }
    if (!Result) {
        Failures.fetch_add(1);
        return nullptr;
    }
    AllOpaque = AllAlphaOpaque(*Result);
    return Result;
}

std::vector<std::unique_ptr<THtBitmapData>> DecodeTiffPages(const QByteArray& Data, int MaxPages)
{
    std::vector<std::unique_ptr<THtBitmapData>> Pages;
    if (Data.size() <= 15 || !THtImage::IsTIFF(Data))
        return Pages;
    TMemoryFile File{Data};
    TIFF* Tif = OpenTiff(File);
    if (!Tif)
        return Pages;
    try {
        do {
            // Pages come with colours not multiplied by alpha.
            std::unique_ptr<THtBitmapData> Page = Decode(Tif, false);
            if (!Page) {
                // All or nothing: one page that does not decode discards those before it, so
                // callers never get a partial document.
                Pages.clear();
                break;
            }
            Pages.push_back(std::move(Page));
        } while (int(Pages.size()) < MaxPages && TIFFReadDirectory(Tif));
    } catch (const std::exception&) {
        Pages.clear();
    }
    TIFFClose(Tif);
    return Pages;
}

quint32 TiffDecodeFailures()
{
    return Failures.load();
}

quint32 ResetTiffDecodeFailures()
{
    // Reads and clears in one atomic step, so a failure counted by another thread in between is
    // not lost.
    return Failures.exchange(0);
}
