/*
 * Feeds documents with one @font-face rule through parsing and checks which font sources reach the
 * font collection, either as bytes or as a file name. The fixture puts a pass-through font service
 * in place before a document is built, and the recording collection keeps whatever the document
 * hands over during Parse. Tests read those records back together with the document's own answer
 * about the family. The signature check hangs on an environment variable shared by the whole
 * process, so it is cleared before and after each test.
 */
#include "style_test_document.h"

#include "pressbench/canvas/font_collection.h"
#include "pressbench/dom/ht_base64.h"
#include "pressbench/layout/global_services.h"
#include "pressbench/layout/web_fonts.h"

#include <QFile>
#include <QIODevice>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdlib>

namespace {

const QString DejaVuSans = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");

QByteArray FileBytes(const QString& Name)
{
    QFile F(Name);
    // An unreadable file gives empty bytes, which the signature check rejects, so a machine
    // without the font fails in the expectations and not here.
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

// A font collection that records what documents hand it.
class TRecordingCollection final : public THtFontCollection
{
public:
    explicit TRecordingCollection(THtCanvasClass AClass) : THtFontCollection(AClass, false) {}
    // Reads the stream to its end at once, so the bytes can be compared after the stream is gone.
    // The family is kept as passed in Streams and lower-cased in Known.
    void AddFontStream(const QString& Family, QIODevice* Stream, THtFontStyles /*Style*/) override
    {
        Streams.append(Family);
        Bytes.append(Stream->readAll());
        Known.append(Family.toLower());
    }
    // The name is recorded even for a file that does not exist, but the family becomes known only
    // if it does. A missing file therefore leaves the family unavailable.
    void AddFontFile(const QString& Family, const QString& FileName, THtFontStyles /*Style*/) override
    {
        Files.append(FileName);
        if (QFile::exists(FileName))
            Known.append(Family.toLower());
    }
    // Known holds lower-cased names, so "PROBE" finds a face declared as "Probe".
    bool FamilyAvailable(const QString& Name) override { return Known.contains(Name.toLower()); }

    QStringList Streams;
    QList<QByteArray> Bytes;
    QStringList Files;
    QStringList Known;
};

struct TRecordingCanvasClass final : THtCanvasClassInfo
{
    std::unique_ptr<THtFontCollection> CreateFontCollection() const override
    {
        return std::make_unique<TRecordingCollection>(this);
    }
};

// Passes data through; a plain font stays a font, other bytes stay as
// they are.
class TPassThroughFontService final : public IHtFontService
{
public:
    QByteArray ReplaceCMapToWOFF(const QByteArray& FontData, const THtCMap&) override { return FontData; }
    QByteArray ConvertFromWOFF(const QByteArray& WOFFData, const QString&) override { return WOFFData; }
};

// Swaps the process-wide font service and an environment switch for a test.
class WebFonts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StartStyleUnits();
        // Must be read before the stub is registered, or TearDown would put the stub back.
        SavedService = THtCanvas::FontService();
        THtCanvas::RegisterFontService(std::make_shared<TPassThroughFontService>());
        unsetenv("QM_NO_HTFONTMAGIC");
    }
    void TearDown() override
    {
        THtCanvas::RegisterFontService(SavedService);
        unsetenv("QM_NO_HTFONTMAGIC");
    }

    // A document whose sheet declares one face of family "Probe" at Src.
    std::unique_ptr<THtDocument> FontDocument(const QString& Src, const std::function<void(THtDocument&)>& Setup = {})
    {
        // Static because the document is built on a pointer to it and outlives this call.
        static const TRecordingCanvasClass Class;
        auto Doc = std::make_unique<THtDocument>(&Class, true);
        // Gives relative sources a base: "face.ttf" resolves to a file in Dir, although doc.html
        // itself is never written.
        Doc->CurrentFile = Dir.filePath(QStringLiteral("doc.html"));
        // Handlers must be in place before Parse, since the fonts are fetched by the time it
        // returns.
        if (Setup)
            Setup(*Doc);
        Doc->SharedStyles = false;
        Doc->Parse(
            QStringLiteral(
                "<style>@font-face { font-family: 'Probe'; src: url(\"%1\") format(\"truetype\") }</style><p>x</p>")
                .arg(Src));
        return Doc;
    }
    // The cast is unchecked. It holds for documents from FontDocument, whose canvas class creates
    // this collection type.
    static TRecordingCollection& Fonts(const THtDocument& Doc)
    {
        return *static_cast<TRecordingCollection*>(Doc.FontCollection());
    }

    std::shared_ptr<IHtFontService> SavedService;
    QTemporaryDir Dir;
};

}  // namespace

TEST_F(WebFonts, SignatureCheck)
{
    const QByteArray Pad(12, 'x');
    // Twelve bytes of padding make 16-byte samples from the four-byte signatures. "wOFF" with six
    // bytes, 10 in all, has a valid signature but is too short to count as a font.
    const struct
    {
        QByteArray Bytes;
        bool Font;
    } Cases[] = {{QByteArray("\x00\x01\x00\x00", 4) + Pad, true},
                 {"OTTO" + Pad, true},
                 {"true" + Pad, true},
                 {"ttcf" + Pad, true},
                 {"wOF2" + Pad, true},
                 {"wOFF" + Pad, true},
                 {"wOFF" + Pad.left(6), false},
                 {"\x89PNG" + Pad, false},
                 {QByteArray(), false}};
    for (const auto& C : Cases) {
        EXPECT_EQ(IsFontData(C.Bytes), C.Font) << C.Bytes.toHex().toStdString();
        EXPECT_EQ(FontBytesAccepted(C.Bytes), C.Font);
    }
    // The switch is looked up again on each call, as the same function rejected bytes a moment
    // ago. It relaxes FontBytesAccepted only; IsFontData keeps judging the content.
    setenv("QM_NO_HTFONTMAGIC", "1", 1);
    EXPECT_TRUE(FontBytesAccepted("no font"));
    EXPECT_FALSE(IsFontData("no font"));
}

TEST_F(WebFonts, FontFiles)
{
    const QString Short = Dir.filePath(QStringLiteral("short.ttf"));
    QFile F(Short);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write("wOFF123456");
    // Closing flushes the ten bytes to disk before the file is read by name.
    F.close();
    EXPECT_FALSE(FontFileAccepted(Short)) << "10 bytes are no font";
    EXPECT_TRUE(FontFileAccepted(DejaVuSans));
    EXPECT_TRUE(FontFileAccepted(Dir.filePath(QStringLiteral("missing.ttf")))) << "the collection reports it";
    setenv("QM_NO_HTFONTMAGIC", "1", 1);
    EXPECT_TRUE(FontFileAccepted(Short));
}

TEST_F(WebFonts, DataUrlsPassTheSignatureCheck)
{
    const QString Font = QStringLiteral("data:font/ttf;base64,") + Base64EncodeRaw(FileBytes(DejaVuSans));
    auto Doc = FontDocument(Font);
    ASSERT_EQ(Fonts(*Doc).Streams.size(), 1);
    EXPECT_EQ(Fonts(*Doc).Streams[0].toLower(), u"probe");
    EXPECT_TRUE(Doc->IsWebFontAvailable(QStringLiteral("PROBE")));
    QString Resolved;
    Doc->ResolveFontFaceName(QStringLiteral("Probe"), {}, Resolved);
    EXPECT_EQ(Resolved.toLower(), u"probe");
    // A family without a face comes back as asked, replacing the name left in Resolved by the call
    // before.
    Doc->ResolveFontFaceName(QStringLiteral("Other Family"), {}, Resolved);
    EXPECT_EQ(Resolved, u"Other Family");

    // The sheet still says format("truetype"), so it is the PNG bytes that get this source
    // rejected, not the declared format.
    const QString Image =
        QStringLiteral("data:image/png;base64,") + Base64EncodeRaw("\x89PNG\r\n\x1a\n0123456789abcdef");
    auto Rejected = FontDocument(Image);
    EXPECT_TRUE(Fonts(*Rejected).Streams.isEmpty());
    EXPECT_FALSE(Rejected->IsWebFontAvailable(QStringLiteral("probe")));

    setenv("QM_NO_HTFONTMAGIC", "1", 1);
    auto Unchecked = FontDocument(Image);
    EXPECT_EQ(Fonts(*Unchecked).Streams.size(), 1) << "the check is off";
}

TEST_F(WebFonts, LocalFiles)
{
    QFile::copy(DejaVuSans, Dir.filePath(QStringLiteral("face.ttf")));
    // A local file is handed over by its resolved path through AddFontFile, not as a stream.
    auto Doc = FontDocument(QStringLiteral("face.ttf"));
    ASSERT_EQ(Fonts(*Doc).Files.size(), 1);
    EXPECT_EQ(Fonts(*Doc).Files[0], Dir.filePath(QStringLiteral("face.ttf")));
    EXPECT_TRUE(Doc->IsWebFontAvailable(QStringLiteral("probe")));

    // Opening a pipe without a writer blocks and /dev/zero never ends, so a loader that simply
    // read its source would hang here. Both exist for QFile::exists, so the recorder would list
    // the family if either name reached AddFontFile.
    const QString Fifo = Dir.filePath(QStringLiteral("pipe.ttf"));
    ASSERT_EQ(mkfifo(Fifo.toLocal8Bit().constData(), 0600), 0);
    for (const QString& Src : {QStringLiteral("missing.ttf"), QStringLiteral("/dev/zero"), Fifo,
                               QStringLiteral("http://example.invalid/f.ttf")}) {
        auto Missing = FontDocument(Src);
        EXPECT_TRUE(Fonts(*Missing).Streams.isEmpty()) << Src.toStdString();
        EXPECT_FALSE(Missing->IsWebFontAvailable(QStringLiteral("probe"))) << Src.toStdString();
    }
}

TEST_F(WebFonts, HostAndVirtualSources)
{
    const QByteArray Font = FileBytes(DejaVuSans);
    QString Asked;
    // The handler keeps references to Asked and Font, which are declared before Doc and so outlive
    // it.
    auto Doc = FontDocument(QStringLiteral("http://example.invalid/f.ttf"), [&](THtDocument& D) {
        D.OnGetImage = [&](THtDocument*, const QString& Url, QByteArray& Data) {
            Asked = Url;
            Data = Font;
        };
    });
    EXPECT_EQ(Asked, u"http://example.invalid/f.ttf");
    ASSERT_EQ(Fonts(*Doc).Bytes.size(), 1);
    EXPECT_EQ(Fonts(*Doc).Bytes[0].size(), Font.size());

    class TFontSource final : public THtVirtualImageSource
    {
    public:
        bool GetImage(const QString&, QByteArray& ImageData, int) override
        {
            ImageData = FileBytes(DejaVuSans);
            return true;
        }
    };
    const TComPtr<IHtGlobal> Global = GetHtGlobal();
    // The registration is not undone, so the guard lets the test run again in one process.
    if (!Global->IsVirtualImage(QStringLiteral("fontsource/x")))
        Global->RegisterVirtualImageSource(QStringLiteral("fontsource"), std::make_unique<TFontSource>());
    // The part before the slash is the name the source was registered under.
    auto Virtual = FontDocument(QStringLiteral("fontsource/face"));
    EXPECT_EQ(Fonts(*Virtual).Streams.size(), 1);
    EXPECT_TRUE(Virtual->IsWebFontAvailable(QStringLiteral("probe")));
}
