#include "platform/metafile/mf_device.h"

#include "platform/image/readable_picture.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <utility>

namespace {

// Saved states a metafile may stack, as a device context allows.
constexpr size_t MaxSavedStates = 1024;
// The largest bitmap a record may carry, in pixels.
constexpr qint64 MaxDibPixels = qint64(1) << 26;
constexpr quint32 StockFlag = 0x80000000u;

enum : quint32
{
    TextAlignUpdateCP = 1,
    TextAlignRight = 2,
    TextAlignCenter = 6,
    TextAlignBottom = 8,
    TextAlignBaseline = 24
};

// The parametric angle (degrees, counter-clockwise) of the ray through P
// on the ellipse in R.
double RayAngle(const QRectF& R, const QPointF& P)
{
    const QPointF C = R.center();
    return std::atan2(-(P.y() - C.y()) / (R.height() / 2), (P.x() - C.x()) / (R.width() / 2)) * 180 / std::numbers::pi;
}

QImage DecodeDib(const QByteArray& Info, const QByteArray& Bits)
{
    if (Info.size() < 40)
        return QImage();
    const quint32 Compression = qFromLittleEndian<quint32>(Info.constData() + 16);
    QByteArray File;
    QBuffer Buffer(&File);
    if (Compression == 4 || Compression == 5)  // the bits are a JPEG or PNG file
        File = ReadablePictureData(Bits);
    else {
        File.reserve(14 + Info.size() + Bits.size());
        File.append("BM", 2);
        const quint32 Header[3] = {qToLittleEndian(quint32(14 + Info.size() + Bits.size())), 0,
                                   qToLittleEndian(quint32(14 + Info.size()))};
        File.append(reinterpret_cast<const char*>(Header), sizeof(Header));
        File.append(Info).append(Bits);
    }
    QImageReader Reader(&Buffer);
    const QSize Size = Reader.size();
    if (!Size.isValid() || qint64(Size.width()) * Size.height() > MaxDibPixels)
        return QImage();
    return Reader.read();
}

}  // namespace

QImage MfDecodeDib(const QByteArray& Info, const QByteArray& Bits)
{
    return DecodeDib(Info, Bits);
}

QColor MfColor(quint32 ColorRef)
{
    return QColor(int(ColorRef & 0xFF), int((ColorRef >> 8) & 0xFF), int((ColorRef >> 16) & 0xFF));
}

TMfDevice::TMfDevice(QPainter& APainter, const QTransform& Base, double PixelsPerMM)
    : FPainter(APainter), FBase(Base * APainter.worldTransform()), FPixelsPerMM(PixelsPerMM)
{
    S.Pen.setCapStyle(Qt::RoundCap);
    S.Pen.setJoinStyle(Qt::RoundJoin);
    FPainter.save();
}

TMfDevice::~TMfDevice()
{
    FPainter.restore();
}

void TMfDevice::SetObject(quint32 Index, TMfObject Object)
{
    if (Index >= MaxObjects)
        return;
    if (Index >= FObjects.size())
        FObjects.resize(Index + 1);
    FObjects[Index] = std::move(Object);
}

quint32 TMfDevice::FreeSlot() const
{
    for (size_t i = 0; i < FObjects.size(); ++i)
        if (std::holds_alternative<std::monostate>(FObjects[i]))
            return quint32(i);
    return quint32(std::min<size_t>(FObjects.size(), MaxObjects));
}

void TMfDevice::SelectObject(quint32 Index)
{
    if (Index & StockFlag) {
        SelectStockObject(Index & ~StockFlag);
        return;
    }
    if (Index >= FObjects.size())
        return;
    const TMfObject& O = FObjects[Index];
    if (const QPen* Pen = std::get_if<QPen>(&O))
        S.Pen = *Pen;
    else if (const QBrush* Brush = std::get_if<QBrush>(&O))
        S.Brush = *Brush;
    else if (const TMfFont* Font = std::get_if<TMfFont>(&O))
        S.Font = *Font;
}

void TMfDevice::SelectStockObject(quint32 Id)
{
    static const int Grays[] = {255, 192, 128, 64, 0};
    if (Id <= 4)
        S.Brush = QBrush(QColor(Grays[Id], Grays[Id], Grays[Id]));
    else if (Id == 5)
        S.Brush = QBrush(Qt::NoBrush);
    else if (Id == 6 || Id == 7)
        S.Pen = QPen(Id == 6 ? Qt::white : Qt::black, 0);
    else if (Id == 8)
        S.Pen = QPen(Qt::NoPen);
    else if (Id >= 10 && Id <= 17)
        S.Font = TMfFont();
}

void TMfDevice::DeleteObject(quint32 Index)
{
    if (Index < FObjects.size())
        FObjects[Index] = std::monostate();
}

void TMfDevice::SaveDC()
{
    if (FSaved.size() < MaxSavedStates)
        FSaved.push_back(S);
}

void TMfDevice::RestoreDC(qint32 Which)
{
    // Negative: relative to the latest; positive: the state saved as number
    // Which (from 1).
    const qint64 Count = qint64(FSaved.size());
    const qint64 Index = Which < 0 ? Count + Which : qint64(Which) - 1;
    if (Index < 0 || Index >= Count)
        return;
    S = FSaved[size_t(Index)];
    FSaved.resize(size_t(Index));
    FClipDirty = true;
}

QTransform TMfDevice::Page() const
{
    double sx = 1, sy = 1;
    if (S.MapMode == MfMapIsotropic || S.MapMode == MfMapAnisotropic) {
        if (S.WinExt.width() != 0 && S.WinExt.height() != 0) {
            sx = S.ViewExt.width() / S.WinExt.width();
            sy = S.ViewExt.height() / S.WinExt.height();
        }
        if (S.MapMode == MfMapIsotropic) {
            const double k = std::min(std::abs(sx), std::abs(sy));
            sx = std::copysign(k, sx);
            sy = std::copysign(k, sy);
        }
    } else if (S.MapMode >= 2 && S.MapMode <= 6) {
        // Fixed units, y up: 0.1 mm, 0.01 mm, 0.01 in, 0.001 in, twips.
        static const double MMPerUnit[] = {0.1, 0.01, 0.254, 0.0254, 25.4 / 1440};
        sx = MMPerUnit[S.MapMode - 2] * FPixelsPerMM;
        sy = -sx;
    }
    return QTransform::fromTranslate(-S.WinOrg.x(), -S.WinOrg.y()) * QTransform::fromScale(sx, sy)
           * QTransform::fromTranslate(S.ViewOrg.x(), S.ViewOrg.y());
}

QTransform TMfDevice::Mapping() const
{
    return S.World * Page() * FBase;
}

void TMfDevice::IntersectClip(const QPainterPath& Logical)
{
    const QPainterPath D = Mapping().map(Logical);
    S.Clip = S.Clip ? S.Clip->intersected(D) : D;
    FClipDirty = true;
}

void TMfDevice::ExcludeClip(const QRectF& Logical)
{
    QPainterPath Out;
    Out.addPolygon(Mapping().map(QPolygonF(Logical)));
    QPainterPath All;
    All.addRect(QRectF(-1e7, -1e7, 2e7, 2e7));
    S.Clip = (S.Clip ? *S.Clip : All).subtracted(Out);
    FClipDirty = true;
}

void TMfDevice::ResetClip()
{
    S.Clip.reset();
    FClipDirty = true;
}

void TMfDevice::Prepare()
{
    if (FClipDirty) {
        FPainter.restore();
        FPainter.save();
        if (S.Clip) {
            // Device-context clips are aliased.
            FPainter.setWorldTransform(QTransform());
            FPainter.setRenderHint(QPainter::Antialiasing, false);
            FPainter.setClipPath(*S.Clip, Qt::IntersectClip);
        }
        FClipDirty = false;
    }
    FPainter.setWorldTransform(Mapping());
}

void TMfDevice::Shape(const QPainterPath& Path, bool Fill, bool Stroke)
{
    if (FInPath) {
        FPath.addPath(Path);
        return;
    }
    Prepare();
    QPainterPath P = Path;
    P.setFillRule(S.FillRule);
    FPainter.setPen(Stroke ? S.Pen : QPen(Qt::NoPen));
    FPainter.setBrush(Fill ? S.Brush : QBrush(Qt::NoBrush));
    FPainter.drawPath(P);
}

void TMfDevice::Polygon(const QPolygonF& Points)
{
    QPainterPath P;
    P.addPolygon(Points);
    P.closeSubpath();
    Shape(P, true, true);
}

void TMfDevice::Polyline(const QPolygonF& Points)
{
    QPainterPath P;
    P.addPolygon(Points);
    Shape(P, false, true);
}

void TMfDevice::PolyBezier(const QPolygonF& Points)
{
    if (Points.isEmpty())
        return;
    QPainterPath P(Points.front());
    for (qsizetype i = 1; i + 2 < Points.size(); i += 3)
        P.cubicTo(Points[i], Points[i + 1], Points[i + 2]);
    Shape(P, false, true);
}

void TMfDevice::MoveTo(const QPointF& P)
{
    S.Pos = P;
    if (FInPath)
        FPath.moveTo(P);
}

void TMfDevice::LineTo(const QPointF& P)
{
    PolylineTo(QPolygonF{P});
}

void TMfDevice::PolylineTo(const QPolygonF& Points)
{
    if (Points.isEmpty())
        return;
    if (FInPath) {
        if (FPath.elementCount() == 0)
            FPath.moveTo(S.Pos);
        for (const QPointF& P : Points)
            FPath.lineTo(P);
    } else {
        QPolygonF All{S.Pos};
        All += Points;
        Polyline(All);
    }
    S.Pos = Points.back();
}

void TMfDevice::PolyBezierTo(const QPolygonF& Points)
{
    const qsizetype Usable = Points.size() / 3 * 3;
    if (Usable == 0)
        return;
    QPolygonF All{S.Pos};
    All += Points.mid(0, Usable);
    if (FInPath) {
        if (FPath.elementCount() == 0)
            FPath.moveTo(S.Pos);
        for (qsizetype i = 1; i + 2 < All.size(); i += 3)
            FPath.cubicTo(All[i], All[i + 1], All[i + 2]);
    } else
        PolyBezier(All);
    S.Pos = All.back();
}

void TMfDevice::Rectangle(const QRectF& R)
{
    QPainterPath P;
    P.addRect(R.normalized());
    Shape(P, true, true);
}

void TMfDevice::RoundRect(const QRectF& R, const QSizeF& Corner)
{
    QPainterPath P;
    P.addRoundedRect(R.normalized(), std::abs(Corner.width()) / 2, std::abs(Corner.height()) / 2);
    Shape(P, true, true);
}

void TMfDevice::Ellipse(const QRectF& R)
{
    QPainterPath P;
    P.addEllipse(R.normalized());
    Shape(P, true, true);
}

void TMfDevice::ArcShape(const QRectF& Box, const QPointF& Start, const QPointF& End, bool Closed, bool Pie)
{
    const QRectF R = Box.normalized();
    if (R.width() <= 0 || R.height() <= 0)
        return;
    const double A1 = RayAngle(R, Start);
    double Sweep = RayAngle(R, End) - A1;
    // Counter-clockwise by default; equal rays make a full ellipse.
    if (S.ClockwiseArcs)
        Sweep = Sweep >= 0 ? Sweep - 360 : Sweep;
    else
        Sweep = Sweep <= 0 ? Sweep + 360 : Sweep;
    QPainterPath P;
    if (Pie)
        P.moveTo(R.center());
    else
        P.arcMoveTo(R, A1);
    P.arcTo(R, A1, Sweep);
    if (Closed || Pie)
        P.closeSubpath();
    Shape(P, Closed || Pie, true);
}

void TMfDevice::BeginPath()
{
    FPath = QPainterPath();
    FInPath = true;
}

void TMfDevice::AbortPath()
{
    FPath = QPainterPath();
    FInPath = false;
}

void TMfDevice::CloseFigure()
{
    if (FInPath)
        FPath.closeSubpath();
}

void TMfDevice::DrawPath(bool Fill, bool Stroke)
{
    FInPath = false;
    const QPainterPath P = FPath;
    FPath = QPainterPath();
    Shape(P, Fill, Stroke);
}

void TMfDevice::SelectClipPath()
{
    FInPath = false;
    QPainterPath P = FPath;
    P.setFillRule(S.FillRule);
    FPath = QPainterPath();
    IntersectClip(P);
}

void TMfDevice::DrawDib(const QByteArray& Info, const QByteArray& Bits, const QRectF& Dest, const QRectF& Src)
{
    const QImage Image = DecodeDib(Info, Bits);
    if (Image.isNull() || Dest.isEmpty())
        return;
    Prepare();
    FPainter.setRenderHint(QPainter::SmoothPixmapTransform);
    FPainter.drawImage(Dest, Image, Src.isEmpty() ? QRectF(Image.rect()) : Src);
}

void TMfDevice::FillRect(const QRectF& R, const QBrush& Brush)
{
    Prepare();
    FPainter.fillRect(R.normalized(), Brush);
}

void TMfDevice::Text(const QPointF& At, const QString& Text)
{
    if (Text.isEmpty())
        return;
    const QPointF Origin = S.TextAlign & TextAlignUpdateCP ? S.Pos : At;
    Prepare();
    // Text is set upright in device pixels at the mapped reference point,
    // scaled by the mapping.
    const QTransform M = FPainter.worldTransform();
    const double Scale = std::sqrt(std::abs(M.determinant()));
    const double Pixels = std::abs(S.Font.Height) * Scale;
    if (!(Pixels >= 1) || Pixels > 10000)
        return;
    QFont F = S.Font.Font;
    F.setPixelSize(int(std::lround(Pixels)));
    FPainter.setWorldTransform(QTransform());
    FPainter.setFont(F);
    FPainter.setPen(S.TextColor);
    const QFontMetricsF FM(F);
    QPointF P = M.map(Origin);
    const quint32 V = S.TextAlign & TextAlignBaseline;
    P.ry() += V == TextAlignBaseline ? 0 : V == TextAlignBottom ? -FM.descent() : FM.ascent();
    const quint32 H = S.TextAlign & TextAlignCenter;
    const double W = FM.horizontalAdvance(Text);
    P.rx() -= H == TextAlignCenter ? W / 2 : H == TextAlignRight ? W : 0;
    FPainter.drawText(P, Text);
}

QPen MfPen(quint32 Style, double Width, quint32 ColorRef, bool Geometric)
{
    static const Qt::PenStyle Styles[] = {Qt::SolidLine,      Qt::DashLine, Qt::DotLine,  Qt::DashDotLine,
                                          Qt::DashDotDotLine, Qt::NoPen,    Qt::SolidLine};
    const quint32 Kind = Style & 0xF;
    QPen Pen(MfColor(ColorRef), Geometric && std::isfinite(Width) ? std::abs(Width) : 0);
    Pen.setStyle(Kind < 7 ? Styles[Kind] : Qt::SolidLine);
    static const Qt::PenCapStyle Caps[] = {Qt::RoundCap, Qt::SquareCap, Qt::FlatCap};
    static const Qt::PenJoinStyle Joins[] = {Qt::RoundJoin, Qt::BevelJoin, Qt::MiterJoin};
    const quint32 Cap = (Style >> 8) & 0xF, Join = (Style >> 12) & 0xF;
    Pen.setCapStyle(Cap < 3 ? Caps[Cap] : Qt::RoundCap);
    Pen.setJoinStyle(Join < 3 ? Joins[Join] : Qt::RoundJoin);
    return Pen;
}

QBrush MfBrush(quint32 Style, quint32 ColorRef, quint32 Hatch)
{
    static const Qt::BrushStyle Hatches[] = {Qt::HorPattern,   Qt::VerPattern,   Qt::FDiagPattern,
                                             Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
    if (Style == 1)  // hollow
        return QBrush(Qt::NoBrush);
    if (Style == 2)
        return QBrush(MfColor(ColorRef), Hatch < 6 ? Hatches[Hatch] : Qt::SolidPattern);
    return QBrush(MfColor(ColorRef));
}

TMfFont MfFont(qint32 Height, qint32 Weight, bool Italic, bool Underline, bool StrikeOut, const QString& Face)
{
    TMfFont F;
    F.Height = Height == 0 ? 12 : Height;
    if (!Face.isEmpty())
        F.Font.setFamily(Face);
    F.Font.setWeight(QFont::Weight(std::clamp(Weight == 0 ? 400 : Weight, 100, 900)));
    F.Font.setItalic(Italic);
    F.Font.setUnderline(Underline);
    F.Font.setStrikeOut(StrikeOut);
    return F;
}

quint32 TMfBytes::U32(qint64 At) const
{
    return Has(At, 4) ? qFromLittleEndian<quint32>(FBytes.constData() + At) : 0;
}

quint16 TMfBytes::U16(qint64 At) const
{
    return Has(At, 2) ? qFromLittleEndian<quint16>(FBytes.constData() + At) : 0;
}

float TMfBytes::F32(qint64 At) const
{
    const quint32 Bits = U32(At);
    float F;
    std::memcpy(&F, &Bits, 4);
    return F;
}

QByteArray TMfBytes::Mid(qint64 At, qint64 Length) const
{
    return Has(At, Length) ? FBytes.mid(At, Length) : QByteArray();
}

QPolygonF TMfBytes::Points(qint64 At, quint32 Count, bool Wide) const
{
    const qint64 Size = Wide ? 8 : 4;
    if (!Has(At, qint64(Count) * Size))
        return QPolygonF();
    QPolygonF Result;
    Result.reserve(Count);
    for (quint32 i = 0; i < Count; ++i)
        Result.append(Wide ? Point32(At + i * Size) : Point16(At + i * Size));
    return Result;
}

QString TMfBytes::Utf16(qint64 At, quint32 Count) const
{
    if (!Has(At, qint64(Count) * 2))
        return QString();
    QString Result(qsizetype(Count), Qt::Uninitialized);
    for (quint32 i = 0; i < Count; ++i)
        Result[i] = QChar(U16(At + 2 * i));
    return Result;
}

unsigned MfCodePage(quint8 CharSet)
{
    static const std::pair<quint8, unsigned> Sets[] = {{128, 932},  {129, 949},  {134, 936},  {136, 950},  {161, 1253},
                                                       {162, 1254}, {163, 1258}, {177, 1255}, {178, 1256}, {186, 1257},
                                                       {204, 1251}, {222, 874},  {238, 1250}};
    for (const auto& [Set, Page] : Sets)
        if (Set == CharSet)
            return Page;
    return 1252;
}

qint64 TMfBytes::DibInfoSize(qint64 At) const
{
    const quint32 Size = U32(At);
    if (Size < 40 || Size > 124)
        return 0;
    const quint16 BitCount = U16(At + 14);
    const quint32 Compression = U32(At + 16), Used = U32(At + 32);
    qint64 Colors = Used ? Used : BitCount <= 8 ? qint64(1) << BitCount : 0;
    if (Colors > 256)
        return 0;
    const qint64 Masks = Size == 40 && Compression == 3 ? 12 : 0;  // BI_BITFIELDS
    return Size + Masks + Colors * 4;
}
