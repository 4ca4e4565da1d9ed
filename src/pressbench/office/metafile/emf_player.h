#pragma once
// The metafile player: plays a WMF (placeable or plain), EMF or EMF+
// picture record by record into one inline svg element. It keeps a GDI-like
// graphics state and writes every drawing record as it arrives; nothing is
// rasterised. One instance per conversion, used by one thread.

#include "platform/core/graphics_types.h"
#include "pressbench/canvas/matrix.h"
#include "pressbench/canvas/svg_writer.h"
#include "pressbench/dom/ht_fast_string.h"
#include "pressbench/office/base/shape_routines.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

class QIODevice;
class THtBitmapData;

// The graphics state that SaveDC saves; colours as the colour rules read
// them (TMetafileColorState), the rest as the records set it.
struct TEMFState : TMetafileColorState
{
    quint8 PenStyle = 0;  // 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 null
    qint32 WindowExtCx = 0, WindowExtCy = 0;
    qint32 WindowOrgX = 0, WindowOrgY = 0;
    qint32 ViewportExtCx = 0, ViewportExtCy = 0;
    qint32 ViewportOrgX = 0, ViewportOrgY = 0;
    QString FaceName;
    float FontHeight = 16;
    quint16 TextCharset = 0;
    quint16 FontStyle = 0;  // 1 bold, 2 italic, 4 underline, 8 strike-out
    quint8 WindingFill = 0;
    THtMatrixData WorldTransform;
    float Escapement = 0;  // degrees, counter-clockwise
    quint8 VertAlign = 1;  // 0 baseline, 1 top, 2 bottom
    quint8 HorzAlign = 3;  // 3 left, 4 right, 5 centre
    qint32 ArcDirection = 0;
    quint8 UpdateCP = 0;
    qint32 FontWeight = 0;
    quint8 FontCharset = 0;
};

enum TEMFObjectKind : quint8
{
    okEmpty = 0,
    okPen = 1,
    okBrush = 2,
    okPalette = 5,
    okFont = 6,
    okRegion = 8
};

// One slot of the GDI object table.
struct TEMFObject
{
    quint8 Kind = okEmpty;
    quint32 BrushColor = 0;
    quint32 PenColor = 0;
    qint32 BrushHatch = -1;
    qint32 PenHatch = -1;
    float PenWidth = 0;
    quint8 PenStyle = 0;
    QString FaceName;
    quint16 TextCharset = 0;
    float FontHeight = 0;
    quint16 FontStyle = 0;
    float Escapement = 0;
    qint32 FontWeight = 0;
    quint8 FontCharset = 0;
    quint8 InUse = 0;
};

// One EMF+ object: its payload from the Version field on, or the svg of a
// nested metafile image.
struct TEmfPlusObject
{
    QByteArray Data;
    QString Svg;
};

class THtEMFImage
{
public:
    // Reads the header at the stream's position; the stream stays the
    // caller's and is read to its end.
    explicit THtEMFImage(QIODevice& Stream);
    ~THtEMFImage();
    THtEMFImage(const THtEMFImage&) = delete;
    THtEMFImage& operator=(const THtEMFImage&) = delete;

    // One svg element for the metafile in Bytes (empty when it cannot be
    // played). Rect all zero lets the picture size itself.
    static QString MetafileToHTML(const QByteArray& Bytes, const TRect& Rect, const QString& Style, bool TextOnly);

    // Plays the records; empty when the stream is shorter than its header
    // says or playback fails.
    QString ToHTML(const TRect& Rect, const QString& Style);

    bool TextOnly = false;

    // EMF+ object data readers.
    static quint32 EmfPlusBrushColor(const TEmfPlusObject* Object);
    static QString EmfPlusFontFamily(const TEmfPlusObject* Object);
    static float EmfPlusFontSize(const TEmfPlusObject* Object);
    static int EmfPlusFontStyle(const TEmfPlusObject* Object);

private:
    // --- reading: every read stays inside the current record (FLimit) and
    // inside the data; bytes beyond give zeros.
    quint8 U8();
    quint16 U16();
    qint16 I16();
    quint32 U32();
    qint32 I32();
    float F32();
    QByteArray Bytes(qint64 Count);
    // Bytes at an absolute position inside the current record.
    QByteArray BytesAt(qint64 Pos, qint64 Count) const;
    void Skip(qint64 Count) { FPos += Count; }
    // Whether Count bytes from Pos lie inside the current record.
    bool Holds(qint64 Pos, qint64 Count) const;
    TPoint Point32();
    TPoint Point16();  // x then y
    TRect Rect32();

    // --- services of the record handlers
    TPoint ToDevice(double X, double Y) const;
    TPoint PageToDevice(double X, double Y) const;
    double ScaleX(double V) const;
    double ScaleLength(double H) const;
    float PenWidthPx() const;
    THtSVGWriter& EnsurePath();
    void MarkDiagonal(const TPoint& A, const TPoint& B);
    void FlushPath(bool Stroke, bool Fill);
    void SaveState();
    void RestoreState();
    // Slot I (0-based) of the object table, null past the handle cap.
    TEMFObject* ObjectSlot(qint64 I);
    // The lowest free slot, marked in use (WMF); null when the table is full.
    TEMFObject* FreeObjectSlot();
    void SelectGdiObject(qint64 Index);
    // 'x="" y="" width="" height=""' of the rectangle between two device
    // corners.
    static QString BoxAttributes(const TPoint& A, const TPoint& B);
    void FillRectCrisp(double X1, double Y1, double X2, double Y2, quint32 Color);
    quint32 RopColor(quint32 Rop) const;
    int NextGradientId() { return ++FGradientCounter; }
    QString ShapeStrokeAttributes() const;
    QString FillColorText() const;

    // --- header and frame
    void ReadHeader(QIODevice& Stream);
    bool EmfFrameInPixels(double& Left, double& Top, double& Right, double& Bottom) const;

    // The record loop of both formats; PlayEMF and PlayWMF handle one
    // record each.
    void PlayRecords();
    // Count points (16- or 32-bit pairs, no more than the record holds)
    // through ToDevice.
    std::vector<TPoint> ReadDevicePoints(qint64 Count, bool Points16);
    // A figure of the current path: a move, lines (diagonal flag kept) and,
    // when Close, z.
    void AddFigure(const std::vector<TPoint>& Points, bool Close);

    // --- EMF records
    void PlayEMF(quint32 Type, qint64 Start, qint64 Size);
    void EmfPolyRecord(bool Points16, bool Closed, bool ContinuePath);
    void EmfPolyPolyRecord(bool Points16, bool Closed);
    void EmfBezierRecord(bool Points16, bool ContinuePath);
    void EmfRectangleRecord(bool Round);
    void EmfEllipseRecord();
    // Arc geometry into the current path; Pie and Chord close it.
    void EmfArcRecord(int Kind);
    void EmfGradientFillRecord();
    void EmfModifyWorldTransform();
    void EmfCreatePen();
    void EmfExtCreatePen();
    void EmfCreateBrush();
    void EmfCreatePatternBrush(qint64 Start);
    void EmfCreateFont();
    void EllipseElement(const TPoint& A, const TPoint& B);

    // --- WMF records
    void PlayWMF(quint16 Function, qint64 Start, qint64 Size);
    void WmfPolyRecord(bool Closed);
    void WmfPolyPolygonRecord();
    void WmfPatternBlit(quint16 Function);
    void WmfCreatePen();
    void WmfCreateBrush();
    void WmfCreateFont();

    // --- EMF+ records
    void PlayEmfPlus(qint64 Length);
    void PlayEmfPlusRecord(quint16 Type, quint16 Flags);
    void EmfPlusObjectRecord(quint16 Flags);
    quint32 EmfPlusBrush(quint16 Flags, quint32 Brush) const;
    const TEmfPlusObject* EmfPlusObjectAt(int Id) const;
    TRectF EmfPlusRect(bool Compressed);
    void EmfPlusFillRects(quint16 Flags, bool Outline);
    void EmfPlusFillPolygon(quint16 Flags);
    void EmfPlusFillEllipse(quint16 Flags);
    void EmfPlusFillPath(quint16 Flags);
    void EmfPlusDrawImage(quint16 Flags, bool Points);
    void EmfPlusDrawString(quint16 Flags);
    void EmfPlusCombine(const THtMatrixData& M, bool Post);
    void EmfPlusPathElement(THtSVGWriter& Path, bool Diagonal, quint32 Fill);

    // --- text
    void ExtTextOutRecord(qint64 Size, quint32 Type);
    void SmallTextOutRecord(qint64 Size);
    void WmfTextOutRecord(qint64 Size, quint16 Function);
    bool OpenTextClip(const TRect& R);
    // Position, rotation, size, alignment and style attributes shared by
    // the EMF text records; IntegerDy for EMR_SMALLTEXTOUT.
    void WriteEmfText(const TPoint& P, const QString& Text, bool GlyphText, bool IntegerDy);
    QString RotateAttribute(const QString& X, const QString& Y) const;

    // --- bitmaps
    void BitBltRecord(bool Stretch, qint64 Start);
    void StretchDIBitsRecord(qint64 Start);
    void AlphaBlendRecord(qint64 Start);
    void WmfDIBBitBltRecord(qint64 Start);
    void WmfDIBStretchBltRecord(qint64 Start, qint64 Size);
    void WmfStretchDIBRecord(qint64 Start, qint64 Size);
    void WmfStretchedDIB(qint64 Size, int FixedBytes, quint32 Rop, int DestHeight, int DestWidth, int YDest, int XDest);
    void DrawDIB(int X, int Y, const QByteArray& Pixels, int Height, int Width);
    // The image element; Aspect adds preserveAspectRatio="none".
    void WriteImage(const TPoint& A, const TPoint& B, const QString& Type, const QByteArray& File, bool Aspect);
    void WriteEmbeddedImage(const QString& Type, const QByteArray& File);
    // A PNG (or, without an image converter, GIF) of the DIB at HeaderPos,
    // with the transparency of Rop; false when nothing is to be drawn.
    bool EncodeDIB(qint64 HeaderPos, const QByteArray& Pixels, bool Flip, quint32 Rop, bool GifTransparent,
                   QString& Type, QByteArray& File);
    bool EncodeBitmap(THtBitmapData& Bitmap, quint32 Rop, QString& Type, QByteArray& File);
    void PlayStretchDIBits(qint64 Start, bool Replaying);

    // --- the player's fields, in the model's order
    std::vector<TEMFObject> FObjects;
    std::vector<TEmfPlusObject> FEmfPlusObjects;
    std::vector<TEMFState> FSavedStates;
    int FSkippedSaves = 0;  // SaveDC past the depth limit
    TEMFState FState;
    THtMatrixData FEmfPlusWorld;
    std::unique_ptr<TFastString> FOutput;
    std::unique_ptr<THtSVGWriter> FPath;
    qint32 FWmfPenX = 0, FWmfPenY = 0;
    qint32 FTextPosX = 0, FTextPosY = 0;
    TRect FImageRect;
    bool FDiagonal = false;
    bool FInPathBracket = false;
    QByteArray FData;
    qint64 FPos = 0;
    qint64 FLimit = 0;  // end of the record being read
    qint64 FEndPosition = 0;
    QString FDefinitions;
    int FGradientCounter = 0;
    qint64 FHeldPos = -1;
    qint64 FHeldEnd = 0;  // end of the held record
    quint32 FHeldOffBmi = 0, FHeldOffBits = 0, FHeldCbBits = 0;
    qint32 FHeldCxDest = 0, FHeldCyDest = 0;
    bool FEmfPlusImageDrawn = false;
    bool FEmfPlusDual = false;
    quint32 FPendingRop = 0;
    qint32 FSavedWindowCx = 0, FSavedWindowCy = 0;
    QByteArray FEmfHeader;  // 108 bytes, zero for a WMF
    QByteArray FWmfHeader;  // 18 bytes
    bool FIsWmf = false;
    qint64 FHandleCap = 0;  // object slots the header allows
};
