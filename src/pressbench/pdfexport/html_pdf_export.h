#pragma once
// THtPdfWriterExport: the paged exporter registered as "PDF". The engine
// records each page on a recording canvas; the exporter turns the records
// of every page into content operators of a page of a TPdfDocument and
// writes the document at the end. It draws what was recorded and nothing
// else: no layout, no measuring, no font fallback of its own.
//
// Record coordinates are CSS pixels (y downwards); each page starts with a
// transformation to PDF points (y upwards), so records pass unchanged.

#include "pressbench/canvas/matrix.h"
#include "pressbench/canvas/paged_exporter.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <vector>

class TPdfCanvas;
class TPdfDictionary;
class TPdfDocument;
class TPdfPage;
class THtBrush;
class THtCustomPath;
class THtPath;
class THtPen;
struct THtTextStyle;
class THtImage;
class THtMetaEllipseRec;
class THtMetaFillImageRec;
class THtMetaImageRec;
class THtMetaLineRec;
class THtMetaLinkRec;
class THtMetaPathRec;
class THtMetaRectRec;
class THtMetaShadowRec;
class THtMetaTextExRec;
class THtMetaTextRec;
struct TPdfGradientShading;

// Resolution of recorded pages: the engine lays pages out at 96 pixels per inch.
inline constexpr qint32 HtPageDPI = 96;

class THtPdfWriterExport : public THtPagedExporter
{
public:
    THtPdfWriterExport();
    ~THtPdfWriterExport() override;

    static QString FileFormat() { return QStringLiteral("PDF"); }
    static THtPagedExporterClass StaticClass() { return HtExporterClassOf<THtPdfWriterExport>(); }

    // A new document with embedded subset TrueType fonts (the common
    // Windows families excepted), Flate compression and outlines.
    void BeginDocument() override;
    // Drops the matrix state; the document stays for saving.
    void EndDocument() override;
    // Adds one PDF page and draws the records onto it. The answer is the
    // base's (False once the export time limit has passed); the page is
    // drawn in either case. A failure while drawing still closes the
    // page's state and counts it, then propagates.
    bool RenderPage(THtMetaList& AMeta, qint32 APageWidthPixels, qint32 APageHeightPixels) override;
    // Raises Exception "PDF Document not created" before BeginDocument.
    void SavetoStream(QIODevice& AStream) override;

    // Fill and stroke state for the next shape: gradients take the
    // smallest alpha of their stops (their colours come from shadings).
    virtual void ApplyStyle(const THtBrush* ABrush, quint32 AFillColor, float APenWidth, quint32 APenColor,
                            const THtPen* APen);
    virtual void RenderPath(THtMetaPathRec& Rec);
    virtual void RenderImage(THtMetaImageRec& Rec);
    virtual void RenderText(THtMetaTextRec& Rec);
    virtual void RenderLink(const THtMetaLinkRec& Rec);
    virtual void RenderFillImage(THtMetaFillImageRec& Rec);
    void RenderTextEx(THtMetaTextExRec& Rec);
    // Every record in order, dispatched by its exact class.
    void RenderMetaList(THtMetaList& AMeta);

    // Transparency states (ExtGState entries of the current page).
    void AddOpaqueGState();
    // The cached state of the alpha pair on this page, made on first use;
    // empty when the page has no resources.
    QByteArray AlphaGStateName(quint8 AFillAlpha, quint8 AStrokeAlpha);
    void SelectAlphaGState(quint8 AFillAlpha, quint8 AStrokeAlpha);
    void SelectOpaqueGState();

    // The document being built (null before BeginDocument).
    TPdfDocument* PdfDocument() const { return FPDF.get(); }
    qint32 PageIndex() const { return FPageIndex; }
    qint32 ImageCount() const { return FImgCounter; }

    qint32 SourceDPI = HtPageDPI;

protected:
    TPdfCanvas& Canvas() const;

    std::unique_ptr<TPdfDocument> FPDF;
    TPdfPage* FPage = nullptr;

private:
    void RenderTextRun(THtMetaTextRec& Rec, quint32 AColor, quint8 AAlpha);
    void RenderHorizontalTextRun(THtMetaTextRec& Rec, quint32 AColor, quint8 AAlpha);
    // An underline or line-through at Y across the run, in the run's
    // decoration colour (AColor when it has none) and style.
    void RenderDecorationLine(const THtMetaTextRec& Rec, float Y, quint32 AColor, quint8 AAlpha);
    // Text at (X, Y) of the text space, shaped in the direction the layout
    // gave its run.
    void ShowRunText(float X, float Y, const char16_t* Text, const THtTextStyle& Style);
    // Whether the run being drawn may carry kerning (RenderTextRun).
    bool FRunKerned = true;
    struct TPlacedPicture
    {
        QByteArray Name;  // XObject
        TRectF Dest;      // page pixels
    };
    struct TEmojiPicture
    {
        QByteArray Name;  // XObject; empty when nothing is drawn
        float Width, Ascent, Height;
    };
    // Text with emoji, in the flipped text space of the record's baseline
    // (AMagnify page pixels a unit): its ordinary runs as text, its emoji
    // runs as invisible text that gives their characters; the pictures of
    // the emoji runs are returned for the caller to draw.
    std::vector<TPlacedPicture> RenderEmojiText(const THtMetaTextRec& Rec, double AMagnify);
    // The picture of an emoji cluster in the record's font, made once per
    // document.
    const TEmojiPicture& EmojiPicture(const QString& ACluster, const THtMetaTextRec& Rec);
    // A transparent picture as an image XObject with a soft mask.
    QByteArray RegisterPicture(const QImage& AImage);
    void DrawPicture(const QByteArray& AName, const TRectF& ADest, quint8 AAlpha);
    void RenderLine(const THtMetaLineRec& Rec);
    void RenderEllipse(const THtMetaEllipseRec& Rec);
    void RenderRect(const THtMetaRectRec& Rec);
    void RenderClipRect(const TRectF& R);
    // A clip to the outline of Path, within the current state.
    void RenderClipPath(const THtPath& Path);
    // Path's segments as the current path.
    void WritePathSegments(const THtCustomPath& Path);
    // The shadow as a picture with a soft mask.
    void RenderShadow(THtMetaShadowRec& Rec);
    // Fills the current path: a gradient brush through its shading, clipped
    // to the path, anything else with the fill colour.
    void FillCurrentPath(const THtBrush* ABrush, bool AEvenOdd, bool ARectangle);
    // Fills ATiles (page pixels) with the picture AImageName repeated at
    // tiles of ATileWidth x ATileHeight from the rectangle's top-left, as
    // one tiling pattern.
    void FillWithTiles(const QByteArray& AImageName, const TRectF& ATiles, float ATileWidth, float ATileHeight,
                       quint8 AAlpha);
    void RenderState(bool ASave);
    void RenderMatrix(const THtMatrixData& M);
    void SelectLastFont();
    // The page's ExtGState dictionary, made when missing; null without resources.
    TPdfDictionary* GStates();
    // Enters a state with the two alphas under AName and counts gindex on;
    // null (empty) without resources.
    TPdfDictionary* CreateGState(const QByteArray& AName, quint8 AFillAlpha, quint8 AStrokeAlpha);
    QByteArray AddGState(const QByteArray& AName, quint8 AFillAlpha, quint8 AStrokeAlpha);
    // A new opaque state whose soft mask paints the alpha shading of a
    // translucent gradient, placed as its colour shading; empty without
    // resources.
    QByteArray SoftMaskGState(TPdfDictionary& AAlphaShading, const TPdfGradientShading& AShading);
    // A new state "GS<gindex>".
    QByteArray NewGState(quint8 AFillAlpha, quint8 AStrokeAlpha);
    void WriteGState(const QByteArray& AName);
    // The XObject name of a raster image, written on first use; empty for
    // kinds that are not drawn.
    QByteArray ImageXObject(const THtImage& AImage);
    THtCustomMatrix& CurrentMatrix();
    // The anchor also becomes a named destination of the catalog, so other
    // documents and viewers can address it by name.
    void AddNamedDestination(const QByteArray& AName, float ATop);

    THtMetaTextRec* FLastTextRec = nullptr;
    qint32 FImgCounter = 0;
    // Saved copies of the tracked matrix, one per open state save (null
    // entries stand for the identity).
    std::vector<std::unique_ptr<THtCustomMatrix>> FMatrixStack;
    std::unique_ptr<THtCustomMatrix> FCurrentMatrix;  // null: identity
    QHash<QString, QByteArray> FImageDictionary;      // image identity -> XObject name
    QHash<QString, TEmojiPicture> FEmojiPictures;     // font, size and cluster -> picture
    qint32 FPageIndex = 0;
    qint32 gindex = 0;
    std::vector<quint16> FAlphaKeys;
    std::vector<QByteArray> FAlphaNames;
    // Recorded pictures drawn inside each other; deeper ones are not drawn.
    qint32 FRecordedImageDepth = 0;
    static constexpr qint32 MaxRecordedImageDepth = 16;
    // Half the side of a soft mask's group, in page pixels: more than any page.
    static constexpr double MaskExtent = 100000;
};

// The dash length as the dash operator gets it: four decimals, trailing
// zeros and a bare trailing point removed (4 -> "4", 2.5 -> "2.5").
QByteArray FormatDashNumber(double Value);
// A colour's alpha times Opacity, rounded and at most 255; an opacity of 1
// (within 1e-4) keeps the alpha.
quint8 AlphaWithOpacity(quint32 AColor, float AOpacity);
// 255 at 1 or more, 0 at 0 or less, else round(Opacity * 255).
quint8 AlphaOfOpacity(float AOpacity);
// True for an SVG stroke with a cap other than flat, a join other than
// miter, or an absolute dash pattern: its line gets a state of its own.
bool PenNeedsOwnState(const THtPen& APen);
// The link target of a URI action: UTF-8 with every byte outside the
// printable ASCII range percent-encoded, so that non-Latin links survive.
QByteArray UriActionText(const QString& AHref);
