// The PDF canvas: its class, scenes and states, paths, shapes, images and
// links. Text runs are in pdf_canvas_text.cpp.

#include "pressbench/script/pdf/pdf_canvas.h"

#include "pressbench/canvas/bitmap_data.h"
#include "pressbench/canvas/canvas_errors.h"
#include "pressbench/canvas/custom_path_records.h"
#include "pressbench/canvas/document_converters.h"
#include "pressbench/script/pdf/pdf_canvas_fonts.h"

#include <cmath>
#include <numbers>

namespace {

// This is 72 points over 96 pixels. BeginScene writes the same ratio as a literal in its matrix,
// so the two have to change together or link areas drift away from the drawing.
constexpr float PointsPerPixel = 0.75f;

THtCustomPath& CustomPath(THtPath& Path)
{
    auto* Custom = dynamic_cast<THtCustomPath*>(&Path);
    if (!Custom)
        throw EHtInvalidCast(QStringLiteral("The PDF canvas draws THtCustomPath paths only"));
    return *Custom;
}

double Radians(float Degrees)
{
    return double(Degrees) * std::numbers::pi / 180;
}

}  // namespace

// Class.

std::unique_ptr<THtCanvas> THtPDFCanvasClassInfo::Create() const
{
    return std::make_unique<THtPDFCanvas>(nullptr, nullptr);
}

THtStringList<>& THtPDFCanvasClassInfo::AllFonts() const
{
    throw EHtCanvasError(QStringLiteral("PDF canvas should be not used for UI"));
}

bool THtPDFCanvasClassInfo::HasFont(const QString& /*FontName*/) const
{
    return false;
}

THtFontClass THtPDFCanvasClassInfo::FontClass() const
{
    return THtFontPDF::StaticClass();
}

THtImageClass THtPDFCanvasClassInfo::ImageClass() const
{
    return THtImagePDF::StaticClass();
}

std::unique_ptr<THtFontCollection> THtPDFCanvasClassInfo::CreateFontCollection() const
{
    return std::make_unique<THtPDFFontCollection>();
}

float THtPDFCanvasClassInfo::MeasureString(const QString&, const THtFont&, const THtTextStyle&, float, qint32,
                                           qint32) const
{
    return 0;
}

THtCanvasClass THtPDFCanvas::StaticClass()
{
    static const THtPDFCanvasClassInfo Info;
    return &Info;
}

// Life and output.

THtPDFCanvas::THtPDFCanvas(THtFontCollection* AFontCollection, THtObjectList<THtImage>* AImageList)
    : THtCanvas(StaticClass()), FStream(&FBytes), FOut(&FStream), FImageList(AImageList)
{
    // The buffer has to be open before the first operator is written, as a write to a closed
    // QBuffer fails and the writer then throws.
    FStream.open(QIODevice::WriteOnly);
    if (!FImageList) {
        FOwnImages = std::make_unique<THtObjectList<THtImage>>(true);
        FImageList = FOwnImages.get();
    }
    SetFontCollection(AFontCollection);
}

THtPDFCanvas::~THtPDFCanvas() = default;

QByteArray THtPDFCanvas::Data() const
{
    // An open text object is not closed here, so the content is complete only after EndScene.
    return FBytes.left(FStream.size());
}

void THtPDFCanvas::Write(const char* Text)
{
    // Name writes the bytes as given, with no slash or space added, so the literals passed here
    // carry their own separators.
    FOut.Name(QLatin1StringView(Text));
}

void THtPDFCanvas::Write(const QString& Text)
{
    FOut.Name(Text);
}

void THtPDFCanvas::EndText()
{
    if (!FLastFont)
        return;
    // ET ends the text object and Q undoes the q and the flip that DrawString wrote before BT.
    // Clearing FLastFont makes the next DrawString open a new object; the other FLast fields may
    // stay stale, since they count only while the font data matches.
    Write("ET Q\r");
    FLastFont = nullptr;
}

// Scene and state.

void THtPDFCanvas::BeginScene(const THtCanvasScene& AScene)
{
    // Halves round to even (the default rounding mode).
    FPageHeight = std::nearbyint(float(AScene.ViewPort.Bottom) * 72 / 96);
    // A Bottom of 1122 gives 841.5 and rounds to 842, while 1126 gives 844.5 and rounds to 844.
    // DrawLink reads the same height, so links need BeginScene first.
    Write("0.75 0 0 -0.75 0 ");
    Write(QString::number(qint64(FPageHeight)));
    Write(" cm ");
    THtCanvas::BeginScene(AScene);
}

void THtPDFCanvas::EndScene()
{
    EndText();
    THtCanvas::EndScene();
}

void THtPDFCanvas::SaveState()
{
    // The text object must be closed before q is written; otherwise the Q of a later EndText would
    // pop this save instead of the text's own.
    EndText();
    THtCanvas::SaveState();
    Write("q ");
}

void THtPDFCanvas::RestoreState()
{
    EndText();
    // A restore without a save must not unbalance the page's q/Q pairs.
    const bool Saved = StateDepth() > 0;
    THtCanvas::RestoreState();
    if (Saved)
        Write("Q ");
}

void THtPDFCanvas::MatrixTransform(const THtMatrixData& M, bool Add)
{
    EndText();
    // The base keeps the matrix that DrawLink reads. The stream gets the terms of M itself,
    // because cm multiplies them into the matrix already in force.
    THtCanvas::MatrixTransform(M, Add);
    for (const float Term : M.Data)
        FOut.Float(Term);
    Write("cm ");
}

void THtPDFCanvas::IntersectClip(THtPath& ClipPath)
{
    WritePath(ClipPath);
    Write("W n ");
}

// Paths and their painting.

void THtPDFCanvas::WriteCurves(const TPointFArray& Points, std::size_t First)
{
    // With First 1 and seven points, the curves take points 1 to 3 and 4 to 6; one or two points
    // left over are dropped.
    for (std::size_t i = First; i + 2 < Points.size(); i += 3)
        FOut.Curveto(Points[i].X, Points[i].Y, Points[i + 1].X, Points[i + 1].Y, Points[i + 2].X, Points[i + 2].Y);
}

void THtPDFCanvas::WritePath(THtPath& Path)
{
    EndText();
    const THtCustomPath& Custom = CustomPath(Path);
    for (int i = 0; i < Custom.Count(); ++i) {
        const THtPathRec& Rec = Custom.GetRec(i);
        THtArcPayload Arc;
        switch (Rec.Kind) {
        case prMoveTo: FOut.Moveto(Rec.Point.X, Rec.Point.Y); break;
        case prLineTo: FOut.Lineto(Rec.Point.X, Rec.Point.Y); break;
        case prCurveTo:
            // A curve made from an arc starts with the arc's start point.
            if (Rec.Points.size() % 3 == 1) {
                FOut.Lineto(Rec.Points[0].X, Rec.Points[0].Y);
                WriteCurves(Rec.Points, 1);
            } else
                WriteCurves(Rec.Points, 0);
            break;
        case prArc:
            if (ReadArcPayload(Rec, Arc)) {
                TPointFArray Points;
                // The payload holds a bounding box and degrees, whereas ArctoBezier is given radii
                // and radians. Its first point is where the arc begins, hence the line to it
                // before the curves.
                THtPath::ArctoBezier(Arc.Center().X, Arc.Center().Y, Arc.w / 2, Arc.h / 2, Radians(Arc.StartAngle),
                                     Radians(Arc.SweepAngle), Points);
                if (!Points.empty()) {
                    FOut.Lineto(Points[0].X, Points[0].Y);
                    WriteCurves(Points, 1);
                }
            }
            break;
        case prCloseFigure: Write("h "); break;
        case prEllipse:
            if (ReadArcPayload(Rec, Arc))
                FOut.Ellipse(Arc.X, Arc.Y, Arc.w, Arc.h);
            break;
        case prQCurveto: throw EHtCanvasError(QStringLiteral("Error Message"));
        case prStartFigure:
        case prPolyline: break;
        }
    }
}

void THtPDFCanvas::WriteColor(quint32 Color, bool Stroking)
{
    QString Operands;
    // An empty function and one that answers False both fall through to RGB. Converted operands
    // may lack a trailing space, so the operator literal begins with one; FOut.Color already ends
    // in a space.
    if (FColorConversion && FColorConversion(Color, Operands)) {
        Write(Operands);
        Write(Stroking ? " K " : " k ");
    } else {
        FOut.Color(Color);
        Write(Stroking ? "RG " : "rg ");
    }
}

void THtPDFCanvas::Stroke(const THtPen& Pen)
{
    WriteColor(Pen.Color(), true);
    FOut.Float(Pen.Width());
    Write("w S ");
}

void THtPDFCanvas::Fill(const THtBrush& Brush)
{
    if (Brush.Kind != hbSolid) {
        // Brushes owns the clone, so it does not depend on the caller's brush. A repeated gradient
        // adds another entry, and the index becomes the number in the /B name.
        const int Index = Brushes.Add(Brush.Clone().release());
        Write("q W n /B");
        FOut.Int(Index);
        Write("sh Q ");
        return;
    }
    WriteColor(Brush.Color(), false);
    Write("f ");
}

void THtPDFCanvas::DrawPath(THtPen& Pen, THtPath& Path)
{
    WritePath(Path);
    Stroke(Pen);
}

void THtPDFCanvas::FillPath(THtBrush& Brush, THtPath& Path)
{
    WritePath(Path);
    Fill(Brush);
}

// Shapes.

void THtPDFCanvas::DrawLine(THtPen& Pen, float x1, float y1, float x2, float y2)
{
    EndText();
    FOut.Color(Pen.Color());
    Write("RG ");
    FOut.Float(Pen.Width());
    Write("w ");
    FOut.Moveto(x1, y1).Lineto(x2, y2);
    Write("S ");
}

void THtPDFCanvas::DrawRectangle(THtPen& Pen, float X, float Y, float w, float h)
{
    EndText();
    const float Width = Pen.Width();
    // The path is inset by half the pen width. With X 10, w 100 and a pen of 2 it runs from 11 to
    // 109, and the stroke covers 10 to 110.
    FOut.Float(X + Width / 2).Float(Y + Width / 2).Float(w - Width).Float(h - Width);
    Write("re ");
    Stroke(Pen);
}

void THtPDFCanvas::FillRectangle(THtBrush& Brush, float X, float Y, float w, float h)
{
    EndText();
    FOut.Float(X).Float(Y).Float(w).Float(h);
    Write("re ");
    Fill(Brush);
}

void THtPDFCanvas::DrawEllipse(THtPen& Pen, float X, float Y, float w, float h)
{
    EndText();
    FOut.Ellipse(X, Y, w, h);
    Stroke(Pen);
}

void THtPDFCanvas::FillEllipse(THtBrush& Brush, float X, float Y, float w, float h)
{
    EndText();
    FOut.Ellipse(X, Y, w, h);
    Fill(Brush);
}

// Images and links.

int THtPDFCanvas::ImageIndex(THtImage& Image)
{
    if (const int Own = FImageList->IndexOf(&Image); Own >= 0)
        return Own;
    // The key is the address of the source image, so a drawn image has to stay alive as long as
    // the canvas is drawing.
    if (const auto Found = FImageIndex.find(&Image); Found != FImageIndex.end())
        return Found->second;
    auto Embedded = std::make_unique<THtImagePDF>();
    Embedded->LoadFromBytes(Image.AsBytes(), false);
    // LoadFromBytes may have taken the size from a decoded GIF; the size of the source image
    // replaces it.
    Embedded->Width = Image.Width;
    Embedded->Height = Image.Height;
    const int Index = FImageList->Add(Embedded.release());
    FImageIndex.emplace(&Image, Index);
    return Index;
}

void THtPDFCanvas::DrawImage(THtImage& Image, const TRectF& R, float /*Opacity*/)
{
    EndText();
    const int Index = ImageIndex(Image);
    Write("q ");
    // PDF paints an image into the unit square with y up. For a rectangle from 10,20 to 110,70 the
    // matrix is 100 0 0 -50 10 70: the negative height cancels the flip of BeginScene, so the
    // image stands upright.
    FOut.Float(R.Right - R.Left);
    Write("0 0 ");
    FOut.Float(R.Top - R.Bottom).Float(R.Left).Float(R.Bottom);
    Write("cm /Im");
    FOut.Int(Index);
    Write("Do Q\r");
}

void THtPDFCanvas::DrawLink(const TRectF& R, const QString& Href, bool IsAnchor)
{
    if (IsAnchor)
        return;
    // Annotations lie outside the content stream, so no cm reaches them and the mapping is done by
    // hand. On a page 842 points high, a device top of 100 becomes 767 and a bottom of 120 becomes
    // 752.
    const TRectF Device = CurrentMatrix()->TransformRect(R);
    const TRectF Page{Device.Left * PointsPerPixel, FPageHeight - Device.Top * PointsPerPixel,
                      Device.Right * PointsPerPixel, FPageHeight - Device.Bottom * PointsPerPixel};
    Annotations.Add(new THtPDFAnnotaion(Page, Href));
}

// Embedded images.

THtImagePDF::THtImagePDF() = default;

THtImagePDF::~THtImagePDF() = default;

QIODevice* THtImagePDF::GetStream() const
{
    return FStream.get();
}

void THtImagePDF::LoadFromBytes(const QByteArray& Data, bool Flag)
{
    THtImage::LoadFromBytes(Data, Flag);
    // The old stream goes first, so that a reload whose conversion fails does not keep the bytes
    // of the previous image.
    FStream.reset();
    QByteArray Embedded = Data;
    if (ImageType == hitGIF) {
        // PDF has no GIF filter: the pixels go in as JPEG.
        Embedded.clear();
        if (const std::shared_ptr<IHtImageConverter> Converter = THtDocumentConverter::Pictova()) {
            THtBitmapData Bitmap;
            QByteArray JPEG;
            if (Converter->DecodeGIF(Data, Bitmap) && Converter->EncodeJPEG(Bitmap, JPEG)) {
                Embedded = JPEG;
                ImageType = hitJPEG;
                Width = Bitmap.Width();
                Height = Bitmap.Height();
            }
        }
    }
    if (!Embedded.isEmpty()) {
        FStream = std::make_unique<QBuffer>();
        // setData has no effect on an open QBuffer, so the data goes in before open.
        FStream->setData(Embedded);
        FStream->open(QIODevice::ReadOnly);
    }
    Valid = true;
}
