/*
 * Tests the base classes of the document readers through TTestReader, a small reader from the test
 * support that wraps its input in a paragraph. The path runs from loading (bytes, string, stream,
 * file) to the results: HTML, plain text, images, PNG and saved files. Other tests cover embedded
 * OLE objects, compound containers, page headers and the preset shape library. The image
 * converter, the hooks and the locks are global, so tests that set them rely on the fixture or on
 * their own cleanup to put them back.
 */
#include "pressbench/office/base/cdf_container.h"
#include "pressbench/office/base/converter_registry.h"
#include "pressbench/office/base/office_document.h"
#include "pressbench/office/base/office_hooks.h"
#include "pressbench/office/base/preset_shapes.h"

#include "common/cfb_builder.h"
#include "common/test_files.h"
#include "encrypted_package_builder.h"
#include "office_test_support.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

using ::testing::_;
using ::testing::Return;

namespace {

// Returns the address of the caller's buffer, which must outlive its use. QBuffer ignores setData
// while it is open, so each new input needs a fresh buffer.
QBuffer* OpenBuffer(QBuffer& Buffer, const QByteArray& Bytes)
{
    Buffer.setData(Bytes);
    Buffer.open(QIODevice::ReadOnly);
    return &Buffer;
}

// Each test starts without an image converter and has to install one if it loads from a stream or
// file. The hooks are cleared afterwards because a test may set lambdas that refer to its own
// local variables.
class OfficeDocument : public ::testing::Test
{
protected:
    void SetUp() override { THtDocumentConverter::UnRegisterPictova(); }
    void TearDown() override
    {
        THtDocumentConverter::UnRegisterPictova();
        OfficeHooks() = {};
    }
    // The registry and the test share the object, so the test can still set expectations on it
    // after registering.
    std::shared_ptr<TMockImageConverter> InstallConverter()
    {
        auto Converter = std::make_shared<TMockImageConverter>();
        THtDocumentConverter::RegisterPictova(Converter);
        return Converter;
    }
};

using encrypted_package::U32;

// An OLE object whose presentation stream holds Data in Format.
QByteArray OleObject(quint32 Format, quint32 TargetDeviceSize, const QByteArray& Data)
{
    // Format and device size, then the device data if any, 16 bytes, width 100, height 50, the
    // data length and the data. With a device size of 12 and 8 bytes of data this makes 8 + 12 +
    // 16 + 12 + 8 = 56 bytes.
    QByteArray Pres = U32(Format) + U32(TargetDeviceSize);
    if (TargetDeviceSize > 4)
        Pres += QByteArray(int(TargetDeviceSize), 't');
    Pres += QByteArray(16, 'a') + U32(100) + U32(50) + U32(quint32(Data.size())) + Data;
    TCfbBuilder B;
    B.Stream("\x01Ole", QByteArray(20, '\0')).Stream("\x02OlePres000", Pres);
    return B.Build();
}

}  // namespace

TEST_F(OfficeDocument, FullHtmlAddsStylesOnlyWhenThereAreSome)
{
    TTestReader R;
    R.LoadfromBytes("body");
    QString HTML;
    R.GetFullHTML(HTML);
    EXPECT_EQ(HTML, QStringLiteral("<p>body</p>"));
    R.Styles = QStringLiteral("p{color:red}");
    // Uses the same string again: the result must replace the old text, not be added to it.
    R.GetFullHTML(HTML);
    EXPECT_EQ(HTML, QStringLiteral("<style>p{color:red}</style><p>body</p>"));
}

TEST_F(OfficeDocument, GetTextRestoresTheSettings)
{
    TTestReader R;
    R.LoadfromBytes("plain <b>text</b>");
    QString Text;
    // GetText changes the image settings for its own run, so they are checked afterwards.
    R.GetText(Text, nullptr);
    EXPECT_EQ(Text, QStringLiteral("plain text"));
    EXPECT_FALSE(R.ImagesWhileReading);
    EXPECT_TRUE(R.ImagesEnabled);

    // Set to a value other than the default, so that a reset to defaults would not pass for a
    // restore. FailHTML makes the reader throw, which tests the restore on the error path as well.
    R.EmbedImages = false;
    R.FailHTML = true;
    EXPECT_THROW(R.GetText(Text, nullptr), EHtOfficeFileCorrupted);
    EXPECT_TRUE(R.ImagesEnabled);
    EXPECT_FALSE(R.EmbedImages);
    EXPECT_TRUE(R.EmbedFonts);
}

TEST_F(OfficeDocument, PageSizeCss)
{
    // A4 at 96 pixels per inch; letter below is 8.5 by 11 inches, 816 by 1056. The order of width
    // and height gives the orientation, and sizes that match no known paper are written in pixels.
    EXPECT_EQ(PageSizeCSS(794, 1123), QStringLiteral("A4 portrait"));
    EXPECT_EQ(PageSizeCSS(1123, 794), QStringLiteral("A4 landscape"));
    EXPECT_EQ(PageSizeCSS(796, 1121), QStringLiteral("A4 portrait"));  // within 2 pixels
    EXPECT_EQ(PageSizeCSS(816, 1056), QStringLiteral("letter portrait"));
    EXPECT_EQ(PageSizeCSS(500, 500), QStringLiteral("500px 500px"));
}

TEST_F(OfficeDocument, LoadFromStringKeepsEveryCharacter)
{
    TTestReader Wide;
    Wide.LoadfromString(QString::fromUtf8("€ 中"));
    // One character has no place in Windows-1252, so the whole string is sent as UTF-8 with a byte
    // order mark.
    EXPECT_EQ(Wide.Input, QByteArray("\xEF\xBB\xBF") + QString::fromUtf8("€ 中").toUtf8());
    EXPECT_EQ(Wide.HTML.AsString(), QString::fromUtf8("<p>€ 中</p>"));
    TTestReader Narrow;
    Narrow.LoadfromString(QString::fromUtf8("€ é"));
    // Here all characters exist in Windows-1252 and take one byte each: the euro sign is 0x80 and
    // é is 0xE9, which gives the stream size of 3.
    EXPECT_EQ(Narrow.Input, QByteArray("\x80 \xE9"));
    EXPECT_EQ(Narrow.StreamSize, 3);
}

TEST_F(OfficeDocument, StreamLoadingNeedsAnImageConverter)
{
    TTestReader R;
    QBuffer Buffer;
    try {
        R.LoadfromStream(OpenBuffer(Buffer, "x"));
        FAIL() << "loaded without an image converter";
    } catch (const EHtOfficeException& E) {
        EXPECT_TRUE(E.Message().contains(QStringLiteral("image converter"))) << E.what();
    }
    // Text-only mode switches off images and linked fonts, and with them the need for an image
    // converter.
    R.SetTextOnly(true);
    EXPECT_FALSE(R.ImagesEnabled);
    EXPECT_FALSE(R.EmbedLinkedFonts);
    // The buffer is not rewound, so the refused load above must not have read from it.
    R.LoadfromStream(&Buffer);
    EXPECT_EQ(R.Input, QByteArray("x"));
    // True for a stream that the caller supplied; after LoadfromFile it is false.
    EXPECT_TRUE(R.ExternalStream);
}

TEST_F(OfficeDocument, MisuseOfTheBase)
{
    // With a converter in place, the null stream is the only thing left to complain about.
    InstallConverter();
    TTestReader R;
    try {
        R.LoadfromStream(nullptr);
        FAIL();
    } catch (const EHtOfficeException& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("Input stream is null"));
    }
    try {
        R.GetPart(0);
        FAIL();
    } catch (const EHtOfficeException& E) {
        // The message carries the name of the actual reader class, not that of the base.
        EXPECT_EQ(E.Message(), QStringLiteral("TTestReader do not support parts"));
    }
    EXPECT_THROW(R.LoadfromFile("/nonexistent/file.doc"), EFOpenError);
    // An object without an owner has no document to return, while a document returns itself.
    TOfficeObject Plain;
    EXPECT_THROW(Plain.Document(), EHtOfficeException);
    EXPECT_EQ(R.Document(), &R);
}

TEST_F(OfficeDocument, FileAndClassOperations)
{
    InstallConverter();
    QTemporaryDir Dir;
    WriteTestFile(Dir.filePath("in.txt"), "from file");
    TTestReader R;
    R.LoadfromFile(Dir.filePath("in.txt"));
    EXPECT_EQ(R.ShortName, QStringLiteral("in.txt"));
    EXPECT_FALSE(R.ExternalStream);
    EXPECT_EQ(TTestReader::StaticClass().FiletoHTML(Dir.filePath("in.txt"), nullptr),
              QStringLiteral("<p>from file</p>"));
    EXPECT_EQ(TTestReader::StaticClass().StringtoHTML(QString::fromUtf8("€ 中"), nullptr),
              QString::fromUtf8("<p>€ 中</p>"));
    EXPECT_EQ(TTestReader::StaticClass().BytestoHTML("bytes", nullptr), QStringLiteral("<p>bytes</p>"));
    QBuffer Buffer;
    EXPECT_EQ(TTestReader::StaticClass().StreamtoText(*OpenBuffer(Buffer, "some <i>text</i>"), nullptr, nullptr),
              QStringLiteral("some text"));

    // The content is set by hand, so this part checks saving alone.
    R.HTML.Clear();
    R.HTML.Add(QStringLiteral("<p>é</p>"));
    R.Styles = QStringLiteral("p{}");
    R.SavetoFile(Dir.filePath("out.html"));
    const QByteArray Saved = ReadTestFile(Dir.filePath("out.html"));
    const QString Expected = QStringLiteral("<style>p{}</style><p>é</p>");
    // The file holds the UTF-16 code units in the byte order of the host, two bytes each, with no
    // byte order mark.
    EXPECT_EQ(Saved, QByteArray(reinterpret_cast<const char*>(Expected.utf16()), Expected.size() * 2));
}

TEST_F(OfficeDocument, ImageBytesByIndex)
{
    TTestReader R;
    // Starts filled, so the test sees that a name that is no number and an index without an image
    // both clear the result.
    QByteArray Bytes = "old";
    R.GetImageBytes("abc", Bytes);
    EXPECT_TRUE(Bytes.isEmpty());
    R.GetImageBytes("7", Bytes);
    EXPECT_TRUE(Bytes.isEmpty());
    R.GetImageBytes("0", Bytes);
    EXPECT_EQ(Bytes, QByteArray("picture"));
}

TEST_F(OfficeDocument, ToPng)
{
    TTestReader R;
    R.LoadfromBytes("page");
    // Starts filled to show that a failed conversion leaves the caller's data alone.
    QByteArray Data = "kept";
    EXPECT_FALSE(R.ToPNG(Data, 100, 100));
    EXPECT_EQ(Data, QByteArray("kept"));

    auto Converter = InstallConverter();
    // The reader passes itself, its HTML and the size. The mock asks the image callback for image
    // 0 and returns those bytes as the PNG, so "picture" in the result proves that the callback
    // leads back to the reader.
    EXPECT_CALL(*Converter, HTMLtoPNG(&R, QString("<p>page</p>"), 100, 80, 0, 0, _, _, true))
        .WillOnce([](void*, const QString&, qint32, qint32, qint32, qint32, const THtGetImageData& OnImage,
                     QByteArray& Res, bool) {
            Res = OnImage(QStringLiteral("0"));
            return true;
        });
    EXPECT_TRUE(R.ToPNG(Data, 100, 80));
    EXPECT_EQ(Data, QByteArray("picture"));
}

TEST_F(OfficeDocument, ReadEmbeddedOle)
{
    QByteArray Seen;
    QRectF SeenRect;
    int Calls = 0;
    // Records what arrives, and Calls counts metafiles only. The lambda refers to local variables,
    // so the hook must not be called after this test.
    OfficeHooks().MetafileToHTML = [&](const QByteArray& Bytes, const QRectF& Rect, const QString& Name, bool) {
        Seen = Bytes;
        SeenRect = Rect;
        ++Calls;
        return QStringLiteral("<svg>") + Name + QStringLiteral("</svg>");
    };
    OfficeHooks().PictBytesToHTML = [&](const QByteArray& Bytes, const QRectF&, const QString&, bool) {
        Seen = Bytes;
        return QStringLiteral("<pict/>");
    };
    TTestReader R;
    QBuffer Buffer;
    QString HTML;
    // A target-device size of 4 is not skipped: the aspect block follows.
    R.ReadEmbeddedOle(*OpenBuffer(Buffer, OleObject(3, 4, "EMFDATA")), 200, 100, "obj", HTML);
    EXPECT_EQ(HTML, QStringLiteral("<svg>obj</svg>"));
    EXPECT_EQ(Seen, QByteArray("EMFDATA"));
    // The rectangle comes from the size passed in, not from the 100 by 50 stored in the stream.
    EXPECT_EQ(SeenRect, QRectF(0, 0, 200, 100));

    QBuffer Skipped;
    R.ReadEmbeddedOle(*OpenBuffer(Skipped, OleObject(14, 12, "ENHANCED")), 10, 10, "", HTML);
    // Format 14 goes to the metafile hook just like 3. The 12 device bytes must be skipped, or the
    // length would be read from the wrong place.
    EXPECT_EQ(Seen, QByteArray("ENHANCED"));

    QBuffer Pict;
    R.ReadEmbeddedOle(*OpenBuffer(Pict, OleObject(0x50494354, 0, "PICTDATA")), 10, 10, "", HTML);
    EXPECT_EQ(HTML, QStringLiteral("<pict/>"));
    EXPECT_EQ(Seen, QByteArray("PICTDATA"));

    QBuffer Other;
    R.ReadEmbeddedOle(*OpenBuffer(Other, OleObject(2, 0, "BITMAP")), 10, 10, "", HTML);
    // Format 2 has no hook, and the text left from the previous call must be cleared.
    EXPECT_TRUE(HTML.isEmpty());

    // Unset hooks render nothing.
    OfficeHooks() = {};
    QBuffer Unhooked;
    R.ReadEmbeddedOle(*OpenBuffer(Unhooked, OleObject(3, 4, "EMFDATA")), 10, 10, "", HTML);
    EXPECT_TRUE(HTML.isEmpty());
    // The two metafiles read while the hook was set; the read after the reset adds nothing.
    EXPECT_EQ(Calls, 2);

    TCfbBuilder NoPres;
    NoPres.Stream("\x01Ole", "x");
    QBuffer Plain;
    R.ReadEmbeddedOle(*OpenBuffer(Plain, NoPres.Build()), 10, 10, "", HTML);
    EXPECT_TRUE(HTML.isEmpty());
}

namespace {

// The smallest concrete binary reader. It adds nothing to the loading, so the container test runs
// the code of the base class.
class TBinaryReader : public THtOfficeBinaryDocument
{
    HT_OFFICE_DOCUMENT_CLASS(TBinaryReader)

public:
    static constexpr bool TextOnlySupport = false;
};

}  // namespace

TEST_F(OfficeDocument, BinaryDocumentsOpenTheirContainer)
{
    TCfbBuilder B;
    B.Stream("WordDocument", "main stream");
    TBinaryReader R;
    R.LoadfromBytes(B.Build());
    ASSERT_NE(R.Container, nullptr);
    EXPECT_EQ(R.Container->GetStreamByName("WordDocument"), QByteArray("main stream"));
    TBinaryReader Damaged;
    // Longer than a 512-byte compound file header, so it is refused for its content and not for
    // being too short.
    EXPECT_THROW(Damaged.LoadfromBytes(QByteArray(600, 'x')), EHtOfficeFileCorrupted);
}

TEST_F(OfficeDocument, HeaderFooterSelectors)
{
    TTestReader Owner;
    THtHeaderFooterList List;
    // The list takes ownership and returns a base pointer; the cast is valid because the object
    // was created right here. Owner is declared before List and therefore outlives the items that
    // point to it.
    auto* Item = static_cast<TWordPageHeaderFooter*>(List.Add(std::make_unique<TWordPageHeaderFooter>(&Owner)));
    Item->Selector = QStringLiteral("page:section2;");
    const struct
    {
        quint8 Kind;
        const char16_t* Css;
    } Cases[] = {{2, u"page:1;"}, {3, u"page:even;"}, {4, u"page:odd;"}, {1, u""}};
    // Section still has its default value here, so Kind alone chooses the selector.
    for (const auto& C : Cases) {
        Item->Kind = C.Kind;
        EXPECT_EQ(HeaderFooterSlotCSS(*Item), QString::fromUtf16(C.Css));
    }
    // Kind is still 1 from the last case, which gave an empty string. With Section set, the item's
    // own selector is used instead.
    Item->Section = 1;
    EXPECT_EQ(HeaderFooterSlotCSS(*Item), QStringLiteral("page:section2;"));
    Item->HTML = QStringLiteral("<div/>");
    QString HTML;
    List.GetItem(0)->GetHTML(HTML);
    EXPECT_EQ(HTML, QStringLiteral("<div/>"));
}

TEST_F(OfficeDocument, PresetShapeLibrary)
{
    // The library cannot be had without the locks, so they are removed first to see the error and
    // then created.
    FreeOfficeLocks();
    EXPECT_THROW(OOShapeLibrary(), EHtOfficeException);
    CreateOfficeLocks();
    TOOShapeLibrary& Library = OOShapeLibrary();
    // Each call returns the same library object.
    EXPECT_EQ(&Library, &OOShapeLibrary());
    const THtXMLNode* Rect = Library.FindShape("rect");
    ASSERT_NE(Rect, nullptr);
    EXPECT_NE(Rect->NodebyName(u"pathLst"), nullptr);
    EXPECT_NE(Library.FindShape("accentBorderCallout1"), nullptr);
    EXPECT_EQ(Library.FindShape("noSuchShape"), nullptr);
    FreeOfficeLocks();
}
