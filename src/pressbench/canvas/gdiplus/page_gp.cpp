/*
 * Records a page's drawing through a painter held open on a QPicture, and later patches the
 * recorded bytes. Create opens the recording and Finish closes it; whatever hands out or edits the
 * picture calls Finish first, because the stream is complete only then. The page count is put in
 * by walking the serialised records, so the replacement must keep the length of the placeholder
 * and the checksum must be renewed.
 */
#include "pressbench/canvas/gdiplus/page_gp.h"

#include "platform/graphics/gfx_target.h"
#include "pressbench/canvas/gdiplus/image_gp.h"

#include <QPainter>
#include <QStringEncoder>

#include <algorithm>
#include <cstring>

namespace {

// The picture stream: "QPIC", a checksum of everything after it, the format
// version, the begin record (bounding rectangle and record count), then
// records of a command byte, a length (255: a 32-bit length follows) and
// the data. Numbers are big-endian, strings UTF-16 big-endian.
constexpr qsizetype ChecksumOffset = 4;
// The checksum fills bytes 4 and 5 and does not cover itself.
constexpr qsizetype ChecksummedFrom = 6;
// 4 bytes of signature, 2 of checksum, 4 of version, then the begin record: 2 for command and
// length, 16 for the rectangle and 4 for the record count, 32 in all.
constexpr qsizetype FirstRecord = 32;
// Equals the length of PageCountPlaceholder, so both encode to 10 bytes and no record length
// changes.
constexpr int PageCountWidth = 5;

quint32 BigEndian32(const QByteArray& Bytes, qsizetype Pos)
{
    quint32 Value = 0;
    for (int i = 0; i < 4; ++i)
        Value = (Value << 8) | quint8(Bytes[Pos + i]);
    return Value;
}

QByteArray Utf16BigEndian(QStringView Text)
{
    return QStringEncoder(QStringEncoder::Utf16BE).encode(Text);
}

// Overwrites the first Needle of every record's data with Replacement (of
// the same length); answers the number of records changed.
qint32 ReplaceInRecords(QByteArray& Bytes, const QByteArray& Needle, const QByteArray& Replacement)
{
    qint32 Changed = 0;
    qsizetype Pos = FirstRecord;
    while (Pos + 2 <= Bytes.size()) {
        qint64 Length = quint8(Bytes[Pos + 1]);
        Pos += 2;
        if (Length == 255) {
            if (Pos + 4 > Bytes.size())
                break;
            Length = BigEndian32(Bytes, Pos);
            Pos += 4;
        }
        const qsizetype End = qsizetype(std::min<qint64>(Pos + Length, Bytes.size()));
        // The search runs on to the end of the stream, so a hit beyond End belongs to a later
        // record and is left until the walk gets there.
        const qsizetype Found = Bytes.indexOf(Needle, Pos);
        if (Found >= 0 && Found + Needle.size() <= End) {
            std::memcpy(Bytes.data() + Found, Replacement.constData(), size_t(Replacement.size()));
            ++Changed;
        }
        Pos = End;
    }
    return Changed;
}

}  // namespace

THtPageGP::THtPageGP() = default;

THtPageGP::~THtPageGP()
{
    Finish();
}

THtPage& THtPageGP::Create(float AWidthMM, float AHeightMM, qint32 ANumber, qint32 ADPI)
{
    THtPage::Create(AWidthMM, AHeightMM, ANumber, ADPI);
    // A repeated Create must close the earlier recording before FMeta, the device its painter
    // draws on, is replaced.
    Finish();
    FMeta = QPicture();
    FPainter = std::make_unique<QPainter>(&FMeta);
    FMetaCanvas = std::make_unique<TGfxPainterTarget>(*FPainter);
    return *this;
}

TGfxTarget* THtPageGP::MetaCanvas() const
{
    return FMetaCanvas.get();
}

void THtPageGP::Finish()
{
    if (!FPainter)
        return;
    // The target draws through the painter and therefore goes first. Ending the painter completes
    // the stream, after which the page rectangle replaces the extent of what was drawn.
    FMetaCanvas.reset();
    FPainter->end();
    FPainter.reset();
    FMeta.setBoundingRect(QRect(0, 0, WidthPx, HeightPx));
}

const QPicture& THtPageGP::AsMetaFile()
{
    Finish();
    return FMeta;
}

std::unique_ptr<THtImage> THtPageGP::AsImage(qint32 /*AWidth*/, qint32 /*DPI*/)
{
    auto Image = std::make_unique<THtImageGP>();
    Image->LoadFromPicture(AsMetaFile());
    return Image;
}

QByteArray THtPageGP::AsMetaFileBytes()
{
    Finish();
    return QByteArray(FMeta.data(), qsizetype(FMeta.size()));
}

qint32 THtPageGP::ReplacePageCount(qint32 Count)
{
    Finish();
    // 12 becomes "12" and three spaces; 100000 has six characters and would not fit, so nothing is
    // changed.
    const QString Text = QString::number(Count).leftJustified(PageCountWidth, u' ');
    if (Count < 0 || Text.size() > PageCountWidth || FMeta.size() < FirstRecord)
        return 0;
    QByteArray Bytes(FMeta.data(), qsizetype(FMeta.size()));
    const qint32 Changed =
        ReplaceInRecords(Bytes, Utf16BigEndian(QStringView(PageCountPlaceholder)), Utf16BigEndian(Text));
    if (Changed == 0)
        return 0;
    // QPicture refuses to play data whose checksum does not match, so it is computed again over
    // the patched bytes and stored high byte first.
    const quint16 Sum = qChecksum(QByteArrayView(Bytes).sliced(ChecksummedFrom));
    Bytes[ChecksumOffset] = char(Sum >> 8);
    Bytes[ChecksumOffset + 1] = char(Sum & 0xFF);
    FMeta.setData(Bytes.constData(), uint(Bytes.size()));
    FMeta.setBoundingRect(QRect(0, 0, WidthPx, HeightPx));
    return Changed;
}
