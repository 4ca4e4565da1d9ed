/*
 * Exercises the options for converting PDF files: output name templates, page ranges, extract
 * methods, rotation, page-end text, storage and the answers given to the wizard. The setters act
 * on each other, as a new extract method may replace the name template and a new convert type
 * changes the default extension, so the order of calls inside a test matters. Results are read
 * back through the getters of the same object. Only the InitDestination test needs a PDF on disk;
 * storage is tested against an XML tree in memory.
 */
#include "snippetry/options/formats/pdf/pdf_convert_properties.h"

#include "snippetry/foundation/file_list.h"
#include "snippetry/foundation/xml_ini.h"
#include "snippetry/foundation/xml_tree.h"

#include <gtest/gtest.h>

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

namespace {

using TPDFC = TPDFConvertProperties;

TEST(PdfConvertOptions, Defaults)
{
    TPDFC Props;
    EXPECT_EQ(Props.ConvertType(), TPDFC::pdtTXT);
    EXPECT_EQ(Props.DefaultExt, QStringLiteral("txt"));
    EXPECT_EQ(Props.FileNameTemplate(), QStringLiteral("[Name].page#.txt"));
    EXPECT_FALSE(Props.FileNameTemplateSetup());
    EXPECT_EQ(Props.FileNameTemplateCounter(), 1);
    EXPECT_TRUE(Props.SingleImage());
    EXPECT_EQ(Props.ExtractMethod(), TPDFC::pemNone);
    EXPECT_FALSE(Props.PropertyOptions().testFlag(potCanConvertToItself));
    EXPECT_FALSE(Props.PropertyOptions().testFlag(potControlCombine));
    EXPECT_EQ(Props.RenderItems(), TPDFC::TPDFRenderItems(TPDFC::ritText | TPDFC::ritShape | TPDFC::ritImages));
    EXPECT_EQ(Props.SplitFileSize(), 2097152);
    EXPECT_EQ(Props.SplitBookmarks()->Level(), 1);
    EXPECT_FALSE(Props.Title()->Header()->Visible());
    EXPECT_FALSE(Props.Title()->Footer()->Visible());
    EXPECT_TRUE(Props.Paper()->Options().testFlag(TPaperProperties::ppoAutosize));
    EXPECT_EQ(Props.OCRPagePartStr(), QStringLiteral("(0,0,0,0)"));
    EXPECT_EQ(Props.ImageSize(), QSize(1024, 768));
    // These groups are looked up by name at run time, so a renamed one would come back as null
    // here rather than fail to compile.
    for (const char* Group : {"Paper", "PDF", "TIFF", "JPEG", "Picture", "Watermark", "Title", "Encrypt"})
        EXPECT_NE(Props.FindProperty(QLatin1String(Group)), nullptr) << Group;
}

TEST(PdfConvertOptions, TemplateExpansionTable)
{
    TPDFC Props;
    Props.SetConvertType(TPDFC::pdtPDF);
    const struct
    {
        // Tags match in any case, an unknown tag disappears, and a folder in front of the name is
        // kept. A result without an extension gets .pdf, as "[BARCODE]-#" shows.
        const char* Template;
        // Fills the bookmark, barcode or part tag. A blank text falls back to the source name, so
        // "  " gives Report.pdf.
        const char* Bookmark;
        // The number given to the first page. The number printed is Counter + Page - 1, so counter
        // 5 on page 2 gives 6.
        int Counter;
        int Page;
        // Sets the width of a plain # or #0: page 7 of 120 becomes 007, while #3 asks for three
        // digits itself. With counter 5 and nine pages the numbers run up to 13, and 6 is written
        // as 06.
        int Pages;
        // In a preview the part tag shows the placeholder _part_ instead of the real key.
        bool Preview;
        const char* Expected;
    } Cases[] = {
        {"[Name].page#.pdf", "", 1, 3, 12, false, "Report.page03.pdf"},
        {"[Name]_#3.pdf", "", 1, 7, 12, false, "Report_007.pdf"},
        {"[Name]_#0.pdf", "", 1, 7, 120, false, "Report_007.pdf"},
        {"[bookmark]", "Chapter 1.pdf", 1, 1, 3, false, "Chapter 1.pdf"},
        {"[bookmark]", "  ", 1, 1, 3, false, "Report.pdf"},
        {"[BARCODE]-#", "X1", 5, 2, 9, false, "X1-06.pdf"},
        {"[part]#.pdf", "Key", 1, 1, 1, true, "_part_1.pdf"},
        {"out/[Name].[unknown]#.pdf", "", 1, 2, 2, false, "out/Report.2.pdf"},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(Props.GetFileNameByTemplate(QLatin1String(Case.Template), QStringLiteral("/in/Report.pdf"),
                                              Case.Counter, Case.Page, Case.Pages, QLatin1String(Case.Bookmark),
                                              Case.Preview),
                  QLatin1String(Case.Expected))
            << Case.Template;
    EXPECT_EQ(Props.GetFileNameByTemplate(QStringLiteral("[part]#.pdf"), QStringLiteral("/in/Report.pdf"), 1, 1, 1,
                                          QStringLiteral("Key"), false),
              QStringLiteral("1.pdf"))
        << "the page part only for the page-part method";
    Props.SetExtractMethod(TPDFC::pemPagePart);
    EXPECT_EQ(Props.GetFileNameByTemplate(QStringLiteral("[part]#.pdf"), QStringLiteral("/in/Report.pdf"), 1, 1, 1,
                                          QStringLiteral("Key"), false),
              QStringLiteral("Key1.pdf"));
    // Only the length is compared because the year changes: four digits and ".pdf" make eight
    // characters.
    EXPECT_EQ(
        Props.GetFileNameByTemplate(QStringLiteral("[date:yyyy]"), QStringLiteral("a.pdf"), 1, 1, 1, {}, false).size(),
        QStringLiteral("2026.pdf").size());
}

TEST(PdfConvertOptions, ExtractPagesBrackets)
{
    TPDFC Props;
    // A number in brackets counts back from the last page, so with 10 pages [n] is 10 - n + 1: [1]
    // gives 10 and [ 3 ] gives 8. Text outside brackets is passed through, and so is a bracket
    // that is never closed.
    const struct
    {
        const char* Pages;
        const char* Expected;
    } Cases[] = {{"1-[1]", "1-10"}, {"[2]-[1]", "9-10"}, {"3,5", "3,5"}, {"[ 3 ],1", "8,1"}, {"[1", "[1"}};
    for (const auto& Case : Cases) {
        Props.SetExtractPages(QLatin1String(Case.Pages));
        EXPECT_EQ(Props.CalculateExtractPages(10), QLatin1String(Case.Expected)) << Case.Pages;
    }
    Props.SetExtractPages(QStringLiteral("1-[x]"));
    // Caught by hand instead of with EXPECT_THROW because the message has to name the bad text,
    // here x without its brackets.
    try {
        Props.CalculateExtractPages(10);
        ADD_FAILURE() << "no integer";
    } catch (const EConvertError& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("'x' is not a valid integer value"));
    }
}

TEST(PdfConvertOptions, ExtractMethodResetsTemplates)
{
    TPDFC Props;
    Props.SetExtractMethod(TPDFC::pemBookmarks);
    EXPECT_EQ(Props.FileNameTemplate(), QStringLiteral("[Name].page#.txt")) << "neither default nor foreign";
    Props.SetFileNameTemplate(QStringLiteral("[bookmark].pdf"));
    // The bookmark marker belongs to another method, so this change replaces the template with the
    // default for pages. A template without such a marker is kept, as the next step shows.
    Props.SetExtractMethod(TPDFC::pemPages);
    EXPECT_EQ(Props.FileNameTemplate(), QStringLiteral("[Name].page#.pdf"));
    Props.SetFileNameTemplate(QStringLiteral("Part-#.pdf"));
    Props.SetExtractMethod(TPDFC::pemBarcode);
    EXPECT_EQ(Props.FileNameTemplate(), QStringLiteral("Part-#.pdf")) << "a user template stays";
    Props.SetFileNameTemplate(QStringLiteral("x[barcode].pdf"));
    Props.SetExtractMethod(TPDFC::pemOdd);
    EXPECT_EQ(Props.FileNameTemplate(), QStringLiteral("[Name].page#.pdf")) << "a foreign marker";
    EXPECT_TRUE(Props.PropertyOptions().testFlag(potCanConvertToItself));
    // The template in force is the default of the method being left, so it changes to the default
    // of the new one, which has no page number because nothing is split.
    Props.SetExtractMethod(TPDFC::pemNone);
    EXPECT_EQ(Props.FileNameTemplate(), QStringLiteral("[Name].pdf"));
    EXPECT_FALSE(Props.PropertyOptions().testFlag(potCanConvertToItself));

    const struct
    {
        TPDFC::TPDFExtractMethod Method;
        const char* Template;
    } Defaults[] = {{TPDFC::pemBookmarks, "[bookmark].pdf"},
                    {TPDFC::pemBarcode, "[barcode].pdf"},
                    {TPDFC::pemPagePart, "[part].pdf"},
                    {TPDFC::pemBlanks, "[Name].page#.pdf"}};
    for (const auto& Case : Defaults) {
        // A name without markers survives the change of method, as Part-#.pdf did above, so the
        // template checked below is the work of SetDefaultTemplate.
        Props.SetFileNameTemplate(QStringLiteral("mine.pdf"));
        Props.SetExtractMethod(Case.Method);
        Props.SetDefaultTemplate();
        EXPECT_EQ(Props.FileNameTemplate(), QLatin1String(Case.Template));
    }
    Props.SetExtractMethod(TPDFC::pemBookmarks);
    // The marker of the current method is recognised with a range inside it too, so
    // SetDefaultTemplate leaves this template alone.
    Props.SetFileNameTemplate(QStringLiteral("[bookmark:1-5]x.pdf"));
    Props.SetDefaultTemplate();
    EXPECT_EQ(Props.FileNameTemplate(), QStringLiteral("[bookmark:1-5]x.pdf"));
}

TEST(PdfConvertOptions, RotationSetters)
{
    const struct
    {
        TPDFC::TPDFRotate Rotate;
        // Degrees are counted clockwise, which is why a counterclockwise turn is 270.
        int Angle;
    } Cases[] = {{TPDFC::prtNone, 0}, {TPDFC::prtCCW, 270}, {TPDFC::prtCW, 90}, {TPDFC::prtFlipVertical, 180}};
    for (const auto& Case : Cases) {
        TPDFC Props;
        Props.SetRotate(Case.Rotate);
        EXPECT_EQ(Props.RotationAngle(), Case.Angle);
        TPDFC Other;
        Other.SetRotationAngle(Case.Angle);
        EXPECT_EQ(Other.Rotate(), Case.Rotate);
        // No TPDFRotate value stands for 45 degrees, so the angle is stored while Rotate keeps its
        // last value. The two can therefore differ, and code that needs the exact angle has to
        // read RotationAngle.
        Other.SetRotationAngle(45);
        EXPECT_EQ(Other.Rotate(), Case.Rotate) << "45 keeps it";
        EXPECT_EQ(Other.RotationAngle(), 45);
    }
}

TEST(PdfConvertOptions, EndPageStrAndCode)
{
    const struct
    {
        const char* Written;
        // What EndPageStr gives back. The 0x form is converted when it is set, so 0x0C is already
        // a form feed here, while 0x00 and the $ forms stay as written.
        QString Stored;
        // What EndPageCode gives back, with the $ codes decoded on reading. The two digits are
        // hexadecimal: $0D$0A is a line end, but $13$10 gives characters 19 and 16. A $ with
        // nothing after it stays a plain character.
        QString Code;
    } Cases[] = {
        {"0x0C", QStringLiteral("\f"), QStringLiteral("\f")},
        {"0x00", QStringLiteral("0x00"), QStringLiteral("0x00")},
        {"$13$10", QStringLiteral("$13$10"), QStringLiteral("\x13\x10")},
        {"$0D$0A", QStringLiteral("$0D$0A"), QStringLiteral("\r\n")},
        {"a$zzb", QStringLiteral("a$zzb"), QString(QStringLiteral("a")) + QChar(19) + QStringLiteral("b")},
        {"end$", QStringLiteral("end$"), QStringLiteral("end$")},
    };
    for (const auto& Case : Cases) {
        TPDFC Props;
        Props.SetEndPageStr(QLatin1String(Case.Written));
        EXPECT_EQ(Props.EndPageStr(), Case.Stored) << Case.Written;
        EXPECT_EQ(Props.EndPageCode(), Case.Code) << Case.Written;
    }
}

TEST(PdfConvertOptions, ConvertTypeStrWithMethod)
{
    TPDFC Props;
    // The part before the colon selects the convert type and the part after it the extract method.
    Props.SetConvertTypeStr(QStringLiteral("PDF:Bookmarks"));
    EXPECT_EQ(Props.ConvertType(), TPDFC::pdtPDF);
    EXPECT_EQ(Props.ExtractMethod(), TPDFC::pemBookmarks);
    // An unknown method name falls back to pemPages and does not keep the bookmarks method set
    // just before.
    Props.SetConvertTypeStr(QStringLiteral("PDF:nonsense"));
    EXPECT_EQ(Props.ExtractMethod(), TPDFC::pemPages);
    Props.SetConvertTypeStr(QStringLiteral("pdfdelete"));
    EXPECT_EQ(Props.ConvertType(), TPDFC::pdtPDFDelete);
    EXPECT_EQ(Props.ExtractMethod(), TPDFC::pemPages);
    EXPECT_FALSE(Props.ShowWizardPage(QStringLiteral("Header")));
    EXPECT_FALSE(Props.ShowWizardPage(QStringLiteral("watermark")));
}

TEST(PdfConvertOptions, LoadFromIniKeepsSeparateFilesForTiffOnly)
{
    // Declared before Ini, which works on this node through a pointer, so the node is destroyed
    // last. Saving and loading both take place under the key opened below.
    TxmlNode Root;
    TXMLIni Ini(&Root);
    Ini.OpenKey(QStringLiteral("properties"), true);
    TPDFC Stored;
    Stored.SetbSeparateFiles(true);
    Stored.SetRotationAngle(90);
    Stored.SaveToIni(Ini);

    TPDFC Text;
    Text.LoadFromIni(Ini);
    EXPECT_FALSE(Text.bSeparateFiles()) << "the value before loading is written back";
    // Shows that the load really took place, so the false above comes from the special treatment
    // of this one option.
    EXPECT_EQ(Text.RotationAngle(), 90);

    TPDFC Tiff;
    // The type has to be set before loading, since it is what makes this object accept the stored
    // value where the text one does not. SingleImage then reads as the opposite of bSeparateFiles.
    Tiff.SetConvertType(TPDFC::pdtTIF);
    Tiff.LoadFromIni(Ini);
    EXPECT_TRUE(Tiff.bSeparateFiles());
    EXPECT_FALSE(Tiff.SingleImage());
}

TEST(PdfConvertOptions, CanStart)
{
    TPDFC Props;
    Props.List().Add(QStringLiteral("/in/a.pdf"));
    // Calls the base class version directly to get a reference value, so the checks below depend
    // only on the conditions this class adds.
    const bool Base = Props.TCustomProperties::CanStart();
    EXPECT_EQ(Props.CanStart(), Base);
    Props.SetFileNameTemplate(QStringLiteral("[bookmark].pdf"));
    EXPECT_FALSE(Props.CanStart()) << "a bookmark template without the bookmark method";
    Props.SetExtractMethod(TPDFC::pemBookmarks);
    EXPECT_EQ(Props.CanStart(), Base);
    Props.SetExtractMethod(TPDFC::pemPagePart);
    EXPECT_FALSE(Props.CanStart());
}

TEST(PdfConvertOptions, WizardAnswers)
{
    // One object passes through several types and methods, so each check relies on the setters
    // above it. Inserting a setter in the middle can change the later answers.
    TPDFC Props;
    EXPECT_FALSE(Props.WizardShowRotate());
    EXPECT_TRUE(Props.IsNeedTemplate());
    EXPECT_TRUE(Props.ShowWizardPage(QStringLiteral("PDFPageBreak"))) << "the scheme's condition decides";
    EXPECT_FALSE(Props.ShowWizardPage(QStringLiteral("PDFEncryption"))) << "not a PDF target";
    Props.SetConvertType(TPDFC::pdtPDF);
    EXPECT_TRUE(Props.WizardShowRotate());
    EXPECT_FALSE(Props.IsNeedTemplate());
    EXPECT_TRUE(Props.wizardShowExtractPages());
    Props.SetExtractMethod(TPDFC::pemBlanks);
    EXPECT_TRUE(Props.IsNeedTemplate());
    EXPECT_TRUE(Props.WizardShowBlankTolerance());
    Props.SetExtractMethod(TPDFC::pemFileSize);
    EXPECT_TRUE(Props.WizardSplitterShowFileSize());
    Props.SetConvertType(TPDFC::pdtDOC);
    EXPECT_TRUE(Props.IsNeedRender());
    EXPECT_EQ(Props.DefaultExt, QStringLiteral("docx"));
    Props.SetConvertType(TPDFC::pdtPNG);
    EXPECT_TRUE(Props.IsNeedCombine());
    EXPECT_TRUE(Props.wizardShowGrayscale());
    Props.SetCmdPostProcessGrayscale(true);
    EXPECT_TRUE(Props.IsPostProcess());
    Props.SetPagesByWidth(2);
    Props.SetPagesByHeight(2);
    // Two by two pages of 100 x 50 make 200 x 100, even though seven pages do not fit on one such
    // sheet.
    EXPECT_EQ(Props.CalculateImageDimensions(7, 100, 50), QPoint(200, 100));
    // With -1 the rows follow from the page count: seven pages, two to a row, need four rows, and
    // 4 x 50 gives a height of 200.
    Props.SetPagesByHeight(-1);
    EXPECT_EQ(Props.CalculateImageDimensions(7, 100, 50), QPoint(200, 200));
}

TEST(PdfConvertOptions, InitDestinationTakesTheFirstPageSize)
{
    QTemporaryDir Dir;
    const QString File = Dir.filePath(QStringLiteral("first.pdf"));
    {
        // The block closes painter and writer, in that order, so the file is complete on disk
        // before InitDestination reads it.
        QPdfWriter Writer(File);
        Writer.setPageSize(QPageSize(QSizeF(144, 216), QPageSize::Point));
        QPainter Painter(&Writer);
        Painter.drawText(10, 10, QStringLiteral("x"));
    }
    // A global, pointed at the temporary folder for this test and cleared at the end so that later
    // tests do not see a folder that has been removed.
    DefaultFolder = Dir.path();
    TPDFC Props;
    Props.List().Add(File);
    ASSERT_TRUE(Props.InitDestination());
    // The page is 144 x 216 points, or 2 x 3 inches, and at 96 pixels per inch that gives 192 x
    // 288.
    EXPECT_EQ(Props.Picture()->Width(), 192);
    EXPECT_EQ(Props.Picture()->Height(), 288);

    // A first file that cannot be read does not make the call fail; the picture size just stays at
    // 0.
    TPDFC Broken;
    Broken.List().Add(Dir.filePath(QStringLiteral("missing.pdf")));
    EXPECT_TRUE(Broken.InitDestination()) << "the base result";
    EXPECT_EQ(Broken.Picture()->Width(), 0);
    DefaultFolder.clear();
}

TEST(PdfConvertOptions, OcrRectanglesAreNotReadBack)
{
    TPDFC Props;
    // Set to something other than zero first, so that the reset done by the string setter can be
    // seen.
    Props.SetOCRPagePart({1, 2, 3, 4});
    EXPECT_EQ(Props.OCRPagePartStr(), QStringLiteral("(1,2,3,4)"));
    // Even well-formed text is not parsed: the string setter leaves an empty rectangle, so a value
    // that must be kept has to go through SetOCRPagePart. The rectangle of SplitPagePart behaves
    // the same way below.
    Props.SetOCRPagePartStr(QStringLiteral("(5,6,7,8)"));
    EXPECT_EQ(Props.OCRPagePartStr(), QStringLiteral("(0,0,0,0)"));
    Props.SplitPagePart()->SetOCRInfoRect({1, 1, 2, 2});
    Props.SplitPagePart()->SetOCRInfoRectStr(QStringLiteral("x"));
    EXPECT_EQ(Props.SplitPagePart()->OCRInfoRectStr(), QStringLiteral("(0,0,0,0)"));
}

}  // namespace
