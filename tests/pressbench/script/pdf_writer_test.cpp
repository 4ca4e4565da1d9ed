#include "common/tool_run.h"
#include "platform/core/errors.h"
#include "pressbench/script/pdf/pdf_writer.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QTemporaryDir>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// The bytes one call writes on a fresh writer.
QByteArray Written(const std::function<void(THtPDFWriter&)>& Call)
{
    QBuffer Buffer;
    Buffer.open(QIODevice::WriteOnly);
    THtPDFWriter Writer(&Buffer);
    Call(Writer);
    return Buffer.data();
}

TEST(HtPdfWriter, WritesNumbers)
{
    struct TCase
    {
        double Value;
        QByteArray Bytes;
    };
    const TCase Floats[] = {
        {0, "0 "},
        {1.5, "1.5 "},
        {-2.25, "-2.25 "},
        {72, "72 "},
        {0.000004, "0 "},
        {-0.000004, "-0 "},
        {double(1.15f), "1.14999 "},  // truncated, not rounded
        {0.005, "0.005 "},
        {123456.789, "123456.789 "},
        {0.29, "0.28999 "},
        {std::nan(""), "0 "},
        {1e12, "2147483647 "},
        {-1e12, "-2147483647 "},
        {std::numeric_limits<double>::infinity(), "2147483647 "},
        {-std::numeric_limits<double>::infinity(), "-2147483647 "},
    };
    for (const TCase& Case : Floats)
        EXPECT_EQ(Written([&](THtPDFWriter& W) { W.Float(Case.Value); }), Case.Bytes) << Case.Value;

    EXPECT_EQ(Written([](THtPDFWriter& W) { W.Int(-7).Int(0).Int(2147483647); }), "-7 0 2147483647 ");
    EXPECT_EQ(Written([](THtPDFWriter& W) { W.PaddedInt(42, 10).PaddedInt(123456, 3); }), "0000000042 123456 ");
    EXPECT_EQ(Written([](THtPDFWriter& W) { W.Bool(true).Bool(false); }), "true false ");
    EXPECT_EQ(Written([](THtPDFWriter& W) { W.Color(0x808080); }), "0.50196 0.50196 0.50196 ");
    EXPECT_EQ(Written([](THtPDFWriter& W) { W.Color(0xFF00FF00); }), "0 1 0 ");  // the top byte is no colour
}

TEST(HtPdfWriter, WritesStringsAndNames)
{
    EXPECT_EQ(Written([](THtPDFWriter& W) { W.LiteralString(QByteArray("a(b)\\c\r\n")); }), "(a\\(b\\)\\\\c\\r\\n)");
    EXPECT_EQ(Written([](THtPDFWriter& W) { W.LiteralString(QByteArray("\xFF\x01\t", 3)); }),
              QByteArray("(\xFF\x01\t)", 5));
    EXPECT_EQ(Written([](THtPDFWriter& W) { W.LiteralString(QStringView(u"\u00E9(")); }), "(\xE9\\()");
    EXPECT_EQ(Written([](THtPDFWriter& W) { W.HexString(QStringLiteral("Ab")); }), "<00410062>");
    EXPECT_EQ(Written([](THtPDFWriter& W) { W.HexString(QByteArray("\x0A\xFF", 2)); }), "<0AFF>");
    const std::vector<quint16> Glyphs{0x1234, 0xABCD, 0x0007};
    EXPECT_EQ(Written([&](THtPDFWriter& W) { W.HexString(Glyphs); }), "<1234ABCD0007>");
    EXPECT_EQ(Written([](THtPDFWriter& W) { W.HexString(QByteArray()); }), "<>");
    EXPECT_EQ(Written([](THtPDFWriter& W) { W.Name("/Type /Page ").Name(QString("/F\u00C41")); }), "/Type /Page /F\xC4"
                                                                                                   "1");
    EXPECT_EQ(Written([](THtPDFWriter& W) { W.WriteHeader(); }), QByteArray("%PDF-1.4\r%\xE2\xE3\xCF\xD3\r\n", 16));
}

TEST(HtPdfWriter, WritesPaths)
{
    EXPECT_EQ(Written([](THtPDFWriter& W) { W.Moveto(1.5f, -2).Lineto(3, 4).Curveto(1, 2, 3, 4, 5, 6); }),
              "1.5 -2 m 3 4 l 1 2 3 4 5 6 c ");
    EXPECT_EQ(Written([](THtPDFWriter& W) { W.Ellipse(0, 0, 10, 20); }), "0 10 m "
                                                                         "0 4.47715 2.23857 0 5 0 c "
                                                                         "7.76142 0 10 4.47715 10 10 c "
                                                                         "10 15.52284 7.76142 20 5 20 c "
                                                                         "2.23857 20 0 15.52284 0 10 c "
                                                                         "h ");
}

TEST(HtPdfWriter, WritesTheCrossReferenceTable)
{
    // The example: objects 1 to 3, the table at offset 200.
    const QByteArray Example = Written([](THtPDFWriter& W) {
        W.Name(QString(200, u'x'));
        W.AddXRef(3, 0, 120);
        W.AddXRef(1, 0, 15);
        W.AddXRef(2, 0, 60);
        W.WriteTrailer(1);
    });
    EXPECT_EQ(Example.mid(200), "xref\n"
                                "0 4 \n"
                                "0000000000 65535 f \n"
                                "0000000015 00000 n \n"
                                "0000000060 00000 n \n"
                                "0000000120 00000 n \n"
                                "trailer\n<</Size 4\n/Root 1 0 R>>\n"
                                "startxref\n200\n%%EOF");

    const QByteArray Gaps = Written([](THtPDFWriter& W) {
        W.AddXRef(5, 0, 300);
        W.AddXRef(1, 0, 10);
        W.AddXRef(2, 0, 99);
        W.AddXRef(2, 1, 20);  // replaces the entry of object 2
        W.WriteTrailer(1);
    });
    EXPECT_EQ(Gaps, "xref\n"
                    "0 3 \n"
                    "0000000000 65535 f \n"
                    "0000000010 00000 n \n"
                    "0000000020 00001 n \n"
                    "5 1 \n"
                    "0000000300 00000 n \n"
                    "trailer\n<</Size 4\n/Root 1 0 R>>\n"
                    "startxref\n0\n%%EOF");

    EXPECT_EQ(Written([](THtPDFWriter& W) { W.WriteTrailer(1); }),
              "xref\ntrailer\n<</Size 1\n/Root 1 0 R>>\nstartxref\n0\n%%EOF");

    // Numbers that do not start at 1 leave object 0 a subsection of its own.
    EXPECT_EQ(Written([](THtPDFWriter& W) {
                  W.AddXRef(3, 0, 30);
                  W.AddXRef(4, 0, 40);
                  W.WriteTrailer(3);
              }),
              "xref\n"
              "0 1 \n"
              "0000000000 65535 f \n"
              "3 2 \n"
              "0000000030 00000 n \n"
              "0000000040 00000 n \n"
              "trailer\n<</Size 3\n/Root 3 0 R>>\n"
              "startxref\n0\n%%EOF");
}

TEST(HtPdfWriter, FailedWritesRaise)
{
    QBuffer ReadOnly;
    ReadOnly.open(QIODevice::ReadOnly);
    THtPDFWriter Writer(&ReadOnly);
    EXPECT_THROW(Writer.Int(1), EWriteError);
    EXPECT_THROW(Writer.WriteTrailer(1), EWriteError);
}

// A one-page file written token by token, as the PDF document model does,
// checked by qpdf and read back by pdftotext.
TEST(HtPdfWriter, WritesAFileThatToolsRead)
{
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    QFile File(Dir.filePath("page.pdf"));
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    THtPDFWriter W(&File);
    const auto Object = [&](int ID) {
        W.AddXRef(ID, 0, File.pos());
        W.Int(ID).Int(0).Name("obj\n");
    };
    W.WriteHeader();
    Object(1);
    W.Name("<</Type /Catalog /Pages ").Int(2).Int(0).Name("R>>\nendobj\n");
    Object(2);
    W.Name("<</Type /Pages /Kids [").Int(3).Int(0).Name("R] /Count ").Int(1).Name(">>\nendobj\n");
    Object(3);
    W.Name("<</Type /Page /Parent 2 0 R /MediaBox [0 0 ").Float(200).Float(100.5);
    W.Name("] /Resources <</Font <</F1 4 0 R>>>> /Contents 5 0 R>>\nendobj\n");
    Object(4);
    W.Name("<</Type /Font /Subtype /Type1 /BaseFont /Helvetica>>\nendobj\n");
    QBuffer Content;
    Content.open(QIODevice::WriteOnly);
    THtPDFWriter C(&Content);
    C.Color(0x336699).Name("rg ").Ellipse(10, 10, 50, 30).Name("f ");
    C.Name("BT /F1 ").Int(12).Name("Tf ").Float(20).Float(60.25).Name("Td ");
    C.LiteralString(QByteArray("Hello (PDF) \\ writer")).Name(" Tj ET");
    Object(5);
    W.Name("<</Length ").Int(Content.data().size()).Name(">>\nstream\n").Name(QString::fromLatin1(Content.data()));
    W.Name("\nendstream\nendobj\n");
    W.WriteTrailer(1);
    File.close();

    QByteArray Output;
    EXPECT_EQ(RunTool("qpdf", {"--check", File.fileName()}, Output), 0) << Output.toStdString();
    EXPECT_TRUE(Output.contains("No syntax or stream encoding errors")) << Output.toStdString();
    EXPECT_EQ(RunTool("pdftotext", {File.fileName(), "-"}, Output), 0);
    EXPECT_TRUE(Output.contains("Hello (PDF) \\ writer")) << Output.toStdString();
}

}  // namespace
