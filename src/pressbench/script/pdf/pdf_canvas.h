#pragma once
// THtPDFCanvas: the canvas whose drawing becomes the content stream of one
// PDF page. Operations write page operators through a THtPDFWriter into an
// in-memory stream; resources are only named and collected: fonts ("/F"
// and the font-data number of THtPDFFontCollection), images ("/Im" and the
// index in the image list) and gradient shadings ("/B" and the index in
// Brushes). The page writer of the PDF document reads the content with Data
// and turns the collected objects into the page's resources.
//
// Drawing coordinates are CSS pixels with y growing downwards; BeginScene
// maps them to points (0.75 pt per pixel) with the y axis flipped around the
// page height. The canvas is for output only: it neither lists fonts nor
// measures text. Dash patterns, opacity, shadows and polylines are not
// represented.

#include "pressbench/canvas/canvas.h"
#include "pressbench/canvas/path.h"
#include "pressbench/dom/ht_lists.h"
#include "pressbench/script/pdf/pdf_writer.h"

#include <QBuffer>
#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <unordered_map>

class THtCustomPath;
struct TPDFFontData;

// Replacement colour operands for a 32-bit colour (for example a CMYK
// triple); True when Operands holds them.
using THtColorConversionProc = std::function<bool(quint32 Color, QString& Operands)>;

// An image to embed: its encoded bytes (GIF re-encoded as JPEG).
class THtImagePDF : public THtImage
{
public:
    THtImagePDF();
    ~THtImagePDF() override;

    static THtImageClass StaticClass() { return HtClassOf<THtImage, THtImagePDF>(); }
    THtImageClass ClassType() const override { return StaticClass(); }

    // Null for a GIF that could not be re-encoded.
    QIODevice* GetStream() const override;
    // A GIF goes through the registered image converter (DecodeGIF, then
    // EncodeJPEG) and is embedded as JPEG; without a converter, or when
    // the conversion fails, the image is valid without a stream. Other
    // images keep their bytes.
    void LoadFromBytes(const QByteArray& Data, bool Flag) override;

private:
    std::unique_ptr<QBuffer> FStream;
};

// A hyperlink area of the page, in PDF points (y up).
class THtPDFAnnotaion
{
public:
    THtPDFAnnotaion(const TRectF& ARect, const QString& ADestination) : R(ARect), Destination(ADestination) {}

    TRectF R;
    QString Destination;
};

struct THtPDFCanvasClassInfo : THtCanvasClassInfo
{
    QString ClassName() const override { return QStringLiteral("THtPDFCanvas"); }
    // A canvas with no font collection and an image list of its own.
    std::unique_ptr<THtCanvas> Create() const override;
    // Raises EHtCanvasError: the canvas is not for the screen.
    THtStringList<>& AllFonts() const override;
    // False: the canvas lists no fonts; a family the system lacks is
    // replaced when its font file is loaded.
    bool HasFont(const QString& FontName) const override;
    THtFontClass FontClass() const override;                                   // THtFontPDF
    THtImageClass ImageClass() const override;                                 // THtImagePDF
    std::unique_ptr<THtFontCollection> CreateFontCollection() const override;  // THtPDFFontCollection
    // 0: text is measured by the document's own canvas class.
    float MeasureString(const QString& s, const THtFont& Font, const THtTextStyle& TextStyle, float Scale,
                        qint32 AFirstChar, qint32 ALength) const override;
};

class THtPDFCanvas : public THtCanvas
{
public:
    // The font collection (a THtPDFFontCollection) and the image list
    // belong to the caller; the list should own its images, as the canvas
    // appends the images it embeds. Without a list the canvas keeps one.
    THtPDFCanvas(THtFontCollection* AFontCollection, THtObjectList<THtImage>* AImageList);
    ~THtPDFCanvas() override;

    static THtCanvasClass StaticClass();

    // The content written so far.
    QByteArray Data() const;
    THtObjectList<THtImage>& ImageList() const { return *FImageList; }
    const THtColorConversionProc& ColorConversion() const { return FColorConversion; }
    void SetColorConversion(THtColorConversionProc Value) { FColorConversion = std::move(Value); }

    // Writes "0.75 0 0 -0.75 0 <page height in points> cm ".
    void BeginScene(const THtCanvasScene& AScene) override;
    void EndScene() override;
    void SaveState() override;
    void RestoreState() override;
    void IntersectClip(THtPath& ClipPath) override;
    using THtCanvas::IntersectClip;
    void MatrixTransform(const THtMatrixData& M, bool Add) override;

    void DrawPath(THtPen& Pen, THtPath& Path) override;
    // Gradients are collected in Brushes and painted as shadings clipped
    // by the path.
    void FillPath(THtBrush& Brush, THtPath& Path) override;
    void DrawLine(THtPen& Pen, float x1, float y1, float x2, float y2) override;
    void FillEllipse(THtBrush& Brush, float X, float Y, float w, float h) override;
    void DrawEllipse(THtPen& Pen, float X, float Y, float w, float h) override;
    void FillRectangle(THtBrush& Brush, float X, float Y, float w, float h) override;
    // The stroke stays inside the rectangle.
    void DrawRectangle(THtPen& Pen, float X, float Y, float w, float h) override;
    using THtCanvas::DrawRectangle;
    using THtCanvas::FillRectangle;

    // Runs on one line in one font share a text object; the font must come
    // from a THtPDFFontCollection.
    void DrawString(const QString& s, const TRectF& R, const THtFont& Font, const THtTextStyle& TextStyle,
                    qint32 AFirstChar, qint32 ALength) override;
    // Links (not anchors) become annotations.
    void DrawLink(const TRectF& R, const QString& Href, bool IsAnchor) override;
    void DrawShadow(THtPath* /*Path*/, const THtShadowProps& /*Props*/) override {}
    // Each image is embedded once, however often it is drawn; the opacity
    // is not represented.
    void DrawImage(THtImage& Image, const TRectF& R, float Opacity) override;

    THtObjectList<THtBrush> Brushes{true};  // clones of the gradients, in shading order
    THtObjectList<THtPDFAnnotaion> Annotations{true};

private:
    void Write(const char* Text);
    void Write(const QString& Text);
    // Closes the open text object.
    void EndText();
    void WritePath(THtPath& Path);
    void WriteCurves(const TPointFArray& Points, std::size_t First);
    void Stroke(const THtPen& Pen);
    void Fill(const THtBrush& Brush);
    // The colour as fill ("rg"/"k") or stroke ("RG"/"K") operands.
    void WriteColor(quint32 Color, bool Stroking);
    int ImageIndex(THtImage& Image);

    QByteArray FBytes;
    QBuffer FStream;
    THtPDFWriter FOut;
    std::unique_ptr<THtObjectList<THtImage>> FOwnImages;
    THtObjectList<THtImage>* FImageList;
    // The embedded copy of each drawn image.
    std::unordered_map<const THtImage*, int> FImageIndex;
    THtColorConversionProc FColorConversion;
    float FPageHeight = 0;  // points
    // The open text object: its font data (null when none), height, line
    // y, the x of its last run and its colour.
    TPDFFontData* FLastFont = nullptr;
    float FLastFontSize = 0;
    float FLastFontX = 0;
    float FLastFontY = 0;
    quint32 FLastFontColor = 0;
};
