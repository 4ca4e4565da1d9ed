#include "snippetry/tasks/embedded_converters.h"

#include "common/test_pdf.h"
#include "snippetry/options/custom_properties.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

struct TConversion
{
    bool Ok = false;
    QString Error;
    QByteArray Output;
};

TConversion Convert(const QString& FileName, const QByteArray& Input, int ConvertType)
{
    QByteArray InData = Input;
    QBuffer In(&InData);
    In.open(QIODevice::ReadOnly);
    TConversion Result;
    QBuffer Out(&Result.Output);
    Out.open(QIODevice::ReadWrite);
    Result.Ok = TEmbeddedConverters::Convert(FileName, In, Result.Error, ConvertType, nullptr, Out);
    return Result;
}

}  // namespace

TEST(EmbeddedConverters, CanConvertTakesTheFirstMatchingRow)
{
    const struct
    {
        const char* Name;
        TMailConvertType Type;
        bool Expected;
    } Cases[] = {
        {"report.DOCX", mctPDF, true}, {"data.csv", mctEMF, true},  // row 2, not row 4
        {"chart.xls", mctEMF, false},  {"chart.xls", mctPDF, true}, {"scan.pdf", mctEMF, true},
        {"a.json", mctPDF, true},      {"a.json", mctHTML, false},  {"noext", mctPDF, false},
        {"a.unknown", mctPDF, false},  {"a.slk", mctTXT, true},     {"a.mpp", mctEMF, true},
        {"a.png", mctEML, false},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(TEmbeddedConverters::CanConvert(QString::fromLatin1(Case.Name), Case.Type), Case.Expected)
            << Case.Name << ' ' << int(Case.Type);
}

TEST(EmbeddedConverters, OnlyPDFBecomesAnEMF)
{
    const TConversion Scan = Convert(QStringLiteral("scan.pdf"), OnePagePdf(), mctEMF);
    ASSERT_TRUE(Scan.Ok) << Scan.Error.toStdString();
    ASSERT_GE(Scan.Output.size(), 44);
    EXPECT_EQ(Scan.Output.mid(40, 4), " EMF");

    const TConversion Chart = Convert(QStringLiteral("chart.xls"), "xls bytes", mctEMF);
    EXPECT_FALSE(Chart.Ok);
    EXPECT_TRUE(Chart.Output.isEmpty());

    EXPECT_FALSE(Convert(QStringLiteral("report.docx"), "docx", mctPDF).Ok);
    EXPECT_FALSE(Convert(QStringLiteral("bad.pdf"), "not a pdf", mctEMF).Ok);
}

TEST(EmbeddedConverters, MessagesForMissingRowsAndEmptyContent)
{
    EXPECT_EQ(Convert(QStringLiteral("a.unknown"), "x", mctPDF).Error, QStringLiteral("File format not supported"));
    EXPECT_EQ(Convert(QStringLiteral("empty.pdf"), {}, mctPDF).Error,
              QStringLiteral("The file empty.pdf can't be processed, its original file size is 0kb."));
}

TEST(EmbeddedConverters, RowConvertersPlugIn)
{
    const TEmbeddedConverters::TConverter Saved = TEmbeddedConverters::ConvertDoc;
    TEmbeddedConverters::ConvertDoc = [](const QString&, QIODevice&, QString&, TCustomProperties*, int ConvertType,
                                         QIODevice& Out) {
        Out.write(QByteArray::number(ConvertType));
        return true;
    };
    const TConversion Csv = Convert(QStringLiteral("data.csv"), "a;b", mctPDF);
    TEmbeddedConverters::ConvertDoc = Saved;
    EXPECT_TRUE(Csv.Ok);
    EXPECT_EQ(Csv.Output, "1");

    EXPECT_FALSE(Convert(QStringLiteral("a.xml"), "<a/>", mctPDF).Ok);
    XMLConvertHandler = [](const QString&, QIODevice&, QString& Error, TCustomProperties*, int, QIODevice&) {
        Error = QStringLiteral("handled");
        return false;
    };
    EXPECT_EQ(Convert(QStringLiteral("a.xml"), "<a/>", mctPDF).Error, QStringLiteral("handled"));
    XMLConvertHandler = nullptr;
}

TEST(EmbeddedConverters, Params)
{
    const struct
    {
        int Type;
        const char* Expected;
    } Cases[] = {{mctHTML, "-c htm"},
                 {mctDOC, "-c docx"},
                 {mctTIFF, "-c TIFF"},
                 {mctEMF, "-c emf"},
                 {mctXLS, ""},
                 {mctEML, ""},
                 {-1, ""}};
    for (const auto& Case : Cases)
        EXPECT_EQ(TEmbeddedConverters::Params(nullptr, Case.Type), QString::fromLatin1(Case.Expected)) << Case.Type;
}
