#include "snippetry/tasks/metafile_format.h"

#include "platform/image/picture_formats.h"
#include "platform/image/picture_kinds.h"
#include "platform/metafile/mf_file.h"
#include "platform/metafile/mf_player.h"
#include "snippetry/foundation/utility_routines.h"

#include <QIODevice>
#include <QImage>
#include <QPainter>
#include <QtEndian>

#include <zlib.h>

int MetafileMaxSize = 8000;

namespace {

constexpr quint32 EmfSignature = 0x464D4520;  // " EMF"
constexpr quint32 PlaceableKey = 0x9AC6CDD7;
constexpr quint32 EmrComment = 70;
constexpr quint32 EmfPlusSignature = 0x2B464D45;  // "EMF+"
constexpr int ScreenDpi = 96;

quint32 Dword(const QByteArray& Data, qsizetype Offset)
{
    return qFromLittleEndian<quint32>(Data.constData() + Offset);
}

quint16 Word(const QByteArray& Data, qsizetype Offset)
{
    return qFromLittleEndian<quint16>(Data.constData() + Offset);
}

// Length of the gzip header at the start of Data, or -1 when malformed.
qsizetype GzipHeaderLength(const QByteArray& Data)
{
    if (Data.size() < 10 || quint8(Data[0]) != 0x1F || quint8(Data[1]) != 0x8B || Data[2] != 8)
        return -1;
    const quint8 Flags = quint8(Data[3]);
    qsizetype Pos = 10;
    if (Flags & 4) {  // extra field
        if (Pos + 2 > Data.size())
            return -1;
        Pos += 2 + Word(Data, Pos);
    }
    for (const quint8 Text : {quint8(8), quint8(16)})  // name, comment
        if (Flags & Text) {
            const qsizetype End = Data.indexOf('\0', Pos);
            if (End < 0)
                return -1;
            Pos = End + 1;
        }
    if (Flags & 2)  // header CRC
        Pos += 2;
    return Pos <= Data.size() ? Pos : -1;
}

bool IsEmfPlus(const TMetafile& Metafile)
{
    for (const TMetafileRecord& Record : Metafile.Records())
        if (Record.Type == EmrComment && Record.Bytes.size() >= 16 && Dword(Record.Bytes, 12) == EmfPlusSignature)
            return true;
    return false;
}

QImage Draw(const TMetafile& Metafile, const TMetafileDrawing& Plan)
{
    CheckPictureSize(Plan.Drawn);
    QImage Drawing(Plan.Drawn, QImage::Format_ARGB32);
    Drawing.fill(IsEmfPlus(Metafile) ? 0xFFFFFFFF : 0x00FFFFFF);
    {
        QPainter Painter(&Drawing);
        TMetafilePlayer::Play(Metafile, Painter, QRectF(QPointF(), QSizeF(Plan.Drawn)));
    }
    // over a white background, as 24-bit RGB
    QImage Result(Plan.Drawn, QImage::Format_RGB888);
    Result.fill(Qt::white);
    {
        QPainter Painter(&Result);
        Painter.drawImage(0, 0, Drawing);
    }
    if (Plan.Quick || Plan.Drawn == Plan.Fitted)
        return Result;
    return Result.scaled(Plan.Fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

QByteArray InflateGzip(const QByteArray& Data, qsizetype Limit)
{
    const qsizetype Header = GzipHeaderLength(Data);
    if (Header < 0)
        throw EMetafileError(QStringLiteral("Invalid gzip data"));
    z_stream Stream{};
    if (inflateInit2(&Stream, -MAX_WBITS) != Z_OK)
        throw EMetafileError(QStringLiteral("Can not inflate"));
    Stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Data.constData() + Header));
    Stream.avail_in = uInt(Data.size() - Header);
    QByteArray Result;
    char Piece[4096];
    int Status = Z_OK;
    while (Status == Z_OK) {
        Stream.next_out = reinterpret_cast<Bytef*>(Piece);
        Stream.avail_out = sizeof(Piece);
        Status = inflate(&Stream, Z_NO_FLUSH);
        const qsizetype Produced = qsizetype(sizeof(Piece) - Stream.avail_out);
        if (Result.size() + Produced > Limit) {
            inflateEnd(&Stream);
            throw EMetafileError(QStringLiteral("Compressed metafile too large"));
        }
        Result.append(Piece, Produced);
        if (Status == Z_BUF_ERROR && Stream.avail_in == 0)
            break;  // truncated: what came out is used
    }
    inflateEnd(&Stream);
    if (Status != Z_STREAM_END && Status != Z_BUF_ERROR)
        throw EMetafileError(QStringLiteral("Invalid gzip data"));
    return Result;
}

bool MetafileProbe(QIODevice& Stream)
{
    const QByteArray Head = Stream.peek(109);
    if (Head.size() > 108 && Dword(Head, 0) == 1 && Dword(Head, 40) == EmfSignature)
        return true;
    if (Head.size() < 22 || Dword(Head, 0) != PlaceableKey)
        return false;
    quint16 Sum = 0;
    for (int I = 0; I < 10; ++I)
        Sum ^= Word(Head, I * 2);
    return Sum == Word(Head, 20);
}

TMetafileDrawing PlanMetafileDrawing(const QSize& Size, int MaxSize, bool Thumbnail)
{
    TRect Box{};
    FitRectCentered(false, false, Box, Size.height(), Size.width(), MaxSize, MaxSize);
    TMetafileDrawing Plan;
    Plan.Fitted = QSize(Box.Right - Box.Left, Box.Bottom - Box.Top);
    const int Half = MaxSize / 2;
    Plan.Quick = Thumbnail || Plan.Fitted.width() > Half || Plan.Fitted.height() > Half;
    const QSize Four = Plan.Fitted * 4;
    Plan.Drawn = Plan.Quick || Four.width() > MaxSize || Four.height() > MaxSize ? Plan.Fitted : Four;
    return Plan;
}

void MetafileRead(QIODevice& Stream, QImage& Bitmap, TPictureReadParams& Params, bool ParamsOnly)
{
    QByteArray Data = Stream.readAll();
    if (Data.startsWith("\x1F\x8B\x08"))
        Data = InflateGzip(Data, MaxInflatedMetafile);
    const TMetafile Metafile = TMetafile::FromBytes(Data);
    const QSize Size = Metafile.Size();
    Params.DpiX = ScreenDpi;
    Params.DpiY = ScreenDpi;
    Params.Width = Size.width();
    Params.Height = Size.height();
    Params.BitsPerSample = 8;
    Params.SamplesPerPixel = 3;
    if (ParamsOnly)
        return;
    if (Size.isEmpty())
        throw EMetafileError(QStringLiteral("Metafile without size"));
    const TMetafileDrawing Plan = PlanMetafileDrawing(Size, MetafileMaxSize, Params.IsThumbnail);
    Bitmap = Draw(Metafile, Plan);
    Params.IsThumbnail = Plan.Quick;
}

void RegisterMetafileFormat()
{
    PictureFormats().Remove(pkWMF);
    PictureFormats().Remove(pkEMF);
    PictureFormats().Register({MetafileFileType, QStringLiteral("Windows Metafile"), QStringLiteral("emf;wmf;emz;wmz"),
                               &MetafileRead, &MetafileProbe});
}
