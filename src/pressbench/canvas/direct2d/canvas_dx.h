#pragma once
// The Direct2D back-end of the canvas contract, drawing through the render
// targets of the device layer: window scenes (Scene.Window names a host
// surface) draw into a swap chain's buffer and present it, scrolling the
// previous frame; device-context scenes bind a DC target to the scene's
// drawing target (Scene.Canvas, a TGfxTarget) or else to its THtBitmapDX.
//
// The operations are spread over files by role: device and scenes
// (canvas_dx.cpp), class operations (canvas_dx_class.cpp), state, clips and
// pixel snapping (dx_state.cpp), pens, brushes and shapes (dx_brushes.cpp,
// dx_shapes.cpp), images (dx_images.cpp), shadows and blur
// (dx_shadows.cpp).

#include "platform/direct2d/d2d_bitmap.h"
#include "platform/direct2d/d2d_brushes.h"
#include "platform/direct2d/d2d_stroke.h"
#include "platform/direct2d/d2d_surface.h"
#include "platform/direct2d/d2d_target.h"
#include "platform/directwrite/dw_text.h"
#include "platform/graphics/theme_painter.h"
#include "pressbench/canvas/canvas.h"

#include <QtGlobal>

#include <memory>
#include <optional>
#include <vector>

class THtFontDX;
class THtImageDX;
class THtPathDX;
class TDXCustomTextRenderer;
struct TDXBlurCache;

struct THtCanvasDXClassInfo : THtCanvasClassInfo
{
    QString ClassName() const override { return QStringLiteral("THtCanvasDX"); }
    std::unique_ptr<THtCanvas> Create() const override;

    THtStringList<>& AllFonts() const override;
    THtBrushClass BrushClass() const override;         // THtBrushDX
    THtPathClass PathClass() const override;           // THtPathDX
    THtImageClass ImageClass() const override;         // THtImageDX
    THtBitmapClass BitmapClass() const override;       // THtBitmapDX
    THtCanvasClass PrintCanvasClass() const override;  // THtMetaCanvasDX
    // hcfCacheTextWidth, hcfScaleCanvasDrawing, hcfSupportsTextLayouts,
    // hcfSupportsSimpleLayouts, hcfFullRepaint.
    THtCanvasFlags GetFlags() const override;
    // The image list's item as icon bytes.
    QByteArray ImageListItemtoBytes(QObject* ImageList, qint32 Index) const override;
    // Fill and stroke containment at flattening tolerance 2; Path must be a
    // THtPathDX (else EHtInvalidCast).
    bool PointInPath(float X, float Y, THtPath& Path) const override;
    bool PointOnPath(float X, float Y, THtPath& Path, float w) const override;

    // DirectWrite fonts (THtFontDX) and measuring (text_dx.h).
    THtFontClass FontClass() const override;
    THtFontCollection* SharedFontCollection() const override;
    std::unique_ptr<THtFontCollection> CreateFontCollection() const override;
    void GetFonts(QStringList& List) const override;
    // The aliases the system collection realises as installed families (the
    // text stack's "installed" rule), as the GDI class binds them.
    bool BindsFamily(const QString& FontName) const override;
    float MeasureString(const QString& s, const THtFont& Font, const THtTextStyle& TextStyle, float Scale,
                        qint32 AFirstChar, qint32 ALength) const override;
};

// What one SaveState pushed on the render target. Pushes lists the clips
// (False) and layers (True) in push order, so they are popped in reverse
// whatever order they came in.
struct THtDXState
{
    qint32 Clips = 0;
    qint32 Transforms = 0;
    qint32 Layers = 0;
    std::vector<bool> Pushes;
};

class THtCanvasDX : public THtCanvas
{
public:
    THtCanvasDX();
    ~THtCanvasDX() override;

    static THtCanvasClass StaticClass();

    // Whether the device layer could be started; tried once per process.
    static bool IsDirectXSupported();
    // Test seam: forgets the try. With a forced answer the next tries give
    // it without asking the loader (False: no Direct2D; True: the layer
    // taken as started).
    static void ResetDirectXSupport(std::optional<bool> Forced = std::nullopt);

    // Nothing at all without Direct2D.
    void BeginScene(const THtCanvasScene& AScene) override;
    void BeforeEndScene() override;
    void EndScene() override;
    // An alpha byte of 0 is taken as opaque.
    void Clear(quint32 AColor) override;
    // Always raises Exception "Use HtDefaultCanvasClass.PrintCanvasClass for
    // creating print documents".
    bool Print(QObject* PrintDialog, const QString& Title) override;

    // State, clips and transforms (dx_state.cpp).
    void SaveState() override;
    void RestoreState() override;
    void IntersectClip(const TRectF& R) override;
    void IntersectClip(THtPath& ClipPath) override;
    void SetClip(const TRectF& R) override;
    void MatrixTransform(const THtMatrixData& M, bool Add) override;
    void SetSmoothingMode(bool Smooth) override;
    float SnapToPixel(float X) const;
    float SnapToPixelCenter(float X) const;
    float SnapLineWidth(float W) const;

    // Pens, brushes and shapes (dx_brushes.cpp, dx_shapes.cpp).
    void SetSolidColor(quint32 Color);
    // The pen's stroke style; the default style for a plain solid pen.
    TD2DStrokeStyle StrokeStyleOfPen(const THtPen& Pen) const;
    // The device brush of Brush (the solid brush recoloured for solid
    // brushes); gradient and image brushes are made once per THtBrushDX.
    const TD2DBrush& GetD2DBrush(THtBrush& Brush);
    void DrawPath(THtPen& Pen, THtPath& Path) override;
    void FillPath(THtBrush& Brush, THtPath& Path) override;
    void DrawLine(THtPen& Pen, float x1, float y1, float x2, float y2) override;
    void DrawArc(THtPen& Pen, float X, float Y, float w, float h, float StartAngle, float SweepAngle) override;
    void FillEllipse(THtBrush& Brush, float X, float Y, float w, float h) override;
    void DrawEllipse(THtPen& Pen, float X, float Y, float w, float h) override;
    void FillRectangle(THtBrush& Brush, float X, float Y, float w, float h) override;
    void DrawRectangle(THtPen& Pen, float X, float Y, float w, float h) override;
    void RoundRect(THtPen& Pen, const TRectF& R, float RadiusX, float RadiusY) override;
    void FillRoundRect(THtBrush& Brush, const TRectF& R, float RadiusX, float RadiusY) override;
    void DrawCheck(const TRectF& R, qint32 DPI, bool Checked, bool Active, bool HOver, bool Disabled) override;
    void DrawRadio(const TRectF& R, qint32 DPI, bool Checked, bool Active, bool HOver, bool Disabled) override;
    using THtCanvas::DrawRectangle;
    using THtCanvas::FillRectangle;

    // Images (dx_images.cpp).
    // Keeps the image's bitmap when it was made on this target and is wide
    // enough (within 2 pixels), else rebuilds it at Width x Height.
    void PrepareImageBitmap(THtImageDX& Image, qint32 Width, qint32 Height);
    void DrawImage(THtImage& Image, const TRectF& R, float Opacity) override;
    void DrawBitmap(THtBitmap& B, const TRectF& DestR, const TRect& SrcR, float Opacity) override;

    // Shadows and blur (dx_shadows.cpp).
    void DrawShadow(THtPath* Path, const THtShadowProps& Props) override;
    // Device scenes only; BorderPath is not used.
    void BlurRect(const TRectF& R, THtPath* BorderPath, float BlurRadius) override;

    // Text (text_dx.cpp, text_shaped_dx.cpp, text_object_dx.cpp); fonts of
    // other back-ends draw nothing.
    void DrawString(const QString& s, const TRectF& R, const THtFont& Font, const THtTextStyle& TextStyle,
                    qint32 AFirstChar, qint32 ALength) override;
    void DrawStringEx(const QString& s, const TRectF& R, const THtFont& Font, const THtTextStyle& TextStyle,
                      std::span<const float> ASpacing, THtBrush* AFill, THtPen* AStroke, qint32 AFirstChar,
                      qint32 ALength) override;
    std::unique_ptr<THtTextObject> CreateTextObject(const QString& s, const THtFont& Font,
                                                    const THtTextStyle& TextStyle, const TRectF& R, qint32 AFirstChar,
                                                    qint32 ALength) override;
    void DrawTextObject(THtTextObject& TextObject, const TRectF& R, const THtFont& Font) override;
    void DrawDecorationLine(TCSSTextDecorationStyle Style, quint32 Color, const THtFontDX& Font, float X1, float Y,
                            float X2);
    // The bidi-override path of DrawStringEx: the characters shaped in
    // logical order; False when they cannot be shaped.
    bool DrawShapedRun(const QString& s, const TRectF& R, const THtFontDX& Font, qint32 AFirstChar, qint32 ALength);
    TDXCustomTextRenderer& TextRenderer() { return *FTextRenderer; }
    TD2DBrush& SolidBrush() { return FDXSolidBrush; }
    // The layout of the last DrawString or DrawStringEx.
    const TDWTextLayoutRef& TextLayout() const { return FTextLayout; }

    // For the drawing files and tests.
    TD2DRenderTarget* Context() const { return FContext; }
    qint64 ContextVersion() const { return FContextVersion; }
    const std::vector<THtDXState>& DXStates() const { return StateStack; }
    bool Smoothing() const { return FSmoothing; }
    const TDXBlurCache* BlurCache() const { return FBlurCache.get(); }
    // The bitmaps the shadow cache built so far (tiles and single bitmaps).
    qint32 ShadowBuilds() const { return FShadowBuilds; }

protected:
    explicit THtCanvasDX(THtCanvasClass AClass);

    void DrawImageTiled(THtImage& Image, const TRectF& R, float TileWidth, float TileHeight, const TPointF& Origin,
                        bool RepeatX, bool RepeatY, float Opacity, float Radius) override;

private:
    void BeginWindowScene();
    void BeginDCScene();
    // The view port changed size: new buffers, full repaint.
    void ResizeWindowTarget();
    void ResetTargetResources();
    // Nothing of the previous frame is reused: no scrolling, no update
    // rectangles.
    void ForceFullRepaint();
    // Releases the target, the swap chains and the device context; the
    // next scene makes them anew.
    void DropWindowTarget();
    void ScrollScene(qint32 dx, qint32 dy);
    TD2DResult Present();
    // Current matrix followed by the bind offset, onto the target.
    void ApplyDeviceTransform();
    void CountIn(qint32 THtDXState::*Counter);
    // A clip or layer was pushed.
    void CountPush(bool Layer);
    // Path as this back-end's path, ended (EHtInvalidCast for another
    // back-end's path).
    THtPathDX& ReadyPath(THtPath& Path) const;
    // The pattern brush of an image brush; none when the image has no
    // pixels.
    std::optional<TD2DBrush> MakeImageBrush(const THtBrush& Brush);
    // The gradient or pattern brush of a brush that is not solid.
    std::optional<TD2DBrush> MakeDeviceBrush(THtBrush& Brush);
    // A themed control drawn into Inner of a transparent Size bitmap, shown
    // in Dest; False without a theme painter.
    bool DrawThemedGlyph(TThemeControl Control, const QSize& Size, const QRect& Inner, const QRectF& Dest, bool Checked,
                         bool Active, bool HOver, bool Disabled);
    // Shadows (dx_shadows.cpp).
    void DrawSlicedBoxShadow(const TRectF& S, THtPath* Path, const THtShadowProps& Props);
    void DrawSmallBoxShadow(THtPath* Path, const THtShadowProps& Props);
    TD2DLayerParameters BuildShadowKnockoutLayer(const TRectF& S, float Pad, const THtShadowProps& Props) const;
    void BuildShadowTile(qint32 T, qint32 E, const THtShadowProps& Props);
    // FTextLayout of the range for DrawString and DrawStringEx; False when
    // none could be made.
    bool MakeTextLayout(const QString& s, const TRectF& R, const THtFontDX& Font, const THtTextStyle& TextStyle,
                        qint32 AFirstChar, qint32 ALength);
    // The layout's glyphs through the renderer (as set by the caller).
    void DrawLayout(IDWriteTextLayout& Layout, float X, float Y);

    TD2DRenderTarget* FContext = nullptr;
    std::vector<THtDXState> StateStack;
    TRect FLastClipRect{};
    quint32 FWindowDC = 0;
    TD2DBrush FDXSolidBrush;
    TD2DBrush FScratchBrush;  // the device brush of another back-end's brush
    qint64 FContextVersion = 0;
    THtMatrixData FBindMatrix;
    bool FHasBindMatrix = false;
    std::unique_ptr<TD2DRenderTarget> FDeviceContext;
    quint32 FLastSolidColor = 0xFFFFFFFF;
    std::unique_ptr<TD2DRenderTarget> FDCTarget;
    std::shared_ptr<TD2DBitmap> FBuffer;
    bool FNeedRestoreState = false;
    TD2DStrokeStyle FPenStyle;
    std::unique_ptr<TDXBlurCache> FBlurCache;
    bool FSmoothing = false;
    std::unique_ptr<TD2DSwapChain> FSwapChain;
    std::unique_ptr<TD2DSwapChain> FSwapChain1;
    bool FSwapChainRecreated = false;
    qint32 FShadowBuilds = 0;
    std::unique_ptr<TDXCustomTextRenderer> FTextRenderer;
    TDWTextLayoutRef FTextLayout;
};

// Start-up of the back-end, after the QPainter back-end's: when the device
// layer can be started, THtCanvasDX becomes the default canvas class and
// the text typographies are made; else the previous choice stays. Tried
// once per process.
void InitDirect2D();
// Shut-down: releases the typographies, the system font collection, the
// font fallbacks and the width cache.
void DoneDirect2D();
