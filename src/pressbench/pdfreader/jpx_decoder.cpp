/*
 * Turns a JPEG 2000 file or bare codestream in memory into interleaved 8-bit samples with
 * OpenJPEG. DecodeJPXImage bounds the tile grid from the raw bytes, lets the library read the
 * header through callbacks that share one TMemoryInput, checks the claimed sizes, decodes, checks
 * again and rescales each sample. The order matters: a check has to come before the step that
 * allocates or divides by the numbers it covers. A failure the library reports gives false, while
 * a header that fails a check throws.
 */
#include "pressbench/pdfreader/jpx_decoder.h"

#include "pressbench/office/base/office_exceptions.h"
#include "pressbench/pdfreader/pdf_limits.h"

#include <openjpeg.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// The data as an OpenJPEG input stream.
struct TMemoryInput
{
    // A reference, so the array must outlive the stream that reads from it.
    const QByteArray& Data;
    // The next byte to read. The three callbacks keep it between 0 and the data's size.
    qint64 Pos = 0;
};

OPJ_SIZE_T ReadInput(void* Buffer, OPJ_SIZE_T Bytes, void* User)
{
    auto& In = *static_cast<TMemoryInput*>(User);
    const qint64 Left = In.Data.size() - In.Pos;
    // OpenJPEG takes -1, not 0, for the end of the stream.
    if (Left <= 0)
        return OPJ_SIZE_T(-1);
    const qint64 Count = std::min<qint64>(Left, qint64(Bytes));
    std::memcpy(Buffer, In.Data.constData() + In.Pos, std::size_t(Count));
    In.Pos += Count;
    return OPJ_SIZE_T(Count);
}

OPJ_OFF_T SkipInput(OPJ_OFF_T Bytes, void* User)
{
    auto& In = *static_cast<TMemoryInput*>(User);
    // Clamped at both ends: at byte 90 of 100, a skip of 20 moves 10 and reports 10.
    const qint64 Target = std::clamp<qint64>(In.Pos + Bytes, 0, In.Data.size());
    const qint64 Moved = Target - In.Pos;
    In.Pos = Target;
    return Moved;
}

OPJ_BOOL SeekInput(OPJ_OFF_T Pos, void* User)
{
    auto& In = *static_cast<TMemoryInput*>(User);
    // The position just past the last byte is allowed; the next read there reports the end. A
    // refused seek leaves Pos where it was.
    if (Pos < 0 || Pos > In.Data.size())
        return OPJ_FALSE;
    In.Pos = Pos;
    return OPJ_TRUE;
}

// Drops the library's messages; failures are seen from its return values.
void Quiet(const char*, void*)
{}

struct TCodecFree
{
    void operator()(opj_codec_t* Codec) const { opj_destroy_codec(Codec); }
};
struct TStreamFree
{
    void operator()(opj_stream_t* Stream) const { opj_stream_destroy(Stream); }
};
struct TImageFree
{
    void operator()(opj_image_t* Image) const { opj_image_destroy(Image); }
};

bool IsJP2File(const QByteArray& Data)
{
    // The length is given because the signature starts with zero bytes, at which a plain C string
    // would end.
    return Data.startsWith(QByteArray("\x00\x00\x00\x0CjP  \r\n\x87\n", 12));
}

[[noreturn]] void TooLarge()
{
    throw EHtOfficeFileCorrupted(QStringLiteral("The image is too large"));
}

// The claims of the header, before the decoder allocates for them.
void CheckClaims(const opj_image_t& Image)
{
    const TPDFReaderLimits& Limits = PDFReaderLimits();
    // Widened before subtracting: the 32-bit unsigned sides would wrap for a reversed range
    // instead of turning negative.
    const qint64 Width = qint64(Image.x1) - Image.x0, Height = qint64(Image.y1) - Image.y0;
    if (Width <= 0 || Height <= 0 || Image.numcomps == 0 || Image.numcomps > 5 || !Image.comps)
        throw EHtOfficeFileCorrupted(QStringLiteral("Incorrect JPEG 2000 image"));
    // The sides first: two of 32 bits overflow their product.
    if (Width > Limits.MaxImagePixels || Height > Limits.MaxImagePixels || Width * Height > Limits.MaxImagePixels
        || Width * Height * Image.numcomps > Limits.MaxJPXSamples)
        TooLarge();
    for (OPJ_UINT32 i = 0; i < Image.numcomps; ++i) {
        const opj_image_comp_t& C = Image.comps[i];
        // Sample divides by dx, dy and a maximum derived from prec, which would be 0 for a
        // precision of 0.
        if (C.dx == 0 || C.dy == 0 || C.prec == 0 || C.prec > 16)
            throw EHtOfficeFileCorrupted(QStringLiteral("Incorrect JPEG 2000 image"));
    }
}

quint32 BigEndian32(const char* P)
{
    // Each byte goes through quint8 first: a signed char of 0xFF would widen to -1 and set all
    // higher bits.
    return quint32(quint8(P[0])) << 24 | quint32(quint8(P[1])) << 16 | quint32(quint8(P[2])) << 8 | quint8(P[3]);
}

// The tile grid of the codestream's SIZ segment: the decoder sets up every
// tile while it reads the header, before the image's size can be checked.
void CheckTiles(const QByteArray& Data)
{
    // Searched for, since boxes precede the codestream in a JP2 file. Data without the segment, or
    // cut off inside it, is left to the decoder.
    const qsizetype At = Data.indexOf(QByteArray("\xFF\x4F\xFF\x51", 4));
    if (At < 0 || At + 4 + 38 > Data.size())
        return;
    const char* Siz = Data.constData() + At + 4;
    const qint64 Width = BigEndian32(Siz + 4), Height = BigEndian32(Siz + 8);
    const qint64 TileWidth = BigEndian32(Siz + 20), TileHeight = BigEndian32(Siz + 24);
    const qint64 TileX = BigEndian32(Siz + 28), TileY = BigEndian32(Siz + 32);
    if (TileWidth == 0 || TileHeight == 0 || TileX > Width || TileY > Height)
        return;  // the decoder refuses these itself
    // Each side is checked before the product, which 32-bit sides of one
    // pixel per tile would overflow.
    const qint64 Columns = (Width - TileX + TileWidth - 1) / TileWidth;
    // Both divisions round up, as a partial tile at the edge counts: height 1000, offset 0 and
    // tiles of 256 give (1000 + 255) / 256 = 4 rows.
    const qint64 Rows = (Height - TileY + TileHeight - 1) / TileHeight;
    const qint64 Limit = PDFReaderLimits().MaxJPXTiles;
    if (Columns > Limit || Rows > Limit || Columns * Rows > Limit)
        TooLarge();
}

quint8 Sample(const opj_image_comp_t& C, qint64 X, qint64 Y)
{
    // A subsampled component repeats its samples. With dx 2 and w 3, X 5 reads column 2, and X 6
    // would give 3 and is held at 2.
    const qint64 CX = std::min<qint64>(X / C.dx, qint64(C.w) - 1), CY = std::min<qint64>(Y / C.dy, qint64(C.h) - 1);
    qint64 V = C.data[CY * C.w + CX];
    // Signed samples move up by half the range, so -128 becomes 0 at 8 bits.
    if (C.sgnd)
        V += qint64(1) << (C.prec - 1);
    const qint64 Max = (qint64(1) << C.prec) - 1;
    // Any precision is stretched to 0..255: a 4-bit 9 gives 9 * 255 / 15 = 153.
    return quint8(std::clamp<qint64>(V, 0, Max) * 255 / Max);
}

}  // namespace

bool DecodeJPXImage(const QByteArray& Data, TJPXImage& Image)
{
    Image = TJPXImage();
    if (Data.size() < 12)
        return false;
    CheckTiles(Data);
    std::unique_ptr<opj_codec_t, TCodecFree> Codec(
        opj_create_decompress(IsJP2File(Data) ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K));
    if (!Codec)
        return false;
    opj_set_error_handler(Codec.get(), Quiet, nullptr);
    opj_set_warning_handler(Codec.get(), Quiet, nullptr);
    opj_set_info_handler(Codec.get(), Quiet, nullptr);
    opj_dparameters_t Parameters;
    opj_set_default_decoder_parameters(&Parameters);
    if (!opj_setup_decoder(Codec.get(), &Parameters))
        return false;

    // Declared before Stream, so it is destroyed after it. The null passed below as the free
    // function keeps the library from freeing this local.
    TMemoryInput Input{Data};
    std::unique_ptr<opj_stream_t, TStreamFree> Stream(opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_TRUE));
    if (!Stream)
        return false;
    opj_stream_set_user_data(Stream.get(), &Input, nullptr);
    opj_stream_set_user_data_length(Stream.get(), OPJ_UINT64(Data.size()));
    opj_stream_set_read_function(Stream.get(), ReadInput);
    opj_stream_set_skip_function(Stream.get(), SkipInput);
    opj_stream_set_seek_function(Stream.get(), SeekInput);

    opj_image_t* Header = nullptr;
    if (!opj_read_header(Stream.get(), Codec.get(), &Header))
        return false;
    // Owned before the check, so that a throw from CheckClaims still frees the image.
    std::unique_ptr<opj_image_t, TImageFree> Decoded(Header);
    CheckClaims(*Decoded);
    if (!opj_decode(Codec.get(), Stream.get(), Decoded.get()) || !opj_end_decompress(Codec.get(), Stream.get()))
        return false;
    // The decoded size may differ from the header's; the buffers must hold it.
    CheckClaims(*Decoded);
    const opj_image_t& I = *Decoded;
    // Sample reads data unchecked and uses w - 1 and h - 1 as the last indexes, which would be -1
    // for an empty component.
    for (OPJ_UINT32 i = 0; i < I.numcomps; ++i)
        if (!I.comps[i].data || I.comps[i].w == 0 || I.comps[i].h == 0)
            return false;
    const qint64 Width = qint64(I.x1) - I.x0, Height = qint64(I.y1) - I.y0;
    const int Components = int(I.numcomps);
    Image.Samples.resize(Width * Height * Components);
    auto* Out = reinterpret_cast<quint8*>(Image.Samples.data());
    for (qint64 Y = 0; Y < Height; ++Y)
        for (qint64 X = 0; X < Width; ++X)
            for (int c = 0; c < Components; ++c)
                *Out++ = Sample(I.comps[c], X, Y);
    Image.Width = int(Width);
    Image.Height = int(Height);
    Image.Components = Components;
    return true;
}
