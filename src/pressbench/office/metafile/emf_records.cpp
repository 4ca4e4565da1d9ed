// The record loop of enhanced metafiles: state, objects, paths and shapes.
// Text, bitmap and EMF+ records have their own units.

#include "pressbench/canvas/path.h"
#include "pressbench/dom/colour_text.h"
#include "pressbench/dom/ht_geometry.h"
#include "pressbench/dom/ht_text.h"
#include "pressbench/office/metafile/emf_player.h"
#include "pressbench/office/metafile/metafile_bitmaps.h"
#include "pressbench/office/metafile/metafile_reading.h"

#include <cmath>
#include <vector>

namespace {

enum : quint32
{
    EMR_POLYBEZIER = 2,
    EMR_POLYGON = 3,
    EMR_POLYLINE = 4,
    EMR_POLYBEZIERTO = 5,
    EMR_POLYLINETO = 6,
    EMR_POLYPOLYLINE = 7,
    EMR_POLYPOLYGON = 8,
    EMR_SETWINDOWEXTEX = 9,
    EMR_SETWINDOWORGEX = 10,
    EMR_SETVIEWPORTEXTEX = 11,
    EMR_SETVIEWPORTORGEX = 12,
    EMR_SETMAPMODE = 17,
    EMR_SETBKMODE = 18,
    EMR_SETPOLYFILLMODE = 19,
    EMR_SETTEXTALIGN = 22,
    EMR_SETTEXTCOLOR = 24,
    EMR_SETBKCOLOR = 25,
    EMR_MOVETOEX = 27,
    EMR_SAVEDC = 33,
    EMR_RESTOREDC = 34,
    EMR_SETWORLDTRANSFORM = 35,
    EMR_MODIFYWORLDTRANSFORM = 36,
    EMR_SELECTOBJECT = 37,
    EMR_CREATEPEN = 38,
    EMR_CREATEBRUSHINDIRECT = 39,
    EMR_ELLIPSE = 42,
    EMR_RECTANGLE = 43,
    EMR_ROUNDRECT = 44,
    EMR_ARC = 45,
    EMR_CHORD = 46,
    EMR_PIE = 47,
    EMR_LINETO = 54,
    EMR_ARCTO = 55,
    EMR_SETARCDIRECTION = 57,
    EMR_BEGINPATH = 59,
    EMR_ENDPATH = 60,
    EMR_CLOSEFIGURE = 61,
    EMR_FILLPATH = 62,
    EMR_STROKEANDFILLPATH = 63,
    EMR_STROKEPATH = 64,
    EMR_COMMENT = 70,
    EMR_BITBLT = 76,
    EMR_STRETCHBLT = 77,
    EMR_STRETCHDIBITS = 81,
    EMR_EXTCREATEFONTINDIRECTW = 82,
    EMR_EXTTEXTOUTA = 83,
    EMR_EXTTEXTOUTW = 84,
    EMR_POLYBEZIER16 = 85,
    EMR_POLYGON16 = 86,
    EMR_POLYLINE16 = 87,
    EMR_POLYBEZIERTO16 = 88,
    EMR_POLYLINETO16 = 89,
    EMR_POLYPOLYLINE16 = 90,
    EMR_POLYPOLYGON16 = 91,
    EMR_CREATEMONOBRUSH = 93,
    EMR_CREATEDIBPATTERNBRUSHPT = 94,
    EMR_EXTCREATEPEN = 95,
    EMR_SMALLTEXTOUT = 108,
    EMR_ALPHABLEND = 114,
    EMR_GRADIENTFILL = 118,
};

constexpr quint32 EmfPlusSignature = 0x2B464D45;  // "EMF+"
constexpr int ArcPlain = 0, ArcChord = 1, ArcPie = 2;

quint32 ColorRefToARGB(quint32 Ref)
{
    return 0xFF000000u | SwapRedBlue(Ref);
}

QString Dec2(double v)
{
    return QString::number(v, 'f', 2);
}

}  // namespace

void THtEMFImage::PlayEMF(quint32 Type, qint64 Start, qint64 Size)
{
    const bool Draw = !TextOnly;
    const bool Blit = Draw && !FEmfPlusImageDrawn;
    TEMFState& S = FState;
    switch (Type) {
    case EMR_POLYBEZIER:
    case EMR_POLYBEZIER16:
        if (Draw)
            EmfBezierRecord(Type == EMR_POLYBEZIER16, false);
        break;
    case EMR_POLYBEZIERTO:
    case EMR_POLYBEZIERTO16:
        if (Draw)
            EmfBezierRecord(Type == EMR_POLYBEZIERTO16, true);
        break;
    case EMR_POLYGON:
    case EMR_POLYGON16:
        if (Draw)
            EmfPolyRecord(Type == EMR_POLYGON16, true, false);
        break;
    case EMR_POLYLINE:
    case EMR_POLYLINE16:
        if (Draw)
            EmfPolyRecord(Type == EMR_POLYLINE16, false, false);
        break;
    case EMR_POLYLINETO:
    case EMR_POLYLINETO16:
        if (Draw)
            EmfPolyRecord(Type == EMR_POLYLINETO16, false, true);
        break;
    case EMR_POLYPOLYLINE:
    case EMR_POLYPOLYLINE16:
        if (Draw)
            EmfPolyPolyRecord(Type == EMR_POLYPOLYLINE16, false);
        break;
    case EMR_POLYPOLYGON:
    case EMR_POLYPOLYGON16:
        if (Draw)
            EmfPolyPolyRecord(Type == EMR_POLYPOLYGON16, true);
        break;
    case EMR_SETWINDOWEXTEX:
        S.WindowExtCx = I32();
        S.WindowExtCy = I32();
        break;
    case EMR_SETWINDOWORGEX:
        S.WindowOrgX = I32();
        S.WindowOrgY = I32();
        break;
    case EMR_SETVIEWPORTEXTEX:
        S.ViewportExtCx = I32();
        S.ViewportExtCy = I32();
        break;
    case EMR_SETVIEWPORTORGEX:
        S.ViewportOrgX = I32();
        S.ViewportOrgY = I32();
        break;
    case EMR_SETMAPMODE: S.MapMode = I32(); break;
    case EMR_SETBKMODE: S.BackgroundMode = I32(); break;
    case EMR_SETPOLYFILLMODE: {
        const quint32 Mode = U32();
        if (Mode == 1 || Mode == 2)
            S.WindingFill = Mode == 2;
        break;
    }
    case EMR_SETTEXTALIGN: {
        const quint32 Align = U32();
        S.VertAlign = (Align & 0x18) == 0x18 ? 0 : (Align & 0x08) ? 2 : 1;
        S.HorzAlign = (Align & 0x06) == 0x06 ? 5 : (Align & 0x02) ? 4 : 3;
        break;
    }
    case EMR_SETTEXTCOLOR: {
        const quint32 Color = U32();
        S.TextColor = Color == 0x1FFFFFFF ? 0 : Color;
        break;
    }
    case EMR_SETBKCOLOR: S.BackgroundColor = U32(); break;
    case EMR_MOVETOEX: {
        const TPoint P = Point32();
        const TPoint D = ToDevice(P.X, P.Y);
        EnsurePath().Move(D.X, D.Y);
        break;
    }
    case EMR_SAVEDC: SaveState(); break;
    case EMR_RESTOREDC: RestoreState(); break;
    case EMR_SETWORLDTRANSFORM: {
        FlushPath(true, true);
        float M[6];
        for (float& v : M)
            v = F32();
        S.WorldTransform.Init(M[0], M[1], M[2], M[3], M[4], M[5]);
        S.WorldTransform.UpdateFlags();
        break;
    }
    case EMR_MODIFYWORLDTRANSFORM:
        FlushPath(true, true);
        EmfModifyWorldTransform();
        break;
    case EMR_SELECTOBJECT:
        FlushPath(true, false);
        SelectGdiObject(I32());
        break;
    case EMR_CREATEPEN: EmfCreatePen(); break;
    case EMR_CREATEBRUSHINDIRECT: EmfCreateBrush(); break;
    case EMR_ELLIPSE:
        if (Draw)
            EmfEllipseRecord();
        break;
    case EMR_RECTANGLE:
    case EMR_ROUNDRECT:
        if (Draw)
            EmfRectangleRecord(Type == EMR_ROUNDRECT);
        break;
    case EMR_ARC:
    case EMR_ARCTO:
        if (Draw)
            EmfArcRecord(ArcPlain);
        break;
    case EMR_CHORD:
    case EMR_PIE:
        if (Draw)
            EmfArcRecord(Type == EMR_PIE ? ArcPie : ArcChord);
        break;
    case EMR_LINETO:
        if (Draw) {
            const TPoint P = Point32();
            const TPoint D = ToDevice(P.X, P.Y);
            EnsurePath().LineTo(D.X, D.Y);
        }
        break;
    case EMR_SETARCDIRECTION: S.ArcDirection = I32(); break;
    case EMR_BEGINPATH:
        FlushPath(true, true);
        EnsurePath();
        FInPathBracket = true;
        break;
    case EMR_ENDPATH: FInPathBracket = false; break;
    case EMR_CLOSEFIGURE:
        if (FPath)
            FPath->Z();
        break;
    case EMR_FILLPATH:
    case EMR_STROKEANDFILLPATH:
        if (FPath)
            FPath->Z();
        FlushPath(Type == EMR_STROKEANDFILLPATH, true);
        break;
    case EMR_STROKEPATH: FlushPath(true, false); break;
    case EMR_COMMENT: {
        const quint32 DataSize = U32();
        if (U32() == EmfPlusSignature && DataSize >= 4)
            PlayEmfPlus(qint64(DataSize) - 4);
        break;
    }
    case EMR_BITBLT:
    case EMR_STRETCHBLT:
        if (Blit)
            BitBltRecord(Type == EMR_STRETCHBLT, Start);
        break;
    case EMR_STRETCHDIBITS:
        if (Blit)
            StretchDIBitsRecord(Start);
        break;
    case EMR_EXTCREATEFONTINDIRECTW: EmfCreateFont(); break;
    case EMR_EXTTEXTOUTA:
    case EMR_EXTTEXTOUTW: ExtTextOutRecord(Size, Type); break;
    case EMR_CREATEMONOBRUSH:
    case EMR_CREATEDIBPATTERNBRUSHPT: EmfCreatePatternBrush(Start); break;
    case EMR_EXTCREATEPEN: EmfExtCreatePen(); break;
    case EMR_SMALLTEXTOUT: SmallTextOutRecord(Size); break;
    case EMR_ALPHABLEND:
        if (Blit)
            AlphaBlendRecord(Start);
        break;
    case EMR_GRADIENTFILL:
        if (Draw)
            EmfGradientFillRecord();
        break;
    default: break;
    }
}

// --- geometry records

void THtEMFImage::EmfPolyRecord(bool Points16, bool Closed, bool ContinuePath)
{
    Skip(16);
    const std::vector<TPoint> Points = ReadDevicePoints(U32(), Points16);
    if (Points.empty())
        return;
    if (FPath && ContinuePath) {
        // The points all become lines from the current point.
        FPath->LineTo(Points[0].X, Points[0].Y);
        for (size_t i = 1; i < Points.size(); ++i) {
            FPath->LineTo(Points[i].X, Points[i].Y);
            MarkDiagonal(Points[i - 1], Points[i]);
        }
        if (Closed)
            FPath->Z();
    } else {
        AddFigure(Points, Closed);
    }
    if (!FInPathBracket)
        FlushPath(true, Closed);
}

void THtEMFImage::EmfPolyPolyRecord(bool Points16, bool Closed)
{
    Skip(16);
    const qint64 Polygons = std::min<qint64>(U32(), std::max<qint64>(FLimit - FPos - 4, 0) / 4);
    U32();  // the number of all points
    std::vector<quint32> Counts(static_cast<size_t>(std::max<qint64>(Polygons, 0)));
    for (quint32& c : Counts)
        c = U32();
    for (const quint32 c : Counts)
        AddFigure(ReadDevicePoints(c, Points16), Closed);
    FlushPath(true, Closed);
}

void THtEMFImage::EmfBezierRecord(bool Points16, bool ContinuePath)
{
    Skip(16);
    const std::vector<TPoint> Points = ReadDevicePoints(U32(), Points16);
    if (Points.empty())
        return;
    THtSVGWriter& Path = EnsurePath();
    if (Path.Empty())
        Path.Move(Points[0].X, Points[0].Y);
    const size_t First = ContinuePath ? 0 : 1;
    const size_t Groups = (Points.size() - First) / 3;
    for (size_t g = 0, i = First; g < Groups; ++g, i += 3) {
        Path.s(u"C").FS(Points[i].X).FS(Points[i].Y).s(u",");
        Path.FS(Points[i + 1].X).FS(Points[i + 1].Y).s(u",");
        Path.FS(Points[i + 2].X).FS(Points[i + 2].Y);
    }
    FDiagonal = true;
    if (!FInPathBracket)
        FlushPath(true, false);
}

void THtEMFImage::EmfRectangleRecord(bool Round)
{
    FlushPath(true, true);
    const TRect Box = Rect32();
    QString Radii;
    if (Round) {
        const double cx = I32(), cy = I32();
        const THtMatrixData& W = FState.WorldTransform;
        double H = std::abs(cx * W.M11()) + std::abs(cy * W.M21());
        double V = std::abs(cx * W.M12()) + std::abs(cy * W.M22());
        if (FState.ViewportExtCx != 0 && FState.WindowExtCx != 0)
            H *= double(FState.ViewportExtCx) / FState.WindowExtCx;
        if (FState.ViewportExtCy != 0 && FState.WindowExtCy != 0)
            V *= double(FState.ViewportExtCy) / FState.WindowExtCy;
        constexpr double Cap = 4294967296.0;
        if (!(std::abs(H) < Cap))
            H = Cap;
        if (!(std::abs(V) < Cap))
            V = Cap;
        Radii = QStringLiteral("rx=\"%1\" ry=\"%2\" ").arg(FloatToStrDec(2, H / 2), FloatToStrDec(2, V / 2));
    }
    const TPoint A = ToDevice(Box.Left, Box.Top), B = ToDevice(Box.Right, Box.Bottom);
    FOutput->Add(QStringLiteral("<rect %1 x=\"%2\" y=\"%3\" width=\"%4\" height=\"%5\" %6 fill=\"%7\"/>")
                     .arg(Radii)
                     .arg(A.X)
                     .arg(A.Y)
                     .arg(qint64(B.X) - A.X)
                     .arg(qint64(B.Y) - A.Y)
                     .arg(ShapeStrokeAttributes(), FillColorText()));
}

void THtEMFImage::EllipseElement(const TPoint& A, const TPoint& B)
{
    const double W = double(B.X) - A.X, H = double(B.Y) - A.Y;
    FOutput->Add(QStringLiteral("<ellipse cx=\"%1\" cy=\"%2\" rx=\"%3\" ry=\"%4\"  %5 fill=\"%6\"/>")
                     .arg(Dec2(A.X + W / 2), Dec2(A.Y + H / 2), Dec2(W / 2), Dec2(H / 2), ShapeStrokeAttributes(),
                          FillColorText()));
}

void THtEMFImage::EmfEllipseRecord()
{
    FlushPath(true, true);
    const TRect Box = Rect32();
    EllipseElement(ToDevice(Box.Left, Box.Top), ToDevice(Box.Right, Box.Bottom));
}

void THtEMFImage::EmfArcRecord(int Kind)
{
    if (Kind != ArcPlain)
        FlushPath(true, true);
    const TRect Box = Rect32();
    const TPoint S0 = Point32(), E0 = Point32();
    const TPoint Start = ToDevice(S0.X, S0.Y), End = ToDevice(E0.X, E0.Y);
    const TPoint A = ToDevice(Box.Left, Box.Top), B = ToDevice(Box.Right, Box.Bottom);
    const float Rx = std::abs(float(B.X) - A.X) / 2, Ry = std::abs(float(B.Y) - A.Y) / 2;
    const bool Clockwise = FState.ArcDirection == 2;
    float CX, CY, AStart, ASweep;
    THtPath::CalcArc(Start.X, Start.Y, End.X, End.Y, Rx, Ry, 0, false, Clockwise, CX, CY, AStart, ASweep);
    const int Large = std::abs(ASweep) >= 180 ? 1 : 0;
    THtSVGWriter& Path = EnsurePath();
    if (Kind == ArcPie) {
        Path.Move(CX, CY).LineTo(Start.X, Start.Y);
    } else if (Kind == ArcChord || Path.Empty()) {
        Path.Move(Start.X, Start.Y);
    } else {
        Path.LineTo(Start.X, Start.Y);
    }
    Path.Arc(Rx, Ry, 0, Large, Clockwise ? 1 : 0, End.X, End.Y);
    if (Kind == ArcPlain)
        return;
    if (Kind == ArcPie)
        Path.LineTo(CX, CY);
    else
        Path.LineTo(Start.X, Start.Y);
    Path.Z();
    FlushPath(true, true);
}

void THtEMFImage::EmfGradientFillRecord()
{
    Skip(16);
    const quint32 VertexCount = U32();
    const quint32 RectCount = U32();
    const quint32 Mode = U32();
    if (Mode == 2)
        return;
    struct TVertex
    {
        TPoint P;
        quint32 Color;
    };
    constexpr int VertexSize = 16;
    const qint64 Vertices = std::min<qint64>(VertexCount, std::max<qint64>(FLimit - FPos, 0) / VertexSize);
    std::vector<TVertex> List(static_cast<size_t>(Vertices));
    for (TVertex& V : List) {
        V.P = Point32();
        const quint32 R = U16() >> 8, G = U16() >> 8, B = U16() >> 8;
        U16();
        V.Color = 0xFF000000u | (R << 16) | (G << 8) | B;
    }
    const qint64 Rects = std::min<qint64>(RectCount, std::max<qint64>(FLimit - FPos, 0) / 8);
    for (qint64 i = 0; i < Rects; ++i) {
        const quint32 UL = U32(), LR = U32();
        if (UL >= List.size() || LR >= List.size())
            continue;
        const TPoint A = ToDevice(List[UL].P.X, List[UL].P.Y);
        const TPoint B = ToDevice(List[LR].P.X, List[LR].P.Y);
        const int Id = NextGradientId();
        const bool Horizontal = Mode == 0;
        FDefinitions += QStringLiteral("<linearGradient id=\"grad%1\" x1=\"0\" y1=\"0\" x2=\"%2\" y2=\"%3\"> "
                                       "<stop offset=\"0%\" stop-color=\"%4\"/><stop offset=\"100%\" "
                                       "stop-color=\"%5\"/></linearGradient>")
                            .arg(Id)
                            .arg(Horizontal ? 1 : 0)
                            .arg(Horizontal ? 0 : 1)
                            .arg(ARGBToHexColor(List[UL].Color), ARGBToHexColor(List[LR].Color));
        FOutput->Add(u"<rect ")
            .Add(BoxAttributes(A, B))
            .Add(QStringLiteral(" fill=\"url(#grad%1)\" stroke=\"none\"/>").arg(Id));
    }
}

void THtEMFImage::EmfModifyWorldTransform()
{
    float M[6];
    for (float& v : M)
        v = F32();
    const quint32 Mode = U32();
    THtMatrixData X;
    X.Init(M[0], M[1], M[2], M[3], M[4], M[5]);
    THtMatrixData& W = FState.WorldTransform;
    switch (Mode) {
    case 1: W.Reset(); break;
    case 2: W.Multiply(X); break;
    case 3: {
        X.Multiply(W);
        W = X;
        break;
    }
    default: W = X; break;
    }
    W.UpdateFlags();
}

// --- object records

void THtEMFImage::EmfCreatePen()
{
    TEMFObject* O = ObjectSlot(qint64(U32()) - 1);
    if (!O)
        return;
    *O = TEMFObject();
    const quint32 Style = U32();
    const TPoint Width = Point32();
    O->Kind = okPen;
    O->PenColor = ColorRefToARGB(U32());
    O->PenHatch = -1;
    if (Width.X < 0) {
        O->PenStyle = 5;
        return;
    }
    O->PenWidth = Width.X > 0 ? Width.X : 1;
    O->PenStyle = Style <= 5 ? quint8(Style) : 0;
}

void THtEMFImage::EmfExtCreatePen()
{
    TEMFObject* O = ObjectSlot(qint64(U32()) - 1);
    if (!O)
        return;
    *O = TEMFObject();
    Skip(16);  // the pattern bitmap is not read
    const quint32 Style = U32();
    const qint32 Width = I32();
    const quint32 BrushStyle = U32();
    O->Kind = okPen;
    O->PenColor = ColorRefToARGB(U32());
    const qint32 Hatch = I32();
    O->PenHatch = -1;
    if (Width < 0) {
        O->PenStyle = 5;
        return;
    }
    O->PenWidth = Width;
    if (Style & 0x00010000)
        O->PenWidth = float(UnitToPixels(FState, Width));
    if ((Style & 0x00010007) == 0)
        O->PenWidth = 1;
    const quint32 Dash = Style & 7;
    O->PenStyle = Dash >= 1 && Dash <= 5 ? quint8(Dash) : 0;
    O->PenHatch = BrushStyle == 2 ? Hatch : -1;
}

void THtEMFImage::EmfCreateBrush()
{
    TEMFObject* O = ObjectSlot(qint64(U32()) - 1);
    if (!O)
        return;
    *O = TEMFObject();
    const quint32 Style = U32();
    O->Kind = okBrush;
    O->BrushColor = ColorRefToARGB(U32());
    const qint32 Hatch = I32();
    O->BrushHatch = -1;
    if (Style == 1)
        O->BrushColor = 0;
    else if (Style == 2)
        O->BrushHatch = Hatch;
}

void THtEMFImage::EmfCreatePatternBrush(qint64 Start)
{
    const quint32 Index = U32();
    if (Index < 1 || Index > 65535)
        return;
    TEMFObject* O = ObjectSlot(qint64(Index) - 1);
    if (!O)
        return;
    *O = TEMFObject();
    O->Kind = okBrush;
    O->BrushHatch = -1;
    O->BrushColor = DibAverageColor(BytesAt(Start, FLimit - Start));
}

void THtEMFImage::EmfCreateFont()
{
    TEMFObject* O = ObjectSlot(qint64(U32()) - 1);
    if (!O)
        return;
    *O = TEMFObject();
    const qint32 Height = I32();
    I32();  // width
    I32();  // escapement: the orientation gives the angle
    const qint32 Orientation = I32();
    const qint32 Weight = I32();
    const quint8 Italic = U8(), Underline = U8(), StrikeOut = U8(), Charset = U8();
    Skip(4);
    QString Face;
    for (int i = 0; i < 32; ++i) {
        const char16_t c = U16();
        if (c == 0)
            break;
        Face += QChar(c);
    }
    O->Kind = okFont;
    O->FaceName = Face;
    O->FontHeight = std::abs(float(Height));
    O->TextCharset = 1;
    O->FontWeight = Weight;
    O->FontCharset = Charset;
    O->FontStyle = (Weight > 400 ? 1 : 0) | (Italic ? 2 : 0) | (Underline ? 4 : 0) | (StrikeOut ? 8 : 0);
    O->Escapement = float(Orientation) / 10;
}
