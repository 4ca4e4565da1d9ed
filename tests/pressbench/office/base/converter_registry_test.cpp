/*
 * Checks the converter table, the registration built from it, the converter objects and the shared
 * locks. ExpectedRows is the reference copy: one test compares the table with it field by field,
 * another turns it into a map of factories, registers them and reads the result back by index and
 * by type. Registry and locks belong to the whole process, so the fixture empties the registry
 * around each test, and the lock test frees the locks before it starts and when it ends.
 */
#include "pressbench/office/base/converter_registry.h"

#include "office_test_support.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

// The registration table of the document readers, in its order.
const struct
{
    // Also the key under which the registration test files a factory and later asks for a
    // converter.
    const char16_t* Type;
    const char16_t* Mask;
    const char16_t* Name;
    // Only the class name as text, so the table test needs none of these classes.
    const char* Reader;
} ExpectedRows[] = {
    {u"DOC", u"*.doc", u"Word 97-2003", "TWordDocument"},
    {u"DOCX", u"*.docx", u"Word", "TDOCXDocument"},
    {u"XLS", u"*.xls", u"Excel 97-2003", "TExcelDocument"},
    {u"XLSX", u"*.xlsx", u"Excel", "TXLSXDocument"},
    {u"XLSB", u"*.xlsb", u"Excel Binary", "TXLSXDocument"},
    {u"PPT", u"*.ppt", u"PowerPoint 97-2003", "TPowerPointDocument"},
    {u"PPTX", u"*.pptx", u"PowerPoint", "TPPTXDocument"},
    {u"EPUB", u"*.epub", u"EPub", "TEPUBDocument"},
    {u"PDF", u"*.pdf", u"PDF", "TPDFDocument"},
    {u"RTF", u"*.rtf", u"Rich Text Format", "TRTFDocument"},
    {u"HTML", u"*.html", u"HTML", "THTMLContainer"},
    {u"HTM", u"*.htm", u"HTML", "THTMLContainer"},
    {u"TXT", u"*.txt", u"Text", "TTextDocument"},
    {u"CSV", u"*.csv", u"Comma Separated", "TCSVDocument"},
    {u"CFG", u"*.cfg", u"Config", "TTextDocument"},
    {u"MD", u"*.md", u"Markdown", "TMarkDownDocument"},
    {u"MSG", u"*.msg", u"Message", "TOutlookMessage"},
    {u"FB2", u"*.fb2", u"FB2", "TFB2Document"},
    {u"PICT", u"*.pict", u"PICT", "TPictImage"},
    {u"PCT", u"*.pct", u"PICT", "TPictImage"},
    {u"SXC", u"*.sxc", u"SXC", "TSXCConverter"},
    {u"CHM", u"*.chm", u"CHM", "TCHMContainer"},
    {u"CHML", u"*.chml", u"CHM", "TCHMContainer"},
    {u"TIFF", u"*.tiff", u"TIFF", "THtTiffImage"},
    {u"TIF", u"*.tif", u"TIF", "THtTiffImage"},
};

// The registry is static and would carry rows from one test into the next. It is emptied before
// the test as well, in case other tests in the same program left something behind.
class ConverterRegistry : public ::testing::Test
{
protected:
    void SetUp() override { THtDocumentConverter::Finalize(); }
    void TearDown() override { THtDocumentConverter::Finalize(); }
};

}  // namespace

TEST_F(ConverterRegistry, TableHoldsTheTwentyFiveRows)
{
    // Must be an ASSERT: the loop indexes both arrays up to OfficeConverterCount and would run
    // past the end of a shorter one.
    ASSERT_EQ(std::size(ExpectedRows), std::size_t(OfficeConverterCount));
    for (int i = 0; i < OfficeConverterCount; ++i) {
        const TOfficeConverterRow& Row = OfficeConverterRows[std::size_t(i)];
        // The views compare the characters; comparing the raw pointers would only compare
        // addresses.
        EXPECT_EQ(QStringView(Row.FileType), QStringView(ExpectedRows[i].Type)) << i;
        EXPECT_EQ(QStringView(Row.FileExt), QStringView(ExpectedRows[i].Mask)) << i;
        EXPECT_EQ(QStringView(Row.Name), QStringView(ExpectedRows[i].Name)) << i;
        EXPECT_STREQ(Row.ReaderClass, ExpectedRows[i].Reader) << i;
    }
}

TEST_F(ConverterRegistry, RegistersServedRowsInTableOrder)
{
    // A converter for every row but PDF: all others appear, in order.
    TOfficeConverterFactories Factories;
    for (const auto& Row : ExpectedRows)
        if (QStringView(Row.Type) != u"PDF")
            Factories[QString::fromUtf16(Row.Type)] = [] {
                return std::make_shared<TOfficeConverterInt<TTestReader>>();
            };
    RegisterOfficeConverters(Factories);
    // 25 rows less PDF. It stops the test on a mismatch because the loop below reads converters 0
    // to 23 by index.
    ASSERT_EQ(THtDocumentConverter::ConverterCount(), 24);
    // Counts served rows only, so it falls one behind the expected table after PDF: RTF is
    // expected row 9 but converter 8.
    int Registered = 0;
    for (const auto& Row : ExpectedRows) {
        if (QStringView(Row.Type) == u"PDF")
            continue;
        const THtDocumentConverterRec& Rec = THtDocumentConverter::Converters(Registered++);
        EXPECT_EQ(Rec.FileType, QString::fromUtf16(Row.Type));
        EXPECT_EQ(Rec.FileExt, QString::fromUtf16(Row.Mask));
        EXPECT_EQ(Rec.Name, QString::fromUtf16(Row.Name));
    }
    // Both factories build converters around TTestReader, so the two types must report the same
    // class.
    EXPECT_EQ(THtDocumentConverter::GetConverter("XLSB")->DocumentClass(),
              THtDocumentConverter::GetConverter("XLSX")->DocumentClass());
    EXPECT_EQ(THtDocumentConverter::GetConverter("PDF"), nullptr);
    // Registering again replaces converters and keeps the rows.
    RegisterOfficeConverters(Factories);
    EXPECT_EQ(THtDocumentConverter::ConverterCount(), 24);
}

TEST_F(ConverterRegistry, ConvertersCreateTheirReaders)
{
    // Loading from a stream needs a registered image converter unless the reader is in text-only
    // mode.
    THtDocumentConverter::RegisterPictova(std::make_shared<TMockImageConverter>());
    TOfficeConverterInt<TTestReader> Converter;
    // Compares addresses, so StaticClass must return the same object on each call.
    EXPECT_EQ(Converter.DocumentClass(), &TTestReader::StaticClass());
    QBuffer Buffer;
    Buffer.setData("a <b>bold</b> word");
    Buffer.open(QIODevice::ReadOnly);
    EXPECT_EQ(Converter.StreamtoHTML(Buffer, nullptr), QStringLiteral("<p>a <b>bold</b> word</p>"));
    // A reader without a text-only mode still gives the text of the whole document.
    Buffer.seek(0);
    EXPECT_EQ(Converter.StreamtoText(Buffer, nullptr, nullptr), QStringLiteral("a bold word"));
    EXPECT_THROW(Converter.FiletoHTML("/nonexistent/x.doc", nullptr), EFOpenError);
}

TEST_F(ConverterRegistry, BaseConverterHasNoDocumentClass)
{
    TBaseConverterInt Base;
    QBuffer Buffer;
    // Generic, because each lambda passed in has its own type. A call that returns normally is a
    // failure too, and ADD_FAILURE lets the remaining calls run.
    const auto Expect = [](auto Call) {
        try {
            Call();
            ADD_FAILURE() << "no error";
        } catch (const Exception& E) {
            EXPECT_EQ(E.Message(), QStringLiteral("DocumentClass not implemented"));
        }
    };
    Expect([&] { Base.DocumentClass(); });
    // No file is meant by this name and Buffer is never opened, so the expected message shows that
    // the missing class is reported ahead of any input error.
    Expect([&] { Base.FiletoHTML("x", nullptr); });
    Expect([&] { Base.StreamtoHTML(Buffer, nullptr); });
    Expect([&] { Base.StreamtoText(Buffer, nullptr, nullptr); });
}

TEST_F(ConverterRegistry, LocksLiveBetweenCreateAndFree)
{
    // Other tests may have created the locks already; freeing them gives a known start.
    FreeOfficeLocks();
    EXPECT_EQ(PresetShapeLock(), nullptr);
    CreateOfficeLocks();
    // Kept only to compare addresses. It must not be used once the locks are freed.
    std::mutex* Shapes = PresetShapeLock();
    ASSERT_NE(Shapes, nullptr);
    EXPECT_NE(EmfGlyphCacheLock(), nullptr);
    EXPECT_NE(ListLabelWidthLock(), nullptr);
    EXPECT_NE(EmfGlyphCacheLock(), Shapes);
    CreateOfficeLocks();
    EXPECT_EQ(PresetShapeLock(), Shapes);  // a second creation keeps them
    FreeOfficeLocks();
    EXPECT_EQ(ListLabelWidthLock(), nullptr);
}
