// Documents whose text the page cannot take as it is (glyphs larger than a
// PDF text state holds, a web font that is damaged, a NUL, astral letters
// of a script the page font lacks) through the program's
// entry: the conversion goes on and every paragraph's text reaches the PDF.
// A line taller than the page has its baseline below the page, where text
// extraction does not look: its text is found in the page's content.

#include "html_pdf_test_support.h"

#include "pressbench/app/startup.h"
#include "pressbench/support/html_to_pdf_hook.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct TCase
{
    const char* Name;
    const char* Head;
    const char* Body;
    QStringList Extracted;  // by pdftotext
    QByteArrayList Shown;   // text operators of the uncompressed content
};

// The PDF's text as pdftotext extracts it, and its content uncompressed.
QString ExtractedText(const QString& Pdf)
{
    const TToolRun Run = RunTool("pdftotext", {"-enc", "UTF-8", Pdf, "-"});
    EXPECT_EQ(Run.ExitCode, 0) << Run.Output.constData();
    return QString::fromUtf8(Run.Output);
}

QByteArray UncompressedContent(const QString& Pdf)
{
    const QString Out = Pdf + QStringLiteral(".qdf");
    const TToolRun Run = RunTool("qpdf", {"--qdf", "--object-streams=disable", Pdf, Out});
    EXPECT_EQ(Run.ExitCode, 0) << Run.Output.constData();
    QFile File(Out);
    return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}

// A 44-byte OpenType file with a glyph table and nothing else to read.
const char* const DamagedFontFace =
    "<style>@font-face{font-family:X;src:url(\"data:font/otf;base64,"
    "T1RUTyb///8AAAA0Z2x5Ztnh9sAAIG5hbS3AAENGRiBuYW0tAAADA8AAwAA=\") format(\"opentype\")}"
    "p{font-family:X}</style>";

}  // namespace

TEST(HtmlPdfHostileText, ConversionGoesOnAndKeepsEveryParagraph)
{
    InitializePressbenchUnits();
    ASSERT_TRUE(HtmlToPdfHook);
    const TCase Cases[] = {
        {"huge", "", "<p style=\"font-size:5000px\">ab</p><p>rest</p>", {"rest"}, {"(ab) Tj", "(rest) Tj"}},
        {"absurd", "", "<p style=\"font-size:15e11px\">cd</p><p>rest</p>", {"rest"}, {"(cd) Tj", "(rest) Tj"}},
        {"damaged_font", DamagedFontFace, "<p>Hello</p><p>world</p>", {"Hello", "world"}, {}},
        // A NUL in the run must not end its text.
        {"nul", "", "<p>alpha&#0;beta gamma</p>", {"alpha", "gamma"}, {}},
        // Astral letters of a script the page font lacks come from the face
        // the layout took them from.
        {"gothic",
         "",
         "<p style=\"font-family:Arial\">&#x10332;&#x1033F;&#x10344;</p>",
         {QString::fromUtf8("\xF0\x90\x8C\xB2\xF0\x90\x8C\xBF\xF0\x90\x8D\x84")},
         {}},
    };
    QTemporaryDir Dir;
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        const QString Source = Dir.filePath(QString::fromLatin1(C.Name) + QStringLiteral(".html"));
        const QString Dest = Dir.filePath(QString::fromLatin1(C.Name) + QStringLiteral(".pdf"));
        {
            QFile File(Source);
            ASSERT_TRUE(File.open(QIODevice::WriteOnly));
            File.write(QByteArray("<html><head>") + C.Head + "</head><body>" + C.Body + "</body></html>");
        }
        ASSERT_TRUE(HtmlToPdfHook(Source, Dest));
        const QString Text = ExtractedText(Dest);
        for (const QString& Expected : C.Extracted)
            EXPECT_TRUE(Text.contains(Expected)) << Expected.toStdString() << " missing from:\n" << Text.toStdString();
        const QByteArray Content = C.Shown.isEmpty() ? QByteArray() : UncompressedContent(Dest);
        for (const QByteArray& Expected : C.Shown)
            EXPECT_TRUE(Content.contains(Expected)) << Expected.constData() << " not shown";
    }
}
