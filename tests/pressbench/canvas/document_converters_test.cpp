/*
 * Checks how conversions are routed to registered converters, using fakes that answer with their
 * own name, so that the returned text tells which one ran. Registration fills one static registry,
 * which the fixture empties around each test because it would otherwise carry over to the next.
 * For a file, a known extension decides first; otherwise a qualifier looks at the content, and
 * only HTML conversion then falls back to the extension's own converter. Streams use the format
 * given by the caller or, without one, the qualifier's answer. The call logs and counters show
 * which of these steps took place.
 */
#include "pressbench/canvas/document_converters.h"

#include "platform/core/errors.h"

#include "pressbench/canvas/bitmap_data.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Answers its name from every conversion and remembers what it was asked.
class TFakeConverter : public IHtDocumentConverter
{
public:
    // A null class stands for a converter without a reader class, which UnRegisterConverter cannot
    // find by class.
    explicit TFakeConverter(QString AName, THtDocumentClass AClass = nullptr) : Name(std::move(AName)), Class(AClass) {}
    QString FiletoHTML(const QString& FileName, const THtPasswordEvent&) override
    {
        // The prefix tells the entry points apart in one log, and the name shows that the path was
        // passed on unchanged.
        Calls << QStringLiteral("file:") + FileName;
        return Name;
    }
    QString StreamtoHTML(QIODevice&, const THtPasswordEvent&) override
    {
        Calls << QStringLiteral("stream");
        return Name;
    }
    QString StreamtoText(QIODevice& Stream, const THtTextCallback&, const THtPasswordEvent&) override
    {
        // Reading the stream here proves that it arrives open and positioned at its content.
        Calls << QStringLiteral("text:") + QString::fromLatin1(Stream.readAll());
        return Name;
    }
    THtDocumentClass DocumentClass() const override { return Class; }

    QString Name;
    THtDocumentClass Class;
    QStringList Calls;
};

class TFakeQualifier : public IHtDocumentFormatQualifier
{
public:
    explicit TFakeQualifier(QString AAnswer) : Answer(std::move(AAnswer)) {}
    QString GetStreamFormat(QIODevice&) override
    {
        // Counted before the throw, so a failing query is counted too.
        ++Calls;
        // The answer "!" selects a failure instead of a format name, which tests how callers deal
        // with a throwing qualifier.
        if (Answer == QLatin1String("!"))
            throw Exception(QStringLiteral("qualifier failed"));
        return Answer;
    }
    // Tests change this through their shared pointer, after registration, to alter the next
    // answer.
    QString Answer;
    int Calls = 0;
};

// The two decoders exist to be told apart by address; the tests look them up and never run them.
bool DecodeA(const QByteArray&, QByteArray& Output)
{
    Output = "A";
    return true;
}

bool DecodeB(const QByteArray&, QByteArray& Output)
{
    Output = "B";
    return true;
}

// No expectations are set on this mock: it only has to be a complete object whose identity can be
// compared.
class TMockImageConverter : public IHtImageConverter
{
public:
    MOCK_METHOD(QString, EMFtoSVG, (void*, QByteArray&, qint32, qint32, const QString&, bool), (override));
    MOCK_METHOD(void, MakeTransparent, (void*, QByteArray&, QString&, quint32), (override));
    MOCK_METHOD(bool, DecodeJPEG, (const QByteArray&, THtBitmapData&), (override));
    MOCK_METHOD(bool, DecodeJPEG2000, (QByteArray&), (override));
    MOCK_METHOD(bool, DecodePNG, (const QByteArray&, THtBitmapData&), (override));
    MOCK_METHOD(bool, DecodeGIF, (const QByteArray&, THtBitmapData&), (override));
    MOCK_METHOD(bool, EncodePNG, (const THtBitmapData&, QByteArray&), (override));
    MOCK_METHOD(bool, EncodeJPEG, (const THtBitmapData&, QByteArray&), (override));
    MOCK_METHOD(bool, HTMLtoPNG,
                (void*, const QString&, qint32, qint32, qint32, qint32, const THtGetImageData&, QByteArray&, bool),
                (override));
    MOCK_METHOD(QString, WMZtoSVG, (void*, QByteArray&, qint32, qint32, const QString&), (override));
    MOCK_METHOD(QByteArray, SVGtoEMF, (void*, const QString&, qint32&, qint32&), (override));
    MOCK_METHOD(QString, HTMLtoSVG, (const QString&, const QString&, qint32, qint32, bool), (override));
    MOCK_METHOD(bool, DecodeTiff, (QIODevice&, TBytesArray&), (override));
    MOCK_METHOD(QByteArray, FileIcon, (const QString&, qint32), (override));
};

int ReaderClassTag = 0;  // its address identifies a reader class

}  // namespace

class DocumentConverters : public ::testing::Test
{
protected:
    // Cleared before the test as well as after, so that registrations made elsewhere in the
    // process cannot affect the counts and lookups.
    void SetUp() override { THtDocumentConverter::Finalize(); }
    void TearDown() override { THtDocumentConverter::Finalize(); }

    // Derives the other fields from the type: DOCX gives the pattern "*.docx" and the name "DOCX
    // name". The converter is returned so that the test can read its call log while the registry
    // holds it too.
    std::shared_ptr<TFakeConverter> Register(const QString& Type, THtDocumentClass Class = nullptr)
    {
        auto C = std::make_shared<TFakeConverter>(Type, Class);
        THtDocumentConverter::RegisterConverter(Type, QStringLiteral("*.") + Type.toLower(),
                                                Type + QStringLiteral(" name"), C);
        return C;
    }
    std::shared_ptr<TFakeQualifier> Qualify(const QString& Answer)
    {
        auto Q = std::make_shared<TFakeQualifier>(Answer);
        THtDocumentConverter::RegisterFormatQualifier(Q);
        return Q;
    }
    // The file is flushed and closed when F goes out of scope on return, so the caller can open
    // the path at once.
    QString MakeFile(const QString& Name, const QByteArray& Content)
    {
        const QString Path = Dir.filePath(Name);
        QFile F(Path);
        EXPECT_TRUE(F.open(QIODevice::WriteOnly));
        F.write(Content);
        return Path;
    }

    // Removes the directory with its files when the fixture is destroyed.
    QTemporaryDir Dir;
};

TEST_F(DocumentConverters, LookupIgnoresLeadingDotAndCase)
{
    const auto Docx = Register(QStringLiteral("DOCX"));
    EXPECT_EQ(THtDocumentConverter::GetConverter(QStringLiteral(".docx")), Docx);
    EXPECT_EQ(THtDocumentConverter::GetConverter(QStringLiteral("DOCX")), Docx);
    // An empty type finds nothing, and neither does "doc", which is only the beginning of a
    // registered key.
    EXPECT_EQ(THtDocumentConverter::GetConverter(QString()), nullptr);
    EXPECT_EQ(THtDocumentConverter::GetConverter(QStringLiteral("doc")), nullptr);
}

TEST_F(DocumentConverters, EmptyRegistryAnswersNothing)
{
    EXPECT_EQ(THtDocumentConverter::ConverterCount(), 0);
    EXPECT_EQ(THtDocumentConverter::GetConverter(QStringLiteral("PDF")), nullptr);
    // An index out of range throws, while a lookup by type answers null.
    EXPECT_THROW(THtDocumentConverter::Converters(0), EListError);
    // The buffer is open but empty, and no qualifier is registered, so both calls answer an empty
    // string without throwing.
    QBuffer B;
    B.open(QIODevice::ReadOnly);
    EXPECT_EQ(THtDocumentConverter::GetStreamFormat(B), QString());
    EXPECT_EQ(THtDocumentConverter::StreamtoText(B, nullptr), QString());
}

TEST_F(DocumentConverters, ReRegisteringReplacesOnlyTheConverter)
{
    THtDocumentConverter::RegisterConverter(QStringLiteral("PDF"), QStringLiteral("*.pdf"), QStringLiteral("PDF"),
                                            std::make_shared<TFakeConverter>(QStringLiteral("old")));
    const auto Newer = std::make_shared<TFakeConverter>(QStringLiteral("new"));
    // The type PDF is already known: the second registration swaps the converter, and its pattern
    // "*.x" and name "Other" are discarded.
    THtDocumentConverter::RegisterConverter(QStringLiteral("PDF"), QStringLiteral("*.x"), QStringLiteral("Other"),
                                            Newer);
    ASSERT_EQ(THtDocumentConverter::ConverterCount(), 1);
    const THtDocumentConverterRec& Rec = THtDocumentConverter::Converters(0);
    EXPECT_EQ(Rec.Converter, Newer);
    EXPECT_EQ(Rec.FileExt, QStringLiteral("*.pdf"));
    EXPECT_EQ(Rec.Name, QStringLiteral("PDF"));
    // With one entry, index 1 is the first that is out of range.
    EXPECT_THROW(THtDocumentConverter::Converters(1), EListError);
}

// Registration compares keys exactly, so Pdf and PDF are two entries. Lookup ignores case and
// takes the earliest match, which leaves the second entry out of reach by type.
TEST_F(DocumentConverters, KeysDifferingInCaseMakeTwoEntriesAndTheFirstWins)
{
    const auto First = Register(QStringLiteral("Pdf"));
    Register(QStringLiteral("PDF"));
    EXPECT_EQ(THtDocumentConverter::ConverterCount(), 2);
    EXPECT_EQ(THtDocumentConverter::GetConverter(QStringLiteral("pdf")), First);
}

TEST_F(DocumentConverters, UnRegisterRemovesTheFirstEntryOfTheClass)
{
    Register(QStringLiteral("DOC"));
    Register(QStringLiteral("RTF"), &ReaderClassTag);
    Register(QStringLiteral("TXT"), &ReaderClassTag);
    // Two entries share this class and only RTF, the earlier one, goes. DOC has a null class and
    // does not match, so TXT moves up to index 1.
    THtDocumentConverter::UnRegisterConverter(&ReaderClassTag);
    ASSERT_EQ(THtDocumentConverter::ConverterCount(), 2);
    EXPECT_EQ(THtDocumentConverter::Converters(1).FileType, QStringLiteral("TXT"));
}

TEST_F(DocumentConverters, HtmExtensionUsesTheHtmlConverterWithoutReadingTheFile)
{
    const auto Html = Register(QStringLiteral("HTML"));
    const auto Q = Qualify(QStringLiteral("DOCX"));
    // The file does not exist, so a result is possible only if the extension alone decides and the
    // path is handed over unopened.
    EXPECT_EQ(THtDocumentConverter::FiletoHTML(QStringLiteral("/nowhere/page.HtM")), QStringLiteral("HTML"));
    EXPECT_EQ(Q->Calls, 0);
    EXPECT_EQ(Html->Calls, QStringList{QStringLiteral("file:/nowhere/page.HtM")});
}

TEST_F(DocumentConverters, UnknownExtensionAsksTheQualifierThenFallsBackToTheExtension)
{
    Register(QStringLiteral("XYZ"));
    const auto Docx = Register(QStringLiteral("DOCX"));
    // An empty answer means that the format was not recognised.
    const auto Q = Qualify(QString());
    const QString Path = MakeFile(QStringLiteral("data.xyz"), "content");
    // XYZ has a converter, yet the content is examined first, as the count below shows; the
    // extension serves only after the qualifier has found nothing.
    EXPECT_EQ(THtDocumentConverter::FiletoHTML(Path), QStringLiteral("XYZ"));
    EXPECT_EQ(Q->Calls, 1);
    Q->Answer = QStringLiteral("DOCX");
    // A recognised format wins over the extension, even though a converter for XYZ is registered.
    EXPECT_EQ(THtDocumentConverter::FiletoHTML(Path), QStringLiteral("DOCX"));
    EXPECT_EQ(Docx->Calls.size(), 1);
}

TEST_F(DocumentConverters, MarkdownIsAShortcutForHtmlOnly)
{
    Register(QStringLiteral("MD"));
    const auto Q = Qualify(QString());
    const QString Path = MakeFile(QStringLiteral("notes.md"), "# title");
    // For HTML the extension md leads straight to the converter, so the qualifier is not asked.
    EXPECT_EQ(THtDocumentConverter::FiletoHTML(Path), QStringLiteral("MD"));
    EXPECT_EQ(Q->Calls, 0);
    // No fallback to the extension for text.
    EXPECT_EQ(THtDocumentConverter::FiletoText(Path, nullptr), QString());
    EXPECT_EQ(Q->Calls, 1);
}

TEST_F(DocumentConverters, FiletoTextHandsTheOpenFileToTheConverter)
{
    const auto Pdf = Register(QStringLiteral("PDF"));
    // This qualifier throws when asked, so success below also shows that the extension pdf was
    // enough.
    const auto Q = Qualify(QStringLiteral("!"));
    const QString Path = MakeFile(QStringLiteral("doc.pdf"), "%PDF-1.4");
    EXPECT_EQ(THtDocumentConverter::FiletoText(Path, nullptr), QStringLiteral("PDF"));
    EXPECT_EQ(Pdf->Calls, QStringList{QStringLiteral("text:%PDF-1.4")});
    EXPECT_EQ(Q->Calls, 0);
}

TEST_F(DocumentConverters, GetFileFormatSwallowsFailures)
{
    Qualify(QStringLiteral("!"));
    // The qualifier's exception does not reach the caller; it turns into an empty format.
    EXPECT_EQ(THtDocumentConverter::GetFileFormat(MakeFile(QStringLiteral("a.bin"), "x")), QString());
    Qualify(QStringLiteral("RTF"));
    // A missing file gives the same empty answer, although this qualifier would say RTF for any
    // stream.
    EXPECT_EQ(THtDocumentConverter::GetFileFormat(Dir.filePath(QStringLiteral("missing.bin"))), QString());
    EXPECT_EQ(THtDocumentConverter::GetFileFormat(MakeFile(QStringLiteral("b.bin"), "x")), QStringLiteral("RTF"));
}

TEST_F(DocumentConverters, StreamConversionsTakeTheGivenOrDetectedFormat)
{
    const auto Rtf = Register(QStringLiteral("RTF"));
    QBuffer B;
    B.setData("{\\rtf1}");
    B.open(QIODevice::ReadOnly);
    // The given format is matched without regard to case, like a lookup.
    EXPECT_EQ(THtDocumentConverter::StreamtoHTML(B, QStringLiteral("rtf")), QStringLiteral("RTF"));
    // With neither a format nor a qualifier there is nothing to choose by, so no converter is
    // called.
    EXPECT_EQ(THtDocumentConverter::StreamtoHTML(B, QString()), QString());
    Qualify(QStringLiteral("RTF"));
    EXPECT_EQ(THtDocumentConverter::StreamtoHTML(B, QString()), QStringLiteral("RTF"));
    EXPECT_EQ(THtDocumentConverter::StreamtoText(B, nullptr), QStringLiteral("RTF"));
    // Three of the four conversions reached the converter; the one without a known format did not.
    EXPECT_EQ(Rtf->Calls.size(), 3);
}

TEST_F(DocumentConverters, DecodersAreKeyedUpperCase)
{
    EXPECT_EQ(THtDocumentConverter::GetDecoder(QStringLiteral("WEBP")), nullptr);
    THtDocumentConverter::RegisterDecoder(QStringLiteral("WebP"), &DecodeA);
    EXPECT_EQ(THtDocumentConverter::GetDecoder(QStringLiteral("webp")), &DecodeA);
    // Decoder keys are brought to upper case on registration, so this replaces the entry made as
    // "WebP". Converter keys differ here: they keep their case and would make two entries.
    THtDocumentConverter::RegisterDecoder(QStringLiteral("WEBP"), &DecodeB);
    EXPECT_EQ(THtDocumentConverter::GetDecoder(QStringLiteral("WebP")), &DecodeB);
    EXPECT_EQ(THtDocumentConverter::GetDecoder(QStringLiteral("JPX")), nullptr);
}

// The slot holds one converter. It is null at first, gives back the very object registered, and is
// null again after UnRegisterPictova.
TEST_F(DocumentConverters, PictovaSlot)
{
    EXPECT_EQ(THtDocumentConverter::Pictova(), nullptr);
    const auto Converter = std::make_shared<TMockImageConverter>();
    THtDocumentConverter::RegisterPictova(Converter);
    EXPECT_EQ(THtDocumentConverter::Pictova(), Converter);
    THtDocumentConverter::UnRegisterPictova();
    EXPECT_EQ(THtDocumentConverter::Pictova(), nullptr);
}
