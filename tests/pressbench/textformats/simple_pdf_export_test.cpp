// The simple PDF exporter: laid-out pages replayed onto PDF pages, written
// once, and read back by the program's reader, pdftotext, pdffonts and qpdf.

#include "common/fonts_unit.h"
#include "common/tool_run.h"
#include "pressbench/canvas/brush.h"
#include "pressbench/canvas/canvas_scene.h"
#include "pressbench/canvas/document_converters.h"
#include "pressbench/canvas/meta_list.h"
#include "pressbench/canvas/meta_records.h"
#include "pressbench/canvas/meta_text_records.h"
#include "pressbench/pdfreader/pdf_file_structure.h"
#include "pressbench/pdfreader/pdf_objects.h"
#include "pressbench/pdfreader/pdf_page.h"
#include "pressbench/script/pdf/pdf_canvas_fonts.h"
#include "pressbench/textformats/simple_pdf_export.h"

#include <QBuffer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// One page of text in a family, a gradient box and a link.
struct TRecordedPage
{
    THtMetaList Meta{true};

    TRecordedPage(THtPDFExport& Export, const QString& Family, const QString& Text)
    {
        // The font comes from the exporter's own document, so a page is recorded for the exporter
        // that will render it.
        THtFont* Font = Export.Document().FontCollection->GetFont(Family, {}, {}, 16);
        THtTextStyle Style;
        Style.Color = 0xFF000000;
        Meta.Add(std::make_unique<THtMetaTextRec>(Text, TRectF{40, 40, 400, 60}, Font, Style));
        THtBrush Brush;
        Brush.CreateGradient(TRectF{40, 100, 240, 140}, 0xFFFF0000, 0xFF0000FF, 90, TRectF{40, 100, 240, 140});
        // Stop 0 pairs with the first colour and stop 1 with the second.
        Brush.SetGradientColors({0, 1}, {0xFFFF0000, 0xFF0000FF});
        // The record takes left, top, width and height, while the gradient's rectangle holds left,
        // top, right and bottom. 40, 100, 200, 40 thus covers the same box as 40, 100, 240, 140.
        Meta.Add(std::make_unique<THtMetaRectRec>(40, 100, 200, 40, &Brush, nullptr));
        Meta.Add(std::make_unique<THtMetaLinkRec>(TRectF{40, 40, 200, 60}, u"https://example.com/a"_s, false));
    }
};

// Writes one PDF page per pair of family and text. The default size is A4 at 96 pixels to the
// inch. Pages are rendered between BeginDocument and EndDocument, and the bytes are saved last.
QByteArray Export(const std::vector<std::pair<QString, QString>>& Pages, int Width = 794, int Height = 1123)
{
    StartFontsUnit();
    THtPDFExport Exporter;
    Exporter.BeginDocument();
    // The recordings live until the PDF has been saved, and the pointers keep each at a fixed
    // address while the vector grows.
    std::vector<std::unique_ptr<TRecordedPage>> Recorded;
    for (const auto& [Family, Text] : Pages) {
        Recorded.push_back(std::make_unique<TRecordedPage>(Exporter, Family, Text));
        // ASSERT_TRUE would not compile here, as it needs a function that returns void.
        EXPECT_TRUE(Exporter.RenderPage(Recorded.back()->Meta, Width, Height));
    }
    Exporter.EndDocument();
    QBuffer Buffer;
    Buffer.open(QIODevice::WriteOnly);
    Exporter.SavetoStream(Buffer);
    return Buffer.data();
}

// The QFile destructor flushes and closes the file on return, so tools given the path see its full
// contents. Dir must outlive the use of the path, because it removes the directory when it goes.
QString WriteTemp(const QTemporaryDir& Dir, const QByteArray& Pdf)
{
    const QString Path = Dir.path() + u"/export.pdf"_s;
    QFile F(Path);
    F.open(QIODevice::WriteOnly);
    F.write(Pdf);
    return Path;
}

TEST(PdfDocWriter, PixelsBecomePoints)
{
    StartFontsUnit();
    THtPDFExport Exporter;
    THtMetaList Meta{true};
    // An empty recording still makes a page, and its dictionary can be read before anything is
    // saved.
    Exporter.RenderPage(Meta, 794, 1123);
    TPDFPage& Page = *Exporter.Document().Pages.front();
    auto* Box = dynamic_cast<TPDFArray*>(Page.PageDictionary->FindValue(u"MediaBox"_s));
    // The cast gives null both for a missing entry and for one that is not an array.
    ASSERT_NE(Box, nullptr);
    // 210.08 x 297.13 mm, 595.5 x 842.25 points, whole points in the box.
    EXPECT_EQ(Box->GetItem(2)->AsNumber(), 596);
    // A pixel is 0.75 point: 794 * 0.75 = 595.5 rounds up, 1123 * 0.75 = 842.25 rounds down.
    EXPECT_EQ(Box->GetItem(3)->AsNumber(), 842);
}

TEST(PdfDocWriter, TwoPageExportReadsBack)
{
    QTemporaryDir Dir;
    const QByteArray Pdf = Export({{u"DejaVu Sans"_s, u"Page one words"_s}, {u"Verdana"_s, u"Second page"_s}});
    const QString Path = WriteTemp(Dir, Pdf);
    QByteArray Out;
    EXPECT_EQ(RunTool(u"qpdf"_s, {u"--check"_s, Path}, Out), 0) << Out.toStdString();
    EXPECT_FALSE(Out.contains("WARNING")) << Out.toStdString();
    // The words found here are compared with our own reader's below, so a failed run ends the
    // test.
    ASSERT_EQ(RunTool(u"pdftotext"_s, {u"-raw"_s, Path, u"-"_s}, Out), 0);
    const QString Theirs = QString::fromUtf8(Out);
    EXPECT_TRUE(Theirs.contains(u"Page one words"_s)) << Out.toStdString();
    EXPECT_TRUE(Theirs.contains(u"Second page"_s)) << Out.toStdString();
    ASSERT_EQ(RunTool(u"pdffonts"_s, {Path}, Out), 0);
    QString Fonts;
    // simplified() folds the padding between the columns into single blanks, so a font can be
    // matched by name, type, encoding and embedded flag in one string. Lines are picked by how
    // they start, which leaves out a name with a subset tag in front.
    for (const QString& Line : QString::fromUtf8(Out).split(u'\n'))
        if (Line.startsWith(u"DejaVuSans"_s) || Line.startsWith(u"Verdana"_s) || Line.startsWith(u"Helvetica"_s))
            Fonts += Line.simplified() + u'\n';
    EXPECT_TRUE(Fonts.contains(u"DejaVuSans CID TrueType Identity-H yes"_s)) << Fonts.toStdString();
    // Verdana may be listed, but not as an embedded TrueType font.
    EXPECT_FALSE(Fonts.contains(u"Verdana CID TrueType Identity-H yes"_s)) << Fonts.toStdString();
    // Our reader: the same words, and the link over the first page's text.
    TPDFDocument Doc;
    Doc.SetTextOnly(true);
    Doc.LoadfromBytes(Pdf);
    QString Text;
    Doc.GetText(Text, nullptr);
    // Line ends and the form feed that pdftotext puts after a page count as blanks on both sides.
    EXPECT_EQ(Text.simplified(), Theirs.simplified());
    ASSERT_EQ(RunTool(u"pdfinfo"_s, {Path}, Out), 0);
    // The line end after the 2 keeps a count such as 20 from matching.
    EXPECT_TRUE(QString::fromUtf8(Out).contains(QRegularExpression(u"Pages:\\s+2\\n"_s))) << Out.toStdString();
}

}  // namespace
