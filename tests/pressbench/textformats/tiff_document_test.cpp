/*
 * Runs THtTiffImage against a mocked image converter, so no real TIFF is decoded. Tests that need
 * pages register a mock whose DecodeTiff hands out canned byte arrays, load a four-byte TIFF
 * signature, and then read the document back as HTML or page by page through GetImageBytes. The
 * converter registration is static and shared with other suites, which is why the fixture clears
 * it around every test. A mock has to be registered before the document is loaded.
 */
#include "pressbench/textformats/tiff_document.h"

#include "pressbench/office/base/office_test_support.h"

#include <QBuffer>

#include <gtest/gtest.h>

using ::testing::_;
using ::testing::DoAll;
using ::testing::Return;
using ::testing::SetArgReferee;

namespace {

const TBytesArray ThreePages = {QByteArray("page0"), QByteArray("page1"), QByteArray("page2")};

class TiffDocument : public ::testing::Test
{
protected:
    void SetUp() override { THtDocumentConverter::UnRegisterPictova(); }
    void TearDown() override { THtDocumentConverter::UnRegisterPictova(); }

    // The result can be dropped when only the default answer matters, because the registration
    // keeps the mock alive. Callers keep it to add call counts.
    std::shared_ptr<::testing::NiceMock<TMockImageConverter>> InstallConverter(bool Decodes,
                                                                               const TBytesArray& Pages = ThreePages)
    {
        auto Converter = std::make_shared<::testing::NiceMock<TMockImageConverter>>();
        // The pages are filled in even when Decodes is false, so the failing case shows that the
        // return value decides, not the array.
        ON_CALL(*Converter, DecodeTiff(_, _)).WillByDefault(DoAll(SetArgReferee<1>(Pages), Return(Decodes)));
        THtDocumentConverter::RegisterPictova(Converter);
        return Converter;
    }

    static std::unique_ptr<THtTiffImage> Load(bool Images = true, bool Embed = true)
    {
        auto Doc = std::make_unique<THtTiffImage>();
        Doc->ImagesEnabled = Images;
        Doc->EmbedImages = Embed;
        Doc->ImagePath = QStringLiteral("tiff:");
        // The length is given because the signature ends in a NUL, which a plain string
        // constructor would cut off, leaving three bytes.
        Doc->LoadfromBytes(QByteArray("II*\0", 4));
        return Doc;
    }

    static QString HtmlOf(THtTiffImage& Doc)
    {
        QString Html;
        Doc.GetHTML(Html);
        return Html;
    }
};

TEST_F(TiffDocument, EveryPageBecomesOneLinkedPicture)
{
    const auto Converter = InstallConverter(true);
    // No action is given here, so the call still falls back to the default set in
    // InstallConverter.
    EXPECT_CALL(*Converter, DecodeTiff(_, _)).Times(1);
    const auto Doc = Load(true, false);
    EXPECT_EQ(HtmlOf(*Doc), QStringLiteral("<img alt=\"\" class=\"tiffimage\" src=\"tiff:0\"/>\r\n"
                                           "<img alt=\"\" class=\"tiffimage\" src=\"tiff:1\"/>\r\n"
                                           "<img alt=\"\" class=\"tiffimage\" src=\"tiff:2\"/>\r\n"));
}

TEST_F(TiffDocument, EmbeddedPagesAreDataUris)
{
    // Two-byte pages keep the base64 short: the bytes of "p0" encode to cDA= and those of "p1" to
    // cDE=.
    InstallConverter(true, {QByteArray("p0"), QByteArray("p1")});
    const auto Doc = Load();
    EXPECT_EQ(HtmlOf(*Doc),
              QStringLiteral("<img alt=\"\" class=\"tiffimage\" src=\"data:image/png;base64,cDA=\"/>\r\n"
                             "<img alt=\"\" class=\"tiffimage\" src=\"data:image/png;base64,cDE=\"/>\r\n"));
}

// A name must be a plain decimal index of an existing page. "3" is one past the end, " 1" and "+1"
// would pass a lenient number parser, and 4294967296 is 2^32, which would wrap to page 0 in 32
// bits.
TEST_F(TiffDocument, ImageBytesAnswerOnlyPageNumbers)
{
    InstallConverter(true);
    const auto Doc = Load(true, false);
    const struct
    {
        const char* Name;
        QByteArray Bytes;
    } Cases[] = {{"0", "page0"}, {"1", "page1"}, {"2", "page2"}, {"3", {}},  {"-1", {}},
                 {"x", {}},      {"", {}},       {" 1", {}},     {"+1", {}}, {"4294967296", {}}};
    for (const auto& Case : Cases) {
        // The old content shows that a refused name empties the buffer instead of leaving it
        // alone.
        QByteArray Bytes("stale");
        Doc->GetImageBytes(QString::fromLatin1(Case.Name), Bytes);
        EXPECT_EQ(Bytes, Case.Bytes) << Case.Name;
    }
}

TEST_F(TiffDocument, NothingIsWrittenWithoutDecodedPages)
{
    {
        const auto Converter = InstallConverter(true);
        // With pictures switched off the converter must not even be asked.
        EXPECT_CALL(*Converter, DecodeTiff(_, _)).Times(0);
        EXPECT_EQ(HtmlOf(*Load(false)), QString());
    }
    {
        InstallConverter(false);
        const auto Doc = Load();
        EXPECT_EQ(HtmlOf(*Doc), QString());
        QByteArray Bytes;
        Doc->GetImageBytes(QStringLiteral("0"), Bytes);
        EXPECT_TRUE(Bytes.isEmpty());
    }
    // The third case has no converter at all; until here the failing one is still registered.
    THtDocumentConverter::UnRegisterPictova();
    EXPECT_EQ(HtmlOf(*Load()), QString());
}

TEST_F(TiffDocument, StylesCenterThePages)
{
    QString CSS;
    THtTiffImage().GetStyles(CSS);
    EXPECT_EQ(CSS,
              QStringLiteral(
                  "body {text-align: center;} .tiffimage {max-width: 95%; max-height: 95%; display: inline-block} "));
}

TEST_F(TiffDocument, ConverterHandsOutTheReader)
{
    InstallConverter(true);
    const TTiffConverterInt Converter;
    // Compares addresses, so it must be the very same class object.
    EXPECT_EQ(Converter.DocumentClass(), &THtTiffImage::StaticClass());
    QBuffer Input;
    Input.setData(QByteArray("II*\0", 4));
    Input.open(QIODevice::ReadOnly);
    const QString Html = THtTiffImage::StaticClass().StreamtoHTML(Input, {});
    EXPECT_TRUE(Html.startsWith(QStringLiteral("<style>body {text-align: center;}")));
    EXPECT_EQ(Html.count(QStringLiteral("<img ")), 3);
}

}  // namespace
