#pragma once
// Helpers of the HTML-to-PDF tests: an exporter writing uncompressed
// content, hand-built recorded pages, small pictures, and files.

#include "pressbench/canvas/brush.h"
#include "pressbench/canvas/canvas_font.h"
#include "pressbench/canvas/custom_path.h"
#include "pressbench/canvas/gdi/canvas_units.h"
#include "pressbench/canvas/gdiplus/image_gp.h"
#include "pressbench/canvas/meta_image_records.h"
#include "pressbench/canvas/meta_list.h"
#include "pressbench/canvas/meta_records.h"
#include "pressbench/canvas/meta_text_records.h"
#include "pressbench/canvas/pen.h"
#include "pressbench/pdfexport/html_pdf_export.h"
#include "pressbench/pdfexport/pdf_document.h"

#include "pdf_test_support.h"

#include <QBuffer>
#include <QImage>

#include <memory>

// Image as PNG bytes.
inline QByteArray PngBytes(const QImage& Image)
{
    QByteArray Bytes;
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::WriteOnly);
    Image.save(&Buffer, "PNG");
    return Bytes;
}

// A picture of W x H pixels of one colour, as PNG bytes.
inline QByteArray PngBytes(int W, int H, QRgb Color)
{
    QImage Image(W, H, QImage::Format_ARGB32);
    Image.fill(QColor::fromRgba(Color));
    return PngBytes(Image);
}

// A GIF of one white pixel.
inline QByteArray GifBytes()
{
    static const unsigned char Gif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80,
                                        0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x21, 0xF9, 0x04,
                                        0x01, 0x00, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x01,
                                        0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};
    return QByteArray(reinterpret_cast<const char*>(Gif), sizeof(Gif));
}

// A canvas image decoded from Bytes (it keeps its data stream).
inline std::unique_ptr<THtImage> DecodedImage(const QByteArray& Bytes)
{
    InitCanvasUnits();
    return THtImage::CreateFromBytes(THtImageGP::StaticClass(), Bytes);
}

// An exporter with a started document whose streams are not compressed,
// so that the content operators can be read.
struct TExportFixture
{
    TExportFixture()
    {
        Exporter.BeginDocument();
        Exporter.PdfDocument()->SetCompressionMethod(cmNone);
    }

    // Renders List as a page and answers its content stream.
    QByteArray Render(THtMetaList& List, qint32 W = 794, qint32 H = 1123)
    {
        LastAnswer = Exporter.RenderPage(List, W, H);
        return Ops();
    }
    QByteArray Ops() const { return Exporter.PdfDocument()->Canvas()->Contents()->Writer().ToPDFString(); }
    QByteArray Saved()
    {
        QByteArray Bytes;
        QBuffer Buffer(&Bytes);
        Buffer.open(QIODevice::WriteOnly);
        Exporter.EndDocument();
        Exporter.SavetoStream(Buffer);
        return Bytes;
    }
    // Saves into Dir, expects qpdf to accept the file and answers its path.
    QString SavedFile(const QString& Name)
    {
        const QString Path = Dir.filePath(Name);
        QFile File(Path);
        EXPECT_TRUE(File.open(QIODevice::WriteOnly));
        File.write(Saved());
        File.close();
        const TToolRun Check = RunTool("qpdf", {"--check", Path});
        EXPECT_EQ(Check.ExitCode, 0) << Check.Output.constData();
        return Path;
    }

    THtPdfWriterExport Exporter;
    QTemporaryDir Dir;
    bool LastAnswer = false;
};

// A text record in DejaVu Sans; the font lives as long as the record's test.
struct TTextRecs
{
    THtMetaTextRec& Add(THtMetaList& List, const QString& Text, quint32 Color = 0xFF000000u, float Opacity = 1)
    {
        THtTextStyle Style;
        Style.Color = Color;
        Style.Opacity = Opacity;
        auto Rec = std::make_unique<THtMetaTextRec>(Text, TRectF{20, 30, 200, 50}, &Font, Style);
        return static_cast<THtMetaTextRec&>(*List.Add(std::move(Rec)));
    }
    THtFont Font{nullptr, QStringLiteral("DejaVu Sans"), 16, THtFontStyles()};
};

// The uncompressed writing of a real as the PDF writer gives it.
inline QByteArray RealText(double Value)
{
    TPdfReal Real(Value);
    return WrittenBy(Real);
}
