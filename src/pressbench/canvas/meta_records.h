#pragma once
// Drawing records of the recording canvas: each keeps what one canvas call
// needs to be repeated and draws itself onto any canvas later. Objects of
// the canvas class the record was made for are used directly ("native");
// for another back-end they are translated into the target's classes on
// the fly. Records own the brushes, pens and paths they hold (copies), and
// only reference fonts and images (text and image records:
// meta_text_records.h, meta_image_records.h). The meta stream format of
// each record is in meta_record_stream.cpp.

#include "pressbench/canvas/canvas.h"
#include "pressbench/canvas/path.h"

#include <QString>
#include <QtGlobal>

#include <memory>
#include <vector>

class THtMetaReader;
class THtMetaTextRec;
class THtMetaWriter;

// Record kinds of the meta stream.
enum THtMetaRecKind : quint16
{
    mrkNone,  // written by records that are not restored (link, shadow)
    mrkText,
    mrkPath,
    mrkLine,
    mrkImage,
    mrkMatrix,
    mrkState,
    mrkClip,
    mrkEllipse,
    mrkRect
};

// What loading needs to create the records' objects.
struct THtMetaLoadContext
{
    THtCanvasClass CanvasClass = nullptr;
    THtFontCollection* FontCollection = nullptr;  // null: text records get no font
};

class THtMetaCanvasRec
{
public:
    THtMetaCanvasRec() = default;
    virtual ~THtMetaCanvasRec() = default;
    THtMetaCanvasRec(const THtMetaCanvasRec&) = delete;
    THtMetaCanvasRec& operator=(const THtMetaCanvasRec&) = delete;

    // Replays the record; AOpacity multiplies the record's own opacity.
    virtual void Draw(THtCanvas& Canvas, float AOpacity) = 0;
    // Makes the record independent of image objects; nothing here.
    virtual void Unify() {}
    // Writes the kind and the payload; the kind 0 alone here.
    virtual void SavetoStream(THtMetaWriter& W) const;
    // The record as a text record; the exporters ask it of every record.
    virtual const THtMetaTextRec* AsText() const { return nullptr; }
};

// A pen needs a full copy (rather than colour and width) when it is not
// solid, has dashes, or is an SVG stroke whose join is not a miter.
bool PenNeedsFullCopy(const THtPen& Pen);
// The dash pattern of Pen in absolute units with an offset inside it; False
// (empty, offset 0) when the pen has no usable pattern.
bool ResolvePenDashes(const THtPen& Pen, std::vector<float>& Dashes, float& Offset);
// A brush of Canvas's class with the geometry of Brush: a new gradient
// brush (the caller owns it), or the canvas's shared solid brush of Brush's
// colour faded by AOpacity (Owned stays null).
THtBrush& CopyBrushToCanvas(const THtBrush& Brush, THtCanvas& Canvas, float AOpacity, std::unique_ptr<THtBrush>& Owned);
// The canvas's shared pen given every property of Pen (opacity not applied).
THtPen& CopyPenToCanvas(const THtPen& Pen, THtCanvas& Canvas);
// Whether the object is exactly of the class the canvas's class query
// answers, so that the canvas can use it directly.
bool IsNativeBrush(const THtBrush& Brush, const THtCanvas& Canvas);
bool IsNativePen(const THtPen& Pen, const THtCanvas& Canvas);
bool IsNativePath(const THtPath& Path, const THtCanvas& Canvas);
bool IsNativeImage(const THtImage& Image, const THtCanvas& Canvas);
// Whether the canvas's paths are device-independent paths themselves.
bool UsesCustomPaths(const THtCanvas& Canvas);

// Fades a record's own brush for one replay and restores it afterwards: the
// colour of a solid brush, the stop colours of a linear gradient (with
// Stops) and nothing for other kinds or an opacity of exactly 1.
class THtBrushFade
{
public:
    THtBrushFade(THtBrush& ABrush, float AOpacity, bool Stops);
    ~THtBrushFade();
    THtBrushFade(const THtBrushFade&) = delete;
    THtBrushFade& operator=(const THtBrushFade&) = delete;

private:
    THtBrush* FBrush = nullptr;  // null: nothing to restore
    quint32 FColor = 0;
    std::vector<quint32> FStops;
};

// Fades a record's own pen colour for one replay and restores it.
class THtPenFade
{
public:
    THtPenFade(THtPen& APen, float AOpacity);
    ~THtPenFade();
    THtPenFade(const THtPenFade&) = delete;
    THtPenFade& operator=(const THtPenFade&) = delete;

private:
    THtPen& FPen;
    quint32 FColor;
};

// A path to fill or to stroke (with a pen, and optionally a brush).
class THtMetaPathRec : public THtMetaCanvasRec
{
public:
    // Copies the path and the given brush and pen.
    THtMetaPathRec(const THtPath& APath, const THtBrush* ABrush, const THtPen* APen, bool AFill);
    THtMetaPathRec(std::unique_ptr<THtPath> APath, std::unique_ptr<THtBrush> ABrush, std::unique_ptr<THtPen> APen,
                   bool AFill);
    void Draw(THtCanvas& Canvas, float AOpacity) override;
    void SavetoStream(THtMetaWriter& W) const override;
    static std::unique_ptr<THtMetaCanvasRec> LoadFromStream(THtMetaReader& R, const THtMetaLoadContext& C);

    std::unique_ptr<THtPath> Path;
    std::unique_ptr<THtBrush> Brush;
    std::unique_ptr<THtPen> Pen;
    bool Fill = false;
    bool EvenOdd = false;
    TRectF Bounds;

private:
    void DrawNative(THtCanvas& Canvas, float AOpacity);
    void DrawForeign(THtCanvas& Canvas, float AOpacity);
};

class THtMetaLineRec : public THtMetaCanvasRec
{
public:
    THtMetaLineRec(const THtPen& APen, float ax1, float ay1, float ax2, float ay2);
    void Draw(THtCanvas& Canvas, float AOpacity) override;
    void SavetoStream(THtMetaWriter& W) const override;
    static std::unique_ptr<THtMetaCanvasRec> LoadFromStream(THtMetaReader& R, const THtMetaLoadContext& C);

    float x1, y1, x2, y2;
    std::unique_ptr<THtPen> Pen;  // a base-class pen
};

// Multiplies the player's current matrix on replay.
class THtMetaMatrixRec : public THtMetaCanvasRec
{
public:
    explicit THtMetaMatrixRec(const THtMatrixData& AMatrix) : M(AMatrix) {}
    void Draw(THtCanvas& Canvas, float AOpacity) override;
    void SavetoStream(THtMetaWriter& W) const override;
    static std::unique_ptr<THtMetaCanvasRec> LoadFromStream(THtMetaReader& R, const THtMetaLoadContext& C);

    THtMatrixData M;
};

class THtMetaStateRec : public THtMetaCanvasRec
{
public:
    explicit THtMetaStateRec(bool ASave) : Save(ASave) {}
    void Draw(THtCanvas& Canvas, float AOpacity) override;
    void SavetoStream(THtMetaWriter& W) const override;
    static std::unique_ptr<THtMetaCanvasRec> LoadFromStream(THtMetaReader& R, const THtMetaLoadContext& C);

    bool Save;
};

// A rectangle clip, or a path clip (the rectangle is then empty).
class THtMetaClipRec : public THtMetaCanvasRec
{
public:
    // Copies the path when given.
    THtMetaClipRec(const TRectF& AClip, const THtPath* APath);
    THtMetaClipRec(const TRectF& AClip, std::unique_ptr<THtPath> APath);
    void Draw(THtCanvas& Canvas, float AOpacity) override;
    void SavetoStream(THtMetaWriter& W) const override;
    static std::unique_ptr<THtMetaCanvasRec> LoadFromStream(THtMetaReader& R, const THtMetaLoadContext& C);

    TRectF Clip;
    std::unique_ptr<THtPath> Path;
};

// A filled (with a brush) or stroked ellipse.
class THtMetaEllipseRec : public THtMetaCanvasRec
{
public:
    // Copies the brush or the pen.
    THtMetaEllipseRec(float ax, float ay, float aw, float ah, const THtBrush* ABrush, const THtPen* APen);
    void Draw(THtCanvas& Canvas, float AOpacity) override;
    void SavetoStream(THtMetaWriter& W) const override;
    static std::unique_ptr<THtMetaCanvasRec> LoadFromStream(THtMetaReader& R, const THtMetaLoadContext& C);

    float X, Y, w, h;
    std::unique_ptr<THtBrush> Brush;
    std::unique_ptr<THtPen> Pen;
};

// A filled or stroked, optionally rounded, rectangle; solid brushes and
// plain pens are kept as colours.
class THtMetaRectRec : public THtMetaCanvasRec
{
public:
    THtMetaRectRec(float AX, float AY, float AW, float AH, const THtBrush* ABrush, const THtPen* APen);
    void Draw(THtCanvas& Canvas, float AOpacity) override;
    void SavetoStream(THtMetaWriter& W) const override;
    static std::unique_ptr<THtMetaCanvasRec> LoadFromStream(THtMetaReader& R, const THtMetaLoadContext& C);

    // The flags last: pages hold a record per box side and cell.
    float X, Y, w, h;
    float Rx = 0;
    float Ry = 0;
    std::unique_ptr<THtPen> Pen;
    std::unique_ptr<THtBrush> Brush;
    quint32 BrushColor = 0;
    quint32 PenColor = 0;
    float PenWidth = 0;
    bool Rounded = false;
    bool Fill = false;
    bool Stroke = false;

private:
    TRectF Rect() const { return {X, Y, X + w, Y + h}; }
    void DrawFill(THtCanvas& Canvas, float AOpacity);
    void DrawStroke(THtCanvas& Canvas, float AOpacity);
};

// A link area or a named anchor; written as kind 0 and not restored.
class THtMetaLinkRec : public THtMetaCanvasRec
{
public:
    THtMetaLinkRec(const TRectF& AR, const QString& AHRef, bool AIsAnchor) : R(AR), Href(AHRef), IsAnchor(AIsAnchor) {}
    void Draw(THtCanvas& Canvas, float AOpacity) override;

    TRectF R;
    QString Href;
    bool IsAnchor;
};

// A box shadow; written as kind 0 and not restored. It keeps the path as
// path data so that it outlives the caller's path and replays on any
// back-end.
class THtMetaShadowRec : public THtMetaCanvasRec
{
public:
    // APath may be null; a path without a device-independent twin is
    // recorded as none.
    THtMetaShadowRec(const THtPath* APath, const THtShadowProps& AProps);
    // A path of the target's class parsed from the path data (none without
    // data) and the recorded props; the replay opacity is not applied.
    void Draw(THtCanvas& Canvas, float AOpacity) override;

    const QString& PathData() const { return FPathData; }
    const THtShadowProps& Props() const { return FProps; }

private:
    QString FPathData;
    THtShadowProps FProps;
};
