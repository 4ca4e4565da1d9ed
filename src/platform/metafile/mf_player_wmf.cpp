/*
 * Plays WMF records on a TMfDevice. MfPlayWmf maps the window to Dest through the device state,
 * then offers each record in file order to the object, state and shape handlers until one takes
 * it. WMF create records carry no slot number: a new object takes the lowest free slot, and later
 * records select or delete it by that number. Each creation and deletion must therefore be played
 * in order, even for objects that are never drawn with.
 */
#include "platform/metafile/mf_device.h"
#include "platform/metafile/mf_file.h"

#include "platform/charset/char_decoder.h"

#include <uwmf.h>

namespace {

// Parameters start after the size and function fields; most come in
// reverse order (y before x, bottom before top).
constexpr qint64 Params = 6;

QPointF YX(const TMfBytes& B, qint64 At)
{
    return QPointF(B.I16(At + 2), B.I16(At));
}

// Bottom, right, top, left.
QRectF BRTL(const TMfBytes& B, qint64 At)
{
    // The words 50, 100, 10, 20 give left 20, top 10, right 100 and bottom 50.
    return QRectF(QPointF(B.I16(At + 6), B.I16(At + 4)), QPointF(B.I16(At + 2), B.I16(At)));
}

// Width and height before y and x.
QRectF HWYX(const TMfBytes& B, qint64 At)
{
    // The words are height, width, y, x, so the size is read from the first two and the corner
    // from the last two.
    return QRectF(YX(B, At + 4), QSizeF(B.I16(At + 2), B.I16(At)));
}

void Dib(TMfDevice& D, const TMfBytes& B, qint64 At, qint64 Size, const QRectF& Dest, const QRectF& Src)
{
    // The record stores no offset for the bits: they start right after the header and colour table
    // and run to the end of the record. Without a valid header or without bits nothing is drawn.
    const qint64 Info = B.DibInfoSize(At);
    if (Info > 0 && Size > At + Info)
        D.DrawDib(B.Mid(At, Info), B.Mid(At + Info, Size - At - Info), Dest, Src);
}

void PolyPolygon(TMfDevice& D, const TMfBytes& B)
{
    const quint16 Figures = B.U16(Params);
    // The points of all figures follow the complete list of counts; with three figures they start
    // at 6 + 2 + 6 = 14. Each point takes 4 bytes.
    qint64 At = Params + 2 + qint64(Figures) * 2;
    QPainterPath Path;
    for (quint16 i = 0; i < Figures; ++i) {
        const quint16 N = B.U16(Params + 2 + 2 * i);
        const QPolygonF P = B.Points(At, N, false);
        // A figure that is empty or does not fit drops the whole record, as Shape is only called
        // after the loop.
        if (P.isEmpty())
            return;
        Path.addPolygon(P);
        Path.closeSubpath();
        At += qint64(N) * 4;
    }
    D.Shape(Path, true, true);
}

void CreateFont(TMfDevice& D, const TMfBytes& B, quint32 Slot)
{
    QByteArray Face = B.Mid(Params + 18, 32);
    Face.truncate(Face.indexOf('\0') < 0 ? Face.size() : Face.indexOf('\0'));
    // Each word packs two byte fields: italic low and underline high, then strikeout low and
    // character set high.
    const quint16 Styles = B.U16(Params + 10), More = B.U16(Params + 12);
    TMfFont F = MfFont(B.I16(Params), B.I16(Params + 8), Styles & 0xFF, (Styles >> 8) != 0, (More & 0xFF) != 0,
                       DecodeCodePage(Face, 1252));
    // The character set decides how TextRecord decodes strings drawn with this font; the face name
    // itself is read as 1252.
    F.CodePage = MfCodePage(quint8(More >> 8));
    D.SetObject(Slot, F);
}

void TextRecord(TMfDevice& D, const TMfBytes& B, bool Extended)
{
    if (Extended) {
        const quint16 Count = B.U16(Params + 4), Options = B.U16(Params + 6);
        // The 8-byte rectangle is present only with the opaque or clipped option, so the string
        // starts at byte 14 or at byte 22.
        const qint64 At = Params + 8 + ((Options & (U_ETO_OPAQUE | U_ETO_CLIPPED)) ? 8 : 0);
        D.Text(YX(B, Params), DecodeCodePage(B.Mid(At, Count), D.S.Font.CodePage));
    } else {
        const quint16 Count = B.U16(Params);
        // The string is padded to an even length and the position follows it: 5 characters take 6
        // bytes, which puts y and x at 6 + 2 + 6 = 14.
        const qint64 Padded = (qint64(Count) + 1) / 2 * 2;
        D.Text(YX(B, Params + 2 + Padded), DecodeCodePage(B.Mid(Params + 2, Count), D.S.Font.CodePage));
    }
}

// Object records; false when Kind is none of them.
bool ObjectRecord(TMfDevice& D, const TMfBytes& B, quint32 Kind)
{
    const quint32 Slot = D.FreeSlot();
    switch (Kind) {
    case U_WMR_SELECTOBJECT: D.SelectObject(B.U16(Params)); break;
    case U_WMR_DELETEOBJECT: D.DeleteObject(B.U16(Params)); break;
    case U_WMR_CREATEPENINDIRECT:
        // The y part of the pen width, at Params + 4, is skipped.
        D.SetObject(Slot, MfPen(B.U16(Params), B.I16(Params + 2), B.U32(Params + 6), true));
        break;
    case U_WMR_CREATEBRUSHINDIRECT:
        D.SetObject(Slot, MfBrush(B.U16(Params), B.U32(Params + 2), B.U16(Params + 6)));
        break;
    case U_WMR_CREATEFONTINDIRECT: CreateFont(D, B, Slot); break;
    case U_WMR_DIBCREATEPATTERNBRUSH:
    case U_WMR_CREATEPATTERNBRUSH:
        // Patterns are not decoded; a mid grey stands in.
        D.SetObject(Slot, QBrush(Qt::gray));
        break;
    case U_WMR_CREATEPALETTE:
    // The placeholder keeps the numbering right: after a palette in slot 0, the next pen must land
    // in slot 1, where later records look for it.
    case U_WMR_CREATEREGION: D.SetObject(Slot, TMfOther()); break;
    default: return false;
    }
    return true;
}

bool StateRecord(TMfDevice& D, const TMfBytes& B, quint32 Kind)
{
    TMfState& S = D.S;
    switch (Kind) {
    // Only the window follows the records. Viewport and map mode records are not handled, so the
    // viewport stays on Dest.
    case U_WMR_SETWINDOWORG: S.WinOrg = YX(B, Params); break;
    case U_WMR_SETWINDOWEXT: {
        const QPointF E = YX(B, Params);
        S.WinExt = QSizeF(E.x(), E.y());
        break;
    }
    case U_WMR_SETPOLYFILLMODE: S.FillRule = B.U16(Params) == U_WINDING ? Qt::WindingFill : Qt::OddEvenFill; break;
    case U_WMR_SETTEXTALIGN: S.TextAlign = B.U16(Params); break;
    case U_WMR_SETTEXTCOLOR: S.TextColor = MfColor(B.U32(Params)); break;
    case U_WMR_SAVEDC: D.SaveDC(); break;
    case U_WMR_RESTOREDC: D.RestoreDC(B.I16(Params)); break;
    case U_WMR_INTERSECTCLIPRECT: {
        QPainterPath P;
        P.addRect(BRTL(B, Params).normalized());
        D.IntersectClip(P);
        break;
    }
    case U_WMR_EXCLUDECLIPRECT: D.ExcludeClip(BRTL(B, Params).normalized()); break;
    default: return false;
    }
    return true;
}

void ShapeRecord(TMfDevice& D, const TMfBytes& B, quint32 Kind, qint64 Size)
{
    switch (Kind) {
    case U_WMR_MOVETO: D.MoveTo(YX(B, Params)); break;
    case U_WMR_LINETO: D.LineTo(YX(B, Params)); break;
    case U_WMR_RECTANGLE: D.Rectangle(BRTL(B, Params)); break;
    case U_WMR_ELLIPSE: D.Ellipse(BRTL(B, Params)); break;
    // The corner height and width come before the box.
    case U_WMR_ROUNDRECT: D.RoundRect(BRTL(B, Params + 4), QSizeF(B.I16(Params + 2), B.I16(Params))); break;
    case U_WMR_ARC:
    case U_WMR_CHORD:
    case U_WMR_PIE:
        // Stored in reverse: the end point, the start point, then the box.
        D.ArcShape(BRTL(B, Params + 8), YX(B, Params + 4), YX(B, Params), Kind == U_WMR_CHORD, Kind == U_WMR_PIE);
        break;
    case U_WMR_POLYGON: D.Polygon(B.Points(Params + 2, B.U16(Params), false)); break;
    case U_WMR_POLYLINE: D.Polyline(B.Points(Params + 2, B.U16(Params), false)); break;
    case U_WMR_POLYPOLYGON: PolyPolygon(D, B); break;
    case U_WMR_TEXTOUT:
    case U_WMR_EXTTEXTOUT: TextRecord(D, B, Kind == U_WMR_EXTTEXTOUT); break;
    // This record has a 2-byte field that the next one lacks, so its rectangles and bitmap lie 2
    // bytes further on. In both, the source rectangle precedes the destination.
    case U_WMR_STRETCHDIB: Dib(D, B, Params + 22, Size, HWYX(B, Params + 14), HWYX(B, Params + 6)); break;
    case U_WMR_DIBSTRETCHBLT: Dib(D, B, Params + 20, Size, HWYX(B, Params + 12), HWYX(B, Params + 4)); break;
    case U_WMR_DIBBITBLT: {
        // One size serves both rectangles, so the bitmap is not scaled relative to the
        // destination's logical units.
        const QRectF Dest = HWYX(B, Params + 8);
        Dib(D, B, Params + 16, Size, Dest, QRectF(YX(B, Params + 4), Dest.size()));
        break;
    }
    default: break;
    }
}

}  // namespace

void MfPlayWmf(const TMetafile& Metafile, QPainter& Painter, const QRectF& Dest)
{
    // The window (from the placeable box until the records set it) maps to
    // Dest.
    TMfDevice D(Painter, QTransform(), 96 / 25.4);
    const QRect Box = Metafile.Bounds();
    // Anisotropic mapping scales x and y independently, so the window fills Dest even when the
    // proportions differ. The viewport does all the placing, which is why the base transform is
    // the identity.
    D.S.MapMode = MfMapAnisotropic;
    D.S.ViewOrg = Dest.topLeft();
    D.S.ViewExt = Dest.size();
    // Without a placeable box the window starts at 0, 0 with the size of Dest, so one logical unit
    // is one painter unit until a record sets the window. A box 2000 wide on a Dest 400 wide makes
    // it 0.2.
    D.S.WinOrg = Box.isEmpty() ? QPointF() : QPointF(Box.topLeft());
    D.S.WinExt = Box.isEmpty() ? Dest.size() : QSizeF(Box.size());
    for (const TMetafileRecord& R : Metafile.Records()) {
        const TMfBytes B(R.Bytes);
        // The stored type is the full 16-bit function number; the cases above compare the masked
        // value.
        const quint32 Kind = R.Type & U_WMR_MASK;
        if (!ObjectRecord(D, B, Kind) && !StateRecord(D, B, Kind))
            ShapeRecord(D, B, Kind, R.Bytes.size());
    }
}
