#pragma once
// The device-context state a metafile plays against (internal to the
// player): mapping, world transform, selected objects, current position,
// path under construction, clip and saved states, and the drawing
// primitives both record formats share.

#include <QBrush>
#include <QByteArray>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QTransform>
#include <QtGlobal>

#include <optional>
#include <variant>
#include <vector>

class TMetafile;

// Little-endian fields of one record read by offset; anything outside the
// record reads as 0 or empty.
class TMfBytes
{
public:
    explicit TMfBytes(const QByteArray& Bytes) : FBytes(Bytes) {}

    bool Has(qint64 At, qint64 Length) const
    {
        return At >= 0 && Length >= 0 && At <= FBytes.size() && Length <= FBytes.size() - At;
    }
    quint32 U32(qint64 At) const;
    qint32 I32(qint64 At) const { return qint32(U32(At)); }
    quint16 U16(qint64 At) const;
    qint16 I16(qint64 At) const { return qint16(U16(At)); }
    float F32(qint64 At) const;
    QByteArray Mid(qint64 At, qint64 Length) const;
    QPointF Point32(qint64 At) const { return QPointF(I32(At), I32(At + 4)); }
    QPointF Point16(qint64 At) const { return QPointF(I16(At), I16(At + 2)); }
    // Count points of 2 x 32 (Wide) or 2 x 16 bits; empty when they do not
    // fit.
    QPolygonF Points(qint64 At, quint32 Count, bool Wide) const;
    // The size of the bitmap info (header and colour table) at At; 0 when
    // it is no bitmap info header.
    qint64 DibInfoSize(qint64 At) const;
    // Count UTF-16 code units.
    QString Utf16(qint64 At, quint32 Count) const;

private:
    const QByteArray& FBytes;
};

// A GDI colour reference: 0x00BBGGRR.
QColor MfColor(quint32 ColorRef);

struct TMfFont
{
    QFont Font;
    double Height = 12;        // logical units; negative: character height
    unsigned CodePage = 1252;  // of byte strings drawn with the font
};

// Objects that take a slot but are not played (palettes, regions).
struct TMfOther
{};

// Logical pens, brushes and fonts of both record formats. Style holds the
// pen style, end cap and join bits; Geometric widths are in logical units,
// others are one pixel.
QPen MfPen(quint32 Style, double Width, quint32 ColorRef, bool Geometric);
QBrush MfBrush(quint32 Style, quint32 ColorRef, quint32 Hatch);
TMfFont MfFont(qint32 Height, qint32 Weight, bool Italic, bool Underline, bool StrikeOut, const QString& Face);
// The Windows code page of a font character set (1252 when unknown).
unsigned MfCodePage(quint8 CharSet);

using TMfObject = std::variant<std::monostate, QPen, QBrush, TMfFont, TMfOther>;

// Map modes of the device context.
enum : int
{
    MfMapText = 1,
    MfMapIsotropic = 7,
    MfMapAnisotropic = 8
};

struct TMfState
{
    QTransform World;
    QPointF WinOrg, ViewOrg;
    QSizeF WinExt{1, 1}, ViewExt{1, 1};
    int MapMode = MfMapText;
    QPen Pen{Qt::black, 0};
    QBrush Brush{Qt::white};
    TMfFont Font;
    QColor TextColor = Qt::black;
    quint32 TextAlign = 0;
    Qt::FillRule FillRule = Qt::OddEvenFill;
    QPointF Pos;
    bool ClockwiseArcs = false;
    std::optional<QPainterPath> Clip;  // in the painter's device pixels
};

class TMfDevice
{
public:
    // Base maps the metafile's device units to the painter's coordinates
    // (before the painter's own transform). PixelsPerMM scales the fixed
    // map modes.
    TMfDevice(QPainter& APainter, const QTransform& Base, double PixelsPerMM);
    ~TMfDevice();
    TMfDevice(const TMfDevice&) = delete;
    TMfDevice& operator=(const TMfDevice&) = delete;

    TMfState S;

    // Object table; indexes beyond MaxObjects are ignored.
    static constexpr quint32 MaxObjects = 65536;
    void SetObject(quint32 Index, TMfObject Object);
    // The lowest free slot (WMF), or MaxObjects when full.
    quint32 FreeSlot() const;
    void SelectObject(quint32 Index);
    void SelectStockObject(quint32 Id);
    void DeleteObject(quint32 Index);

    void SaveDC();
    void RestoreDC(qint32 Which);

    // The logical-to-painter transform.
    QTransform Mapping() const;
    void IntersectClip(const QPainterPath& Logical);
    void ExcludeClip(const QRectF& Logical);
    void ResetClip();

    // Shapes: added to the open path, or drawn (filled with the brush when
    // Fill, outlined with the pen when Stroke).
    void Shape(const QPainterPath& Path, bool Fill, bool Stroke);
    void Polygon(const QPolygonF& Points);
    void Polyline(const QPolygonF& Points);
    // Start point followed by control, control, end triples.
    void PolyBezier(const QPolygonF& Points);
    void MoveTo(const QPointF& P);
    void LineTo(const QPointF& P);
    void PolylineTo(const QPolygonF& Points);
    void PolyBezierTo(const QPolygonF& Points);
    void Rectangle(const QRectF& R);
    void RoundRect(const QRectF& R, const QSizeF& Corner);
    void Ellipse(const QRectF& R);
    // Arc, chord (Closed) or pie (Pie) of the ellipse in R from the ray
    // through Start to the ray through End.
    void ArcShape(const QRectF& R, const QPointF& Start, const QPointF& End, bool Closed, bool Pie);

    void BeginPath();
    void EndPath() { FInPath = false; }
    void AbortPath();
    void CloseFigure();
    // Consumes the path.
    void DrawPath(bool Fill, bool Stroke);
    void SelectClipPath();

    // A device-independent bitmap (BITMAPINFO followed by its bits) drawn
    // from Src into Dest; nothing for data that does not decode.
    void DrawDib(const QByteArray& Info, const QByteArray& Bits, const QRectF& Dest, const QRectF& Src);
    void FillRect(const QRectF& R, const QBrush& Brush);
    void Text(const QPointF& At, const QString& Text);

private:
    QTransform Page() const;
    void Prepare();

    QPainter& FPainter;
    QTransform FBase;
    double FPixelsPerMM;
    std::vector<TMfObject> FObjects;
    std::vector<TMfState> FSaved;
    QPainterPath FPath;
    bool FInPath = false;
    bool FClipDirty = true;
};

// A device-independent bitmap (BITMAPINFO, then its bits) as an image,
// under the pixel cap of metafile pictures; null when it does not decode.
QImage MfDecodeDib(const QByteArray& Info, const QByteArray& Bits);

// The players of the two record formats.
void MfPlayEmf(const TMetafile& Metafile, QPainter& Painter, const QRectF& Dest);
void MfPlayWmf(const TMetafile& Metafile, QPainter& Painter, const QRectF& Dest);
