#include "pressbench/app/reader_startup.h"

#include "pressbench/canvas/document_converters.h"
#include "pressbench/office/base/converter_registry.h"
#include "pressbench/office/base/office_settings.h"

#include "common/scoped_app_path.h"
#include "common/test_files.h"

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
