#include "pressbench/app/reader_startup.h"

#include "pressbench/canvas/document_converters.h"
#include "pressbench/dom/ht_startup.h"
#include "pressbench/office/base/converter_registry.h"
#include "pressbench/office/base/office_settings.h"
#include "pressbench/office/docx/docx_element_classes.h"
#include "pressbench/svg/image_converter.h"

#include "common/scoped_app_path.h"
#include "common/test_files.h"
#include "common/tiff_bytes.h"
#include "common/zip_bytes.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

void RestartReaderUnit()
{
    THtDocumentConverter::Finalize();
    DoneDocumentReaderUnit();
    InitDocumentReaderUnit();
}

}  // namespace

// Every converter the start-up registers is a row of the readers' table, in
// the table's order, with its mask, name and reader class; the format
// qualifier answers stream lookups.
TEST(ConverterRegistry, StartUpRegistersRowsOfTheTableInOrder)
{
    RestartReaderUnit();
    int Row = 0;
    for (int i = 0; i < THtDocumentConverter::ConverterCount(); ++i) {
        const THtDocumentConverterRec& Rec = THtDocumentConverter::Converters(i);
        while (Row < OfficeConverterCount
               && QStringView(OfficeConverterRows[std::size_t(Row)].FileType) != Rec.FileType)
            ++Row;
        ASSERT_LT(Row, OfficeConverterCount) << "not a reader row, or out of order: " << Rec.FileType.toStdString();
        const TOfficeConverterRow& Expected = OfficeConverterRows[std::size_t(Row)];
        EXPECT_EQ(Rec.FileExt, QString::fromUtf16(Expected.FileExt));
        EXPECT_EQ(Rec.Name, QString::fromUtf16(Expected.Name));
        const auto* Class = static_cast<const THtOfficeDocumentClass*>(Rec.Converter->DocumentClass());
        EXPECT_STREQ(Class->ClassName, Expected.ReaderClass);
    }
    QBuffer Pdf;
    Pdf.setData(QByteArray("%PDF-1.7\n").leftJustified(600, ' '));
    Pdf.open(QIODevice::ReadOnly);
    EXPECT_EQ(THtDocumentConverter::GetStreamFormat(Pdf), QStringLiteral("PDF"));
    EXPECT_NE(PresetShapeLock(), nullptr);
}

// The text-format readers answer through the registry by file type.
TEST(ConverterRegistry, StartUpRegistersTheTextFormatReaders)
{
    RestartReaderUnit();
    InitHtUtilities();
    // Readers loaded from streams need the engine's image converter.
    THtDocumentConverter::RegisterPictova(std::make_shared<THtImageConverter>());
    const struct
    {
        const char* FileType;
        QByteArray Bytes;
        QString Html;
    } Cases[] = {
        {"TXT", "a<b", QStringLiteral("<div class=\"part docbody\" style=\"white-space: pre-wrap\">a&lt;b</div>")},
        {"CFG", "k=v", QStringLiteral("<div class=\"part docbody\" style=\"white-space: pre-wrap\">k=v</div>")},
        {"HTML", "<p>x</p>", QStringLiteral("<p>x</p>")},
        {"HTM", "<p>y</p>", QStringLiteral("<p>y</p>")},
        {"MD", "# H", QStringLiteral("<h1> H</h1>")},
        {"CSV", "a;b", QStringLiteral("<table class=\"csv\"><tr><td>a</td><td>b</td></tr></table>")},
        {"FB2", "<FictionBook><body><p>x<empty-line/></p></body></FictionBook>",
         QStringLiteral("<div class=\"docbody part\"><p>x<br/></p></div>")},
        {"PICT", QByteArray("\0\0\0\0\0\0\0\x64\0\xC8\0\x11\x02\xFF\0\xFF", 16), QStringLiteral("<svg")},
        {"TIFF", MultiPageTiff(2),
         QStringLiteral("\"/>\r\n<img alt=\"\" class=\"tiffimage\" src=\"data:image/png;base64,")},
        {"TIF", MultiPageTiff(1), QStringLiteral("<img alt=\"\" class=\"tiffimage\" src=\"data:image/png;base64,")},
    };
    for (const auto& Case : Cases) {
        const auto Converter = THtDocumentConverter::GetConverter(QString::fromLatin1(Case.FileType));
        ASSERT_NE(Converter, nullptr) << Case.FileType;
        QBuffer Input;
        Input.setData(Case.Bytes);
        Input.open(QIODevice::ReadOnly);
        EXPECT_TRUE(THtDocumentConverter::StreamtoHTML(Input, QString::fromLatin1(Case.FileType)).contains(Case.Html))
            << Case.FileType;
    }
    for (const char* FileType : {"PCT", "CHM", "CHML"})
        EXPECT_NE(THtDocumentConverter::GetConverter(QString::fromLatin1(FileType)), nullptr) << FileType;
    THtDocumentConverter::UnRegisterPictova();
}

// The DOCX converter answers with its reader and renders its body through
// the element tree that start-up registers.
TEST(ConverterRegistry, StartUpRegistersTheDocxReaderAndItsElementTree)
{
    RestartReaderUnit();
    InitHtUtilities();
    const auto Converter = THtDocumentConverter::GetConverter(QStringLiteral("DOCX"));
    ASSERT_NE(Converter, nullptr);
    EXPECT_STREQ(static_cast<const THtOfficeDocumentClass*>(Converter->DocumentClass())->ClassName, "TDOCXDocument");
    EXPECT_EQ(DOCXElementClasses().Count(), 58);
    THtDocumentConverter::RegisterPictova(std::make_shared<THtImageConverter>());
    QBuffer Input;
    Input.setData(MakeZipBytes(
        {{"word/document.xml", "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
                               "<w:body><w:p><w:r><w:t>x&lt;y</w:t></w:r></w:p></w:body></w:document>"}}));
    Input.open(QIODevice::ReadOnly);
    EXPECT_TRUE(THtDocumentConverter::StreamtoHTML(Input, QStringLiteral("DOCX"))
                    .contains(QStringLiteral("<div class=\"docpara \">x&lt;y</div>")));
    THtDocumentConverter::UnRegisterPictova();
}

TEST(ConverterRegistry, StartUpRunsOnce)
{
    RestartReaderUnit();
    std::mutex* Lock = PresetShapeLock();
    const int Count = THtDocumentConverter::ConverterCount();
    InitDocumentReaderUnit();
    EXPECT_EQ(PresetShapeLock(), Lock);
    EXPECT_EQ(THtDocumentConverter::ConverterCount(), Count);
}

TEST(ConverterRegistry, StartUpReadsTheDefaultPassword)
{
    QTemporaryDir Folder;
    WriteTestFile(Folder.filePath("axPressbench.ini"), "[Office]\nDefaultPassword=\"company secret\"\n");
    {
        TScopedAppPath AppPath(Folder.path());
        RestartReaderUnit();
    }
    EXPECT_EQ(OfficeDefaultPassword(), QStringLiteral("company secret"));
    SetOfficeDefaultPassword(PublishedDefaultPassword());
    RestartReaderUnit();  // without the setting the published password stays
    EXPECT_EQ(OfficeDefaultPassword(), PublishedDefaultPassword());
}

// After start-up the "DOC" converter is the binary Word reader, and its
// text conversion works without an image converter.
TEST(ConverterRegistry, StartUpRegistersTheWordReader)
{
    RestartReaderUnit();
    const auto Converter = THtDocumentConverter::GetConverter(QStringLiteral("DOC"));
    ASSERT_NE(Converter, nullptr);
    EXPECT_STREQ(static_cast<const THtOfficeDocumentClass*>(Converter->DocumentClass())->ClassName, "TWordDocument");
    QByteArray Word2(0x80, '\0');
    Word2[0] = char(0xDB);
    Word2[1] = char(0xA5);
    Word2[24] = char(0x80);
    Word2[28] = char(0x85);
    QBuffer Input;
    Input.setData(Word2 + "Hello");
    Input.open(QIODevice::ReadOnly);
    EXPECT_EQ(Converter->StreamtoText(Input, nullptr, nullptr), QStringLiteral("Hello "));
}
