/*
 * Checks page geometry, text state, PDF/A output, font naming and text measurement of the PDF
 * writer. Each test builds its own document, so none depends on another's state. Most read values
 * back through getters; the PDF/A test instead saves a file and inspects it with pdfinfo and qpdf.
 * Within a test, order matters: page settings persist between calls, and family indexes are looked
 * up after the families are added.
 */
#include "pressbench/pdfexport/crc32c.h"
#include "pressbench/pdfexport/pdf_document.h"
#include "pressbench/pdfexport/pdf_page.h"

#include "pdf_test_support.h"

TEST(PdfExportDocument, PageSizeAndTextStateLimits)
{
    TPdfDocument Doc;
    TPdfPage* Page = Doc.AddPage();
    EXPECT_EQ(Page->PageWidth(), 595);
    Page->SetPageLandscape(true);
    EXPECT_EQ(Page->PageWidth(), 842);
    EXPECT_EQ(Page->PageHeight(), 595);
    // Landscape is a state, not a toggle: repeating the call must not swap 842 x 595 back to
    // portrait.
    Page->SetPageLandscape(true);
    EXPECT_EQ(Page->PageWidth(), 842);
    // Scaling is clamped, 5 becoming 10, whereas the setters below throw on a value out of range.
    Page->SetHorizontalScaling(5);
    EXPECT_EQ(Page->HorizontalScaling(), 10);
    struct TCase
    {
        std::function<void()> Set;
        const char* Message;
    } Cases[] = {{[&] { Page->SetFontSize(2500); }, "SetFontSize"},
                 {[&] { Page->SetCharSpace(-31); }, "SetCharSpace"},
                 {[&] { Page->SetWordSpace(-1); }, "SetWordSpace"},
                 {[&] { Page->SetLeading(301); }, "SetLeading"}};
    for (const TCase& C : Cases)
        try {
            C.Set();
            // Reached only when the setter accepts the value; the exception's message must be the
            // setter's name.
            ADD_FAILURE() << C.Message;
        } catch (const EPdfInvalidValue& E) {
            EXPECT_EQ(E.Message(), C.Message);
        }
    // The rejected 2500 must leave the font size untouched.
    EXPECT_EQ(Page->FontSize(), 0);
    EXPECT_NE(Page->ResourceValue("Font"), nullptr);
    EXPECT_EQ(Page->ResourceValue("Pattern"), nullptr);
    // Without a document there is no media box to read, so the width falls back to 0.
    TPdfPage Loose(nullptr);
    EXPECT_FALSE(Loose.HasMediaBox());
    EXPECT_EQ(Loose.PageWidth(), 0);
}

TEST(PdfExportDocument, PdfAMarkers)
{
    QTemporaryDir Dir;
    TPdfDocument Doc(false, 0, true);
    EXPECT_TRUE(Doc.PDFA1());
    EXPECT_EQ(Doc.FileFormat(), pdf14);
    // Markup characters must arrive escaped in the XML metadata, and the control character, which
    // XML 1.0 forbids, as a space.
    Doc.Info()->SetTitle("A <title> & more\x01");
    Doc.Info()->SetAuthor(QString::fromUtf8("J\u00FCrgen"));
    Doc.AddPage();
    const QString Path = SaveAndCheck(Doc, Dir, "pdfa.pdf");
    const QString Meta = QString::fromUtf8(RunTool("pdfinfo", {"-meta", Path}).Output);
    EXPECT_TRUE(Meta.contains("<pdfaid:part>1</pdfaid:part>")) << Meta.toStdString();
    EXPECT_TRUE(Meta.contains("<pdfaid:conformance>B</pdfaid:conformance>"));
    EXPECT_TRUE(Meta.contains("A &lt;title&gt; &amp; more "));
    EXPECT_TRUE(Meta.contains(QString::fromUtf8("J\u00FCrgen")));
    EXPECT_TRUE(Meta.contains("<pdf:Producer>Quillmark PDF engine 1.18.7650</pdf:Producer>"));
    // QDF form uncompresses the streams, so the markers can be found by plain byte search.
    const QByteArray Qdf = RunTool("qpdf", {"--qdf", Path, "-"}).Output;
    EXPECT_TRUE(Qdf.contains("/S /GTS_PDFA1"));
    EXPECT_TRUE(Qdf.contains("/ID ["));
    EXPECT_TRUE(Qdf.contains("/MarkInfo"));
    EXPECT_TRUE(Qdf.contains("/Subtype /XML"));
}

TEST(PdfExportDocument, FamilyListAndBaseNames)
{
    TPdfDocument Doc;
    EXPECT_TRUE(Doc.AddTrueTypeFont(QString::fromUtf8("\uB9D1\uC740 \uACE0\uB515 Test")));
    EXPECT_FALSE(Doc.AddTrueTypeFont(QString::fromUtf8("\uB9D1\uC740 \uACE0\uB515 TEST"))) << "known without case";
    EXPECT_TRUE(Doc.AddTrueTypeFont("Qm Plain Family"));
    const int Korean = Doc.TrueTypeFamilyIndex(QString::fromUtf8("\uB9D1\uC740 \uACE0\uB515 test"));
    ASSERT_GE(Korean, 0);
    EXPECT_EQ(Doc.TrueTypeFamilyIndex("qm plain family"), Doc.TrueTypeFamilyIndex("Qm Plain Family"));
    EXPECT_EQ(Doc.TrueTypeFamilyIndex("Not Installed Anywhere"), -1);
    EXPECT_TRUE(
        std::is_sorted(Doc.TrueTypeFonts().begin(), Doc.TrueTypeFonts().end(),
                       [](const QString& A, const QString& B) { return A.compare(B, Qt::CaseInsensitive) < 0; }));
    EXPECT_EQ(Doc.TrueTypeFontPdfName(Doc.TrueTypeFamilyIndex("Qm Plain Family"), true, true),
              "QmPlainFamily,BoldItalic");
    EXPECT_EQ(Doc.TrueTypeFontPdfName(Doc.TrueTypeFamilyIndex("Qm Plain Family"), false, true), "QmPlainFamily,Italic");
    const QByteArray Korean8 = QString::fromUtf8("\uB9D1\uC740 \uACE0\uB515 Test").toUtf8();
    // Padding restores the leading zeros that number() drops. The checksum covers the spelling
    // first added, so the refused "TEST" variant must not have replaced it.
    const QByteArray Crc = QByteArray::number(Crc32C(0, Korean8), 16).rightJustified(8, '0');
    // Only the ASCII part of the family survives in the name; the checksum keeps families with the
    // same remainder apart.
    EXPECT_EQ(Doc.TrueTypeFontPdfName(Korean, true, false), "Test" + Crc + ",Bold");
    EXPECT_EQ(Crc32C(0, "123456789"), 0xE3069283u) << "the Castagnoli check value";
}

TEST(PdfExportDocument, CodePageAndFontOptions)
{
    TPdfDocument Western;
    EXPECT_EQ(Western.CodePage(), 1252u);
    EXPECT_EQ(Western.CharSet(), 0);
    Western.SetStandardFontsReplace(true);
    EXPECT_TRUE(Western.StandardFontsReplace());
    TPdfDocument Cyrillic(false, 1251);
    EXPECT_EQ(Cyrillic.CharSet(), 204);
    Cyrillic.SetStandardFontsReplace(true);
    EXPECT_FALSE(Cyrillic.StandardFontsReplace()) << "standard fonts are WinAnsi only";
}

TEST(PdfExportDocument, PageMeasuresText)
{
    TPdfDocument Doc;
    TPdfPage* Page = Doc.AddPage();
    // Every character 500/1000 wide, the zero byte 0.
    const TPdfPage::TAnsiCharWidth Half = [](QByteArrayView Text, qsizetype I) { return Text[I] ? 500 : 0; };
    Page->SetFontSize(10);
    EXPECT_FLOAT_EQ(Page->TextWidth("abcd", Half), 20);
    // At size 10 each character is 5 wide: two take 10, a third would need 15. An exact fit, as
    // with 20 below, counts.
    EXPECT_EQ(Page->MeasureText("abcd", 12, Half), 2);
    EXPECT_EQ(Page->MeasureText("abcd", 20, Half), 4);
    EXPECT_EQ(Page->MeasureText("abcd", 3, Half), 0);
    Page->SetCharSpace(1);
    // One character space is taken off the end unconditionally, so empty text gives 0 - 1.
    EXPECT_FLOAT_EQ(Page->TextWidth("", Half), -1);
    // The explicit length keeps the zero byte in the view; having no width, it gets no character
    // spacing either, making 11.
    EXPECT_FLOAT_EQ(Page->TextWidth(QByteArrayView("a\0b", 3), Half), 5 + 1 + 0 + 5 + 1 - 1);
    Page->SetCharSpace(0);
    Page->SetWordSpace(3);
    EXPECT_FLOAT_EQ(Page->TextWidth("a b ", Half), 5 * 4 + 3) << "a trailing space gets no word spacing";
    Page->SetWordSpace(0);
    Page->SetHorizontalScaling(50);
    // Scaling applies to the sum: 2 * 5 * 50% = 5.
    EXPECT_FLOAT_EQ(Page->TextWidth("ab", Half), 5);
}
