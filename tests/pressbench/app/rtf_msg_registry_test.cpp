#include "pressbench/app/reader_startup.h"

#include "pressbench/canvas/document_converters.h"
#include "pressbench/dom/ht_startup.h"
#include "pressbench/svg/image_converter.h"
#include "pressbench/textformats/rtf/rtf_document.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

class RtfMsgRegistry : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitHtUtilities();
        THtDocumentConverter::Finalize();
        DoneDocumentReaderUnit();
        InitDocumentReaderUnit();
        THtDocumentConverter::RegisterPictova(std::make_shared<THtImageConverter>());
    }
    void TearDown() override { THtDocumentConverter::UnRegisterPictova(); }
};

TEST_F(RtfMsgRegistry, RtfConverterConvertsADocument)
{
    const auto Converter = THtDocumentConverter::GetConverter(QStringLiteral("RTF"));
    ASSERT_TRUE(Converter);
    EXPECT_EQ(Converter->DocumentClass(), THtDocumentClass(&TRTFDocument::StaticClass()));
    for (int i = 0; i < THtDocumentConverter::ConverterCount(); ++i)
        if (THtDocumentConverter::Converters(i).FileType == u"RTF")
            EXPECT_EQ(THtDocumentConverter::Converters(i).Name, QStringLiteral("Rich Text Format"));
    QBuffer Input;
    Input.setData("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0 Hello {\\b world}\\par}");
    Input.open(QIODevice::ReadOnly);
    const QString Html = Converter->StreamtoHTML(Input, {});
    EXPECT_TRUE(Html.contains(QStringLiteral("p.MsoNormal"))) << Html.toStdString();
    EXPECT_TRUE(Html.contains(QStringLiteral("font-weight:bold;\">world</span>"))) << Html.toStdString();
    Input.seek(0);
    EXPECT_EQ(Converter->StreamtoText(Input, {}, {}).trimmed(), QStringLiteral("Hello world"));
}

}  // namespace
