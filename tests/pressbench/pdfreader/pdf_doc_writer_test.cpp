// The writing side of the PDF document: page boxes, fonts as Type0 fonts
// with widths, ToUnicode maps and programs, images with soft masks, the
// order of the written objects, and the objects' own syntax.

#include "pdf_font_support.h"

#include "pressbench/canvas/canvas_image.h"
#include "pressbench/fonts/cmap_table.h"
#include "pressbench/fonts/otf_font.h"
#include "pressbench/fonts/otf_metric_tables.h"
#include "pressbench/script/pdf/pdf_canvas.h"
#include "pressbench/script/pdf/pdf_canvas_fonts.h"
#include "pressbench/script/pdf/pdf_writer.h"

#include "common/tool_run.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QByteArray Saved(TPDFDocument& Doc)
{
    QBuffer Buffer;
    Buffer.open(QIODevice::WriteOnly);
    Doc.SavetoStream(Buffer);
    return Buffer.data();
}

QByteArray WrittenObject(TPDFObject& Object)
{
    QBuffer Buffer;
    Buffer.open(QIODevice::WriteOnly);
    THtPDFWriter Writer(&Buffer);
    Object.WriteTo(Writer);
    return Buffer.data();
}

int QpdfCheck(const QByteArray& Pdf, QByteArray& Out)
{
    QTemporaryDir Dir;
    const QString Path = Dir.path() + u"/w.pdf"_s;
    QFile F(Path);
    F.open(QIODevice::WriteOnly);
    F.write(Pdf);
    F.close();
    return RunTool(u"qpdf"_s, {u"--check"_s, Path}, Out);
}

std::vector<double> Numbers(TPDFObject* Object)
{
    std::vector<double> Result;
    if (auto* Array = dynamic_cast<TPDFArray*>(Object))
        for (int i = 0; i < Array->Count(); ++i)
            Result.push_back(Array->GetItem(i) ? Array->GetItem(i)->AsNumber() : -1);
    return Result;
}

struct TBoxCase
{
    float WidthMM, HeightMM;
    double Width, Height;
};

class PdfDocWriterBoxes : public ::testing::TestWithParam<TBoxCase>
{};

TEST_P(PdfDocWriterBoxes, PageSizeInPoints)
{
    TPDFDocument Doc;
    Doc.CreateForWriting();
    TPDFPage* Page = Doc.AddPage(GetParam().WidthMM, GetParam().HeightMM);
    EXPECT_EQ(Numbers(Page->PageDictionary->FindValue(u"MediaBox"_s)),
              (std::vector<double>{0, 0, GetParam().Width, GetParam().Height}));
    EXPECT_EQ(Page->PageDictionary->Generation, 0);
}

INSTANTIATE_TEST_SUITE_P(PdfDocWriter, PdfDocWriterBoxes,
                         ::testing::Values(TBoxCase{210, 297, 595, 842}, TBoxCase{215.9f, 279.4f, 612, 792}));

TEST(PdfDocWriter, EmptyDocumentHasCatalogPageTreeAndSystemInfo)
{
    StartFontsUnit();
    TPDFDocument Doc;
    Doc.CreateForWriting();
    const QByteArray Pdf = Saved(Doc);
    EXPECT_TRUE(Pdf.startsWith("%PDF-"));
    // The system info comes first, with the number reserved after the images.
    const qsizetype Info = Pdf.indexOf("3 0 obj <</Registry (Adobe) /Ordering (Identity) /Supplement 0>> endobj");
    ASSERT_GT(Info, 0) << Pdf.constData();
    EXPECT_LT(Info, Pdf.indexOf("1 0 obj "));
    EXPECT_TRUE(Pdf.contains("/Type /Pages /Kids []/Count 0 ")) << Pdf.constData();
    QByteArray Out;
    EXPECT_EQ(QpdfCheck(Pdf, Out), 0) << Out.toStdString();
    TPDFDocument Back;
    Back.LoadfromBytes(Pdf);
    EXPECT_EQ(Back.PartCount(), 0);
}

// The PDF canvas draws a text of one family on a page; the document is then
// saved.
QByteArray DrawnText(const QString& Family, THtFontStyles Style, const QString& Text, TPDFDocument& Doc)
{
    StartFontsUnit();
    Doc.CreateForWriting();
    Doc.NonEmbeddedFonts = u"Arial\r\nVerdana"_s;
    TPDFPage* Page = Doc.AddPage(100, 50);
    THtCanvasScene Scene;
    Scene.Init({0, 0, 378, 189}, nullptr);
    Page->Canvas->BeginScene(Scene);
    THtFont* Font = Doc.FontCollection->GetFont(Family, Style, {}, 16);
    THtTextStyle TextStyle;
    Page->Canvas->DrawString(Text, TRectF{10, 10, 300, 40}, *Font, TextStyle, 1, qint32(Text.size()));
    Page->Canvas->EndScene();
    return Saved(Doc);
}

TEST(PdfDocWriter, ListedFamiliesAreNotEmbedded)
{
    TPDFDocument Listed;
    const QByteArray Arial = DrawnText(u"Arial"_s, {hfsBold}, u"Bold words"_s, Listed);
    EXPECT_TRUE(Arial.contains("/BaseFont /Helvetica,Bold ")) << Arial.left(2000).constData();
    EXPECT_FALSE(Arial.contains("/FontFile2"));
    TPDFDocument Embedded;
    const QByteArray DejaVu = DrawnText(u"DejaVu Sans"_s, {}, u"Plain words"_s, Embedded);
    EXPECT_TRUE(DejaVu.contains("/BaseFont /DejaVuSans ")) << DejaVu.left(2000).constData();
    EXPECT_TRUE(DejaVu.contains("/FontFile2 "));
    for (const QByteArray* Pdf : {&Arial, &DejaVu}) {
        QByteArray Out;
        EXPECT_EQ(QpdfCheck(*Pdf, Out), 0) << Out.toStdString();
        TPDFDocument Back;
        Back.SetTextOnly(true);
        Back.LoadfromBytes(*Pdf);
        EXPECT_EQ(PageText(Back), Pdf == &Arial ? u"Bold words"_s : u"Plain words"_s);
    }
}

TEST(PdfDocWriter, WidthsAreScaledToThousandUnits)
{
    StartFontsUnit();
    TOTFFont Program;
    Program.LoadFromBytes(DejaVuSans());
    ASSERT_EQ(Program.UnitsPerEm(), 2048);
    TPDFDocument Doc;
    Doc.CreateForWriting();
    auto Font = TPDFFont::CreateForWriting(Doc, 99, u"arial"_s, Program);
    EXPECT_EQ(Font->FontDict->GetString(u"BaseFont"_s), u"Arial"_s);
    Font->WriteWidths(36, 37, Program);
    auto* W = dynamic_cast<TPDFArray*>(Font->WritingDescendant->FindValue(u"W"_s));
    ASSERT_NE(W, nullptr);
    EXPECT_EQ(W->GetItem(0)->AsNumber(), 36);
    const auto Widths = Numbers(W->GetItem(1));
    ASSERT_EQ(Widths.size(), 2u);
    EXPECT_EQ(Widths[0], std::nearbyint(Program.AdvanceWidth(36) * 1000.0 / 2048));
    // 1229 units of 2048 are 600 of 1000.
    EXPECT_EQ(std::nearbyint(1229 * 1000.0 / 2048), 600);
    TPDFDictionary* Descriptor = Font->Descriptor;
    EXPECT_EQ(Descriptor->GetInteger(u"Flags"_s, 0), 32);
    EXPECT_TRUE(Descriptor->HasKey(u"CapHeight"_s));
    EXPECT_EQ(Font->WritingDescendant->GetString(u"CIDToGIDMap"_s), u"Identity"_s);
    EXPECT_EQ(WrittenObject(*Font->WritingDescendant->RawValue(u"CIDSystemInfo"_s)), "99 0 R ");
}

TEST(PdfDocWriter, FontWithoutOS2HasNoCapHeight)
{
    StartFontsUnit();
    TOTFFont Program;
    Program.LoadFromBytes(DejaVuSans());
    Program.DeleteTable(OTFTag("OS/2"));
    Program.OS2Table = nullptr;
    TPDFDocument Doc;
    Doc.CreateForWriting();
    auto Font = TPDFFont::CreateForWriting(Doc, 9, u"Foo"_s, Program);
    for (const char16_t* Key : {u"CapHeight", u"AvgWidth", u"MissingWidth"})
        EXPECT_FALSE(Font->Descriptor->HasKey(QString::fromUtf16(Key)));
    EXPECT_TRUE(Font->Descriptor->HasKey(u"MaxWidth"_s));
}

// A program with one format 4 subtable of the given segment.
std::unique_ptr<TOTFFont> SegmentFont(const TCMAPFormat4Segment& Segment, std::vector<quint16> Glyphs = {})
{
    auto Font = std::make_unique<TOTFFont>();
    Font->CMapTable = Font->CreateTable<TOTFCMAPTable>();
    auto Table = std::make_unique<TCMAPFormat4Table>();
    Table->Segments.push_back(Segment);
    Table->GlyphIdArray = std::move(Glyphs);
    Font->CMapTable->AddSubtable(std::move(Table));
    Font->GlyphSubset = QByteArray(64, '\0');
    return Font;
}

TEST(PdfDocWriter, ToUnicodeRangeOfAUsedSegment)
{
    auto Program = SegmentFont(TCMAPFormat4Segment{0x7E, 0x20, -29, 0, 0});
    Program->IncludeGlyph('A' - 29);
    TPDFDocument Doc;
    TPDFFont Font(&Doc, pfkType0, Doc.AddDictionary());
    Font.BuildToUnicode(0x20, 0x7E, *Program);
    ASSERT_EQ(Font.ToUnicode()->Count(), 1);
    const THtCMapRec& Rec = Font.ToUnicode()->Records()[0];
    EXPECT_EQ(Rec.CStart, 3u);
    EXPECT_EQ(Rec.CEnd, 97u);
    EXPECT_EQ(Rec.CBase, 0x20u);
    // Nothing used: no range.
    auto Unused = SegmentFont(TCMAPFormat4Segment{0x7E, 0x20, -29, 0, 0});
    Font.BuildToUnicode(0x20, 0x7E, *Unused);
    EXPECT_EQ(Font.ToUnicode()->Count(), 0);
}

TEST(PdfDocWriter, ToUnicodeReadsTheGlyphArrayInsideItsBounds)
{
    // The segment claims 0x41..0x5A through a glyph array of two entries.
    auto Program = SegmentFont(TCMAPFormat4Segment{0x5A, 0x41, 0, 4, 0}, {5, 6});
    Program->IncludeGlyph(5);
    Program->IncludeGlyph(6);
    TPDFDocument Doc;
    TPDFFont Font(&Doc, pfkType0, Doc.AddDictionary());
    Font.BuildToUnicode(0x41, 0x5A, *Program);
    ASSERT_EQ(Font.ToUnicode()->Count(), 2);
    EXPECT_EQ(Font.ToUnicode()->Decode(5), 0x41u);
    EXPECT_EQ(Font.ToUnicode()->Decode(6), 0x42u);
    auto Hostile = SegmentFont(TCMAPFormat4Segment{0xFFFE, 0x0000, 0, 4, -100000}, {5});
    Font.BuildToUnicode(0, 0xFFFF, *Hostile);
    EXPECT_EQ(Font.ToUnicode()->Count(), 0);
}

QByteArray Png(bool Alpha)
{
    QImage Image(4, 2, Alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    Image.fill(Alpha ? qRgba(255, 0, 0, 128) : qRgb(0, 0, 255));
    QByteArray Bytes;
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::WriteOnly);
    Image.save(&Buffer, "PNG");
    return Bytes;
}

TEST(PdfDocWriter, PngImagesBecomeJpegWithAlphaAsSoftMask)
{
    StartFontsUnit();
    RegisterTestImageConverter();
    for (const bool Alpha : {true, false}) {
        TPDFDocument Doc;
        Doc.CreateForWriting();
        auto Image = std::make_unique<THtImagePDF>();
        Image->LoadFromBytes(Png(Alpha), false);
        Image->Width = 4;
        Image->Height = 2;
        Doc.AddImage(*Image, u"Im0"_s);
        ASSERT_NE(Doc.XObjects, nullptr);
        auto* Stream = dynamic_cast<TPDFStreamObject*>(Doc.XObjects->FindValue(u"Im0"_s));
        ASSERT_NE(Stream, nullptr);
        EXPECT_EQ(Stream->Dictionary->GetString(u"Filter"_s), u"DCTDecode"_s);
        EXPECT_TRUE(Stream->Data.startsWith("\xFF\xD8"));
        EXPECT_FALSE(Stream->Dictionary->HasKey(u"Type"_s));
        auto* Mask = dynamic_cast<TPDFStreamObject*>(Stream->Dictionary->FindValue(u"SMask"_s));
        EXPECT_EQ(Mask != nullptr, Alpha);
        if (Mask) {
            EXPECT_EQ(Mask->Dictionary->GetString(u"ColorSpace"_s), u"DeviceGray"_s);
            EXPECT_EQ(Mask->Data.size(), 8);
            EXPECT_EQ(quint8(Mask->Data[0]), 128);
        }
        Doc.AddPage(10, 10);
        QByteArray Out;
        EXPECT_EQ(QpdfCheck(Saved(Doc), Out), 0) << Out.toStdString();
    }
}

TEST(PdfDocWriter, ReferencesBooleansAndNames)
{
    TPDFDocument Doc;
    TPDFObjectRef Ref(&Doc);
    Ref.Number = 7;
    EXPECT_EQ(WrittenObject(Ref), "7 0 R ");
    TPDFBooleanObject True(&Doc, true);
    EXPECT_EQ(WrittenObject(True), "true ");
    TPDFNameObject Name(&Doc, u"Segoe Print#1/(x)"_s);
    EXPECT_EQ(WrittenObject(Name), "/Segoe#20Print#231#2F#28x#29 ");
    // The reader reads the escaped name back.
    TPDFTokenizer Tokenizer(WrittenObject(Name));
    InitPDFCharClasses();
    Tokenizer.Next();
    EXPECT_EQ(Tokenizer.Current().Name, u"Segoe Print#1/(x)"_s);
}

}  // namespace
