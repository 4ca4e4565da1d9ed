/*
 * Plays the records of an enhanced metafile onto a PDF canvas. RenderMetaFile makes one player,
 * whose Play sets the scales and the base state and then hands each record to Handle, which reads
 * its fields through the bounded TRecord and either changes the current state or draws. Pens,
 * brushes and colours only alter that state until a shape needs them; a few cached values remember
 * what the canvas was last told, and they must go back to -1 whenever the canvas changes without
 * them. ScaleMatrix has to run after a change to the extents, origins, map mode or world
 * transform. The object table stays empty until the header record sizes it, so objects created
 * before it are ignored.
 */
#include "pressbench/pdfexport/pdf_emf_player.h"

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_fonts.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/metafile/mf_device.h"
#include "pressbench/pdfexport/pdf_canvas.h"
#include "pressbench/pdfexport/pdf_document.h"
#include "pressbench/pdfexport/pdf_geometry.h"

#include <uemf.h>

#include <QtEndian>

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <optional>

namespace {

// A rectangle from a corner and a size as records store them. Each value is
// held to a range far beyond any page, so that edges and widths stay ints.
constexpr int RecordRectLimit = 1 << 29;

QRect SizedRect(int X, int Y, int W, int H)
{
    // Corner and size each reach at most 2^29 = 536870912, so the far edge stays below 2^30; a
    // stored width of 2147483647 comes out as 536870912 and the sum with X cannot overflow.
    const auto Held = [](int V) { return std::clamp(V, -RecordRectLimit, RecordRectLimit); };
    return QRect(Held(X), Held(Y), Held(W), Held(H));
}

// Slot 0 is the base state, which leaves room for 31 nested saves; the 32nd throws.
constexpr int MaxSavedStates = 32;
// A text or background colour with this value is taken as 0, black.
constexpr quint32 NoColor = 0x1FFFFFFF;
// The raster operation for which a blit without a source bitmap fills its destination with the
// current brush.
constexpr quint32 PatCopy = 0xF00021;
constexpr float MaxFontSize = 2000;
constexpr quint32 MwtSet = 4;  // the world transform is replaced

// A field outside the record: the record is skipped.
struct TShortRecord
{};

// Bounded little-endian reads inside one record.
class TRecord
{
public:
    // Keeps a reference to the record's bytes and a pointer into them, so the record must outlive
    // the reader and stay unchanged meanwhile.
    explicit TRecord(const TMetafileRecord& R)
        : B(R.Bytes), P(reinterpret_cast<const uchar*>(R.Bytes.constData())), N(R.Bytes.size())
    {}
    qsizetype Size() const { return N; }
    // Each read passes through here. A failed check throws TShortRecord, which Play catches to go
    // on with the next record; state already changed or output already drawn by the failing record
    // stays.
    void Need(qint64 At, qint64 Count) const
    {
        // Offsets and counts come from 32-bit fields and are summed in 64 bits, so a huge one
        // cannot wrap round and pass. Reading 4 bytes at 24 passes in a record of 28 bytes (24 + 4
        // = 28) and throws in one of 27.
        if (At < 0 || Count < 0 || At + Count > N)
            throw TShortRecord();
    }
    quint32 U32(qint64 At) const
    {
        Need(At, 4);
        // Put together byte by byte, so that neither the alignment of the field nor the byte order
        // of the machine matters.
        return quint32(P[At]) | quint32(P[At + 1]) << 8 | quint32(P[At + 2]) << 16 | quint32(P[At + 3]) << 24;
    }
    qint32 I32(qint64 At) const { return qint32(U32(At)); }
    quint16 U16(qint64 At) const
    {
        Need(At, 2);
        return quint16(P[At] | P[At + 1] << 8);
    }
    qint16 I16(qint64 At) const { return qint16(U16(At)); }
    quint8 U8(qint64 At) const
    {
        Need(At, 1);
        return P[At];
    }
    float F32(qint64 At) const
    {
        const quint32 Bits = U32(At);
        float F;
        std::memcpy(&F, &Bits, 4);
        // An infinity or NaN in a world transform would spread into each coordinate computed from
        // it, so it is read as 0.
        return std::isfinite(F) ? F : 0.0f;
    }
    QPoint Point(qint64 At) const { return QPoint(I32(At), I32(At + 4)); }
    // Left, top, right, bottom as stored.
    QRect Rect(qint64 At) const { return QRect(QPoint(I32(At), I32(At + 4)), QPoint(I32(At + 8), I32(At + 12))); }
    QByteArray Bytes(qint64 At, qint64 Count) const
    {
        Need(At, Count);
        return B.mid(At, Count);
    }
    // Count points of 32 bits (Small: 16 bits) from At.
    std::vector<QPoint> Points(qint64 At, qint64 Count, bool Small) const
    {
        const int Step = Small ? 4 : 8;
        // The whole run is checked before the vector is sized, so a wild count throws here and
        // does not become a huge allocation.
        Need(At, Count * Step);
        std::vector<QPoint> Result;
        Result.resize(size_t(Count));
        for (qint64 I = 0; I < Count; ++I)
            Result[size_t(I)] = Small ? QPoint(I16(At + I * 4), I16(At + I * 4 + 2)) : Point(At + I * 8);
        return Result;
    }

private:
    const QByteArray& B;
    const uchar* P;
    qsizetype N;
};

// What CreateFont measured for a font, kept with the font object and copied on selection, so that
// TextOut need not measure it again.
struct TFontSpec
{
    // In degrees; the record stores tenths, so 450 becomes 45.
    float Angle = 0;
    // In the units of the font's own height. Cell is the text height without the internal leading;
    // all three stay 0 when the metrics cannot be had.
    int Ascent = 0, Descent = 0, Cell = 0;
    // One more than the index into the document's TrueType fonts of the face that was really
    // picked; 0 means that the requested face is itself listed or that no match was found.
    int RealFace = 0;
};

// The drawing state that SaveDC copies and RestoreDC brings back. What the canvas was last told is
// not part of it; that lives once in TPdfEnum.
struct TPdfEnumState
{
    QPoint Position;
    // True after a move was sent to the canvas inside a path, so that the next line or curve does
    // not send its starting point again.
    bool MovedTo = false;
    QSize WinExt{1, 1}, ViewExt{1, 1};
    QPoint WinOrg, ViewOrg;
    TXForm WorldTransform;
    // Boxes in page coordinates, already mapped when stored, so a later change of the mapping does
    // not move them.
    TPdfBox MetaRgn, ClipRgn;
    bool ClipRgnNull = true;
    quint32 MapMode = U_MM_TEXT, PolyFillMode = U_ALTERNATE, StretchBltMode = U_COLORONCOLOR,
            ArcDirection = U_AD_COUNTERCLOCKWISE;
    bool PenNull = false;
    quint32 PenColor = 0;
    int PenStyle = 0;
    // In logical units; 0 is drawn one unit wide.
    float PenWidth = 1;
    bool BrushNull = true;
    // Colours hold red in the low byte, then green, then blue.
    quint32 BrushColor = 0xFFFFFF, BrushStyle = 0;
    quint32 TextColor = 0, TextAlign = 0, BkMode = U_OPAQUE, BkColor = 0xFFFFFF;
    TFontSpec FontSpec;
    LOGFONTW LogFont;
};

// One entry of the metafile's object table. Pens, brushes and fonts share the type and Kind tells
// which fields count; an entry of kind None is free, and selecting it changes nothing.
struct TPdfEnumObject
{
    enum TKind : quint8
    {
        None = 0,
        Pen = 1,
        Brush = 2,
        Font = 6
    } Kind = None;
    quint32 Color = 0;
    int Style = 0;
    float Width = 0;
    bool Null = false;
    TFontSpec FontSpec;
    LOGFONTW LogFont;
};

// Boxes that do not meet give a zero size and not a negative one: lefts 0 and 20 with widths 10
// and 5 give L = 20 and R = 10, so the width is max(0, -10) = 0, which IsEmpty reports.
TPdfBox Intersect(const TPdfBox& A, const TPdfBox& B)
{
    const float L = std::max(A.Left, B.Left), T = std::max(A.Top, B.Top);
    const float R = std::min(A.Left + A.Width, B.Left + B.Width), Bt = std::min(A.Top + A.Height, B.Top + B.Height);
    return TPdfBox{L, T, std::max(0.0f, R - L), std::max(0.0f, Bt - T)};
}

bool IsEmpty(const TPdfBox& B)
{
    return B.Width <= 0 || B.Height <= 0;
}

// Plays a single metafile. Play does not reset the state stack, the object table or the cached pen
// and colours, so each metafile needs a fresh player; canvas and options are held by reference and
// must outlive it.
class TPdfEnum
{
public:
    TPdfEnum(TPdfCanvas& ACanvas, const TPdfMetafileOptions& AOptions)
        : Canvas(ACanvas), Doc(*ACanvas.Doc()), Options(AOptions)
    {}

    void Play(const TMetafile& MF);

private:
    // The reference names the slot that is current now. After SaveDC or RestoreDC another slot is
    // current, so a reference taken earlier must not be used for later changes.
    TPdfEnumState& S() { return States[size_t(nDC)]; }
    void Handle(const TMetafileRecord& R, qsizetype RecordCount);

    void SaveDC();
    void RestoreDC();
    void SetStrokeColor(quint32 Color);
    void SetFillColor(quint32 Color);
    void NeedPen();
    void NeedBrushAndPen();
    void FlushPenBrush();
    void EndLineRun();
    void LineRun();
    void FillRectangle(const QRect& Rect);
    void SelectObjectFromIndex(quint32 iObject);
    void SetPen(bool Null, quint32 Color, float Width, int Style);
    void CreateFont(quint32 Index, const LOGFONTW& LogFont);
    // The emptied table entry Index made of Kind; null outside the table.
    TPdfEnumObject* NewObject(quint32 Index, TPdfEnumObject::TKind Kind);
    void CreatePen(quint32 Index, int Style, qint32 Width, quint32 Color);
    void ScaleMatrix(const TXForm* Custom, quint32 iMode);
    void InitMetaRgn(const QRect& ClientRect);
    TPdfBox MappedBox(const QRect& R) const;
    // Without a clip region of its own a state is bounded by the meta region, which starts as the
    // bounds in the header.
    TPdfBox GetClipRect() { return S().ClipRgnNull ? S().MetaRgn : S().ClipRgn; }
    void PolyLines(const TRecord& R, quint32 Type, bool Small);
    void PolyPoly(const TRecord& R, bool Polygons, bool Small);
    void PolyDraw(const TRecord& R, bool Small);
    void ArcRecord(const TRecord& R, quint32 Type);
    void TextOut(const TRecord& R);
    void DrawBitmap(const TRecord& R, qint64 OffBmi, qint64 CbBmi, qint64 OffBits, qint64 CbBits, const QRect& Dest,
                    const QRect& Src, bool Flip, const QRgb* Transparent);
    void GradientFill(const TRecord& R);
    // The comment's data (Count bytes from offset 12): its kind, then the rest.
    void HandleComment(const TRecord& R, quint32 Count);
    void PaintByFillMode(bool Fill, bool Stroke);

    TPdfCanvas& Canvas;
    TPdfDocument& Doc;
    const TPdfMetafileOptions& Options;
    // Indexed by the number that records use. Entry 0 is never filled, since NewObject and
    // SelectObjectFromIndex both refuse index 0.
    std::vector<TPdfEnumObject> obj;
    TPdfEnumState States[MaxSavedStates];
    int nDC = 0;
    // The colours last sent to the canvas. They are 64 bits wide so that -1, meaning unknown,
    // differs from every 32-bit colour.
    qint64 fStrokeColor = -1, fFillColor = -1;
    int fPenStyle = -1;
    float fPenWidth = -1;
    // Line segments may be on the canvas that have not been painted yet; EndLineRun settles them.
    bool fInLined = false;
    // True from BEGINPATH to ENDPATH or ABORTPATH. Meanwhile line records only add to the canvas
    // path, and a later fill or stroke record paints it.
    bool fInPath = false;
    float fFactorX = 1, fFactorY = 1;  // |viewport / window| per axis
    // Null until ScaleMatrix first meets a map mode that depends on the device resolution.
    QPoint fPrinterDpi;
};

void TPdfEnum::SaveDC()
{
    // This error is not a TShortRecord, so it ends the whole playback; Play first balances the
    // canvas and then passes it on.
    if (nDC + 1 >= MaxSavedStates)
        throw EPdfMetafileError(QStringLiteral("The metafile saves more than %1 states").arg(MaxSavedStates - 1));
    // The copy goes into the next slot, so changes made after the save leave the saved slot as it
    // was.
    States[size_t(nDC + 1)] = States[size_t(nDC)];
    ++nDC;
}

// Only the state goes back one level. The canvas still has the inner mapping and colours, so the
// caller must run ScaleMatrix and clear the cached values afterwards.
void TPdfEnum::RestoreDC()
{
    if (nDC <= 0)
        throw EPdfMetafileError(QStringLiteral("The metafile restores a state it did not save"));
    --nDC;
}

void TPdfEnum::SetStrokeColor(quint32 Color)
{
    if (qint64(Color) != fStrokeColor) {
        fStrokeColor = Color;
        Canvas.SetRGBStrokeColor(TPdfColor(Color & 0xFFFFFF));
    }
}

void TPdfEnum::SetFillColor(quint32 Color)
{
    if (qint64(Color) != fFillColor) {
        fFillColor = Color;
        Canvas.SetRGBFillColor(TPdfColor(Color & 0xFFFFFF));
    }
}

// Brings the canvas in line with the selected pen just before a stroke, sending colour, dash and
// cap, or width only where they differ from what was last sent.
void TPdfEnum::NeedPen()
{
    // Nothing is sent for a null pen, but the cached values are forgotten, so the next visible pen
    // sends everything again.
    if (S().PenNull) {
        fStrokeColor = -1;
        fPenWidth = -1;
        fPenStyle = -1;
        return;
    }
    SetStrokeColor(S().PenColor);
    if (S().PenStyle != fPenStyle) {
        fPenStyle = S().PenStyle;
        switch (fPenStyle & U_PS_STYLE_MASK) {
        case U_PS_DASH: Canvas.SetDash({4, 4}, 0); break;
        case U_PS_DOT: Canvas.SetDash({1, 1}, 0); break;
        case U_PS_DASHDOT: Canvas.SetDash({4, 1, 1, 1}, 0); break;
        case U_PS_DASHDOTDOT: Canvas.SetDash({4, 1, 1, 1, 1, 1}, 0); break;
        // Also needed for solid pens: without it the dash of an earlier pen would stay in force.
        default: Canvas.SetDash({}, 0); break;
        }
        switch (fPenStyle & U_PS_ENDCAP_MASK) {
        case U_PS_ENDCAP_ROUND: Canvas.SetLineCap(lcRound_End); break;
        case U_PS_ENDCAP_SQUARE: Canvas.SetLineCap(lcProjectingSquareEnd); break;
        case U_PS_ENDCAP_FLAT: Canvas.SetLineCap(lcButt_End); break;
        default: break;
        }
    }
    if (S().PenWidth != fPenWidth) {
        fPenWidth = S().PenWidth;
        // A logical width becomes a page width through the world, device and window factors: width
        // 2 with factors 1, 0.75 and 1 gives 1.5.
        const float Width = fPenWidth == 0 ? 1 : fPenWidth;
        Canvas.SetLineWidth(double(Canvas.WorldFactorX() * Width * Canvas.FDevScaleX * fFactorX));
    }
}

// Settles open line segments before something else draws or changes the mapping. Outside a path
// they are stroked, or dropped for a null pen, since the next shape would otherwise paint them as
// its own; inside a path they stay for the record that paints the path.
void TPdfEnum::EndLineRun()
{
    if (!fInLined)
        return;
    fInLined = false;
    if (!fInPath)
        S().PenNull ? Canvas.NewPath() : Canvas.Stroke();
}

void TPdfEnum::NeedBrushAndPen()
{
    // The open run goes first, while the canvas still has the pen it was drawn with.
    EndLineRun();
    NeedPen();
    if (!S().BrushNull)
        SetFillColor(S().BrushColor);
}

// Paints the current path with whichever of pen and brush is visible. With neither, the path must
// still be dropped, or it would join the next shape. PolyFillMode plays no part here;
// PaintByFillMode follows it.
void TPdfEnum::FlushPenBrush()
{
    if (S().BrushNull && S().PenNull)
        Canvas.NewPath();
    else if (S().BrushNull)
        Canvas.Stroke();
    else if (S().PenNull)
        Canvas.Fill();
    else
        Canvas.FillStroke();
}

// Paints the lines or curves a record has just added. Unlike EndLineRun it does not ask fInLined,
// since its callers have always added something; inside a path the points are left to the path.
void TPdfEnum::LineRun()
{
    if (fInPath)
        return;
    S().PenNull ? Canvas.NewPath() : Canvas.Stroke();
}

void TPdfEnum::PaintByFillMode(bool Fill, bool Stroke)
{
    // U_ALTERNATE fills by the even-odd rule and any other mode by the winding rule, which matters
    // where outlines overlap.
    const bool EvenOdd = S().PolyFillMode == U_ALTERNATE;
    if (Fill && Stroke)
        EvenOdd ? Canvas.EofillStroke() : Canvas.FillStroke();
    else if (Fill)
        EvenOdd ? Canvas.EoFill() : Canvas.Fill();
    else if (Stroke)
        Canvas.Stroke();
    else
        Canvas.NewPath();
}

// Maps two opposite corners to the page and sorts them, because the y direction may turn over and
// extents may be negative. Page y values of 700 and 650 give Top = 650 and Height = 50, so Top is
// the smaller y value.
TPdfBox TPdfEnum::MappedBox(const QRect& R) const
{
    // Rectangles read from two stored points give the stored corner back through right() and
    // bottom(). One built from a corner and a size has them one less than corner plus size.
    const float X1 = Canvas.DeviceX(float(R.left())), X2 = Canvas.DeviceX(float(R.right()));
    const float Y1 = Canvas.DeviceY(float(R.top())), Y2 = Canvas.DeviceY(float(R.bottom()));
    return TPdfBox{std::min(X1, X2), std::min(Y1, Y2), std::abs(X2 - X1), std::abs(Y2 - Y1)};
}

void TPdfEnum::FillRectangle(const QRect& Rect)
{
    if (S().BrushNull)
        return;
    Canvas.NewPath();
    SetFillColor(S().BrushColor);
    const TPdfBox B = MappedBox(Rect);
    Canvas.Rectangle(B.Left, B.Top, B.Width, B.Height);
    Canvas.Fill();
}

void TPdfEnum::SetPen(bool Null, quint32 Color, float Width, int Style)
{
    TPdfEnumState& St = S();
    // Selecting an equal pen again leaves an open run alone. A real change first strokes it, since
    // its segments belong to the old pen.
    const bool Changed = St.PenNull != Null || St.PenColor != Color || St.PenWidth != Width || St.PenStyle != Style;
    if (Changed && fInLined) {
        fInLined = false;
        if (!fInPath && !St.PenNull)
            Canvas.Stroke();
    }
    St.PenNull = Null;
    St.PenColor = Color;
    St.PenWidth = Width;
    St.PenStyle = Style;
}

void TPdfEnum::SelectObjectFromIndex(quint32 iObject)
{
    // The top bit marks a stock object, which has no entry in the table. Stock brushes and pens
    // change only the fields named here; stock pens keep the width of the current pen.
    if (iObject & 0x80000000u) {
        switch (iObject) {
        case U_WHITE_BRUSH: S().BrushColor = 0xFFFFFF, S().BrushNull = false; break;
        case U_LTGRAY_BRUSH: S().BrushColor = 0xAAAAAA, S().BrushNull = false; break;
        case U_GRAY_BRUSH: S().BrushColor = 0x808080, S().BrushNull = false; break;
        case U_DKGRAY_BRUSH: S().BrushColor = 0x666666, S().BrushNull = false; break;
        case U_BLACK_BRUSH: S().BrushColor = 0, S().BrushNull = false; break;
        case U_NULL_BRUSH: S().BrushNull = true; break;
        case U_WHITE_PEN: SetPen(false, 0xFFFFFF, S().PenWidth, S().PenStyle); break;
        case U_BLACK_PEN: SetPen(false, 0, S().PenWidth, S().PenStyle); break;
        case U_NULL_PEN: SetPen(true, S().PenColor, S().PenWidth, U_PS_NULL); break;
        default: break;
        }
        return;
    }
    if (iObject == 0 || iObject >= obj.size())
        return;
    // The values are copied into the state, so deleting or replacing the table entry later does
    // not disturb what is selected.
    const TPdfEnumObject& O = obj[iObject];
    switch (O.Kind) {
    case TPdfEnumObject::Pen: SetPen(O.Null, O.Color, O.Width, O.Style); break;
    case TPdfEnumObject::Brush:
        S().BrushColor = O.Color;
        S().BrushStyle = quint32(O.Style);
        S().BrushNull = O.Null;
        break;
    case TPdfEnumObject::Font:
        S().FontSpec = O.FontSpec;
        S().LogFont = O.LogFont;
        break;
    default: break;
    }
}

TPdfEnumObject* TPdfEnum::NewObject(quint32 Index, TPdfEnumObject::TKind Kind)
{
    if (Index == 0 || Index >= obj.size())
        return nullptr;
    TPdfEnumObject& O = obj[Index];
    // Indexes are used again after a deletion; wiping the entry keeps fields of its former object
    // out of the new one.
    O = TPdfEnumObject();
    O.Kind = Kind;
    return &O;
}

void TPdfEnum::CreatePen(quint32 Index, int Style, qint32 Width, quint32 Color)
{
    if (TPdfEnumObject* O = NewObject(Index, TPdfEnumObject::Pen)) {
        O->Style = Style;
        O->Width = float(Width);
        O->Color = Color;
        // A pen made null here keeps its colour and width, but NeedPen sends nothing for it and
        // the painting methods skip the stroke.
        O->Null = Width < 0 || (Style & U_PS_STYLE_MASK) == U_PS_NULL;
    }
}

// Measures the font once by selecting it into the document's device context. Index must already be
// known to lie inside the table, because the entry is used without a null test; Handle makes sure
// of that.
void TPdfEnum::CreateFont(quint32 Index, const LOGFONTW& LogFont)
{
    TPdfEnumObject& O = *NewObject(Index, TPdfEnumObject::Font);
    O.LogFont = LogFont;
    // A nonzero orientation wins over the escapement; both are in tenths of a degree.
    const int Tenths = LogFont.lfOrientation ? LogFont.lfOrientation : LogFont.lfEscapement;
    O.FontSpec.Angle = float(Tenths) / 10;
    const HFONT Font = CreateFontIndirectW(LogFont);
    const HDC DC = Doc.DC();
    const HGDIOBJ Old = SelectObject(DC, Font);
    TEXTMETRICW M;
    if (GetTextMetricsW(DC, M)) {
        O.FontSpec.Ascent = M.tmAscent;
        O.FontSpec.Descent = M.tmDescent;
        O.FontSpec.Cell = M.tmHeight - M.tmInternalLeading;
    }
    // When the document does not know the requested family, the face that was chosen in its place
    // is looked up. TextOut needs it for glyph numbers, which mean something only in the font they
    // were taken from.
    if (Doc.TrueTypeFamilyIndex(LogFont.lfFaceName) < 0) {
        QString Face;
        GetTextFaceW(DC, 64, Face);
        const int Index2 = Doc.TrueTypeFamilyIndex(Face);
        O.FontSpec.RealFace = Index2 >= 0 ? Index2 + 1 : 0;
    }
    // The earlier font is put back first, since a font must not be deleted while it is selected.
    SelectObject(DC, Old);
    DeleteObject(Font);
}

// Works out window and viewport from the map mode and passes them to the canvas, together with the
// world transform if it only scales and shifts. With Custom null the stored transform is kept and
// only passed on again.
void TPdfEnum::ScaleMatrix(const TXForm* Custom, quint32 iMode)
{
    // Open segments were placed under the old mapping, so they are painted before it changes.
    EndLineRun();
    TPdfEnumState& St = S();
    QSize Win = St.WinExt, View = St.ViewExt;
    if (St.MapMode >= U_MM_LOMETRIC && St.MapMode <= U_MM_ISOTROPIC && fPrinterDpi.isNull())
        fPrinterDpi = DefaultPrinterDpi();  // asked once, and only for the metric modes
    const int Dx = fPrinterDpi.x(), Dy = fPrinterDpi.y();
    // The viewport is the printer resolution, with y negated because these modes count upwards;
    // the window is the stored extent times Scale.
    auto Metric = [&](int Scale) {
        View = QSize(Dx, -Dy);
        Win = QSize(St.WinExt.width() * Scale, St.WinExt.height() * Scale);
    };
    // An extent of 254 gives a window of N: with N = 1000 and 600 dots per inch the factor becomes
    // 600 / 1000 = 0.6.
    auto English = [&](int N) {
        View = QSize(Dx, -Dy);
        Win = QSize(int(std::lround(double(N) * St.WinExt.width() / 254)),
                    int(std::lround(double(N) * St.WinExt.height() / 254)));
    };
    switch (St.MapMode) {
    // One unit is one pixel in this mode, so the stored extents are left out of account.
    case U_MM_TEXT: Win = View = QSize(1, 1); break;
    case U_MM_LOMETRIC: Metric(10); break;
    case U_MM_HIMETRIC: Metric(100); break;
    case U_MM_LOENGLISH: English(1000); break;
    case U_MM_HIENGLISH: English(10000); break;
    case U_MM_TWIPS: English(14400); break;
    case U_MM_ISOTROPIC: {
        Metric(10);
        const double ScaleX = Win.width() ? std::abs(double(St.WinExt.width()) / Win.width()) : 0;
        const double ScaleY = Win.height() ? std::abs(double(St.WinExt.height()) / Win.height()) : 0;
        if (ScaleX == ScaleY) {
            // Dy = 0 would truncate to a height of 0; -1 stands in for it, which keeps the y axis
            // turned over and the size nonzero.
            const int Y = int(std::trunc(0.5 - Dy));
            View.setHeight(Y ? Y : -1);
        }
        break;
    }
    // Other modes, the anisotropic one among them, use both extents as the metafile set them.
    default: break;
    }
    // A window extent of 0 becomes 1, so that a mapping which divides by it stays defined.
    Canvas.FWinSize = QSize(Win.width() ? Win.width() : 1, Win.height() ? Win.height() : 1);
    Canvas.FViewSize = View;
    Canvas.FWinOrg = St.WinOrg;
    Canvas.FViewOrg = St.ViewOrg;
    // Only magnitudes are kept, as pen widths and font sizes need them; the direction of each axis
    // stays in the signs of the extents given to the canvas.
    fFactorX = Win.width() ? std::abs(float(View.width()) / float(Win.width())) : 1;
    fFactorY = Win.height() ? std::abs(float(View.height()) / float(Win.height())) : 1;
    if (Custom) {
        switch (iMode) {
        case U_MWT_IDENTITY: St.WorldTransform = TXForm(); break;
        // The order of the operands is what tells the two multiplications apart: here the new
        // transform stands before the stored one, below it stands after.
        case U_MWT_LEFTMULTIPLY: ChainXForms(*Custom, St.WorldTransform, St.WorldTransform); break;
        case U_MWT_RIGHTMULTIPLY: ChainXForms(St.WorldTransform, *Custom, St.WorldTransform); break;
        case MwtSet: St.WorldTransform = *Custom; break;
        default: break;
        }
    }
    const TXForm& X = St.WorldTransform;
    // The canvas holds factors and offsets only and cannot express a turn. TextOut takes the
    // rotation of text from the stored transform itself.
    if (X.eM11 > 0 && X.eM22 > 0 && X.eM12 == 0 && X.eM21 == 0)
        XFormScaleOffset(&X, Canvas.FWorldFactorX, Canvas.FWorldFactorY, Canvas.FWorldOffsetY, Canvas.FWorldOffsetX);
}

void TPdfEnum::InitMetaRgn(const QRect& ClientRect)
{
    // Uses the canvas mapping, so ScaleMatrix must have run before.
    S().MetaRgn = MappedBox(ClientRect);
    S().ClipRgnNull = true;
}

// Handles the records that hold one run of points: a count at offset 24 and the points from 28.
// Small says that they are 16 bits wide; Handle passes the 32-bit record type in both cases.
void TPdfEnum::PolyLines(const TRecord& R, quint32 Type, bool Small)
{
    const quint32 Count = R.U32(24);
    const std::vector<QPoint> P = R.Points(28, Count, Small);
    if (P.empty())
        return;
    switch (Type) {
    case U_EMR_POLYBEZIER:
    case U_EMR_POLYBEZIER16:
        if (!S().PenNull)
            NeedPen();
        Canvas.MoveToDevice(float(P[0].x()), float(P[0].y()));
        // The first point is the start and each curve takes three more, so 7 points make two
        // curves. One or two points left over at the end are not drawn.
        for (size_t I = 1; I + 2 < P.size(); I += 3)
            Canvas.CurveToDevice(P[I].x(), P[I].y(), P[I + 1].x(), P[I + 1].y(), P[I + 2].x(), P[I + 2].y());
        S().Position = P.back();
        LineRun();
        break;
    case U_EMR_POLYGON:
    case U_EMR_POLYGON16:
    case U_EMR_POLYLINE:
    case U_EMR_POLYLINE16: {
        if (S().PenNull && S().BrushNull)
            return;
        const bool Polygon = Type == U_EMR_POLYGON || Type == U_EMR_POLYGON16;
        Polygon ? NeedBrushAndPen() : NeedPen();
        Canvas.MoveToDevice(float(P[0].x()), float(P[0].y()));
        for (size_t I = 1; I < P.size(); ++I)
            Canvas.LineToDevice(float(P[I].x()), float(P[I].y()));
        S().Position = P.back();
        if (Polygon) {
            Canvas.Closepath();
            FlushPenBrush();
        } else if (fInPath && S().PenNull)
            Canvas.NewPath();
        else if (!fInPath)
            S().PenNull ? Canvas.NewPath() : Canvas.Stroke();
        break;
    }
    case U_EMR_POLYBEZIERTO:
    case U_EMR_POLYBEZIERTO16:
        if (!S().PenNull)
            NeedPen();
        // This curve begins at the current position. Inside a path, or after a move already sent,
        // the canvas stands there, and a second move would break the figure in two.
        if (!S().MovedTo && !fInPath)
            Canvas.MoveToDevice(float(S().Position.x()), float(S().Position.y()));
        // Here the triples begin at the first point, as the start is not stored in the record: 6
        // points make two curves.
        for (size_t I = 0; I + 2 < P.size(); I += 3)
            Canvas.CurveToDevice(P[I].x(), P[I].y(), P[I + 1].x(), P[I + 1].y(), P[I + 2].x(), P[I + 2].y());
        S().Position = P.back();
        LineRun();
        break;
    default:  // POLYLINETO
        if (!S().PenNull)
            NeedPen();
        if (!fInPath)
            Canvas.MoveToDevice(float(S().Position.x()), float(S().Position.y()));
        for (const QPoint& Q : P)
            Canvas.LineToDevice(float(Q.x()), float(Q.y()));
        S().Position = P.back();
        LineRun();
        break;
    }
}

// Reads the number of figures, then the length of each, then the points of all of them in one run.
// Polylines are stroked one by one, while polygons are gathered into a single path.
void TPdfEnum::PolyPoly(const TRecord& R, bool Polygons, bool Small)
{
    const quint32 Polys = R.U32(24), Total = R.U32(28);
    R.Need(32, qint64(Polys) * 4);
    const std::vector<QPoint> P = R.Points(32 + qint64(Polys) * 4, Total, Small);
    NeedBrushAndPen();
    size_t At = 0;
    for (quint32 I = 0; I < Polys; ++I) {
        const quint32 N = R.U32(32 + qint64(I) * 4);
        // Compared with what is left, so that the sum At + N cannot wrap. A length that is zero or
        // too large ends the loop, and the figures before it are still drawn.
        if (N == 0 || N > P.size() - At)
            break;
        Canvas.MoveToDevice(float(P[At].x()), float(P[At].y()));
        for (size_t J = At + 1; J < At + N; ++J)
            Canvas.LineToDevice(float(P[J].x()), float(P[J].y()));
        if (Polygons)
            Canvas.LineToDevice(float(P[At].x()), float(P[At].y()));
        else
            S().PenNull ? Canvas.NewPath() : Canvas.Stroke();
        At += N;
    }
    // A single paint lets the fill rule see the polygons together: with U_ALTERNATE a square
    // inside another leaves a hole.
    if (Polygons)
        PaintByFillMode(!S().BrushNull, !S().PenNull);
}

// Draws points whose kind is given by a byte each, stored after the points: five 16-bit points
// start at 28, so their types start at 28 + 5 * 4 = 48.
void TPdfEnum::PolyDraw(const TRecord& R, bool Small)
{
    const quint32 Count = R.U32(24);
    const std::vector<QPoint> P = R.Points(28, Count, Small);
    const qint64 TypesAt = 28 + qint64(Count) * (Small ? 4 : 8);
    R.Need(TypesAt, Count);
    if (!S().PenNull)
        NeedPen();
    // A figure that does not begin with a move starts at the current position, and closing it must
    // lead back there.
    QPoint Start = S().Position;
    bool Known = true;  // another point type ends the figure
    for (size_t I = 0; Known && I < P.size(); ++I) {
        const quint8 T = R.U8(TypesAt + qint64(I));
        // The close flag is combined with the kind and is masked off to compare the kind alone.
        switch (T & ~U_PT_CLOSEFIGURE) {
        case U_PT_MOVETO:
            Canvas.MoveToDevice(float(P[I].x()), float(P[I].y()));
            Start = P[I];
            break;
        case U_PT_LINETO: Canvas.LineToDevice(float(P[I].x()), float(P[I].y())); break;
        case U_PT_BEZIERTO:
            Known = I + 2 < P.size();
            if (Known) {
                Canvas.CurveToDevice(P[I].x(), P[I].y(), P[I + 1].x(), P[I + 1].y(), P[I + 2].x(), P[I + 2].y());
                // A curve uses three points; the loop's own step adds the third.
                I += 2;
            }
            break;
        default: Known = false; break;
        }
        if (Known && (T & U_PT_CLOSEFIGURE))
            Canvas.LineToDevice(float(Start.x()), float(Start.y()));
    }
    if (!P.empty())
        S().Position = P.back();
    LineRun();
}

// The distance between two coordinates, taken in 64 bits and kept within
// int: records may put their corners at both ends of the range.
int Distance(int Low, int High)
{
    return int(std::clamp<qint64>(qint64(High) - Low, 0, std::numeric_limits<int>::max()));
}

// Value rounded and kept within int (nothing for no number): advances and
// font sizes in the records may be of any size.
qint32 WholeUnits(double Value)
{
    if (std::isnan(Value))
        return 0;
    return qint32(std::clamp(std::round(Value), double(std::numeric_limits<qint32>::min()),
                             double(std::numeric_limits<qint32>::max())));
}

// Draws the four arc records from their bounding box and the two points that set the start and the
// end. Arc and arc-to are lines and need only the pen; chord and pie are areas and need the brush
// as well.
void TPdfEnum::ArcRecord(const TRecord& R, quint32 Type)
{
    const QRect Box = NormalizeRect(R.Rect(8));
    const QPoint Start = R.Point(24), End = R.Point(32);
    const bool Filled = Type == U_EMR_CHORD || Type == U_EMR_PIE;
    Filled ? NeedBrushAndPen() : NeedPen();
    if (Type == U_EMR_ARCTO)
        Canvas.MoveToDevice(float(S().Position.x()), float(S().Position.y()));
    const quint8 Kind = Type == U_EMR_ARC ? 0 : Type == U_EMR_ARCTO ? 1 : Type == U_EMR_PIE ? 3 : 4;
    // The sum of two edges may exceed an int, so it is taken in 64 bits: edges of 2000000000 and
    // 2100000000 have their centre at 2050000000.
    const int CX = int((qint64(Box.left()) + Box.right()) / 2), CY = int((qint64(Box.top()) + Box.bottom()) / 2);
    Canvas.ArcDevice(CX, CY, Distance(Box.left(), Box.right()), Distance(Box.top(), Box.bottom()), Start.x(), Start.y(),
                     End.x(), End.y(), S().ArcDirection == U_AD_CLOCKWISE, Kind, S().Position);
    if (Filled)
        S().PenNull ? Canvas.Fill() : Canvas.FillStroke();
    else if (Type == U_EMR_ARC)
        Canvas.Stroke();
    else {
        S().MovedTo = false;
        fInLined = true;
        if (!fInPath && !S().PenNull)
            Canvas.Stroke();
    }
}

// Decides whether TextOut may use stored advances although shaping is on. 'A' passes; a control
// character, 0xE9 or half of a surrogate pair does not; codes from 0x460 up pass unless they are
// surrogates.
bool IsPlainText(QStringView T)
{
    for (const QChar C : T)
        if (C.isSurrogate() || C.unicode() < 0x20 || (C.unicode() >= 0x7F && C.unicode() <= 0x45F))
            return false;
    return true;
}

// Draws one string. W is the width the font gives it and T the width the metafile wants; the gap
// between them is closed by placing characters singly, by widening spaces or by scaling. Then come
// the alignment offsets, the clip box and the background, the text itself, its rules, and the
// return of the text settings to neutral.
void TPdfEnum::TextOut(const TRecord& R)
{
    constexpr qint64 Text = 36;  // the EMRTEXT part
    const QPoint Reference = R.Point(Text);
    const quint32 Chars = R.U32(Text + 8), OffString = R.U32(Text + 12), Options2 = R.U32(Text + 16);
    if (Chars == 0)
        return;
    const bool NoRect = Options2 & U_ETO_NO_RECT;
    const QRect Rect = NoRect ? QRect() : R.Rect(Text + 20);  // empty unless right > left and bottom > top
    // Without a rectangle the four fields before this one are absent, so the offset of the
    // advances is at 36 + 20 = 56 and not at 36 + 36 = 72.
    const quint32 OffDx = R.U32(NoRect ? Text + 20 : Text + 36);
    R.Need(OffString, qint64(Chars) * 2);
    std::u16string Str(Chars, u'\0');
    for (quint32 I = 0; I < Chars; ++I)
        Str[I] = char16_t(R.U16(OffString + qint64(I) * 2));
    const bool Glyphs = Options2 & U_ETO_GLYPH_INDEX;
    std::vector<qint32> Dx;
    // Advances that do not fit in the record are ignored and the text is still drawn with the
    // font's own widths, whereas a string that does not fit skips the record.
    if (OffDx && qint64(OffDx) + qint64(Chars) * 4 <= R.Size()) {
        Dx.resize(Chars);
        for (quint32 I = 0; I < Chars; ++I)
            Dx[I] = R.I32(OffDx + qint64(I) * 4);
    }

    TPdfEnumState& St = S();
    const TXForm& World = St.WorldTransform;
    // A turn with equal scaling on both axes. For 90 degrees eM11 and eM22 are 0 while eM12 is 1
    // and eM21 is -1.
    const bool Rotated = World.eM12 != 0 && World.eM11 == World.eM22 && World.eM21 == -World.eM12;
    const float WX = Canvas.WorldFactorX(), WY = Canvas.WorldFactorY();
    // Page units per logical unit on each axis. Page widths are divided by sx to get logical ones,
    // so a zero scale ends the method just below.
    const float sx = std::abs(WX * fFactorX * Canvas.FDevScaleX), sy = std::abs(WY * fFactorY * Canvas.FDevScaleY);
    if (sx <= 0 || sy <= 0)
        return;
    const TFontSpec& F = St.FontSpec;
    // A negative height asks for the character height itself, so -12 gives 12. Otherwise the
    // measured Cell is used, since a positive height includes the leading.
    const float h = St.LogFont.lfHeight < 0 ? float(std::abs(St.LogFont.lfHeight)) : float(std::abs(F.Cell));
    LOGFONTW LF = St.LogFont;
    if (Glyphs && F.RealFace > 0 && F.RealFace <= Doc.TrueTypeFonts().size())
        LF.lfFaceName = Doc.TrueTypeFonts()[F.RealFace - 1];
    // Sizes the PDF text state refuses draw nothing rather than end the page.
    if (!(h * sy > 0 && h * sy <= MaxFontSize) || !Canvas.SetFont(Doc.DC(), LF, h * sy))
        return;
    const bool Shaping = Doc.UseUniscribe();
    // Glyph numbers are not measured as characters, so W is 0 for them, which also keeps them out
    // of the scaling and word spacing below.
    float W = Glyphs ? 0 : std::round(Canvas.UnicodeTextWidth(Str.c_str()) / sx);
    qint64 DxSum = 0;
    for (qint32 D : Dx)
        DxSum += D;
    const QRect Bounds = R.Rect(8);
    TPdfCanvasRenderMetaFileTextPositioning Positioning = Options.TextPositioning;
    float T = W;
    // The stored advances count only if they cover at least the width of the record's bounds.
    // Shaped text is left to the shaper here; glyph numbers are shaped already and can take them.
    bool UseDx = !Dx.empty() && (!Shaping || Glyphs) && DxSum >= qint64(Bounds.right()) - Bounds.left();
    if (UseDx)
        T = float(DxSum);
    const QStringView View(reinterpret_cast<const QChar*>(Str.data()), qsizetype(Str.size()));
    if (Shaping && !UseDx && !Dx.empty() && !Glyphs && !(Options2 & (U_ETO_PDY | U_ETO_RTLREADING)) && F.Angle == 0
        && !Rotated && WX > 0 && Canvas.FViewSize.width() > 0 && Chars > 1 && IsPlainText(View)) {
        // True when the advances add on average at least 4% of the font size per character. With
        // size 100 and 10 characters the limit is 100 * 10 * 40 = 40000, so 40 extra units are
        // enough; each character is then placed singly.
        if (float(DxSum - W) * 1000 >= (h * sy / sx) * float(Chars) * 40) {
            T = float(DxSum);
            UseDx = true;
            Positioning = tpExactTextCharacterPositining;
        } else if (DxSum > 0 && W * Options.KerningHScaleBottom > float(DxSum) * 100)
            T = float(DxSum);
    }
    // Placing each character reads Dx for it, which may be empty when UseDx is false.
    if (!UseDx && Positioning == tpExactTextCharacterPositining)
        Positioning = tpSetTextJustification;
    const int Spaces = int(std::count(Str.begin(), Str.end(), u' '));
    bool Scale = false;
    // Widening spaces needs at least one space and one spare unit for each. Three spaces with 2
    // units to share lead to scaling instead.
    if (Positioning == tpSetTextJustification && (Spaces == 0 || Spaces > T - W))
        Scale = true;
    if (Positioning == tpExactTextCharacterPositining && F.Angle != 0) {
        Positioning = tpSetTextJustification;
        Scale = true;
    }

    float Offset = 0;
    // TA_CENTER (6) contains the bit of TA_RIGHT (2), so the masked value is compared as a whole;
    // the baseline and bottom values below overlap in the same way.
    switch (St.TextAlign & (U_TA_CENTER | U_TA_RIGHT)) {
    case U_TA_CENTER: Offset = T / 2; break;
    case U_TA_RIGHT: Offset = T; break;
    default: break;
    }
    // The distance from the reference point to the baseline, subtracted from y later. For top
    // alignment with an ascent of 12 it is -12, so in a mapping with y growing downwards a
    // reference y of 100 puts the baseline at 112.
    float Vertical = 0;
    switch (St.TextAlign & (U_TA_BASELINE | U_TA_BOTTOM)) {
    case U_TA_BASELINE: Vertical = float(std::abs(St.LogFont.lfHeight) - std::abs(F.Cell)); break;
    case U_TA_BOTTOM: Vertical = float(std::abs(F.Descent)); break;
    default: Vertical = -float(std::abs(F.Ascent)); break;
    }
    if (WY < 0)
        Vertical += float(std::abs(St.LogFont.lfHeight));
    if (WX < 0)
        Offset += T;
    // With U_TA_UPDATECP the text starts at the current position and moves it along at the end, so
    // successive records continue one line.
    const QPoint At = (St.TextAlign & U_TA_UPDATECP) ? St.Position : Reference;

    std::optional<TPdfBox> ClipBox;
    // The record's own rectangle comes first, then its bounds when clipping is explicit, then the
    // clip region when clipping is constant. An empty rectangle counts as none.
    if (Options.TextClipping != tcNeverClip) {
        if (!NoRect && Rect.left() < Rect.right() && Rect.top() < Rect.bottom())
            ClipBox = MappedBox(Rect);
        else if (Options.TextClipping == tcClipExplicit && Bounds.left() < Bounds.right()
                 && Bounds.top() < Bounds.bottom())
            ClipBox = MappedBox(Bounds);
        else if (Options.TextClipping == tcAlwaysClip && !St.ClipRgnNull)
            ClipBox = GetClipRect();
    }
    std::optional<TPdfBox> Background;
    // A null or white brush paints no background. Otherwise the record must ask for one, or the
    // background mode must be opaque with a background colour equal to the brush.
    if (!St.BrushNull && St.BrushColor != 0xFFFFFF
        && ((Options2 & U_ETO_OPAQUE) || (St.BkMode == U_OPAQUE && St.BkColor == St.BrushColor)))
        Background =
            ClipBox ? *ClipBox : MappedBox(QRect(At, QPoint(At.x() + int(T), At.y() + std::abs(St.LogFont.lfHeight))));
    auto FillBackground = [&] {
        if (!Background)
            return;
        SetFillColor(St.BrushColor);
        Canvas.Rectangle(Background->Left, Background->Top, Background->Width, Background->Height);
        Canvas.Fill();
    };
    if (ClipBox) {
        // Paired with the restore near the end. The clip must be set before the background so that
        // it bounds both background and text.
        Canvas.GSave();
        Canvas.Rectangle(ClipBox->Left, ClipBox->Top, ClipBox->Width, ClipBox->Height);
        Canvas.Clip();
        // Defining the clip leaves the rectangle as the current path; dropped here, it cannot be
        // painted by the next fill.
        Canvas.NewPath();
    }
    // Background and text share the fill colour, so the background comes first and the text colour
    // is set after it.
    FillBackground();
    SetFillColor(St.TextColor);
    Canvas.SetRightToLeftText(Options2 & U_ETO_RTLREADING);

    // Deviations within the two bounds are left alone. T = 150 with W = 200 gives 75 percent,
    // which lies below 99 and is applied; 100.5 percent is not.
    const bool Scaled = Scale && W > 0 && F.Angle == 0 && [&] {
        const float S2 = T * 100 / W;
        return S2 < Options.KerningHScaleBottom || S2 > Options.KerningHScaleTop;
    }();
    if (Scaled)
        Canvas.SetHorizontalScaling(T * 100 / W);
    const bool Spaced = Positioning == tpSetTextJustification && !Scale && W > 0 && Spaces > 0;
    // The missing width in page units, shared among the spaces: W = 180, T = 200, sx = 0.75 and 4
    // spaces give 20 * 0.75 / 4 = 3.75 each.
    if (Spaced)
        Canvas.SetWordSpace((T - W) * sx / float(Spaces));

    const float SignX = Canvas.FViewSize.width() < 1 ? -1.0f : 1.0f;
    const float SignY = Canvas.FViewSize.height() < 1 ? -1.0f : 1.0f;
    // Sets where the text begins. Advance is the length along the baseline already used, so the
    // same alignment serves for the whole string and for single characters.
    auto MoveTo = [&](float Advance) {
        const float A = F.Angle * std::numbers::pi_v<float> / 180;
        if (F.Angle != 0) {
            // A turned font turns its alignment offsets as well, so both are rotated about the
            // reference point before they are mapped.
            const float C = std::cos(A), Sn = std::sin(A);
            const float X = float(At.x()) - std::round((Offset - Advance) * C + Vertical * Sn);
            const float Y = float(At.y()) - std::round(Vertical * C - (Offset - Advance) * Sn);
            Canvas.SetTextMatrix(C, Sn, -Sn, C, Canvas.DeviceX(X), Canvas.DeviceY(Y));
        } else if (Rotated) {
            // The baseline turns with the world; y grows downwards in the
            // metafile and upwards on the page.
            const TXForm& M = World;
            // The canvas has no rotation, so the aligned point goes through the world transform
            // here and only the result is mapped to the page.
            const float X = float(At.x()) - SignX * (Offset - Advance), Y = float(At.y()) - SignY * Vertical;
            Canvas.SetTextMatrix(M.eM11, -M.eM12, M.eM12, M.eM11, Canvas.DeviceX(X * M.eM11 + Y * M.eM21 + M.eDx),
                                 Canvas.DeviceY(X * M.eM12 + Y * M.eM22 + M.eDy));
        } else
            Canvas.MoveTextPoint(Canvas.DeviceX(float(At.x()) - SignX * (Offset - Advance)),
                                 Canvas.DeviceY(float(At.y()) - SignY * Vertical));
    };
    const float FontSize = h * sy;
    if (Glyphs) {
        Canvas.BeginText();
        MoveTo(0);
        const auto* G = reinterpret_cast<const quint16*>(Str.data());
        if (UseDx) {
            std::vector<qint32> Advances(Chars);
            qint64 Sum = 0;
            qint32 Previous = 0;
            for (quint32 I = 0; I < Chars; ++I) {
                Sum += Dx[I];
                // Running totals are rounded and not the single advances, so errors do not pile
                // up: three advances of 33.4 give totals 33, 67 and 100, hence 33, 34 and 33,
                // where rounding each would end at 99. The unit is a thousandth of the font size.
                const qint32 Now = WholeUnits(double(Sum) * sx * 1000 / FontSize);
                Advances[I] = WholeUnits(double(Now) - Previous);
                Previous = Now;
            }
            Canvas.ShowGlyphPlaced(G, int(Chars), Advances.data());
        } else
            Canvas.ShowGlyph(G, int(Chars));
        Canvas.EndText();
    } else if (Positioning == tpExactTextCharacterPositining) {
        float Advance = 0;
        // Each character gets a text object of its own, placed by the sum of the advances before
        // it.
        for (quint32 I = 0; I < Chars; ++I) {
            const char16_t One[2] = {Str[I], 0};
            Canvas.BeginText(One);
            MoveTo(Advance);
            Canvas.ShowText(One, false);
            Canvas.EndText();
            Advance += float(Dx[I]);
        }
    } else {
        Canvas.BeginText(Str.c_str());
        MoveTo(0);
        Canvas.ShowText(Str.c_str(), false);
        Canvas.EndText();
    }

    if (St.LogFont.lfUnderline || St.LogFont.lfStrikeOut) {
        const float Line = FontSize / 15;
        Canvas.SetRGBStrokeColor(TPdfColor(St.TextColor & 0xFFFFFF));
        Canvas.SetDash({}, 0);
        Canvas.SetLineWidth(Line);
        auto Rule = [&](float Shift) {
            const float Y = float(At.y()) - SignY * (Vertical - Shift / sx);
            Canvas.MoveTo(Canvas.DeviceX(float(At.x()) - SignX * Offset), Canvas.DeviceY(Y));
            Canvas.LineTo(Canvas.DeviceX(float(At.x()) - SignX * Offset + SignX * T), Canvas.DeviceY(Y));
            Canvas.Stroke();
        };
        if (St.LogFont.lfUnderline)
            Rule(-FontSize / 8);
        if (St.LogFont.lfStrikeOut)
            Rule(FontSize / 3);
        // The rules set colour, dash and width straight on the canvas, so the cached pen is no
        // longer true and the next stroke must send its own.
        fStrokeColor = -1;
        fPenWidth = -1;
        fPenStyle = -1;
    }
    if (ClipBox) {
        Canvas.GRestore();
        // The restore put back the colours and pen from before the clip, while the cached values
        // describe what was set inside it.
        fFillColor = -1;
        fStrokeColor = -1;
        fPenWidth = -1;
        fPenStyle = -1;
    }
    // Spacing and scaling stay in force on the canvas until changed, so they are reset for the
    // next string.
    if (Spaced)
        Canvas.SetWordSpace(0);
    if (Scaled)
        Canvas.SetHorizontalScaling(100);
    if (St.TextAlign & U_TA_UPDATECP)
        St.Position.rx() = WholeUnits(double(St.Position.x()) + double(T));
}

// Decodes the bitmap held in the record, cuts out the source part and places it in the mapped
// destination box. A bitmap that cannot be decoded, or a box with no area, draws nothing.
void TPdfEnum::DrawBitmap(const TRecord& R, qint64 OffBmi, qint64 CbBmi, qint64 OffBits, qint64 CbBits,
                          const QRect& Dest, const QRect& Src, bool Flip, const QRgb* Transparent)
{
    QByteArray Info = R.Bytes(OffBmi, CbBmi);
    const QByteArray Bits = R.Bytes(OffBits, CbBits);
    if (Flip && Info.size() >= 12) {
        const qint32 Height = qFromLittleEndian<qint32>(Info.constData() + 8);
        // The sign of the height in a bitmap header tells whether rows run from the bottom or the
        // top, so negating it turns the image over. Writing through data() changes only this copy,
        // as QByteArray detaches from the record first.
        qToLittleEndian<qint32>(-Height, Info.data() + 8);
    }
    QImage Image = MfDecodeDib(Info, Bits);
    if (Image.isNull())
        return;
    // An empty source rectangle means the whole image.
    if (!Src.isEmpty())
        Image = Image.copy(Src);
    if (Image.isNull())
        return;
    // One-bit images keep their format; others become 24-bit colour, which drops any alpha
    // channel.
    if (Image.depth() != 1)
        Image = Image.convertToFormat(QImage::Format_BGR888);
    TPdfBitmap B(Image);
    if (Transparent) {
        B.TransparentFixed = true;
        B.TransparentColor = *Transparent;
    }
    const TPdfBox Box = MappedBox(Dest.normalized());
    if (Box.Width <= 0 || Box.Height <= 0)
        return;
    EndLineRun();
    const TPdfBox Clip = GetClipRect();
    // An empty clip box is passed as null, meaning no clip.
    Doc.CreateOrGetImage(&B, &Box, IsEmpty(Clip) ? nullptr : &Clip);
}

// Vertices of 16 bytes, two coordinates and four 16-bit channels, start at offset 36. The mesh
// after them holds vertex numbers, three for a triangle or two opposite corners for a rectangle.
void TPdfEnum::GradientFill(const TRecord& R)
{
    const quint32 Vertices = R.U32(24), Mesh = R.U32(28), Mode = R.U32(32);
    if (Vertices == 0)
        return;
    R.Need(36, qint64(Vertices) * 16);
    const qint64 MeshAt = 36 + qint64(Vertices) * 16;
    auto Vertex = [&](quint32 I) { return QPoint(R.I32(36 + qint64(I) * 16), R.I32(40 + qint64(I) * 16)); };
    EndLineRun();
    if (Mode == U_GRADIENT_FILL_TRIANGLE) {
        R.Need(MeshAt, qint64(Mesh) * 12);
        for (quint32 M = 0; M < Mesh; ++M) {
            quint32 Index[3];
            for (int K = 0; K < 3; ++K)
                Index[K] = R.U32(MeshAt + qint64(M) * 12 + K * 4);
            // A number beyond the vertices drops this triangle alone, and the rest of the mesh is
            // still drawn.
            if (Index[0] >= Vertices || Index[1] >= Vertices || Index[2] >= Vertices)
                continue;
            const qint64 V = 36 + qint64(Index[0]) * 16;
            // The triangle gets one flat colour, that of its first vertex. Channels are 16 bits
            // wide with the significant part on top, so 0xFF00 becomes 0xFF.
            const quint32 Color =
                quint32(R.U16(V + 8) >> 8) | (quint32(R.U16(V + 10) >> 8) << 8) | (quint32(R.U16(V + 12) >> 8) << 16);
            Canvas.NewPath();
            SetFillColor(Color);
            const QPoint A = Vertex(Index[0]), B = Vertex(Index[1]), C = Vertex(Index[2]);
            Canvas.MoveToDevice(float(A.x()), float(A.y()));
            Canvas.LineToDevice(float(B.x()), float(B.y()));
            Canvas.LineToDevice(float(C.x()), float(C.y()));
            Canvas.Closepath();
            Canvas.Fill();
        }
    } else if (Mode == U_GRADIENT_FILL_RECT_H || Mode == U_GRADIENT_FILL_RECT_V) {
        R.Need(MeshAt, qint64(Mesh) * 8);
        for (quint32 M = 0; M < Mesh; ++M) {
            const quint32 A = R.U32(MeshAt + qint64(M) * 8), B = R.U32(MeshAt + qint64(M) * 8 + 4);
            if (A >= Vertices || B >= Vertices)
                continue;
            const TPdfBox Box = MappedBox(QRect(Vertex(A), Vertex(B)));
            Canvas.NewPath();
            Canvas.Rectangle(Box.Left, Box.Top, Box.Width, Box.Height);
            Canvas.Fill();
        }
    }
}

// Comments carry document features that drawing records cannot, such as outlines, bookmarks and
// links. Those tied to a height on the page use the current position, so a move record ahead of
// the comment decides where they point.
void TPdfEnum::HandleComment(const TRecord& R, quint32 Count)
{
    const quint8 Kind = R.U8(12);
    const QByteArray Data = R.Bytes(12, Count);
    const float Top = Canvas.DeviceY(float(S().Position.y()));
    // Errors of the document calls are swallowed below, but a TShortRecord is no std::exception
    // and still reaches Play.
    try {
        switch (Kind) {
        case pgcOutline:
            // The second byte is the outline level and the text follows it, so at least three
            // bytes are needed.
            if (Data.size() > 2)
                Doc.CreateOutline(QString::fromUtf8(Data.mid(2)), quint8(Data[1]), Top);
            break;
        case pgcBookmark: Doc.CreateBookMark(Top, QString::fromUtf8(Data.mid(1))); break;
        case pgcLink:
        case pgcLinkNoBorder:
            // One byte of kind and 16 of rectangle come before the text, which therefore starts at
            // 17; in the record the rectangle lies at 12 + 1 = 13.
            if (Data.size() > 17) {
                const TPdfRect PR = Canvas.RectToDevice(R.Rect(13), true);
                Doc.CreateLink(PR, QString::fromUtf8(Data.mid(17)), abSolid, Kind == pgcLink ? 1 : 0);
            }
            break;
        case pgcJpegDirect:
            // The comment names an image file to be loaded, so it is acted on only when
            // Options.OwnMetafile is set.
            if (Data.size() > 17 && Options.OwnMetafile) {
                const QRect Box = R.Rect(13);
                const QString File = QString::fromUtf8(Data.mid(17));
                const QByteArray Utf8 = File.toUtf8();
                const quint32 Crc =
                    quint32(crc32(0, reinterpret_cast<const Bytef*>(Utf8.constData()), uInt(Utf8.size())));
                // The name comes from a checksum of the file name, padded to eight digits: 0x1A2B
                // gives HtImgJpg00001A2B. A file drawn repeatedly is thus loaded and stored once.
                const QByteArray Name = "HtImgJpg" + QByteArray::number(Crc, 16).rightJustified(8, '0').toUpper();
                if (!Doc.GetXObject(Name)) {
                    auto Image = TPdfImage::CreateJpegDirect(&Doc, File, true);
                    if (Image->Attributes().TypeOf() != "XObject")
                        return;  // no JPEG frame: nothing to draw
                    Doc.RegisterXObject(Image.release(), Name);
                }
                const TPdfBox B = MappedBox(Box);
                Canvas.DrawXObject(B.Left, B.Top, B.Width, B.Height, Name);
            }
            break;
        default: break;
        }
    } catch (const std::exception&) {
        // A comment that cannot be honoured is dropped with it.
    }
}

// Decodes one record and acts on it. Offsets count from the start of the record, whose first 8
// bytes are its type and size, so fields begin at 8.
void TPdfEnum::Handle(const TMetafileRecord& Rec, qsizetype RecordCount)
{
    const TRecord R(Rec);
    TPdfEnumState& St = S();
    switch (Rec.Type) {
    case U_EMR_HEADER: {
        // The count with the reserved half that follows it; each object needs a
        // record that makes it, so a larger count is not believed.
        const qsizetype Handles = std::min<qsizetype>(qsizetype(R.U32(56)), RecordCount);
        // One entry more than the count, so that the index equal to the count is still valid: a
        // count of 5 allows 1 to 5.
        obj.assign(size_t(Handles) + 1, TPdfEnumObject());
        St.WinOrg = St.ViewOrg = QPoint();
        St.MapMode = U_MM_TEXT;
        St.PolyFillMode = U_ALTERNATE;
        St.StretchBltMode = U_COLORONCOLOR;
        St.ArcDirection = U_AD_COUNTERCLOCKWISE;
        const TXForm Identity;
        ScaleMatrix(&Identity, MwtSet);
        // Comes after ScaleMatrix, because the bounds are mapped with the factors it has just set.
        InitMetaRgn(R.Rect(8));
        break;
    }
    case U_EMR_POLYBEZIER:
    case U_EMR_POLYGON:
    case U_EMR_POLYLINE:
    case U_EMR_POLYBEZIERTO:
    case U_EMR_POLYLINETO: PolyLines(R, Rec.Type, false); break;
    // The 16-bit records differ only in the width of their points, so they go on under the 32-bit
    // type.
    case U_EMR_POLYBEZIER16: PolyLines(R, U_EMR_POLYBEZIER, true); break;
    case U_EMR_POLYGON16: PolyLines(R, U_EMR_POLYGON, true); break;
    case U_EMR_POLYLINE16: PolyLines(R, U_EMR_POLYLINE, true); break;
    case U_EMR_POLYBEZIERTO16: PolyLines(R, U_EMR_POLYBEZIERTO, true); break;
    case U_EMR_POLYLINETO16: PolyLines(R, U_EMR_POLYLINETO, true); break;
    case U_EMR_POLYPOLYLINE: PolyPoly(R, false, false); break;
    case U_EMR_POLYPOLYGON: PolyPoly(R, true, false); break;
    case U_EMR_POLYPOLYLINE16: PolyPoly(R, false, true); break;
    case U_EMR_POLYPOLYGON16: PolyPoly(R, true, true); break;
    case U_EMR_SETWINDOWEXTEX:
        St.WinExt = QSize(R.I32(8), R.I32(12));
        ScaleMatrix(nullptr, 0);
        break;
    case U_EMR_SETWINDOWORGEX:
        St.WinOrg = R.Point(8);
        ScaleMatrix(nullptr, 0);
        break;
    case U_EMR_SETVIEWPORTEXTEX:
        St.ViewExt = QSize(R.I32(8), R.I32(12));
        ScaleMatrix(nullptr, 0);
        break;
    case U_EMR_SETVIEWPORTORGEX:
        St.ViewOrg = R.Point(8);
        ScaleMatrix(nullptr, 0);
        break;
    case U_EMR_SETPIXELV: {
        St.Position = R.Point(8);
        EndLineRun();
        SetStrokeColor(R.U32(16));
        Canvas.SetLineWidth(double(Canvas.FDevScaleX * fFactorX));
        // A pixel is drawn as a stroked outline of almost no size, so the line width set above,
        // one unit on the page, makes up the visible dot.
        Canvas.Rectangle(Canvas.DeviceX(float(St.Position.x())), Canvas.DeviceY(float(St.Position.y())), 0.01, 0.01);
        Canvas.Stroke();
        // The width went to the canvas without the cache and the colour is the pixel's, so both
        // are forgotten and NeedPen sends the real pen again.
        fStrokeColor = -1;
        fPenWidth = -1;
        NeedPen();
        break;
    }
    case U_EMR_SETMAPMODE:
        St.MapMode = R.U32(8);
        ScaleMatrix(nullptr, 0);
        break;
    case U_EMR_SETBKMODE: St.BkMode = R.U32(8); break;
    case U_EMR_SETPOLYFILLMODE: St.PolyFillMode = R.U32(8); break;
    case U_EMR_SETSTRETCHBLTMODE: St.StretchBltMode = R.U32(8); break;
    case U_EMR_SETTEXTALIGN: St.TextAlign = R.U32(8); break;
    case U_EMR_SETARCDIRECTION: St.ArcDirection = R.U32(8); break;
    case U_EMR_SETTEXTCOLOR: St.TextColor = R.U32(8) == NoColor ? 0 : R.U32(8); break;
    case U_EMR_SETBKCOLOR: St.BkColor = R.U32(8) == NoColor ? 0 : R.U32(8); break;
    case U_EMR_MOVETOEX:
        EndLineRun();
        St.Position = R.Point(8);
        // Outside a path the move is only remembered, and the next line sends it. Inside a path it
        // starts a new figure and has to reach the canvas at once.
        St.MovedTo = fInPath;
        if (fInPath)
            Canvas.MoveToDevice(float(St.Position.x()), float(St.Position.y()));
        break;
    case U_EMR_SETMETARGN:
        if (!St.ClipRgnNull) {
            // The clip so far becomes a lasting part of the meta region, and the state then starts
            // again without a clip of its own.
            St.MetaRgn = Intersect(St.ClipRgn, St.MetaRgn);
            St.ClipRgn = TPdfBox();
            St.ClipRgnNull = true;
        }
        break;
    case U_EMR_INTERSECTCLIPRECT: {
        const TPdfBox Box = MappedBox(R.Rect(8));
        if (!IsEmpty(Box))
            St.ClipRgn = Intersect(Box, St.ClipRgnNull ? St.MetaRgn : St.ClipRgn);
        break;
    }
    case U_EMR_EXTSELECTCLIPRGN:
        if (R.U32(12) == U_RGN_COPY) {
            St.ClipRgn = St.MetaRgn;
            St.ClipRgnNull = false;
        }
        break;
    case U_EMR_SAVEDC:
        EndLineRun();
        SaveDC();
        break;
    case U_EMR_RESTOREDC:
        EndLineRun();
        RestoreDC();
        // ScaleMatrix fetches the state anew and so reads the restored one, while St still refers
        // to the state just left. The cached values are cleared because they describe the inner
        // state's drawing.
        ScaleMatrix(nullptr, 0);
        fStrokeColor = fFillColor = -1;
        fPenStyle = -1;
        fPenWidth = -1;
        break;
    case U_EMR_SETWORLDTRANSFORM:
    case U_EMR_MODIFYWORLDTRANSFORM: {
        const TXForm X{R.F32(8), R.F32(12), R.F32(16), R.F32(20), R.F32(24), R.F32(28)};
        // The mode field exists only in the modify record, so it is read only there.
        ScaleMatrix(&X, Rec.Type == U_EMR_SETWORLDTRANSFORM ? quint32(MwtSet) : R.U32(32));
        break;
    }
    case U_EMR_SELECTOBJECT: SelectObjectFromIndex(R.U32(8)); break;
    case U_EMR_CREATEPEN: CreatePen(R.U32(8), int(R.U32(12)), R.I32(16), R.U32(24)); break;
    case U_EMR_EXTCREATEPEN:
        // Of the style bits only dash and end cap are kept, the two that NeedPen looks at.
        CreatePen(R.U32(8), int(R.U32(28) & (U_PS_STYLE_MASK | U_PS_ENDCAP_MASK)), R.I32(32), R.U32(40));
        break;
    case U_EMR_CREATEBRUSHINDIRECT:
        if (TPdfEnumObject* O = NewObject(R.U32(8), TPdfEnumObject::Brush)) {
            O->Style = int(R.U32(12));
            O->Color = R.U32(16);
            // Among the brush styles U_BS_NULL alone affects drawing here; with the others areas
            // are filled with Color.
            O->Null = O->Style == U_BS_NULL;
        }
        break;
    case U_EMR_DELETEOBJECT: {
        const quint32 I = R.U32(8);
        if (I > 0 && I < obj.size())
            obj[I] = TPdfEnumObject();
        break;
    }
    case U_EMR_EXTCREATEFONTINDIRECTW: {
        const quint32 I = R.U32(8);
        // Made with kind None just to test the index and clear the entry: CreateFont relies on a
        // valid index, and if a field below is missing the entry stays empty.
        if (!NewObject(I, TPdfEnumObject::None))
            break;
        LOGFONTW LF;
        LF.lfHeight = R.I32(12);
        LF.lfWidth = R.I32(16);
        LF.lfEscapement = R.I32(20);
        LF.lfOrientation = R.I32(24);
        LF.lfWeight = R.I32(28);
        LF.lfItalic = R.U8(32);
        LF.lfUnderline = R.U8(33);
        LF.lfStrikeOut = R.U8(34);
        LF.lfCharSet = R.U8(35);
        LF.lfPitchAndFamily = R.U8(39);
        R.Need(40, 64);
        // The name is 32 units of 16 bits, 64 bytes in all, and ends at the first zero or, when it
        // fills the field, without one.
        for (int K = 0; K < 32 && R.U16(40 + K * 2); ++K)
            LF.lfFaceName += QChar(R.U16(40 + K * 2));
        CreateFont(I, LF);
        break;
    }
    case U_EMR_ELLIPSE:
    case U_EMR_RECTANGLE: {
        NeedBrushAndPen();
        const TPdfBox B = MappedBox(R.Rect(8));
        Rec.Type == U_EMR_ELLIPSE ? Canvas.Ellipse(B.Left, B.Top, B.Width, B.Height)
                                  : Canvas.Rectangle(B.Left, B.Top, B.Width, B.Height);
        FlushPenBrush();
        break;
    }
    case U_EMR_ROUNDRECT: {
        const QRect Box = NormalizeRect(R.Rect(8));
        NeedBrushAndPen();
        Canvas.RoundRectDevice(Box.left(), Box.top(), Box.right(), Box.bottom(), R.I32(24), R.I32(28));
        FlushPenBrush();
        break;
    }
    case U_EMR_ARC:
    case U_EMR_ARCTO:
    case U_EMR_CHORD:
    case U_EMR_PIE: ArcRecord(R, Rec.Type); break;
    case U_EMR_LINETO: {
        NeedPen();
        const QPoint P = R.Point(8);
        // The start is sent only if the canvas is not already there from a move in a path or from
        // an open run.
        if (!St.MovedTo && !fInPath && !fInLined)
            Canvas.MoveToDevice(float(St.Position.x()), float(St.Position.y()));
        Canvas.LineToDevice(float(P.x()), float(P.y()));
        St.Position = P;
        St.MovedTo = false;
        fInLined = true;
        // With a visible pen outside a path each segment is stroked at once and the run closed, so
        // the next line sends its own start. Otherwise the run stays open for more segments.
        if (!fInPath && !St.PenNull) {
            Canvas.Stroke();
            fInLined = false;
        }
        break;
    }
    case U_EMR_POLYDRAW: PolyDraw(R, false); break;
    case U_EMR_POLYDRAW16: PolyDraw(R, true); break;
    case U_EMR_SETMITERLIMIT: {
        const float Limit = float(R.U32(8));
        if (Limit > 0.1f)
            Canvas.SetMiterLimit(Limit);
        break;
    }
    case U_EMR_BEGINPATH:
        // Must come before fInPath is set, since inside a path EndLineRun would leave the open
        // segments unpainted and the next line would then drop them.
        EndLineRun();
        fInPath = true;
        Canvas.NewPath();
        // A path may begin with a line or curve, which needs the current position as its start.
        if (!St.MovedTo)
            Canvas.MoveToDevice(float(St.Position.x()), float(St.Position.y()));
        break;
    // The figures stay on the canvas for the fill or stroke record that follows.
    case U_EMR_ENDPATH: fInPath = false; break;
    case U_EMR_CLOSEFIGURE: Canvas.Closepath(); break;
    case U_EMR_FILLPATH:
        if (!St.BrushNull) {
            SetFillColor(St.BrushColor);
            Canvas.Fill();
        }
        Canvas.NewPath();
        break;
    case U_EMR_STROKEANDFILLPATH:
        if (!St.BrushNull) {
            NeedPen();
            SetFillColor(St.BrushColor);
            PaintByFillMode(true, !St.PenNull);
        } else if (!St.PenNull) {
            NeedPen();
            Canvas.Stroke();
        }
        Canvas.NewPath();
        break;
    case U_EMR_STROKEPATH:
        if (!St.PenNull) {
            NeedPen();
            Canvas.Stroke();
        }
        Canvas.NewPath();
        break;
    case U_EMR_ABORTPATH:
        fInPath = false;
        Canvas.NewPath();
        break;
    case U_EMR_COMMENT: {
        const quint32 Count = R.U32(8);
        // The first byte is the kind, so a comment of one byte has nothing to act on.
        if (Count > 1)
            HandleComment(R, Count);
        break;
    }
    case U_EMR_FILLRGN: {
        // The brush named in the record becomes the selected brush. The rectangle at 48 is the
        // bounding box in the region's header, and that box is what gets filled.
        SelectObjectFromIndex(R.U32(28));
        NeedBrushAndPen();
        FillRectangle(R.Rect(48));
        break;
    }
    case U_EMR_BITBLT:
    case U_EMR_STRETCHBLT: {
        const QRect Dest = SizedRect(R.I32(24), R.I32(28), R.I32(32), R.I32(36));
        const qint64 CbBmi = R.U32(88);
        if (CbBmi == 0) {
            // Built from two points so that right() is X plus the width: X = 10 and width 100 fill
            // up to 110, where the form with a size would stop at 109.
            if (R.U32(40) == PatCopy)
                FillRectangle(QRect(Dest.topLeft(), Dest.topLeft() + QPoint(Dest.width(), Dest.height())));
            break;
        }
        // Only the stretching record stores a source size of its own; the plain one copies at the
        // size of the destination.
        const int SrcW = Rec.Type == U_EMR_STRETCHBLT ? R.I32(100) : Dest.width();
        const int SrcH = Rec.Type == U_EMR_STRETCHBLT ? R.I32(104) : Dest.height();
        DrawBitmap(R, R.U32(84), CbBmi, R.U32(92), R.U32(96), Dest, SizedRect(R.I32(44), R.I32(48), SrcW, SrcH), false,
                   nullptr);
        break;
    }
    case U_EMR_STRETCHDIBITS: {
        if (R.U32(52) == 0)
            break;
        const QRect Dest = SizedRect(R.I32(24), R.I32(28), R.I32(72), R.I32(76));
        // A world transform that turns y over would show the image upside down, so its rows are
        // reversed in that case.
        DrawBitmap(R, R.U32(48), R.U32(52), R.U32(56), R.U32(60), Dest,
                   SizedRect(R.I32(32), R.I32(36), R.I32(40), R.I32(44)), St.WorldTransform.eM22 < 0, nullptr);
        break;
    }
    case U_EMR_TRANSPARENTBLT: {
        const quint32 C = R.U32(40);
        // The stored colour has red in its low byte, whereas qRgb takes red first: 0x0000FF gives
        // red 255, green 0, blue 0.
        const QRgb Key = qRgb(int(C & 0xFF), int((C >> 8) & 0xFF), int((C >> 16) & 0xFF));
        DrawBitmap(R, R.U32(84), R.U32(88), R.U32(92), R.U32(96), SizedRect(R.I32(24), R.I32(28), R.I32(32), R.I32(36)),
                   SizedRect(R.I32(44), R.I32(48), R.I32(100), R.I32(104)), false, &Key);
        break;
    }
    case U_EMR_EXTTEXTOUTA:
    case U_EMR_EXTTEXTOUTW:
        EndLineRun();
        TextOut(R);
        break;
    case U_EMR_GRADIENTFILL: GradientFill(R); break;
    default: break;  // unknown, palette, region and no-op records
    }
}

// Sets the scales, the base extents and the font census, then plays the records between a save and
// a restore of the canvas, so the caller's graphics state returns whether the playback ends
// normally or by an error.
void TPdfEnum::Play(const TMetafile& MF)
{
    Canvas.FOffsetXDef = Options.XOff;
    Canvas.FOffsetYDef = Options.YOff;
    Canvas.FDevScaleX = Options.ScaleX * Canvas.Factor();
    // A vertical scale of 0 means the same scale as across.
    Canvas.FDevScaleY = Canvas.Factor() * (Options.ScaleY != 0 ? Options.ScaleY : Options.ScaleX);
    Canvas.FWorldFactorX = Canvas.FWorldFactorY = 1;
    Canvas.FWorldOffsetX = Canvas.FWorldOffsetY = 0;
    // Frames of any size: the span is taken in 64 bits and kept within int.
    const QRect Bounds = MF.Bounds();
    const auto Span = [](int Low, int High) {
        // Both edges belong to the frame, hence the 1: edges 0 and 99 span 100. A frame turned
        // inside out gives 1, so the extents are never zero.
        return int(std::clamp<qint64>(qint64(High) - Low + 1, 1, std::numeric_limits<int>::max()));
    };
    States[0].WinExt = States[0].ViewExt =
        QSize(Span(Bounds.left(), Bounds.right()), Span(Bounds.top(), Bounds.bottom()));
    TPdfFontFallback& Census = Doc.Fallback();
    const bool Muted = !Census.CensusOpen();
    if (!Muted) {
        // The census sees the text of the whole metafile before anything is drawn, and is then
        // muted so that drawing the same text does not report it again.
        for (const TMetafileRecord& R : MF.Records())
            if (R.Type == U_EMR_EXTTEXTOUTW)
                Census.CensusMetafile(R.Bytes);
        Census.SetCensusMuted(true);
    }
    struct TUnmute
    {
        TPdfFontFallback& C;
        bool Was;
        // Runs on an exception too. A census that was open is opened again, and one that was
        // closed before stays muted.
        ~TUnmute() { C.SetCensusMuted(Was); }
    } Unmute{Census, Muted};
    Canvas.GSave();
    const qsizetype Count = qsizetype(MF.Records().size());
    try {
        for (const TMetafileRecord& R : MF.Records()) {
            // The inner try covers one record, so a short one costs only itself; other errors
            // leave the loop and reach the outer handler.
            try {
                Handle(R, Count);
            } catch (const TShortRecord&) {
                // A record too short for its fields draws nothing.
            }
        }
        EndLineRun();
    } catch (...) {
        // The page's graphics state stays balanced when the playback ends early.
        Canvas.NewPath();
        Canvas.GRestore();
        throw;
    }
    Canvas.GRestore();
}

}  // namespace

void RenderMetaFile(TPdfCanvas& Canvas, const TMetafile& MF, const TPdfMetafileOptions& Options)
{
    if (MF.Kind() != TMetafileKind::Emf)
        return;
    // The player holds all its saved states inline, so it is created on the heap and does not
    // weigh on the stack.
    auto Player = std::make_unique<TPdfEnum>(Canvas, Options);
    Player->Play(MF);
}
