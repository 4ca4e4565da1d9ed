// The record loop of Windows metafiles (with or without the placeable
// header): 16-bit records over the player's shared state and object table.

#include "pressbench/dom/ht_geometry.h"
#include "pressbench/office/base/text_decoders.h"
#include "pressbench/office/metafile/emf_player.h"

#include <vector>

namespace {

enum : quint16
{
    META_SAVEDC = 0x001E,
    META_CREATEPALETTE = 0x00F7,
    META_DIBCREATEPATTERNBRUSH = 0x0142,
    META_CREATEPATTERNBRUSH = 0x01F9,
    META_CREATEREGION = 0x06FF,
    META_SETBKMODE = 0x0102,
    META_SETPOLYFILLMODE = 0x0106,
    META_RESTOREDC = 0x0127,
    META_SELECTOBJECT = 0x012D,
    META_SETTEXTALIGN = 0x012E,
    META_DELETEOBJECT = 0x01F0,
    META_SETBKCOLOR = 0x0201,
    META_SETTEXTCOLOR = 0x0209,
    META_SETWINDOWORG = 0x020B,
    META_SETWINDOWEXT = 0x020C,
    META_SETVIEWPORTORG = 0x020D,
    META_SETVIEWPORTEXT = 0x020E,
    META_LINETO = 0x0213,
    META_MOVETO = 0x0214,
    META_CREATEPENINDIRECT = 0x02FA,
    META_CREATEFONTINDIRECT = 0x02FB,
    META_CREATEBRUSHINDIRECT = 0x02FC,
    META_POLYGON = 0x0324,
    META_POLYLINE = 0x0325,
    META_ELLIPSE = 0x0418,
    META_RECTANGLE = 0x041B,
    META_FRAMEREGION = 0x0429,
    META_TEXTOUT = 0x0521,
    META_EXTTEXTOUT = 0x0A32,
    META_POLYPOLYGON = 0x0538,
    META_PATBLT = 0x061D,
    META_BITBLT = 0x0922,
    META_STRETCHBLT = 0x0B23,
    META_DIBBITBLT = 0x0940,
    META_DIBSTRETCHBLT = 0x0B41,
    META_STRETCHDIB = 0x0F43,
};

// Face names are decoded with this code page whatever charset the font names; the charset is kept
// separately in TextCharset.
constexpr unsigned SystemCodePage = 1252;

}  // namespace

// Carries out one record by reading its parameters in sequence from the player's cursor.
// Coordinates are stored last argument first, so Y comes before X and the order of the reads must
// not change. Functions without a case are ignored.
void THtEMFImage::PlayWMF(quint16 Function, qint64 Start, qint64 Size)
{
    TEMFState& S = FState;
    // State and object records run in a text-only pass too, because the placement and font of
    // later text depend on them.
    const bool Draw = !TextOnly;
    // The fixed part's word count is in the function's high byte; a longer
    // record carries a bitmap.
    const bool HasBitmap = Size / 2 != (Function >> 8) + 3;
    // For example, 0x0922 has 9 parameter words, so with the 3 header words a record of 24 bytes
    // has no bitmap and a longer one does.
    switch (Function) {
    case META_SAVEDC: SaveState(); break;
    case META_CREATEPALETTE:
    case META_CREATEREGION:
        // Palettes and regions are not otherwise used here, but each must occupy a slot: later
        // records name objects by slot number, and a gap would shift the objects that follow.
        if (TEMFObject* O = FreeObjectSlot()) {
            *O = TEMFObject();
            O->InUse = 1;
            O->Kind = Function == META_CREATEPALETTE ? okPalette : okRegion;
        }
        break;
    case META_DIBCREATEPATTERNBRUSH:
    case META_CREATEPATTERNBRUSH:
        // The pattern bitmap is not read; the brush keeps the default fields of a fresh object and
        // holds its slot.
        if (TEMFObject* O = FreeObjectSlot()) {
            *O = TEMFObject();
            O->InUse = 1;
            O->Kind = okBrush;
        }
        break;
    case META_SETBKMODE: S.BackgroundMode = U16(); break;
    case META_SETPOLYFILLMODE: {
        const quint16 Mode = U16();
        // Values other than 1 and 2 leave the current fill rule as it is.
        if (Mode == 1 || Mode == 2)
            S.WindingFill = Mode == 2;
        break;
    }
    case META_RESTOREDC:
        // When the last saved state is about to be restored, the current window extents are noted
        // first. Zero extents are not noted, so earlier ones stay.
        if (FSavedStates.size() == 1 && FSkippedSaves == 0 && S.WindowExtCx != 0 && S.WindowExtCy != 0) {
            FSavedWindowCx = S.WindowExtCx;
            FSavedWindowCy = S.WindowExtCy;
        }
        RestoreState();
        break;
    // SelectGdiObject takes numbers that start at 1, so record index 0 becomes 1. Deletion below
    // uses the same index unshifted into FObjects.
    case META_SELECTOBJECT: SelectGdiObject(qint64(U16()) + 1); break;
    case META_SETTEXTALIGN: {
        const quint16 Align = U16();
        S.VertAlign = (Align & 0x0008) ? 2 : (Align & 0x0018) == 0 ? 1 : 0;
        S.UpdateCP = Align & 0x0001;
        // Centre (0x06) contains the bit for right (0x02), so it has to be tested first; otherwise
        // centred text would come out as 4 instead of 5.
        S.HorzAlign = (Align & 0x06) == 0x06 ? 5 : (Align & 0x02) ? 4 : 3;
        break;
    }
    case META_DELETEOBJECT: {
        const quint16 Index = U16();
        // Freeing only clears the flag, which lets a later create record take the slot. An index
        // outside the table is ignored.
        if (Index < FObjects.size())
            FObjects[Index].InUse = 0;
        break;
    }
    case META_SETBKCOLOR: S.BackgroundColor = U32(); break;
    case META_SETTEXTCOLOR: {
        const quint32 Color = U32();
        S.TextColor = Color == 0x1FFFFFFF ? 0 : Color;
        break;
    }
    case META_SETWINDOWORG:
        S.WindowOrgY = I16();
        S.WindowOrgX = I16();
        break;
    case META_SETWINDOWEXT:
        S.WindowExtCy = I16();
        S.WindowExtCx = I16();
        break;
    case META_SETVIEWPORTORG:
        S.ViewportOrgY = I16();
        S.ViewportOrgX = I16();
        break;
    case META_SETVIEWPORTEXT:
        S.ViewportExtCy = I16();
        S.ViewportExtCx = I16();
        break;
    case META_LINETO: {
        // The declarators of one declaration are evaluated left to right, so Y is read first.
        // Reading both inside a call's argument list would leave the order open.
        const qint16 Y = I16(), X = I16();
        const TPoint P = ToDevice(X, Y);
        const TPoint Pen{FWmfPenX, FWmfPenY};
        EnsurePath().Move(Pen.X, Pen.Y).LineTo(P.X, P.Y);
        MarkDiagonal(Pen, P);
        FlushPath(true, false);
        // The pen is kept in device units, so a later change of window or viewport does not move
        // the start of the next line.
        FWmfPenX = P.X;
        FWmfPenY = P.Y;
        break;
    }
    case META_MOVETO: {
        const qint16 Y = I16(), X = I16();
        const TPoint P = ToDevice(X, Y);
        // A move sets the text position as well as the pen.
        FWmfPenX = FTextPosX = P.X;
        FWmfPenY = FTextPosY = P.Y;
        break;
    }
    case META_CREATEPENINDIRECT: WmfCreatePen(); break;
    case META_CREATEFONTINDIRECT: WmfCreateFont(); break;
    case META_CREATEBRUSHINDIRECT: WmfCreateBrush(); break;
    case META_POLYGON:
    case META_POLYLINE:
        if (Draw)
            WmfPolyRecord(Function == META_POLYGON);
        break;
    case META_ELLIPSE:
    case META_RECTANGLE: {
        // The box is stored as bottom, right, top, left.
        const qint16 Bottom = I16(), Right = I16(), Top = I16(), Left = I16();
        const TPoint A = ToDevice(Left, Top), B = ToDevice(Right, Bottom);
        if (Function == META_ELLIPSE)
            EllipseElement(A, B);
        else
            FOutput->Add(QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" %5 fill=\"%6\"/>")
                             .arg(A.X)
                             .arg(A.Y)
                             .arg(qint64(B.X) - A.X)
                             .arg(qint64(B.Y) - A.Y)
                             .arg(ShapeStrokeAttributes(), FillColorText()));
        break;
    }
    case META_FRAMEREGION: FlushPath(true, false); break;
    case META_TEXTOUT:
    case META_EXTTEXTOUT: WmfTextOutRecord(Size, Function); break;
    case META_POLYPOLYGON:
        if (Draw)
            WmfPolyPolygonRecord();
        break;
    case META_PATBLT:
        if (Draw)
            WmfPatternBlit(Function);
        break;
    case META_BITBLT:
    case META_STRETCHBLT:
        // A record that carries a bitmap paints nothing here; only the form without a source is
        // treated as a pattern fill.
        if (Draw && !HasBitmap)
            WmfPatternBlit(Function);
        break;
    case META_DIBBITBLT:
        if (HasBitmap)
            WmfDIBBitBltRecord(Start);
        else if (Draw)
            WmfPatternBlit(Function);
        break;
    case META_DIBSTRETCHBLT:
        if (Draw && HasBitmap)
            WmfDIBStretchBltRecord(Start, Size);
        else if (Draw)
            WmfPatternBlit(Function);
        break;
    case META_STRETCHDIB:
        if (Draw)
            WmfStretchDIBRecord(Start, Size);
        break;
    default: break;
    }
}

// Reads a point count and then the points. Closed both joins the figure's ends and asks for the
// fill, so a polyline is only stroked; an empty list adds nothing.
void THtEMFImage::WmfPolyRecord(bool Closed)
{
    const std::vector<TPoint> Points = ReadDevicePoints(U16(), true);
    if (Points.empty())
        return;
    AddFigure(Points, Closed);
    FlushPath(true, Closed);
}

void THtEMFImage::WmfPolyPolygonRecord()
{
    // The count is limited to the words left in the data: a count of 60000 with 100 bytes left
    // becomes 50.
    const qint64 Polygons = std::min<qint64>(U16(), std::max<qint64>(FLimit - FPos, 0) / 2);
    std::vector<quint16> Counts(static_cast<size_t>(Polygons));
    // The counts of all polygons come before the first point, so they are collected before any
    // figure is read.
    for (quint16& c : Counts)
        c = U16();
    for (const quint16 c : Counts)
        AddFigure(ReadDevicePoints(c, true), true);
    // Flushed once after all figures, so they form one path and the fill rule can leave holes
    // where they overlap.
    FlushPath(true, true);
}

// Fills the target box with the colour chosen from the raster operation. It expects the layout
// without a bitmap, and flushes the pending path first so that earlier figures are output before
// the fill.
void THtEMFImage::WmfPatternBlit(quint16 Function)
{
    FlushPath(true, true);
    const quint32 Rop = U32();
    qint16 Height, Width, Y, X;
    if (Function == META_PATBLT) {
        Height = I16();
        Width = I16();
        Y = I16();
        X = I16();
    } else {
        if (Function == META_STRETCHBLT || Function == META_DIBSTRETCHBLT)
            Skip(4);  // source height and width
        Skip(6);      // source y and x, reserved
        Height = I16();
        Width = I16();
        Y = I16();
        X = I16();
    }
    // The far corner is the start plus the size: X = 100 with Width = -30 gives 70.
    FillRectCrisp(X, Y, double(X) + Width, double(Y) + Height, RopColor(Rop));
}

void THtEMFImage::WmfCreatePen()
{
    TEMFObject* O = FreeObjectSlot();
    if (!O)
        return;
    *O = TEMFObject();
    O->InUse = 1;
    const quint16 Style = U16();
    // The width is stored as a point, of which only X is used, but both halves must be read to
    // reach the colour.
    const TPoint Width = Point16();
    O->Kind = okPen;
    O->PenHatch = -1;
    // The record stores red in the lowest byte: 0x000000FF becomes opaque red, 0xFFFF0000.
    O->PenColor = 0xFF000000u | SwapRedBlue(U32());
    O->PenWidth = Width.X;
    // Styles above 5, such as 6, fall back to 0, the solid line.
    O->PenStyle = Style <= 5 ? quint8(Style) : 0;
}

void THtEMFImage::WmfCreateBrush()
{
    TEMFObject* O = FreeObjectSlot();
    if (!O)
        return;
    *O = TEMFObject();
    O->InUse = 1;
    const quint16 Style = U16();
    O->Kind = okBrush;
    O->BrushColor = 0xFF000000u | SwapRedBlue(U32());
    O->BrushHatch = -1;
    // Style 1 is the hollow brush. Its colour 0 has zero alpha, unlike opaque black, 0xFF000000.
    if (Style == 1)
        O->BrushColor = 0;
}

// Reads the fixed font fields in stored order; values that are not kept still have to be read or
// skipped to reach the face name.
void THtEMFImage::WmfCreateFont()
{
    TEMFObject* O = FreeObjectSlot();
    if (!O)
        return;
    *O = TEMFObject();
    O->InUse = 1;
    const qint16 Height = I16();
    I16();  // width
    I16();  // escapement: the orientation gives the angle
    const qint16 Orientation = I16();
    const qint16 Weight = I16();
    const quint8 Italic = U8(), Underline = U8(), StrikeOut = U8(), Charset = U8();
    Skip(4);
    QByteArray Face = Bytes(32);
    // The name ends at the first zero byte and what follows is padding; a name that fills all 32
    // bytes has no zero and is kept whole.
    if (const qsizetype Zero = Face.indexOf('\0'); Zero >= 0)
        Face.truncate(Zero);
    O->Kind = okFont;
    O->FaceName = BytesToUnicode(Face, SystemCodePage);
    O->FontHeight = Height;
    O->TextCharset = Charset;
    // The style is a set of bits: weight 700 with underline gives 1 | 4 = 5. Weight 400 is normal
    // and does not count as bold.
    O->FontStyle = (Weight > 400 ? 1 : 0) | (Italic ? 2 : 0) | (Underline ? 4 : 0) | (StrikeOut ? 8 : 0);
    // The angle is stored in tenths of a degree, so 900 becomes 90.
    O->Escapement = float(Orientation) / 10;
}
