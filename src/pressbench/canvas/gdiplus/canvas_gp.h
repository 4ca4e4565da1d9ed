#pragma once
// The QPainter back-end of the canvas contract and the engine's default
// canvas. It draws on a device (a TGfxDeviceTarget: image, picture, PDF
// writer), on its own off-screen bitmap (THtBitmapGP) or through a painter
// the host hands over (TGfxPainterTarget); THtCanvasScene::Canvas points at
// one of them, THtCanvasScene::Bitmap at the THtBitmapGP when there is one.
//
// The operations are spread over files by role: scene, state and clip
// (canvas_gp.cpp), shapes and fills (canvas_gp_shapes.cpp), images, bitmaps,
// blur and zoom (canvas_gp_images.cpp), form controls
// (canvas_gp_controls.cpp), class operations (canvas_gp_class.cpp), text
// (canvas_gp_text.cpp), pages and printing (with the page and recording
// classes of this folder).

#include "platform/graphics/gfx_graphics.h"
#include "platform/graphics/gfx_target.h"
#include "platform/graphics/theme_painter.h"
#include "pressbench/canvas/canvas.h"
#include "pressbench/canvas/gdiplus/char_placement.h"

#include <QPointF>
#include <QTransform>

#include <memory>
#include <optional>
#include <vector>

class THtBitmapGP;
class THtBrushGP;

struct THtCanvasGPClassInfo : THtCanvasClassInfo
{
    QString ClassName() const override { return QStringLiteral("THtCanvasGP"); }
    std::unique_ptr<THtCanvas> Create() const override;

    THtStringList<>& AllFonts() const override;
    THtBrushClass BrushClass() const override;    // THtBrushGP
    THtPenClass PenClass() const override;        // THtPenGP
    THtPathClass PathClass() const override;      // THtPathGP
    THtBitmapClass BitmapClass() const override;  // THtBitmapGP
    // hcfNeedBuffer, hcfCacheTextWidth, hcfScaleCanvasDrawing,
    // hcfSupportsSimpleLayouts, hcfFullRepaint.
    THtCanvasFlags GetFlags() const override;
    // Installed families, without vertical (@) variants and bitmap-only
    // fonts.
    void GetFonts(QStringList& List) const override;
    // Path must be a THtPathGP (else EHtInvalidCast).
    bool PointInPath(float X, float Y, THtPath& Path) const override;

    // Text and fonts (canvas_gp_text.cpp and the font classes).
    THtFontClass FontClass() const override;  // THtFontGP
    THtFontCollection* SharedFontCollection() const override;
    std::unique_ptr<THtFontCollection> CreateFontCollection() const override;
    float MeasureString(const QString& s, const THtFont& Font, const THtTextStyle& TextStyle, float Scale,
                        qint32 AFirstChar, qint32 ALength) const override;

    // Images, pages and printing (with the image, page and recording
    // classes).
    THtImageClass ImageClass() const override;         // THtImageGP
    THtPageClass PageClass() const override;           // THtPageGP
    THtCanvasClass PrintCanvasClass() const override;  // THtMetaCanvasGP
    QByteArray ImageListItemtoBytes(QObject* ImageList, qint32 Index) const override;
};

class THtCanvasGP : public THtCanvas
{
public:
    THtCanvasGP();
    ~THtCanvasGP() override;

    static THtCanvasClass StaticClass();

    // AScene.Canvas must point at a TGfxTarget that is a device, a painter
    // or a THtBitmapGP; else EHtCanvasError "No canvas handle provided" and
    // nothing is set up.
    void BeginScene(const THtCanvasScene& AScene) override;
    void EndScene() override;
    void SaveState() override;
    // EHtCanvasError "Restore from empty GDI+ state stack" when nothing was
    // saved; the matrix stack is then left alone.
    void RestoreState() override;
    void IntersectClip(const TRectF& R) override;
    void IntersectClip(THtPath& ClipPath) override;
    void SetClip(const TRectF& R) override;
    void SetSmoothingMode(bool Smooth) override;
    // 0 none; 1, 2 anti-alias; 3 anti-alias 8 x 8; others unchanged.
    void SetSmoothingLevel(qint32 ALevel) override;
    void SetCompositingMode(bool ModeOver) override;

    void DrawPath(THtPen& Pen, THtPath& Path) override;
    void FillPath(THtBrush& Brush, THtPath& Path) override;
    void DrawLine(THtPen& Pen, float x1, float y1, float x2, float y2) override;
    void DrawArc(THtPen& Pen, float X, float Y, float w, float h, float StartAngle, float SweepAngle) override;
    void FillEllipse(THtBrush& Brush, float X, float Y, float w, float h) override;
    void DrawEllipse(THtPen& Pen, float X, float Y, float w, float h) override;
    void FillRectangle(THtBrush& Brush, float X, float Y, float w, float h) override;
    void DrawRectangle(THtPen& Pen, float X, float Y, float w, float h) override;
    using THtCanvas::DrawRectangle;
    using THtCanvas::FillRectangle;
    void DrawCheck(const TRectF& R, qint32 DPI, bool Checked, bool Active, bool HOver, bool Disabled) override;
    void DrawRadio(const TRectF& R, qint32 DPI, bool Checked, bool Active, bool HOver, bool Disabled) override;
    void DrawButton(const TRectF& R, qint32 DPI, bool Checked, bool Active, bool HOver, bool Disabled) override;

    // Text (canvas_gp_text.cpp).
    void DrawString(const QString& s, const TRectF& R, const THtFont& Font, const THtTextStyle& TextStyle,
                    qint32 AFirstChar, qint32 ALength) override;
    void DrawStringEx(const QString& s, const TRectF& R, const THtFont& Font, const THtTextStyle& TextStyle,
                      std::span<const float> ASpacing, THtBrush* AFill, THtPen* AStroke, qint32 AFirstChar,
                      qint32 ALength) override;

    void MatrixTransform(const THtMatrixData& M, bool Add) override;
    void BlurRect(const TRectF& R, THtPath* BorderPath, float BlurRadius) override;
    void DrawImage(THtImage& Image, const TRectF& R, float Opacity) override;
    void DrawBitmap(THtBitmap& B, const TRectF& DestR, const TRect& SrcR, float Opacity) override;
    void SetImageColorMatrix(const THtColorMatrix& CM) override;
    void Clear(quint32 AColor) override;
    bool FastScale(const THtCanvasScene& AScene, const TRectF& NewRect) override;

    // Pages and printing (with the page and recording classes).
    void EndPaging() override;
    bool Print(QObject* PrintDialog, const QString& Title) override;

    // Pixel snapping under a plain scale of the current matrix (M11 > 0,
    // M12 = 0); other matrices leave the value unchanged.
    float PixelAlign(float X) const;
    // Never thinner than one device pixel; 0 stays 0.
    float PixelAlignWidth(float W) const;
    // A box with each edge snapped, so that boxes that meet or overlap share
    // their edge pixels; a box of some size keeps at least one pixel.
    QRectF PixelAlignBox(float X, float Y, float w, float h) const;
    // For text under a scale below 9 (Half: a centre of a pixel row).
    float PixelAlignText(bool Half, float X) const;

    // The graphics object of the current scene; null outside a scene.
    TGfxGraphics* GPGraphics() const { return G.get(); }
    // The scene's bitmap when it is a THtBitmapGP, else null.
    THtBitmapGP* SceneBitmap() const;
    bool Printing() const { return FPrinting; }
    void SetPrinting(bool Value) { FPrinting = Value; }

protected:
    explicit THtCanvasGP(THtCanvasClass AClass);

    void DrawImageTiled(THtImage& Image, const TRectF& R, float TileWidth, float TileHeight, const TPointF& Origin,
                        bool RepeatX, bool RepeatY, float Opacity, float Radius) override;

    std::unique_ptr<TGfxGraphics> G;
    TGfxTarget* Canvas = nullptr;     // the target of the current scene
    QImage* FCanvasPixels = nullptr;  // its pixels when the target is an image
    std::vector<quint32> StateStack;
    bool FExternalG = false;
    THtColorMatrix FImageMatrix{};
    std::optional<QTransform> FGPMatrix;  // created by the first scene
    std::vector<QPointF> FGPos;           // glyph positions of the last glyph run
    THtCharPlacement FCharPlacement;      // glyph placement buffers of text drawing; only grow
    bool FPrinting = false;

private:
    // The form controls' way through the theme painter: Control painted in
    // State into Inner of a transparent bitmap of Size, drawn into Dest.
    // False when there is no theme painter or the canvas is paging.
    bool DrawThemed(TThemeControl Control, const QSize& Size, const QRect& Inner, const QRectF& Dest,
                    TGfxInterpolation Interpolation, bool Checked, TThemeState State);
    // A check box or radio button (R grown by a pixel) drawn DestDY lower.
    bool DrawIndicator(TThemeControl Control, const TRectF& R, float DestDY, TGfxInterpolation Interpolation,
                       bool Checked, TThemeState State);
    void FillRadialPath(THtBrushGP& Brush, const QPainterPath& Path);
};

// The default-canvas start-up of the back-end: DefaultCanvasClass becomes
// THtCanvasGP unless another back-end set it. The loader of the Direct2D
// layer is probed afterwards by that layer's own start-up.
void InitCanvasGP();
