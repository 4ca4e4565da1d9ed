/*
 * Collects an enhanced metafile in a byte array. The constructor writes the header record; the
 * drawing methods then have libuemf allocate their records and hand them to Add, which checks the
 * size limit, appends the bytes and frees the block. Pens and brushes get slot numbers from
 * TakeSlot, which SelectObject and DeleteObject refer to later. Finish adds the end record and
 * only then writes the byte, record and handle counts into the header, since they are not known
 * earlier. After Finish, Add throws.
 */
#include "platform/metafile/mf_writer.h"

#include <uemf.h>

#include <QBuffer>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

constexpr double HundredthMMPerInch = 2540;
constexpr quint32 MaxSlots = 65535;  // the header counts handles in 16 bits

// Rounds to the nearest integer, halves away from zero, and clamps to the qint32 range: 2.5 gives
// 3 and 1e12 gives 2147483647. NaN and infinities give 0; they are sorted out first because clamp
// does not catch NaN and converting it to an integer is undefined.
qint32 Clamp32(double V)
{
    if (!std::isfinite(V))
        return 0;
    return qint32(std::clamp(std::round(V), double(std::numeric_limits<qint32>::min()),
                             double(std::numeric_limits<qint32>::max())));
}

U_POINTL PointL(const QPointF& P)
{
    return U_POINTL{Clamp32(P.x()), Clamp32(P.y())};
}

U_RECTL RectL(const QRectF& R)
{
    return rectl_set(PointL(R.topLeft()), PointL(R.bottomRight()));
}

// The record's colour has no alpha, so a translucent colour is written as an opaque one.
U_COLORREF ColorRef(const QColor& C)
{
    return U_RGB(C.red(), C.green(), C.blue());
}

// Qt's hatch patterns and the platform's.
bool HatchOf(Qt::BrushStyle Style, int32_t& Hatch)
{
    switch (Style) {
    case Qt::HorPattern: Hatch = U_HS_HORIZONTAL; return true;
    case Qt::VerPattern: Hatch = U_HS_VERTICAL; return true;
    case Qt::FDiagPattern: Hatch = U_HS_FDIAGONAL; return true;
    case Qt::BDiagPattern: Hatch = U_HS_BDIAGONAL; return true;
    case Qt::CrossPattern: Hatch = U_HS_CROSS; return true;
    case Qt::DiagCrossPattern: Hatch = U_HS_DIAGCROSS; return true;
    // Solid, dense, gradient and texture styles end here. Hatch is left as it was and CreateBrush
    // falls back to a solid brush.
    default: return false;
    }
}

uint32_t PenStyleBits(const QPen& Pen)
{
    uint32_t Bits = 0;
    switch (Pen.capStyle()) {
    case Qt::FlatCap: Bits |= U_PS_ENDCAP_FLAT; break;
    case Qt::SquareCap: Bits |= U_PS_ENDCAP_SQUARE; break;
    default: Bits |= U_PS_ENDCAP_ROUND; break;
    }
    switch (Pen.joinStyle()) {
    case Qt::BevelJoin: Bits |= U_PS_JOIN_BEVEL; break;
    case Qt::RoundJoin: Bits |= U_PS_JOIN_ROUND; break;
    // Takes both of Qt's miter joins, MiterJoin and SvgMiterJoin.
    default: Bits |= U_PS_JOIN_MITER; break;
    }
    return Bits;
}

// The BITMAPINFO and bits of Src of Image: 24-bit bottom-up rows, or a PNG
// file when the pixels carry alpha.
struct TDib
{
    U_BITMAPINFOHEADER Header{};
    QByteArray Bits;
};

// The choice goes by the image's format, not by its pixels: an ARGB32 image that is opaque
// everywhere is still written as PNG.
TDib MakeDib(const QImage& Source)
{
    TDib D;
    if (Source.hasAlphaChannel()) {
        QBuffer Buffer(&D.Bits);
        Buffer.open(QIODevice::WriteOnly);
        Source.save(&Buffer, "PNG");
        // Made after the save, because it needs the length of the PNG data. The bit depth is 0, as
        // the PNG data states its own.
        D.Header = bitmapinfoheader_set(Source.width(), Source.height(), 1, 0, U_BI_PNG, uint32_t(D.Bits.size()), 3780,
                                        3780, 0, 0);
        return D;
    }
    const QImage Rgb = Source.convertToFormat(QImage::Format_RGB888);
    // A width of 3 gives 9 bytes of pixels, padded to 12. The padding bytes stay zero from the
    // fill below.
    const qsizetype Row = (qsizetype(Rgb.width()) * 3 + 3) & ~qsizetype(3);
    D.Bits = QByteArray(Row * Rgb.height(), '\0');
    for (int Y = 0; Y < Rgb.height(); ++Y) {
        const uchar* In = Rgb.constScanLine(Y);
        char* Out = D.Bits.data() + Row * (Rgb.height() - 1 - Y);
        for (int X = 0; X < Rgb.width(); ++X) {
            Out[X * 3] = char(In[X * 3 + 2]);
            Out[X * 3 + 1] = char(In[X * 3 + 1]);
            Out[X * 3 + 2] = char(In[X * 3]);
        }
    }
    D.Header =
        bitmapinfoheader_set(Rgb.width(), Rgb.height(), 1, 24, U_BI_RGB, uint32_t(D.Bits.size()), 3780, 3780, 0, 0);
    return D;
}

}  // namespace

// The bytes written so far and the counts that Finish puts into the header. MaxSlot does not go
// down when an object is deleted, since the header needs the highest slot used, not the number of
// live objects.
struct TEmfWriter::TTrack
{
    QByteArray Data;
    quint32 Records = 0;
    quint32 MaxSlot = 0;
};

TEmfWriter::TEmfWriter(QSize Size, double Dpi) : FTrack(std::make_unique<TTrack>()), FSize(Size)
{
    // The Dpi test is a negated range so that NaN, for which both comparisons are false, is
    // refused too.
    if (Size.isEmpty() || !(Dpi >= 1 && Dpi <= 10000))
        throw EMetafileError("Invalid metafile size");
    // Bounds include their last pixel, so a width of 96 ends at 95. The frame is a length: 96
    // pixels at 96 dpi are 96 * 2540 / 96 = 2540, one inch in 0.01 mm.
    const U_RECTL Bounds = rectl_set(U_POINTL{0, 0}, U_POINTL{Size.width() - 1, Size.height() - 1});
    const U_RECTL Frame = rectl_set(U_POINTL{0, 0}, U_POINTL{Clamp32(Size.width() * HundredthMMPerInch / Dpi),
                                                             Clamp32(Size.height() * HundredthMMPerInch / Dpi)});
    // A reference device of Dpi: ten inches in 254 mm.
    const qint32 Ten = Clamp32(Dpi * 10);
    // Has to be the first record, because Finish writes its counts at fixed offsets from the start
    // of the data.
    Add(U_EMRHEADER_set(Bounds, Frame, nullptr, 0, nullptr, sizel_set(Ten, Ten), sizel_set(254, 254), 0));
}

TEmfWriter::~TEmfWriter() = default;

// Takes ownership of Record, a block from malloc or calloc, and frees it on success as well as
// when the limit is hit. Null stands for a failed allocation, so callers can pass a maker's result
// on without a test of their own.
void TEmfWriter::Add(char* Record)
{
    if (!Record)
        throw EMetafileError("The metafile record cannot be made");
    // Every EMF record starts with its type and its size in bytes; the size tells how much to
    // append.
    U_EMR Head;
    std::memcpy(&Head, Record, sizeof(Head));
    const qsizetype Size = qsizetype(Head.nSize);
    // The limit is tested before the append, so a refused record leaves the data and the count as
    // they were.
    if (FFinished || FTrack->Data.size() + Size > TMetafile::MaxBytes) {
        std::free(Record);
        throw EMetafileError("The metafile is too large");
    }
    FTrack->Data.append(Record, Size);
    ++FTrack->Records;
    std::free(Record);
}

qsizetype TEmfWriter::ByteCount() const
{
    return FTrack->Data.size();
}

void TEmfWriter::SaveDC()
{
    Add(U_EMRSAVEDC_set());
}

void TEmfWriter::RestoreDC(qint32 Which)
{
    Add(U_EMRRESTOREDC_set(Which));
}

void TEmfWriter::SetWorldTransform(const QTransform& M)
{
    Add(U_EMRSETWORLDTRANSFORM_set(
        xform_set(float(M.m11()), float(M.m12()), float(M.m21()), float(M.m22()), float(M.dx()), float(M.dy()))));
}

void TEmfWriter::SetPolyFillMode(Qt::FillRule Rule)
{
    Add(U_EMRSETPOLYFILLMODE_set(Rule == Qt::WindingFill ? U_WINDING : U_ALTERNATE));
}

void TEmfWriter::SetBkModeTransparent()
{
    Add(U_EMRSETBKMODE_set(U_TRANSPARENT));
}

// Answers the lowest free slot and marks it taken. Slots count from 1, because EMF keeps handle 0
// for the metafile itself. With slots 1 to 3 made and 2 deleted, the next call gives 2 again and
// MaxSlot stays 3.
quint32 TEmfWriter::TakeSlot()
{
    const auto Free = std::find(FSlots.begin(), FSlots.end(), false);
    if (Free != FSlots.end()) {
        *Free = true;
        return quint32(Free - FSlots.begin()) + 1;
    }
    if (FSlots.size() >= MaxSlots)
        throw EMetafileError("Too many metafile objects");
    FSlots.push_back(true);
    FTrack->MaxSlot = std::max(FTrack->MaxSlot, quint32(FSlots.size()));
    return quint32(FSlots.size());
}

// Builds an extended pen. Cap and join bits are set for geometric pens only; a cosmetic pen gets
// width 1 and no such bits.
quint32 TEmfWriter::CreatePen(const QPen& Pen)
{
    const bool Cosmetic = Pen.isCosmetic() || Pen.widthF() <= 0;
    const double Width = Cosmetic ? 1 : Pen.widthF();
    std::vector<U_STYLEENTRY> Entries;
    uint32_t Style = Cosmetic ? U_PS_COSMETIC : U_PS_GEOMETRIC | PenStyleBits(Pen);
    if (Pen.style() == Qt::NoPen)
        Style |= U_PS_NULL;
    else if (Pen.style() == Qt::SolidLine)
        Style |= U_PS_SOLID;
    else {
        Style |= U_PS_USERSTYLE;
        // Qt gives dashes in pen widths, the record wants lengths: a pattern of 4, 2 at width 3
        // becomes 12, 6. Entries after the sixteenth are dropped, and a negative length becomes 0
        // instead of wrapping to a huge unsigned value.
        for (qreal V : Pen.dashPattern().mid(0, 16))
            Entries.push_back(U_STYLEENTRY(std::max(0, Clamp32(V * Width))));
    }
    const quint32 Slot = TakeSlot();
    // The width is kept at 1 or more, so a geometric pen of 0.3 does not round to 0.
    PU_EXTLOGPEN Log = extlogpen_set(Style, uint32_t(std::max(1, Clamp32(Width))), U_BS_SOLID, ColorRef(Pen.color()), 0,
                                     U_NUM_STYLEENTRY(Entries.size()), Entries.empty() ? nullptr : Entries.data());
    char* Record = U_EMREXTCREATEPEN_set(Slot, nullptr, 0, nullptr, Log);
    // Freed before Add, which may throw; the record holds its own copy of the pen.
    std::free(Log);
    Add(Record);
    return Slot;
}

quint32 TEmfWriter::CreateBrush(const QBrush& Brush)
{
    int32_t Hatch = 0;
    U_LOGBRUSH Log;
    if (Brush.style() == Qt::NoBrush)
        Log = logbrush_set(U_BS_NULL, U_RGB(0, 0, 0), 0);
    else if (HatchOf(Brush.style(), Hatch))
        Log = logbrush_set(U_BS_HATCHED, ColorRef(Brush.color()), Hatch);
    else
        Log = logbrush_set(U_BS_SOLID, ColorRef(Brush.color()), 0);
    const quint32 Slot = TakeSlot();
    Add(U_EMRCREATEBRUSHINDIRECT_set(Slot, Log));
    return Slot;
}

void TEmfWriter::SelectObject(quint32 Slot)
{
    Add(U_EMRSELECTOBJECT_set(Slot));
}

void TEmfWriter::SelectStockObject(quint32 StockId)
{
    // Stock ids go into the same record as slots; their high bit tells them apart from slot
    // numbers.
    Add(U_EMRSELECTOBJECT_set(StockId));
}

// Slot 0, slots not yet made and slots already freed are ignored, so a second delete writes no
// record. The slot is given back only after the record is in; if Add throws, it stays taken.
void TEmfWriter::DeleteObject(quint32 Slot)
{
    if (Slot == 0 || Slot > FSlots.size() || !FSlots[Slot - 1])
        return;
    Add(U_EMRDELETEOBJECT_set(Slot));
    FSlots[Slot - 1] = false;
}

// Gathers neighbouring points of one kind in Run and writes them as one record when the kind
// changes or a figure ends. A rectangle, a move and four lines back to the start, becomes a move,
// one polyline record of four points and a close.
void TEmfWriter::Path(const QPainterPath& Path)
{
    Add(U_EMRBEGINPATH_set());
    std::vector<U_POINTL> Run;
    bool Curves = false;
    // One rectangle around all points, control points included, serves as the bounds of each line
    // and curve record.
    const U_RECTL Bounds = RectL(Path.controlPointRect());
    auto Flush = [&] {
        if (!Run.empty())
            Add(Curves ? U_EMRPOLYBEZIERTO_set(Bounds, uint32_t(Run.size()), Run.data())
                       : U_EMRPOLYLINETO_set(Bounds, uint32_t(Run.size()), Run.data()));
        Run.clear();
    };
    QPointF Start;
    for (int I = 0; I < Path.elementCount(); ++I) {
        const QPainterPath::Element E = Path.elementAt(I);
        switch (E.type) {
        case QPainterPath::MoveToElement:
            // The waiting points belong to the figure before this move, so they go out before its
            // close and before the new start.
            Flush();
            // A figure that came back to its start was closed.
            if (I > 0 && QPointF(Path.elementAt(I - 1)) == Start)
                Add(U_EMRCLOSEFIGURE_set());
            Start = E;
            Add(U_EMRMOVETOEX_set(PointL(E)));
            break;
        case QPainterPath::LineToElement:
            // Flush picks the record type from Curves, so it must run before Curves changes.
            if (Curves)
                Flush();
            Curves = false;
            Run.push_back(PointL(E));
            break;
        case QPainterPath::CurveToElement:
            if (!Curves)
                Flush();
            Curves = true;
            Run.push_back(PointL(E));
            break;
        // These follow a CurveToElement, so Curves is already true. A curve adds three points in
        // all, the group that a PolyBezierTo record is made of.
        case QPainterPath::CurveToDataElement: Run.push_back(PointL(E)); break;
        }
    }
    Flush();
    // The loop closes a figure when it meets the next move; the last figure has none and is closed
    // here.
    if (Path.elementCount() > 1 && QPointF(Path.elementAt(Path.elementCount() - 1)) == Start)
        Add(U_EMRCLOSEFIGURE_set());
    Add(U_EMRENDPATH_set());
}

// Bounds only goes into the record as its bounding rectangle; what gets filled is the path defined
// by an earlier Path call. The two stroke methods below work the same way.
void TEmfWriter::FillPath(const QRectF& Bounds)
{
    Add(U_EMRFILLPATH_set(RectL(Bounds)));
}

void TEmfWriter::StrokePath(const QRectF& Bounds)
{
    Add(U_EMRSTROKEPATH_set(RectL(Bounds)));
}

void TEmfWriter::StrokeAndFillPath(const QRectF& Bounds)
{
    Add(U_EMRSTROKEANDFILLPATH_set(RectL(Bounds)));
}

void TEmfWriter::SelectClipPath(quint32 Mode)
{
    Add(U_EMRSELECTCLIPPATH_set(Mode));
}

void TEmfWriter::ResetClip()
{
    // The record maker wants region data; the reset has none.
    // Written field by field: the record is shorter than the library's struct.
    char* Reset = static_cast<char*>(std::calloc(1, U_SIZE_EMREXTSELECTCLIPRGN));
    // A failed calloc skips the fill and reaches Add as null, which throws.
    if (Reset) {
        // Type, size, length of the region data and mode. Copy mode with no region data brings
        // back the default clip.
        const uint32_t Fields[] = {U_EMR_EXTSELECTCLIPRGN, U_SIZE_EMREXTSELECTCLIPRGN, 0, U_RGN_COPY};
        static_assert(sizeof Fields == U_SIZE_EMREXTSELECTCLIPRGN);
        std::memcpy(Reset, Fields, sizeof Fields);
    }
    Add(Reset);
}

void TEmfWriter::StretchDIBits(const QImage& Image, const QRectF& Dest, const QRect& Src)
{
    // Only the part of Src inside the image is written. When nothing is left, or Dest is empty, no
    // record is added.
    const QRect Part = Src.intersected(Image.rect());
    if (Part.isEmpty() || Dest.isEmpty())
        return;
    // The bitmap holds just Part, which is why the source origin in the record is 0, 0 and not the
    // corner of Src.
    const TDib Dib = MakeDib(Image.copy(Part));
    PU_BITMAPINFO Info = bitmapinfo_set(Dib.Header, nullptr);
    char* Record =
        U_EMRSTRETCHDIBITS_set(RectL(Dest), PointL(Dest.topLeft()), PointL(QPointF(Dest.width(), Dest.height())),
                               U_POINTL{0, 0}, U_POINTL{Part.width(), Part.height()}, U_DIB_RGB_COLORS, U_SRCCOPY, Info,
                               uint32_t(Dib.Bits.size()), const_cast<char*>(Dib.Bits.constData()));
    std::free(Info);
    Add(Record);
}

// The first call completes the file and keeps it in FResult; later calls return that same result.
QByteArray TEmfWriter::Finish()
{
    if (FFinished)
        return FResult;
    EMFTRACK Track{};
    // The end record counts towards the size and the number of records, so it is added before they
    // are written. FFinished is set after it, because Add throws once that is true.
    Add(U_EMREOF_set(0, nullptr, &Track));
    FFinished = true;
    FResult = FTrack->Data;
    // data() detaches FResult from FTrack->Data, so the counts are written into the result alone.
    char* Header = FResult.data();
    qToLittleEndian<quint32>(quint32(FResult.size()), Header + offsetof(U_EMRHEADER, nBytes));
    qToLittleEndian<quint32>(FTrack->Records, Header + offsetof(U_EMRHEADER, nRecords));
    // The count includes handle 0: with slots 1 to 3 used it is 4.
    qToLittleEndian<quint16>(quint16(FTrack->MaxSlot + 1), Header + offsetof(U_EMRHEADER, nHandles));
    return FResult;
}

QByteArray WriteBitmapEmf(const QImage& Image, double Dpi)
{
    // The writer's constructor throws for an empty size, so a null image is answered before it.
    if (Image.isNull())
        return {};
    TEmfWriter Writer(Image.size(), Dpi);
    Writer.StretchDIBits(Image, QRectF(QPointF(0, 0), Image.size()), Image.rect());
    return Writer.Finish();
}
