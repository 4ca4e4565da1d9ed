/*
 * Plays EMF records on a TMfDevice and picks the EMF or WMF player for a metafile. MfPlayEmf
 * derives a base transform from the header, then offers each record in file order to the state,
 * object and path handlers, whose result tells whether they took it, and finally to ShapeRecord.
 * Fields are read by offset through TMfBytes, so a short record yields zeros or empty data. What
 * one record sets stays in the device and affects the records after it, so the order must be kept.
 */
#include "platform/metafile/mf_player.h"

#include "platform/metafile/mf_device.h"

#include <uemf.h>

#include <cmath>

namespace {

// Offsets shared by the record layouts.
constexpr qint64 AfterHeader = sizeof(U_EMR);
// Drawing records with a bounding rectangle have their own fields after it, at byte 8 + 16 = 24.
constexpr qint64 AfterBounds = sizeof(U_EMR) + sizeof(U_RECTL);
// ModifyWorldTransform: replace the transform.
constexpr quint32 MwtSet = 4;

// Takes left, top, right, bottom as stored, so width or height can be negative; the clip records
// normalise the result.
QRectF Rect32(const TMfBytes& B, qint64 At)
{
    return QRectF(B.Point32(At), B.Point32(At + 8));
}

QTransform XForm(const TMfBytes& B, qint64 At)
{
    const QTransform M(B.F32(At), B.F32(At + 4), B.F32(At + 8), B.F32(At + 12), B.F32(At + 16), B.F32(At + 20));
    // One infinite or NaN element would spoil every coordinate mapped through the matrix, so the
    // whole transform becomes the identity.
    for (const qreal v : {M.m11(), M.m12(), M.m21(), M.m22(), M.dx(), M.dy()})
        if (!std::isfinite(v))
            return QTransform();
    return M;
}

// Poly records: bounds, count, points (32- or 16-bit).
void PolyRecord(TMfDevice& D, const TMfBytes& B, quint32 Kind, bool Wide)
{
    // The count is at byte 24 and the points start at byte 28. ShapeRecord passes the 32-bit
    // record number as Kind for the 16-bit records too; Wide alone tells the point size.
    const QPolygonF P = B.Points(AfterBounds + 4, B.U32(AfterBounds), Wide);
    switch (Kind) {
    case U_EMR_POLYBEZIER: D.PolyBezier(P); break;
    case U_EMR_POLYGON: D.Polygon(P); break;
    case U_EMR_POLYLINE: D.Polyline(P); break;
    case U_EMR_POLYBEZIERTO: D.PolyBezierTo(P); break;
    default: D.PolylineTo(P);
    }
}

// Poly-poly records: bounds, figure count, point count, counts, points.
void PolyPolyRecord(TMfDevice& D, const TMfBytes& B, bool Polygons, bool Wide)
{
    // Figures is at byte 24, Total at 28 and the counts from 32, so with two figures the points
    // start at byte 40. The products use 64 bits because Figures can be any 32-bit value.
    const quint32 Figures = B.U32(AfterBounds), Total = B.U32(AfterBounds + 4);
    const qint64 CountsAt = AfterBounds + 8;
    const QPolygonF All = B.Points(CountsAt + qint64(Figures) * 4, Total, Wide);
    if (All.isEmpty() || !B.Has(CountsAt, qint64(Figures) * 4))
        return;
    QPainterPath Path;
    qint64 Used = 0;
    for (quint32 i = 0; i < Figures; ++i) {
        const quint32 N = B.U32(CountsAt + 4 * i);
        // Used never exceeds Total, so the difference cannot go negative. With Total 7 and counts
        // 4 and 5, the second figure asks for 5 of the 3 points left and the whole record is
        // dropped, since nothing is drawn before the loop ends.
        if (N > Total - Used)
            return;
        Path.addPolygon(All.mid(Used, N));
        if (Polygons)
            Path.closeSubpath();
        Used += N;
    }
    // All figures go into one path, so they are filled together and not one over the other.
    D.Shape(Path, Polygons, true);
}

// Bitmap records: the bitmap info and bits at offsets within the record.
void Dib(TMfDevice& D, const TMfBytes& B, qint64 InfoAt, const QRectF& Dest, const QRectF& Src)
{
    // InfoAt is the first of four consecutive fields: offset and size of the bitmap info, then
    // offset and size of the bits. BitBlt, StretchBlt and StretchDIBits records all keep this
    // order.
    const quint32 OffBmi = B.U32(InfoAt), CbBmi = B.U32(InfoAt + 4);
    const quint32 OffBits = B.U32(InfoAt + 8), CbBits = B.U32(InfoAt + 12);
    D.DrawDib(B.Mid(OffBmi, CbBmi), B.Mid(OffBits, CbBits), Dest, Src);
}

void BitBlt(TMfDevice& D, const TMfBytes& B, bool Stretch)
{
    const QRectF Dest(B.Point32(offsetof(U_EMRBITBLT, Dest)),
                      QSizeF(B.I32(offsetof(U_EMRBITBLT, cDest)), B.I32(offsetof(U_EMRBITBLT, cDest) + 4)));
    if (B.U32(offsetof(U_EMRBITBLT, cbBmiSrc)) == 0) {
        // No source: a pattern, black or white fill.
        const quint32 Rop = B.U32(offsetof(U_EMRBITBLT, dwRop));
        if (Rop == U_PATCOPY)
            D.FillRect(Dest, D.S.Brush);
        else if (Rop == U_BLACKNESS || Rop == U_WHITENESS)
            D.FillRect(Dest, Rop == U_BLACKNESS ? Qt::black : Qt::white);
        // Raster operations other than these three draw nothing when there is no source.
        return;
    }
    // A StretchBlt record begins with the same fields as a BitBlt record and adds the source size
    // at the end, so the U_EMRBITBLT offsets serve both. A plain BitBlt copies at the
    // destination's size.
    QSizeF SrcSize = Dest.size();
    if (Stretch)
        SrcSize = QSizeF(B.I32(offsetof(U_EMRSTRETCHBLT, cSrc)), B.I32(offsetof(U_EMRSTRETCHBLT, cSrc) + 4));
    Dib(D, B, offsetof(U_EMRBITBLT, offBmiSrc), Dest, QRectF(B.Point32(offsetof(U_EMRBITBLT, Src)), SrcSize));
}

void StretchDIBits(TMfDevice& D, const TMfBytes& B)
{
    const QRectF Dest(
        B.Point32(offsetof(U_EMRSTRETCHDIBITS, Dest)),
        QSizeF(B.I32(offsetof(U_EMRSTRETCHDIBITS, cDest)), B.I32(offsetof(U_EMRSTRETCHDIBITS, cDest) + 4)));
    const QRectF Src(B.Point32(offsetof(U_EMRSTRETCHDIBITS, Src)),
                     QSizeF(B.I32(offsetof(U_EMRSTRETCHDIBITS, cSrc)), B.I32(offsetof(U_EMRSTRETCHDIBITS, cSrc) + 4)));
    Dib(D, B, offsetof(U_EMRSTRETCHDIBITS, offBmiSrc), Dest, Src);
}

void ExtTextOut(TMfDevice& D, const TMfBytes& B)
{
    // The text block starts with the reference point, which is why Text itself is the offset of
    // the position. The string offset counts from the start of the record, not of the block.
    constexpr qint64 Text = offsetof(U_EMREXTTEXTOUTW, emrtext);
    const quint32 Count = B.U32(Text + offsetof(U_EMRTEXT, nChars));
    D.Text(B.Point32(Text), B.Utf16(B.U32(Text + offsetof(U_EMRTEXT, offString)), Count));
}

void CreateFont(TMfDevice& D, const TMfBytes& B)
{
    constexpr qint64 F = offsetof(U_EMREXTCREATEFONTINDIRECTW, elfw);
    QString Face = B.Utf16(F + offsetof(U_LOGFONT, lfFaceName), U_LF_FACESIZE);
    // The name ends at the first zero character; a name that fills the whole field has none and is
    // kept whole.
    Face.truncate(Face.indexOf(QChar(0)) < 0 ? Face.size() : Face.indexOf(QChar(0)));
    // Italic and underline are neighbouring bytes read as one 16-bit value, italic in the low
    // byte: 0x0100 means underlined but not italic. Strikeout is the low byte of the next pair.
    // The height is the first field of the font, hence the plain F.
    D.SetObject(B.U32(AfterHeader), MfFont(B.I32(F), B.I32(F + offsetof(U_LOGFONT, lfWeight)),
                                           B.U16(F + offsetof(U_LOGFONT, lfItalic)) & 0xFF,
                                           (B.U16(F + offsetof(U_LOGFONT, lfItalic)) >> 8) != 0,
                                           (B.U16(F + offsetof(U_LOGFONT, lfStrikeOut)) & 0xFF) != 0, Face));
}

void ModifyWorld(TMfDevice& D, const TMfBytes& B)
{
    const QTransform X = XForm(B, AfterHeader);
    // The mode follows the six floats of the matrix. An unknown mode leaves the world transform as
    // it is.
    switch (B.U32(AfterHeader + sizeof(U_XFORM))) {
    case U_MWT_IDENTITY: D.S.World = QTransform(); break;
    // In a QTransform product the left factor applies first, so here X acts on the coordinates
    // before the existing world transform, and in the next case after it. Swapping the factors
    // would, for instance, scale an existing translation.
    case U_MWT_LEFTMULTIPLY: D.S.World = X * D.S.World; break;
    case U_MWT_RIGHTMULTIPLY: D.S.World = D.S.World * X; break;
    case MwtSet: D.S.World = X; break;
    }
}

void ArcRecord(TMfDevice& D, const TMfBytes& B, quint32 Kind)
{
    // The box takes 16 bytes, then come the start and end points. A plain arc passes false for
    // both Closed and Pie.
    const QRectF Box = Rect32(B, AfterHeader);
    D.ArcShape(Box, B.Point32(AfterHeader + 16), B.Point32(AfterHeader + 24), Kind == U_EMR_CHORD, Kind == U_EMR_PIE);
}

// Records that set state; false when Kind is not one of them.
bool StateRecord(TMfDevice& D, const TMfBytes& B, quint32 Kind)
{
    TMfState& S = D.S;
    // Read for every record, whatever its kind; fields beyond a short record are 0.
    const QPointF Pair(B.I32(AfterHeader), B.I32(AfterHeader + 4));
    switch (Kind) {
    case U_EMR_SETWINDOWEXTEX: S.WinExt = QSizeF(Pair.x(), Pair.y()); break;
    case U_EMR_SETWINDOWORGEX: S.WinOrg = Pair; break;
    case U_EMR_SETVIEWPORTEXTEX: S.ViewExt = QSizeF(Pair.x(), Pair.y()); break;
    case U_EMR_SETVIEWPORTORGEX: S.ViewOrg = Pair; break;
    case U_EMR_SETMAPMODE: S.MapMode = B.I32(AfterHeader); break;
    case U_EMR_SETPOLYFILLMODE: S.FillRule = B.U32(AfterHeader) == U_WINDING ? Qt::WindingFill : Qt::OddEvenFill; break;
    case U_EMR_SETTEXTALIGN: S.TextAlign = B.U32(AfterHeader); break;
    case U_EMR_SETTEXTCOLOR: S.TextColor = MfColor(B.U32(AfterHeader)); break;
    case U_EMR_SETARCDIRECTION: S.ClockwiseArcs = B.U32(AfterHeader) == U_AD_CLOCKWISE; break;
    case U_EMR_SETWORLDTRANSFORM: S.World = XForm(B, AfterHeader); break;
    case U_EMR_MODIFYWORLDTRANSFORM: ModifyWorld(D, B); break;
    case U_EMR_SAVEDC: D.SaveDC(); break;
    // The level is signed: in GDI a negative number counts back from the latest saved state, -1
    // being the latest.
    case U_EMR_RESTOREDC: D.RestoreDC(B.I32(AfterHeader)); break;
    default: return false;
    }
    return true;
}

bool ObjectRecord(TMfDevice& D, const TMfBytes& B, quint32 Kind)
{
    // EMF create records name their slot themselves, as the first field, where select and delete
    // have it too. For other kinds the value goes unused.
    const quint32 Index = B.U32(AfterHeader);
    switch (Kind) {
    case U_EMR_SELECTOBJECT: D.SelectObject(Index); break;
    case U_EMR_DELETEOBJECT: D.DeleteObject(Index); break;
    case U_EMR_CREATEPEN:
        // The width is stored as an x, y pair; the y part at AfterHeader + 12 is skipped.
        D.SetObject(Index, MfPen(B.U32(AfterHeader + 4), B.I32(AfterHeader + 8), B.U32(AfterHeader + 16), true));
        break;
    case U_EMR_EXTCREATEPEN: {
        constexpr qint64 P = offsetof(U_EMREXTCREATEPEN, elp);
        const quint32 Style = B.U32(P);
        // The extended pen holds style, width, brush style and colour in that order. A null brush
        // means no outline, whatever the style says. Only the geometric style bit makes the width
        // count in logical units.
        const QPen Pen = B.U32(P + 8) == U_BS_NULL ? QPen(Qt::NoPen)
                                                   : MfPen(Style, B.U32(P + 4), B.U32(P + 12), Style & U_PS_GEOMETRIC);
        D.SetObject(Index, Pen);
        break;
    }
    case U_EMR_CREATEBRUSHINDIRECT:
        D.SetObject(Index, MfBrush(B.U32(AfterHeader + 4), B.U32(AfterHeader + 8), B.U32(AfterHeader + 12)));
        break;
    case U_EMR_EXTCREATEFONTINDIRECTW: CreateFont(D, B); break;
    default: return false;
    }
    return true;
}

bool PathRecord(TMfDevice& D, const TMfBytes& B, quint32 Kind)
{
    switch (Kind) {
    case U_EMR_BEGINPATH: D.BeginPath(); break;
    case U_EMR_ENDPATH: D.EndPath(); break;
    case U_EMR_CLOSEFIGURE: D.CloseFigure(); break;
    case U_EMR_ABORTPATH: D.AbortPath(); break;
    // Each flag excludes the one record that lacks it: fill is on unless the record only strokes,
    // stroke is on unless it only fills, so the combined record gets both.
    case U_EMR_FILLPATH:
    case U_EMR_STROKEPATH:
    case U_EMR_STROKEANDFILLPATH: D.DrawPath(Kind != U_EMR_STROKEPATH, Kind != U_EMR_FILLPATH); break;
    case U_EMR_SELECTCLIPPATH: D.SelectClipPath(); break;
    case U_EMR_INTERSECTCLIPRECT: {
        QPainterPath P;
        // The corners may be stored in either order, so the rectangle is normalised first.
        P.addRect(Rect32(B, AfterHeader).normalized());
        D.IntersectClip(P);
        break;
    }
    case U_EMR_EXCLUDECLIPRECT: D.ExcludeClip(Rect32(B, AfterHeader).normalized()); break;
    case U_EMR_EXTSELECTCLIPRGN:
        // Only resetting the clip (copy of no region) is played.
        if (B.U32(AfterHeader) == 0 || B.U32(AfterHeader + 4) == U_RGN_COPY)
            D.ResetClip();
        break;
    default: return false;
    }
    return true;
}

void ShapeRecord(TMfDevice& D, const TMfBytes& B, quint32 Kind)
{
    switch (Kind) {
    case U_EMR_POLYBEZIER:
    case U_EMR_POLYGON:
    case U_EMR_POLYLINE:
    case U_EMR_POLYBEZIERTO:
    case U_EMR_POLYLINETO: PolyRecord(D, B, Kind, true); break;
    case U_EMR_POLYBEZIER16:
    case U_EMR_POLYGON16:
    case U_EMR_POLYLINE16:
    case U_EMR_POLYBEZIERTO16:
    // The five 16-bit kinds are numbered in the same order as the 32-bit ones, so one constant gap
    // converts them: U_EMR_POLYGON16, 86, less 85 - 2 = 83 gives 3, U_EMR_POLYGON.
    case U_EMR_POLYLINETO16: PolyRecord(D, B, Kind - (U_EMR_POLYBEZIER16 - U_EMR_POLYBEZIER), false); break;
    case U_EMR_POLYPOLYLINE:
    case U_EMR_POLYPOLYGON: PolyPolyRecord(D, B, Kind == U_EMR_POLYPOLYGON, true); break;
    case U_EMR_POLYPOLYLINE16:
    // Only the points shrink to 16 bits here; the figure counts remain 32-bit.
    case U_EMR_POLYPOLYGON16: PolyPolyRecord(D, B, Kind == U_EMR_POLYPOLYGON16, false); break;
    case U_EMR_MOVETOEX: D.MoveTo(B.Point32(AfterHeader)); break;
    case U_EMR_LINETO: D.LineTo(B.Point32(AfterHeader)); break;
    case U_EMR_RECTANGLE: D.Rectangle(Rect32(B, AfterHeader)); break;
    case U_EMR_ROUNDRECT:
        D.RoundRect(Rect32(B, AfterHeader), QSizeF(B.I32(AfterHeader + 16), B.I32(AfterHeader + 20)));
        break;
    case U_EMR_ELLIPSE: D.Ellipse(Rect32(B, AfterHeader)); break;
    case U_EMR_ARC:
    case U_EMR_CHORD:
    case U_EMR_PIE: ArcRecord(D, B, Kind); break;
    case U_EMR_BITBLT:
    case U_EMR_STRETCHBLT: BitBlt(D, B, Kind == U_EMR_STRETCHBLT); break;
    case U_EMR_STRETCHDIBITS: StretchDIBits(D, B); break;
    case U_EMR_EXTTEXTOUTW: ExtTextOut(D, B); break;
    // Kinds that no handler knows end up here and are skipped.
    default: break;
    }
}

}  // namespace

void MfPlayEmf(const TMetafile& Metafile, QPainter& Painter, const QRectF& Dest)
{
    // Needs at least one record, which Play checks; ReadEmf makes sure that the first one is the
    // header.
    const TMfBytes H(Metafile.Records().front().Bytes);
    const double DevW = H.I32(offsetof(U_EMRHEADER, szlDevice)), MMW = H.I32(offsetof(U_EMRHEADER, szlMillimeters));
    // A device 1920 pixels and 480 mm wide gives 4 pixels per mm. A header without usable sizes
    // falls back to 96 dpi, about 3.78.
    const double PixelsPerMM = DevW > 0 && MMW > 0 ? DevW / MMW : 96 / 25.4;
    // The frame (0.01 mm) in reference-device pixels fills Dest.
    const QRect Frame = Metafile.FrameHundredthMM();
    // At 4 pixels per mm a frame 21000 wide becomes 21000 × 4 / 100 = 840 pixels. The edges are
    // subtracted in 64 bits.
    QRectF Device(Frame.left() * PixelsPerMM / 100, Frame.top() * PixelsPerMM / 100,
                  (qint64(Frame.right()) - Frame.left()) * PixelsPerMM / 100,
                  (qint64(Frame.bottom()) - Frame.top()) * PixelsPerMM / 100);
    if (!(Device.width() > 0) || !(Device.height() > 0)) {
        // Corner by corner: QRect's own width overflows for the extreme
        // bounds a file can declare.
        const QRect B = Metafile.Bounds();
        // The bounds include their last pixel, hence the added 1: edges 0 and 99 span 100 pixels.
        Device = QRectF(QPointF(B.left(), B.top()), QPointF(B.right() + 1.0, B.bottom() + 1.0)).normalized();
    }
    // The bounds can be empty too, and the scale below divides by these sizes.
    if (!(Device.width() > 0) || !(Device.height() > 0))
        return;
    // Applied from left to right: move the device rectangle to the origin, scale it, move it to
    // Dest. With a device from 100 to 300 and Dest at 10, 400 wide, x = 200 becomes 100, then 200,
    // then 210.
    const QTransform Base = QTransform::fromTranslate(-Device.left(), -Device.top())
                            * QTransform::fromScale(Dest.width() / Device.width(), Dest.height() / Device.height())
                            * QTransform::fromTranslate(Dest.left(), Dest.top());
    TMfDevice D(Painter, Base, PixelsPerMM);
    for (const TMetafileRecord& R : Metafile.Records()) {
        const TMfBytes B(R.Bytes);
        if (!StateRecord(D, B, R.Type) && !ObjectRecord(D, B, R.Type) && !PathRecord(D, B, R.Type))
            ShapeRecord(D, B, R.Type);
    }
}

void TMetafilePlayer::Play(const TMetafile& Metafile, QPainter& Painter, const QRectF& Dest)
{
    // A WMF may hold no records, and MfPlayEmf reads the first one without asking.
    if (Dest.isEmpty() || Metafile.Records().empty() || !Painter.isActive())
        return;
    if (Metafile.Kind() == TMetafileKind::Emf)
        MfPlayEmf(Metafile, Painter, Dest);
    else
        MfPlayWmf(Metafile, Painter, Dest);
}
