#pragma once
// The GDI back-end of the canvas contract: it draws through a device
// context of the device-context layer (platform/gdi) in advanced graphics
// mode, the canvas's matrix mirrored into the DC's world transform, with
// the painter of the shared core as its assistant for anti-aliased curves
// and translucent solid fills, one operation at a time. Integer device
// coordinates round to nearest, ties to even, unless a snapping rule says
// otherwise; the device layer keeps GDI's end-exclusive pixel rules, which
// the snapping compensates for.
//
// A scene draws into the THtBitmapGP given as THtCanvasScene::Bitmap, or
// through THtCanvasScene::Canvas, a TGfxTarget: a TGdiDCTarget handing over
// a device context (metafile and printer DCs), or a target whose device is
// a 32-bit premultiplied image (a window back buffer).
//
// Operations by file: scene, state, clipping and transforms
// (canvas_gdi.cpp), shapes and strokes (canvas_gdi_shapes.cpp), images,
// bitmaps, shadows, blur and form controls (canvas_gdi_images.cpp), class
// operations (canvas_gdi_class.cpp), path fills and brush strokes
// (gdi_fills.cpp), text (text_gdi.cpp) with THtFontGDI fonts (font_gdi.cpp).

#include "platform/gdi/gdi_types.h"
#include "platform/graphics/gfx_target.h"
#include "platform/graphics/theme_painter.h"
#include "pressbench/canvas/canvas.h"

#include <QtGlobal>

#include <functional>
#include <span>
#include <vector>

class TGfxGraphics;
class THtBitmapGP;
class THtFontGDI;
class THtPathGDI;
struct TGdiPreparedText;

struct THtCanvasGDIClassInfo : THtCanvasClassInfo
{
    QString ClassName() const override { return QStringLiteral("THtCanvasGDI"); }
    std::unique_ptr<THtCanvas> Create() const override;

    // Created empty on the first call, freed by the unit's shut-down.
    THtStringList<>& AllFonts() const override;
    THtPenClass PenClass() const override;             // THtPenGDI
    THtFontClass FontClass() const override;           // THtFontGDI
    THtImageClass ImageClass() const override;         // THtImageGDI
    THtPathClass PathClass() const override;           // THtPathGDI
    THtCanvasClass PrintCanvasClass() const override;  // THtMetaCanvasGDI
    THtBitmapClass BitmapClass() const override;       // THtBitmapGP
    // One THtFontCollectionGDI of this class for the process, created on
    // the first call, freed by the unit's shut-down.
    THtFontCollection* SharedFontCollection() const override;
    std::unique_ptr<THtFontCollection> CreateFontCollection() const override;
    // hcfNeedBuffer, hcfCacheTextWidth, hcfScaleCanvasDrawing,
    // hcfSupportsSimpleLayouts, hcfFullRepaint, hcfIntCoordinates.
    THtCanvasFlags GetFlags() const override;
    // Installed scalable families without vertical (@) faces.
    void GetFonts(QStringList& List) const override;
    // The families the text stack's "installed" rule binds (the alias
    // table, fontconfig's metric aliases): the device layer realises them
    // as themselves, and so does the PDF writer.
    bool BindsFamily(const QString& FontName) const override;
    QByteArray ImageListItemtoBytes(QObject* ImageList, qint32 Index) const override;
    // "Font Awesome 5 Free" (any case) becomes "Font Awesome 5 Free Solid".
    void DecodeFontFamily(QString& Family) const override;
    // Font must be a THtFontGDI (else EHtInvalidCast): the prepared range
    // placed in the font's DC, scaled from font units, plus letter spacing
    // per character (text_gdi.cpp).
    float MeasureString(const QString& s, const THtFont& Font, const THtTextStyle& TextStyle, float Scale,
                        qint32 AFirstChar, qint32 ALength) const override;
    // Path must be a THtPathGDI (else EHtInvalidCast): its region at the
    // rounded point.
    bool PointInPath(float X, float Y, THtPath& Path) const override;
};

// A device context handed to a scene; the caller keeps and deletes it.
class TGdiDCTarget final : public TGfxTarget
{
public:
    explicit TGdiDCTarget(HDC ADC) : DC(ADC) {}
    const HDC DC;
};

class THtCanvasGDI : public THtCanvas
{
public:
    THtCanvasGDI();
    ~THtCanvasGDI() override;

    static THtCanvasClass StaticClass();

    // EHtCanvasError "No canvas handle provided" without a usable target;
    // EOSError when the DC refuses advanced mode or the update clip.
    void BeginScene(const THtCanvasScene& AScene) override;
    void EndScene() override;
    void SaveState() override;
    // EHtCanvasError "Restore from empty GDI state stack" when nothing was
    // saved.
    void RestoreState() override;
    void IntersectClip(const TRectF& R) override;
    // ClipPath must be a THtPathGDI (else EHtInvalidCast).
    void IntersectClip(THtPath& ClipPath) override;
    void SetClip(const TRectF& R) override;
    void SetSmoothingMode(bool Smooth) override { FSmoothing = Smooth; }

    // Paths must be THtPathGDI (else EHtInvalidCast).
    void DrawPath(THtPen& Pen, THtPath& Path) override;
    void FillPath(THtBrush& Brush, THtPath& Path) override;
    void StrokePath(THtPen& Pen, THtBrush& Brush, THtPath& Path) override;
    void DrawLine(THtPen& Pen, float x1, float y1, float x2, float y2) override;
    void DrawArc(THtPen& Pen, float X, float Y, float w, float h, float StartAngle, float SweepAngle) override;
    void FillEllipse(THtBrush& Brush, float X, float Y, float w, float h) override;
    void DrawEllipse(THtPen& Pen, float X, float Y, float w, float h) override;
    void FillRectangle(THtBrush& Brush, float X, float Y, float w, float h) override;
    // The pen keeps the square caps and miter joins set here.
    void DrawRectangle(THtPen& Pen, float X, float Y, float w, float h) override;
    using THtCanvas::DrawRectangle;
    using THtCanvas::FillRectangle;
    void RoundRect(THtPen& Pen, const TRectF& R, float RadiusX, float RadiusY) override;
    void DrawCheck(const TRectF& R, qint32 DPI, bool Checked, bool Active, bool HOver, bool Disabled) override;
    void DrawRadio(const TRectF& R, qint32 DPI, bool Checked, bool Active, bool HOver, bool Disabled) override;
    void DrawButton(const TRectF& R, qint32 DPI, bool Checked, bool Active, bool HOver, bool Disabled) override;
    // Fonts must be THtFontGDI (else EHtInvalidCast). Placed glyphs where
    // the font has them all, else DrawText with fallback faces; nothing for
    // a fully transparent colour (text_gdi.cpp).
    void DrawString(const QString& s, const TRectF& R, const THtFont& Font, const THtTextStyle& TextStyle,
                    qint32 AFirstChar, qint32 ALength) override;
    // ASpacing: extra advance per 1-based character position of s; fill
    // and stroke are not used (the text is drawn in the style's colour).
    void DrawStringEx(const QString& s, const TRectF& R, const THtFont& Font, const THtTextStyle& TextStyle,
                      std::span<const float> ASpacing, THtBrush* AFill, THtPen* AStroke, qint32 AFirstChar,
                      qint32 ALength) override;

    // A 2 x 2 part of zeros becomes a 0.000001 scale.
    void MatrixTransform(const THtMatrixData& M, bool Add) override;
    void DrawShadow(THtPath* Path, const THtShadowProps& Props) override;
    // The pixels of R (and, with BorderPath, only those outside the path)
    // blurred in place.
    void BlurRect(const TRectF& R, THtPath* BorderPath, float BlurRadius) override;
    void DrawImage(THtImage& Image, const TRectF& R, float Opacity) override;
    void DrawBitmap(THtBitmap& B, const TRectF& DestR, const TRect& SrcR, float Opacity) override;

    // The fill dispatcher of FillPath, FillEllipse and StrokePath
    // (gdi_fills.cpp).
    void FillPathWithBrush(THtBrush& Brush, THtPathGDI& Path);

    // Device snapping of axis-aligned lines: start and end coordinates.
    qint32 SnapToDevice(float X) const;
    qint32 SnapToDeviceEnd(float X) const;

    HDC Handle() const { return FCanvasHandle; }
    bool AllowGDIP() const { return FAllowGDIP; }
    void SetAllowGDIP(bool Value) { FAllowGDIP = Value; }
    bool PrintMode() const { return FPrintMode; }
    void SetPrintMode(bool Value) { FPrintMode = Value; }
    // The scene's bitmap when it is a THtBitmapGP, else null.
    THtBitmapGP* SceneBitmap() const;

protected:
    void DrawImageTiled(THtImage& Image, const TRectF& R, float TileWidth, float TileHeight, const TPointF& Origin,
                        bool RepeatX, bool RepeatY, float Opacity, float Radius) override;

private:
    friend class TGdiFiller;

    // The null pen and the DC brush in the colour (alpha dropped).
    void SelectBrushColor(quint32 Color);
    // The null brush and the pen's own handle, or the DC pen in its colour;
    // the returned handle is selected back out by the caller's scope.
    HGDIOBJ PenForStroke(THtPen& Pen);
    // The painter of the shared core on the DC for one operation (nothing
    // when the DC has no surface or an empty clip).
    void WithGdiPlus(const std::function<void(TGfxGraphics&)>& Draw);
    // The innermost saved state owns a DC save before the clip changes.
    void EnsureClipSave();
    // Replays Path into the DC and intersects it into the clip, with the
    // path's fill rule.
    void ClipToPath(const THtPathGDI& Path);
    void StrokeGdiPath(THtPen& Pen, THtPathGDI& Path);
    // Opens DC on the scene's bitmap or target; raises when there is none.
    void OpenSceneDC(const THtCanvasScene& AScene);
    // The control glyph into a bitmap copied from and back to the device
    // rectangle; false (nothing drawn) without the theme service or when
    // paged.
    bool DrawThemedControl(TThemeControl Control, const TRectF& R, bool Grow, bool Checked, bool Active, bool HOver,
                           bool Disabled);
    void DrawGdiText(const QString& s, const TRectF& R, const THtFont& Font, const THtTextStyle& TextStyle,
                     std::span<const float> Spacing, bool Ex, qint32 AFirstChar, qint32 ALength);
    // The tall-run route of a tall-cell font: runs in visual order, the
    // missing ones in their substitute face on the font's baseline; false
    // when the text does not split.
    bool DrawTallRuns(const QString& Text, const THtFontGDI& F, bool RTL, double Spacing, quint32 Format);
    // The routes for a run the font lacks glyphs of, in order: the map
    // painter with the measuring font, the tall runs, the linked-font
    // route, metafile replay; False when none drew it.
    bool DrawMissingRun(const QString& Text, const THtFontGDI& F, const TRectF& R, const THtTextStyle& TextStyle,
                        const std::vector<float>& Extra, double Spacing, quint32 Format);
    // One prepared run in font units under the text matrix.
    void DrawGdiRun(const TGdiPreparedText& P, const THtFontGDI& F, const TRectF& R, const THtTextStyle& TextStyle,
                    const std::vector<float>& Extra, bool Ex, quint32 Format);

    std::vector<qint32> StateStack;  // SaveDC index per open SaveState, 0 when none taken yet
    bool FSmoothing = false;
    bool FAllowGDIP = true;
    qint32 FSavedState = 0;
    HGDIOBJ FSavePen;
    HGDIOBJ FSaveBrush;
    HDC FCanvasHandle;
    bool FOwnsHandle = false;
    bool FPrintMode = false;
};

// Shut-down of the GDI unit: frees the shared font collection and the font
// list of AllFonts (references cleared first).
void DoneCanvasGDI();
