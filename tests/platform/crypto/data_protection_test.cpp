/*
 * Tests turning texts into marked, protected strings and back with a key kept in a file. The
 * fixture moves the config folder into a temporary one, so a test begins without a key and the
 * first ProtectData call creates it, unless the test has put a file there before. The two
 * directions fail differently: UnprotectData returns false and leaves its output untouched, while
 * ProtectData throws EDataProtectionError when the key file is unsound.
 */
#include "platform/crypto/data_protection.h"

#include "common/scoped_env.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

class DataProtection : public ::testing::Test
{
protected:
    QTemporaryDir Dir;
    // Reads Dir.path(), so it has to be declared after Dir.
    TScopedEnv Config{"XDG_CONFIG_HOME", QFile::encodeName(Dir.path())};

    // Plants a key file before the first ProtectData call. The folder is made first, since nothing
    // has created it yet, and the mode is set last, because a newly created file gets its mode
    // from the umask.
    void WriteKey(const QByteArray& Bytes, int Mode = 0600)
    {
        QFileInfo(DataProtectionKeyFile()).dir().mkpath(QStringLiteral("."));
        QFile File(DataProtectionKeyFile());
        ASSERT_TRUE(File.open(QIODevice::WriteOnly));
        File.write(Bytes);
        File.close();
        ::chmod(QFile::encodeName(File.fileName()).constData(), mode_t(Mode));
    }
};

TEST_F(DataProtection, RoundTripsTexts)
{
    for (const QString& Plain : {QString(), QStringLiteral("secret"), QStringLiteral("päss wörd ✓ 密码"),
                                 QString(QStringLiteral("x")).repeated(5000)}) {
        const QString Stored = ProtectData(Plain);
        EXPECT_TRUE(IsProtectedData(Stored));
        // The empty text is exempt, as every string contains it.
        EXPECT_FALSE(Stored.contains(Plain) && !Plain.isEmpty());
        // Starts with other text, so the empty case passes only if UnprotectData really writes its
        // result.
        QString Back = QStringLiteral("unchanged");
        ASSERT_TRUE(UnprotectData(Stored, Back));
        EXPECT_EQ(Back, Plain);
    }
}

TEST_F(DataProtection, SameTextProtectsDifferentlyEachTime)
{
    // Equal texts give different stored strings, so stored strings cannot be compared to find out
    // whether the texts match.
    EXPECT_NE(ProtectData(QStringLiteral("secret")), ProtectData(QStringLiteral("secret")));
}

TEST_F(DataProtection, KeyFileIsCreatedPrivateUnderConfigFolder)
{
    // Called only for its side effect, the creation of the key file.
    ProtectData(QStringLiteral("secret"));
    const QString Path = DataProtectionKeyFile();
    EXPECT_TRUE(Path.startsWith(Dir.path() + u'/'));
    struct stat Info
    {};
    ASSERT_EQ(::stat(QFile::encodeName(Path).constData(), &Info), 0);
    EXPECT_EQ(Info.st_mode & 0777, 0600u);
    EXPECT_EQ(Info.st_size, 32);
    // A second use keeps the same key: an earlier text still opens.
    const QString Stored = ProtectData(QStringLiteral("again"));
    QString Back;
    EXPECT_TRUE(UnprotectData(Stored, Back));
    EXPECT_EQ(QFileInfo(Path).dir().entryList(QDir::Files).size(), 1) << "no leftover temporary key files";
}

TEST_F(DataProtection, TextsThatAreNotProtectedOrDamagedAreRefused)
{
    const QString Good = ProtectData(QStringLiteral("secret"));
    // A character inside the body (not in the padded tail, whose spare bits
    // a decoder may ignore).
    QString Flipped = Good;
    const qsizetype Middle = Good.size() / 2;
    // Guarantees a real change: an A becomes B, and anything else becomes A.
    Flipped[Middle] = Flipped[Middle] == u'A' ? u'B' : u'A';
    const QString Marker = QString::fromLatin1(ProtectedDataMarker);
    // The refused inputs range from no marker, through a marker with no body, a body that is not
    // base64 and one that decodes to just three bytes, to a good text cut short by eight
    // characters or changed in one.
    for (const QString& Stored : {QStringLiteral("plain password"), QString(), Marker, Marker + "!!not base64!!",
                                  Marker + "AAAA", Good.left(Good.size() - 8), Flipped, Marker + "密码"}) {
        QString Plain = QStringLiteral("unchanged");
        EXPECT_FALSE(UnprotectData(Stored, Plain)) << Stored.toStdString();
        EXPECT_EQ(Plain, QStringLiteral("unchanged"));
    }
    EXPECT_FALSE(IsProtectedData(QStringLiteral("plain password")));
}

TEST_F(DataProtection, AnotherUsersKeyCannotOpenTheText)
{
    const QString Stored = ProtectData(QStringLiteral("secret"));
    // Removing the key file stands in for another user. The first attempt finds no key and returns
    // false without throwing; the next ProtectData call creates a new key, so the second attempt
    // fails on a key that exists but differs.
    ASSERT_TRUE(QFile::remove(DataProtectionKeyFile()));
    QString Plain;
    EXPECT_FALSE(UnprotectData(Stored, Plain)) << "no key at all";
    ProtectData(QStringLiteral("new key"));
    EXPECT_FALSE(UnprotectData(Stored, Plain)) << "a different key";
}

TEST_F(DataProtection, UnsoundKeyFilesAreRefused)
{
    struct TCase
    {
        const char* Name;
        QByteArray Bytes;
        int Mode;
    };
    // The sizes 16, 33 and 0 all miss the required 32 bytes. The last file has the right size and
    // is refused for its mode alone, since 0644 lets others read it.
    const std::vector<TCase> Cases = {
        {"too short", QByteArray(16, 'k'), 0600},
        {"too long", QByteArray(33, 'k'), 0600},
        {"empty", QByteArray(), 0600},
        {"world readable", QByteArray(32, 'k'), 0644},
    };
    for (const TCase& Case : Cases) {
        WriteKey(Case.Bytes, Case.Mode);
        EXPECT_THROW(ProtectData(QStringLiteral("secret")), EDataProtectionError) << Case.Name;
        // Each case then creates its file anew instead of inheriting the mode of the one before.
        QFile::remove(DataProtectionKeyFile());
    }
}

TEST_F(DataProtection, SymlinkedKeyFileIsRefused)
{
    QFile Target(Dir.filePath(QStringLiteral("elsewhere.key")));
    ASSERT_TRUE(Target.open(QIODevice::WriteOnly));
    Target.write(QByteArray(32, 'k'));
    Target.close();
    // The link needs an existing folder, and no ProtectData call has made it yet.
    QFileInfo(DataProtectionKeyFile()).dir().mkpath(QStringLiteral("."));
    ASSERT_TRUE(QFile::link(Target.fileName(), DataProtectionKeyFile()));
    EXPECT_THROW(ProtectData(QStringLiteral("secret")), EDataProtectionError);
}

}  // namespace
