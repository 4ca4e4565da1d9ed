/*
 * Checks how optional components are found, downloaded and verified, without using the network. A
 * component counts as present once its ".cav" marker lies in the application folder. The fixture
 * builds a manager over an XML scheme that lists the known names and replaces its fetcher with one
 * that records the name and drops the marker. Tests therefore read Fetched to see whether a
 * request got as far as the fetcher. The signature and folder helpers are tested directly, on
 * freshly made keys and temporary folders.
 */
#include "snippetry/options/app_components.h"

#include "platform/components/component_download.h"
#include "snippetry/foundation/xml_tree.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sodium.h>

namespace {

// Dir, Scheme and Fetched are used by the manager and its fetcher after Manager() has returned, so
// a manager must not outlive the fixture. Test-local managers are destroyed before it.
class AppComponents : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(QDir(Dir.path()).mkpath(QStringLiteral("app"))); }
    QString AppFolder() const { return Dir.filePath(QStringLiteral("app")); }
    // Opening for writing creates the empty file, and the QFile destructor closes it. A failed
    // ASSERT leaves this helper alone, not the calling test.
    void Touch(const QString& Path) const
    {
        QFile File(Path);
        ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    }
    std::unique_ptr<TAppComponentManager> Manager(const QStringList& Names)
    {
        // Adds a new "components" element to the shared Scheme on each call, so a test should call
        // this once.
        TxmlNode* const Components = Scheme.AddNode("components");
        for (const QString& Name : Names)
            Components->AddNode("component")->SetValues("name", Name);
        auto Result = std::make_unique<TAppComponentManager>(&Scheme, AppFolder());
        // Stands in for the real download: it succeeds when the marker can be created in the
        // folder the manager passes in, which is what makes IsAvailable() turn true afterwards.
        Result->SetFetcher([this](const QString& Name, const TComponentSource&, const QString& Folder) {
            Fetched.append(Name);
            QFile Marker(QDir(Folder).filePath(Name + QStringLiteral(".cav")));
            return Marker.open(QIODevice::WriteOnly);
        });
        return Result;
    }
    // An HTTPS base address with a 32-byte key, which is enough for the manager to accept the
    // source. The key's content is irrelevant, as the fake fetcher verifies nothing.
    static TComponentSource Configured() { return {QStringLiteral("https://example.invalid/c/"), QByteArray(32, 'k')}; }

    QTemporaryDir Dir;
    TxmlNode Scheme;
    QStringList Fetched;
};

TEST_F(AppComponents, NoComponentsElement)
{
    // The scheme is still empty here, so no name is known. Even with a configured source,
    // downloads are refused, and a null scheme is accepted and behaves the same way.
    TAppComponentManager Manager(&Scheme, AppFolder());
    EXPECT_FALSE(Manager.IsAvailable(QStringLiteral("ChromeEngine")));
    Manager.SetSource(Configured());
    EXPECT_FALSE(Manager.Download(QStringLiteral("ChromeEngine"), {}));
    EXPECT_FALSE(Manager.Ensure(QStringLiteral("ChromeEngine"), dotShowProgress));
    EXPECT_EQ(Manager.GetInterface(QStringLiteral("Any.ProgID")), nullptr);
    EXPECT_FALSE(TAppComponentManager(nullptr, AppFolder()).IsAvailable(QStringLiteral("DjVu")));
}

TEST_F(AppComponents, MarkerFileMakesAvailableWithoutNetwork)
{
    // The marker exists before the manager does, and no source is set. Ensure() must answer from
    // the file alone, without asking or fetching, and the lookup ignores the case of the name.
    Touch(QDir(AppFolder()).filePath(QStringLiteral("ChromeEngine.cav")));
    auto M = Manager({QStringLiteral("ChromeEngine"), QStringLiteral("DjVu")});
    EXPECT_TRUE(M->IsAvailable(QStringLiteral("chromeengine")));
    EXPECT_FALSE(M->IsAvailable(QStringLiteral("DjVu")));
    EXPECT_TRUE(M->Ensure(QStringLiteral("ChromeEngine"), dotAskDownload));
    EXPECT_TRUE(Fetched.isEmpty());
}

TEST_F(AppComponents, EnsureWithAskAndNoGUIHandlerAnswersFalse)
{
    auto M = Manager({QStringLiteral("GhostScript")});
    M->SetSource(Configured());
    // The source is valid and the fetcher would succeed, so the refusal comes from the question:
    // with dotAskDownload and no handler to put it to the user, the answer is no.
    EXPECT_FALSE(M->Ensure(QStringLiteral("GhostScript"), dotAskDownload | dotShowProgress));
    EXPECT_TRUE(Fetched.isEmpty());
}

TEST_F(AppComponents, DownloadNeedsAConfiguredHttpsSource)
{
    auto M = Manager({QStringLiteral("CADExtended")});
    EXPECT_FALSE(M->Download(QStringLiteral("CADExtended"), {}));
    // Has the same key length as Configured(), so that plain HTTP is the difference that gets this
    // source refused.
    M->SetSource({QStringLiteral("http://example.invalid/"), QByteArray(32, 'k')});
    EXPECT_FALSE(M->Download(QStringLiteral("CADExtended"), {}));
    EXPECT_TRUE(Fetched.isEmpty());
    M->SetSource(Configured());
    EXPECT_TRUE(M->Download(QStringLiteral("CADExtended"), dotShowProgress));
    EXPECT_TRUE(M->IsAvailable(QStringLiteral("CADExtended")));
    // Exactly one entry shows that the two refused attempts never reached the fetcher.
    EXPECT_EQ(Fetched, QStringList{"CADExtended"});
}

TEST_F(AppComponents, NamesWithPathPartsAreRejectedBeforeAnyFileIsTouched)
{
    // This marker lies one level above the application folder, just where "../evil" plus ".cav"
    // would lead. The names are also declared in the scheme, so the refusal can't come from their
    // being unknown.
    Touch(Dir.filePath(QStringLiteral("evil.cav")));
    auto M = Manager({QStringLiteral("../evil"), QStringLiteral("a/b"), QStringLiteral("..")});
    M->SetSource(Configured());
    for (const char* Name : {"../evil", "a/b", ".."}) {
        EXPECT_FALSE(M->IsAvailable(QLatin1String(Name)));
        EXPECT_FALSE(M->Download(QLatin1String(Name), {}));
    }
    EXPECT_TRUE(Fetched.isEmpty());
    // A backslash is refused on every platform, and so is an empty name.
    EXPECT_FALSE(IsValidComponentName(QStringLiteral("a\\b")));
    EXPECT_FALSE(IsValidComponentName(QString()));
    EXPECT_TRUE(IsValidComponentName(QStringLiteral("ChromeEngine")));
}

TEST_F(AppComponents, SignatureMustVerify)
{
    // sodium_init() returns 1 when the library was already initialised, for example by another
    // test, so both 0 and 1 are fine.
    ASSERT_GE(sodium_init(), 0);
    unsigned char Public[crypto_sign_PUBLICKEYBYTES];
    unsigned char Secret[crypto_sign_SECRETKEYBYTES];
    crypto_sign_keypair(Public, Secret);
    const QByteArray Data("cabinet bytes");
    // crypto_sign_detached() writes straight into this buffer, so it must have its full length
    // beforehand. The null argument skips the length output.
    QByteArray Signature(crypto_sign_BYTES, '\0');
    crypto_sign_detached(reinterpret_cast<unsigned char*>(Signature.data()), nullptr,
                         reinterpret_cast<const unsigned char*>(Data.constData()), Data.size(), Secret);
    const QByteArray Key(reinterpret_cast<const char*>(Public), sizeof Public);
    EXPECT_TRUE(VerifyComponentSignature(Data, Signature, Key));
    // One case per input: changed data, a signature cut to 10 bytes and a key one byte short.
    // libsodium takes signature and key as fixed-size buffers without a length, so wrong sizes
    // have to be caught before the call.
    EXPECT_FALSE(VerifyComponentSignature(Data + "!", Signature, Key));
    EXPECT_FALSE(VerifyComponentSignature(Data, Signature.left(10), Key));
    EXPECT_FALSE(VerifyComponentSignature(Data, Signature, Key.left(31)));
    // Plain HTTP is refused before any connection.
    EXPECT_FALSE(DownloadComponent(QStringLiteral("X"), QStringLiteral("http://127.0.0.1:9/"), Key, AppFolder()));
}

TEST_F(AppComponents, WritableFolderTest)
{
    EXPECT_TRUE(IsFolderWritable(AppFolder()));
    EXPECT_FALSE(IsFolderWritable(Dir.filePath(QStringLiteral("missing"))));
    // The folder test has to try a real write, so it must also leave the folder as empty as it
    // found it.
    EXPECT_TRUE(QDir(AppFolder()).entryList(QDir::Files).isEmpty()) << "the probe file is gone";
}

}  // namespace
