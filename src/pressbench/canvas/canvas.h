#pragma once
// The abstract drawing surface of the engine. Every back-end (screen,
// recording, SVG, PDF canvases) derives from THtCanvas; the base implements
// all but five operations, most of them by building a path and handing it
// to DrawPath or FillPath, so a back-end works once it implements AllFonts,
// MeasureString (class operations) and DrawPath, FillPath, DrawString.
//
// Class operations (answered without an instance) live on the canvas class
// description THtCanvasClassInfo; a THtCanvasClass is a pointer to the one
// static description of a canvas class, and every canvas knows its class
// (ClassType). A back-end derives its description from the one of its
// parent class and overrides the class operations there. Resource classes
// (BrushClass, PenClass, PathClass, PageClass, ImageClass, BitmapClass) are
// class references of class_ref.h; FontClass is the font unit's
// THtFontClass.

#include "pressbench/canvas/brush.h"
#include "pressbench/canvas/canvas_font.h"
#include "pressbench/canvas/canvas_image.h"
#include "pressbench/canvas/canvas_page.h"
#include "pressbench/canvas/canvas_scene.h"
#include "pressbench/canvas/class_ref.h"
#include "pressbench/canvas/matrix.h"
#include "pressbench/canvas/pen.h"
#include "pressbench/canvas/text_runs.h"
#include "pressbench/css/css_properties.h"
#include "pressbench/dom/enum_set.h"
#include "pressbench/dom/ht_dictionary.h"
#include "pressbench/dom/ht_geometry.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QtGlobal>

#include <array>
#include <functional>
#include <memory>
#include <span>
#include <vector>

class QIODevice;
class QObject;
class THtBitmap;
class THtCanvas;
class THtCMap;
class THtFontCollection;
class THtPath;
class THtTextRuns;
class TElementBackground;
struct THtTextRunClassInfo;
using THtTextRunClass = const THtTextRunClassInfo*;

using THtBrushClass = THtClassRef<THtBrush>;
using THtPenClass = THtClassRef<THtPen>;
using THtPathClass = THtClassRef<THtPath>;

// Abilities a canvas class states; the layout engine reads them.
enum THtCanvasFlag : quint8
{
    hcfNeedBuffer,
    hcfCacheTextWidth,
    hcfScaleCanvasDrawing,
    hcfSupportsTextLayouts,
    hcfSupportsSimpleLayouts,
    hcfFullRepaint,
    hcfSupportsImageRef,  // images may be drawn by reference before they are decoded
    hcfHasVSync,
    hcfIntCoordinates
};
using THtCanvasFlags = THtEnumSet<THtCanvasFlag>;

struct THtTextStyle
{
    float WordSpacing = 0;
    float LetterSpacing = 0;
    float Opacity = 1.0f;  // 0..1
    TCSSTextOverflow Overflow = toClip;
    bool Shadow = false;
    bool RTL = false;
    bool EditorMode = false;
    quint32 Color = 0;
    quint32 ShadowColor = 0;
    quint32 DecorationColor = 0;
    TCSSTextDecorationStyle DecorationStyle = tsSolid;
    float ShadowX = 0;
    float ShadowY = 0;
    float ShadowBlur = 0;
    TCSSWritingMode WritingMode = wmHorizontalTB;
    TCSSUnicodeBidi UnicodeBidi = ubNormal;
    QString FontFeatures;  // CSS font-feature settings

    // Every field cleared, Opacity 1.
    void Reset() { *this = THtTextStyle(); }
    static THtTextStyle Default() { return THtTextStyle(); }
    void Assign(const THtTextStyle& ASource) { *this = ASource; }
};

// The box shadow handed to DrawShadow.
struct THtShadowProps
{
    TRectF R;  // the box casting the shadow, document coordinates
    float MaxBorderRadius = 0;
    bool OneBorderRadius = false;  // all four corners share one radius
    float HOffset = 0;
    float VOffset = 0;
    float Blur = 0;
    float Spread = 0;  // already applied to R by the caller
    quint32 Color = 0;
    quint32 BackgroundColor = 0;
    quint8 Opacity = 0;  // 0..255
    bool Inset = false;
    bool HasBackground = false;
};

// The tile of the last sliced box shadow and the shadow it was rendered for.
struct THtShadowCache
{
    std::unique_ptr<THtBitmap> B;  // a square tile
    THtShadowProps Props;
};

// A 5 x 5 colour matrix, row-major, applied to images drawn while it is set.
using THtColorMatrix = std::array<float, 25>;

// The font service of the font unit, registered at start-up.
class IHtFontService
{
public:
    virtual ~IHtFontService() = default;
    // WOFF bytes of FontData whose character-map table is rebuilt from CMap.
    virtual QByteArray ReplaceCMapToWOFF(const QByteArray& FontData, const THtCMap& CMap) = 0;
    // Plain font bytes of the WOFF data that carry the family NewFamily.
    virtual QByteArray ConvertFromWOFF(const QByteArray& WOFFData, const QString& NewFamily) = 0;
};

// The class operations of a canvas class, with the base answers. The
// description is immutable; class operations may be called from any thread.
struct THtCanvasClassInfo
{
    virtual ~THtCanvasClassInfo() = default;

    virtual QString ClassName() const { return QStringLiteral("THtCanvas"); }
    // The virtual constructor: a new canvas of this class.
    virtual std::unique_ptr<THtCanvas> Create() const;

    // The back-end's process-wide list of installed families in lower case,
    // empty until HasFont fills it; guarded by CanvasFontLock. Abstract:
    // raises EHtAbstractError in the base.
    virtual THtStringList<>& AllFonts() const;
    virtual THtBrushClass BrushClass() const;    // THtBrush
    virtual THtPenClass PenClass() const;        // THtPen
    virtual THtFontClass FontClass() const;      // THtFont
    virtual THtPathClass PathClass() const;      // THtCustomPath
    virtual THtPageClass PageClass() const;      // THtPage
    virtual THtImageClass ImageClass() const;    // THtImage
    virtual THtBitmapClass BitmapClass() const;  // THtBitmap
    virtual THtCanvasClass PrintCanvasClass() const { return this; }
    // The back-end's process-wide collection; null in the base.
    virtual THtFontCollection* SharedFontCollection() const { return nullptr; }
    // A new collection bound to this class; the caller owns it.
    virtual std::unique_ptr<THtFontCollection> CreateFontCollection() const;
    // hcfNeedBuffer, hcfCacheTextWidth, hcfScaleCanvasDrawing in the base.
    virtual THtCanvasFlags GetFlags() const;
    // Adds the installed family names; nothing in the base.
    virtual void GetFonts(QStringList& /*List*/) const {}
    // Whether a family is installed (without regard to case) or bound
    // (BindsFamily); strips style, weight and width words of the name for a
    // second look.
    virtual bool HasFont(const QString& FontName) const;
    // Whether the back-end realises a family it does not list as itself
    // (an alias of an installed family); false in the base.
    virtual bool BindsFamily(const QString& /*FontName*/) const { return false; }
    // Empty in the base.
    virtual QByteArray ImageListItemtoBytes(QObject* ImageList, qint32 Index) const;
    // Advance width of the ALength characters of s from the 1-based
    // position AFirstChar, in Font at Scale. Abstract: raises
    // EHtAbstractError in the base.
    virtual float MeasureString(const QString& s, const THtFont& Font, const THtTextStyle& TextStyle, float Scale,
                                qint32 AFirstChar, qint32 ALength) const;
    // THtCanvas::SplitString; no back-end replaces it.
    void SplitString(QStringView s, THtTextRuns& Runs, THtTextRunClass RunClass, bool AHangulBreak) const;
    // Maps generic families (serif, monospace...) and aliases to installed
    // families; others stay unchanged.
    virtual void DecodeFontFamily(QString& Family) const;
    // One family of a fallback chain (ALast marks the last); DecodeFontFamily
    // in the base.
    virtual void DecodeFontFamilyInChain(QString& Family, bool ALast) const;
    // Hit tests of back-ends; False in the base.
    virtual bool PointInPath(float X, float Y, THtPath& Path) const;
    virtual bool PointOnPath(float X, float Y, THtPath& Path, float w) const;
};

class THtCanvas
{
public:
    using TRenderPDFPageEvent = std::function<void(THtCanvas* Sender, qint32 Page)>;

    // One page per sheet, coDefault multipage orientation, scale 1, 96 DPI,
    // screen scale 1, an empty state stack.
    explicit THtCanvas(THtCanvasClass AClass);
    virtual ~THtCanvas();
    THtCanvas(const THtCanvas&) = delete;
    THtCanvas& operator=(const THtCanvas&) = delete;

    static THtCanvasClass StaticClass();
    THtCanvasClass ClassType() const { return FClass; }

    // Font service of the font unit: set once at start-up, cleared at
    // shut-down (null), read by documents for data-URL fonts.
    static void RegisterFontService(std::shared_ptr<IHtFontService> AFontService);
    static std::shared_ptr<IHtFontService> FontService();
    // Cuts s into text runs with break opportunities, appended to Runs, each
    // created through RunClass (body in text_split.cpp).
    static void SplitString(QStringView s, THtTextRuns& Runs, THtTextRunClass RunClass, bool AHangulBreak);

    // Scene: BeginScene discards the state of the previous scene; between
    // BeginScene and EndScene every SaveState has its RestoreState.
    virtual void BeginScene(const THtCanvasScene& AScene);
    virtual void BeforeEndScene() {}
    virtual void EndScene() {}
    // Back-ends that cache the painted document draw the cache; nothing here.
    virtual void CachedDraw(void* /*Canvas*/, const TRectF& /*R*/, float /*DocOffsetX*/, float /*DocOffsetY*/,
                            quint32 /*BackgroundColor*/, float /*ADocScale*/)
    {}
    // Pushes and pops the current matrix (back-ends save their clip beside
    // it); RestoreState on an empty stack does nothing.
    virtual void SaveState();
    virtual void RestoreState();
    // Clip and rendering settings: nothing in the base. A back-end that
    // overrides one overload of a name adds `using THtCanvas::Name;`.
    virtual void IntersectClip(const TRectF& /*R*/) {}
    virtual void IntersectClip(THtPath& /*ClipPath*/) {}
    virtual void SetClip(const TRectF& /*R*/) {}
    virtual void SetSmoothingMode(bool /*Smooth*/) {}
    virtual void SetSmoothingLevel(qint32 ALevel) { SetSmoothingMode(ALevel > 0); }
    // True: source-over blending; False: source copy.
    virtual void SetCompositingMode(bool /*ModeOver*/) {}

    // Abstract: raise EHtAbstractError in the base.
    virtual void DrawPath(THtPen& Pen, THtPath& Path);
    virtual void FillPath(THtBrush& Brush, THtPath& Path);  // with the path's fill rule
    // DrawPath; the brush is ignored.
    virtual void StrokePath(THtPen& Pen, THtBrush& Brush, THtPath& Path);

    // Shapes built as paths of PathClass.
    virtual void DrawLine(THtPen& Pen, float x1, float y1, float x2, float y2);
    virtual void DrawArc(THtPen& Pen, float X, float Y, float w, float h, float StartAngle, float SweepAngle);
    virtual void FillEllipse(THtBrush& Brush, float X, float Y, float w, float h);
    virtual void DrawEllipse(THtPen& Pen, float X, float Y, float w, float h);
    virtual void FillRectangle(THtBrush& Brush, float X, float Y, float w, float h);
    virtual void DrawRectangle(THtPen& Pen, float X, float Y, float w, float h);
    virtual void RoundRect(THtPen& Pen, const TRectF& R, float RadiusX, float RadiusY);
    // Both radii 0: a plain rectangle.
    virtual void FillRoundRect(THtBrush& Brush, const TRectF& R, float RadiusX, float RadiusY);
    // Built-in look of form controls, in document pixels (DPI is not used).
    virtual void DrawCheck(const TRectF& R, qint32 DPI, bool Checked, bool Active, bool HOver, bool Disabled);
    virtual void DrawRadio(const TRectF& R, qint32 DPI, bool Checked, bool Active, bool HOver, bool Disabled);
    virtual void DrawButton(const TRectF& R, qint32 DPI, bool Checked, bool Active, bool HOver, bool Disabled);
    // Zig-zag of amplitude 1 around y1 with a half-period of 3; y2 unused.
    virtual void DrawWavyLine(float x1, float y1, float x2, float y2, THtPen& Pen);

    // Text: positions 1-based, lengths in UTF-16 units. DrawString is
    // abstract (raises EHtAbstractError in the base).
    virtual void DrawString(const QString& s, const TRectF& R, const THtFont& Font, const THtTextStyle& TextStyle,
                            qint32 AFirstChar, qint32 ALength);
    // DrawString; spacing, fill and stroke are for back-ends that support
    // them.
    virtual void DrawStringEx(const QString& s, const TRectF& R, const THtFont& Font, const THtTextStyle& TextStyle,
                              std::span<const float> ASpacing, THtBrush* AFill, THtPen* AStroke, qint32 AFirstChar,
                              qint32 ALength);
    // Null: no text objects in the base; the caller owns the object.
    virtual std::unique_ptr<THtTextObject> CreateTextObject(const QString& s, const THtFont& Font,
                                                            const THtTextStyle& TextStyle, const TRectF& R,
                                                            qint32 AFirstChar, qint32 ALength);
    virtual void DrawTextObject(THtTextObject& /*TextObject*/, const TRectF& /*R*/, const THtFont& /*Font*/) {}
    // Link areas and anchors of exporting canvases; nothing here.
    virtual void DrawLink(const TRectF& /*R*/, const QString& /*Href*/, bool /*IsAnchor*/) {}
    virtual void BeginLink(const QString& /*Href*/, const QString& /*Title*/) {}
    virtual void EndLink() {}

    // Transforms of the current matrix; a scale by 1 or a translation by 0
    // (single-precision tolerance) changes nothing.
    virtual void ScaleTransform(float XScale, float YScale);
    virtual void TranslateTransform(float XOffset, float YOffset);
    virtual void RotateTransform(float Angle);  // degrees
    // Add: current := M followed by current; else current := M.
    virtual void MatrixTransform(const THtMatrixData& M, bool Add);

    // The text at R moved by the offsets in ShadowColor, then the text
    // itself; the base does not blur.
    virtual void DrawTextShadow(const QString& s, const TRectF& R, const THtTextStyle& TextStyle, const THtFont& Font,
                                float HOffset, float VOffset, float Blur, quint32 ShadowColor);
    // The outer shadow of the box Props.R (shaped by Path when given, else
    // by the rounded rectangle of MaxBorderRadius) through a blurred bitmap
    // of BitmapClass drawn with DrawBitmap; large boxes reuse a cached tile
    // drawn as nine slices. Inset and Spread are not read.
    virtual void DrawShadow(THtPath* Path, const THtShadowProps& Props);
    // Back-ends blur the pixels of R (limited to BorderPath when given).
    virtual void BlurRect(const TRectF& /*R*/, THtPath* /*BorderPath*/, float /*BlurRadius*/) {}
    // Back-ends copy SrcR of the bitmap into DestR; Opacity 0..1.
    virtual void DrawBitmap(THtBitmap& /*B*/, const TRectF& /*DestR*/, const TRect& /*SrcR*/, float /*Opacity*/) {}
    // Draws a vector image into R (view box fitted); raster images are
    // drawn by the back-ends, which override it. Opacity 0..1.
    virtual void DrawImage(THtImage& Image, const TRectF& R, float Opacity);
    // Paints one CSS background layer of Background with Image into R; the
    // origin deltas are the scroll offsets of a fixed background, else 0.
    virtual void FillImage(const TRectF& R, THtImage& Image, float OriginDeltaX, float OriginDeltaY,
                           const TElementBackground& Background, float Opacity, float Radius);

    // The canvas's reusable pen and solid brush: owned by the canvas, reset
    // and changed by the next call. Callers never change the brush's kind.
    virtual THtPen& GetPen(quint32 AColor, float AWidth);
    virtual THtBrush& GetBrush(quint32 AColor);
    virtual void SetImageColorMatrix(const THtColorMatrix& CM);

    // Paging: a live canvas only collects empty pages; the recording canvas
    // overrides NewPage, EndPaging and SavetoPDFStream.
    virtual void BeginPaging(float APageWidthMM, float APageHeightMM, qint32 ADPI, TCSSOrientation AOrientation);
    virtual void EndPaging() {}
    virtual void NewPage(TCSSOrientation Orientation);
    virtual void DeleteLastPage();
    virtual bool Print(QObject* /*PrintDialog*/, const QString& /*Title*/) { return false; }
    // Creates (or truncates) the file and calls SavetoPDFStream; raises
    // EFCreateError when the file cannot be created.
    virtual void SavetoPDF(const QString& FileName);
    virtual void SavetoPDFStream(QIODevice& /*Stream*/) {}

    virtual float CurrentScale() const;  // |M11| + |M12| of the current matrix
    // The current matrix itself; callers change it only through the
    // transform operations.
    virtual const THtMatrixData* CurrentMatrix() const { return &FCurrentMatrix; }
    // Fills every update rectangle (or the clip) with AColor using copy
    // compositing, so a transparent colour clears the pixels.
    virtual void Clear(quint32 AColor);
    // True when a back-end rescaled its last frame instead of repainting.
    virtual bool FastScale(const THtCanvasScene& /*AScene*/, const TRectF& /*NewRect*/) { return false; }

    // Not virtual.
    qint32 Scale(float X) const;  // round(X * Scene.Scale), halves to even
    // With a rectangle: the slot operations with (Left, Top, width, height).
    void DrawRectangle(THtPen& Pen, const TRectF& R);
    void FillRectangle(THtBrush& Brush, const TRectF& R);
    // Rounds R to whole device pixels (through the current matrix and back).
    void SnaptoPixels(TRectF& R) const;
    THtCanvas& G() { return *this; }
    // R (device coordinates) overlaps the clip and, when there are update
    // rectangles, one of them; overlaps are strict.
    bool CanvasRectInView(const TRectF& R) const;
    bool CanvasRectInView(const TRect& R) const;
    // R in document coordinates, transformed by the current matrix.
    bool DocumentRectInView(const TRectF& R) const;
    bool DocumentRectInViewPort(const TRectF& R) const;
    bool HasImageColorMatrix() const { return FImageColorMatrix != nullptr; }
    const THtColorMatrix* ImageColorMatrix() const { return FImageColorMatrix.get(); }
    // Every element of ASpacing from max(AIndex, 0) to min(AIndex + ACount
    // - 1, last) is 0; True for an empty range.
    static bool IsZeroSpacing(std::span<const float> ASpacing, qint32 AIndex, qint32 ACount);

    // Properties.
    const TRenderPDFPageEvent& OnRenderPDFPage() const { return FOnRenderPDFPage; }
    void SetOnRenderPDFPage(TRenderPDFPageEvent Value) { FOnRenderPDFPage = std::move(Value); }
    qint32 PageWidthPixels() const { return FPageWidthPixels; }
    void SetPageWidthPixels(qint32 Value) { FPageWidthPixels = Value; }
    qint32 PageHeightPixels() const { return FPageHeightPixels; }
    void SetPageHeightPixels(qint32 Value) { FPageHeightPixels = Value; }
    bool Paged() const { return FPaged; }
    bool PrintAsBitmap() const { return FPrintAsBitmap; }
    void SetPrintAsBitmap(bool Value) { FPrintAsBitmap = Value; }
    qint32 DPI() const { return FDPI; }
    void SetDPI(qint32 Value) { FDPI = Value; }
    qint32 PageCount() const { return qint32(fPages.size()); }
    // Zero-based; Index must be valid.
    THtPage* Pages(qint32 Index) const { return GetPage(Index); }
    bool Cached() const { return FCached; }
    bool NeedCacheUpdate() const { return FNeedCacheUpdate; }
    void SetNeedCacheUpdate(bool Value) { FNeedCacheUpdate = Value; }
    qint32 HPages() const { return FHPages; }
    void SetHPages(qint32 Value) { FHPages = Value; }
    qint32 VPages() const { return FVPages; }
    void SetVPages(qint32 Value) { FVPages = Value; }
    TCSSOrientation MultipageOrientation() const { return FMultipageOrientation; }
    void SetMultipageOrientation(TCSSOrientation Value) { FMultipageOrientation = Value; }
    // Not owned: collections are shared and released by their users.
    THtFontCollection* FontCollection() const { return FFontCollection; }
    void SetFontCollection(THtFontCollection* Value) { FFontCollection = Value; }
    float ScaleFactor() const { return Scene.Scale; }
    const TRect& ClipRect() const { return Scene.ClipRect; }
    float ScreenScale() const { return FScreenScale; }
    void SetScreenScale(float Value) { FScreenScale = Value; }
    float PageWidthMM() const { return FPageWidthMM; }
    float PageHeightMM() const { return FPageHeightMM; }
    // Stores the millimetres and sets the pixel size at DPI.
    void SetPageWidthMM(float Value);
    void SetPageHeightMM(float Value);
    // The reverse of the current matrix, kept in step with it.
    const THtMatrixData& ReverseMatrix() const { return FReverseMatrix; }
    // Number of saved states (index of the top one + 1).
    qint32 StateDepth() const { return FStateStackIndex + 1; }

    THtMatrixData InitialMatrix;  // the matrix a back-end starts its scene with
    THtMatrixData RootMatrix;     // view-port offset and scale of the scene
    THtCanvasScene Scene;
    const THtFont* MeasureFont = nullptr;  // a font a back-end keeps for measuring; not owned

protected:
    // The page at the zero-based Index.
    virtual THtPage* GetPage(qint32 Index) const;
    // A path of PathClass, for the shapes built by the base.
    std::unique_ptr<THtPath> NewPath() const;
    // The closed full ellipse of FillEllipse and DrawEllipse.
    std::unique_ptr<THtPath> EllipsePath(float X, float Y, float w, float h) const;
    // The pen of check boxes and radio buttons, created through PenClass.
    std::unique_ptr<THtPen> ControlPen(bool HOver, bool Disabled) const;
    // Tiles R with copies of Image through DrawImage; Origin is the tiling
    // origin, Radius is for back-ends.
    virtual void DrawImageTiled(THtImage& Image, const TRectF& R, float TileWidth, float TileHeight,
                                const TPointF& Origin, bool RepeatX, bool RepeatY, float Opacity, float Radius);
    void UpdateReverseMatrix();

    TCSSOrientation FMultipageOrientation = coDefault;
    qint32 FVPages = 1;
    qint32 FHPages = 1;
    THtFontCollection* FFontCollection = nullptr;
    float FScreenScale = 1.0f;
    qint32 FPageHeightPixels = 0;
    qint32 FPageWidthPixels = 0;
    float FPageWidthMM = 0;
    float FPageHeightMM = 0;
    qint32 FDPI = 96;
    bool FPaged = false;
    std::vector<std::unique_ptr<THtPage>> fPages;
    bool FCached = false;
    bool FNeedCacheUpdate = false;
    std::unique_ptr<THtColorMatrix> FImageColorMatrix;
    TRenderPDFPageEvent FOnRenderPDFPage;
    THtMatrixData FCurrentMatrix;
    THtMatrixData FReverseMatrix;
    std::vector<THtMatrixData> FStateStack;
    qint32 FStateStackIndex = -1;
    std::unique_ptr<THtPen> FPen;
    std::unique_ptr<THtBrush> FSolidBrush;
    THtStringList<> FFontDictionary{0, false};  // font lookup of back-ends
    bool FPrintAsBitmap = false;
    std::unique_ptr<THtShadowCache> FShadowCache;  // created by the first sliced shadow

private:
    THtCanvasClass FClass;
};

inline void THtCanvasClassInfo::SplitString(QStringView s, THtTextRuns& Runs, THtTextRunClass RunClass,
                                            bool AHangulBreak) const
{
    THtCanvas::SplitString(s, Runs, RunClass, AHangulBreak);
}
