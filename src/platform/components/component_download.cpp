/*
 * Downloads a named component, checks its signature and unpacks it, with a bool as the answer.
 * DownloadComponent fixes the order: the arguments are checked, cabinet and signature are fetched
 * into a temporary folder, the signature is verified, and only then does Unpack see the cabinet.
 * Unpack writes into the target folder itself when a probe file can be made there and otherwise
 * runs the installed extractor through pkexec. The temporary folder and both downloads go away
 * when the function returns.
 */
#include "platform/components/component_download.h"

#include "platform/archives/archives.h"
#include "platform/net/http_client.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>

#include <algorithm>

#include <sodium.h>

namespace {

// A component cabinet is a few tens of megabytes at most.
constexpr qint64 MaxCabinetSize = qint64(512) << 20;
// A detached signature has 64 bytes, so this only stops oversized answers; the exact length is
// checked on verification.
constexpr qint64 MaxSignatureSize = 1024;

// An unreadable file gives an empty array, which as a signature fails the length check.
QByteArray ReadAll(const QString& FileName)
{
    QFile File(FileName);
    return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}

bool Fetch(const QString& Url, const QString& FileName, qint64 MaxSize)
{
    THttpClient Client;
    Client.SetMaxSize(MaxSize);
    try {
        Client.Download(Url, FileName);
        return QFileInfo(FileName).isFile();
    } catch (const EInternetError&) {
        return false;
    }
}

bool Unpack(const QString& Cabinet, const QString& Folder)
{
    // In a writable folder a failed unpacking is final, and the extractor is not tried.
    if (IsFolderWritable(Folder)) {
        try {
            UnpackArchive(Cabinet, Folder);
            return true;
        } catch (const EArchiveError&) {
            return false;
        }
    }
    const QString Extractor = QDir(Folder).filePath(ComponentExtractorName());
    // Also false for a missing file, so nobody is asked to authenticate for an extractor that is
    // not there.
    if (!QFileInfo(Extractor).isExecutable())
        return false;
    QProcess Process;
    Process.start(QStringLiteral("pkexec"), {Extractor, Cabinet});
    // The wait has no time limit because the user may be sitting at the authentication prompt. It
    // fails if pkexec could not be started, and the exit code means something only after a normal
    // exit, hence the order of the tests.
    return Process.waitForFinished(-1) && Process.exitStatus() == QProcess::NormalExit && Process.exitCode() == 0;
}

}  // namespace

bool IsValidComponentName(const QString& Name)
{
    // The name becomes part of a local path and of a URL, so something like "../x" must not get
    // through.
    if (Name.isEmpty() || Name.contains(u'/') || Name.contains(u'\\') || Name.contains(QLatin1String("..")))
        return false;
    return std::none_of(Name.begin(), Name.end(), [](QChar Ch) { return Ch.category() == QChar::Other_Control; });
}

bool IsFolderWritable(const QString& Folder)
{
    QFile Probe(QDir(Folder).filePath(QStringLiteral("test-") + QUuid::createUuid().toString(QUuid::Id128)
                                      + QStringLiteral(".txt")));
    // Creating a file also notices what permission bits do not show, such as a read-only mount.
    // NewOnly makes the open fail rather than touch a file that exists.
    if (!Probe.open(QIODevice::NewOnly | QIODevice::WriteOnly))
        return false;
    Probe.close();
    return Probe.remove();
}

bool VerifyComponentSignature(const QByteArray& Data, const QByteArray& Signature, const QByteArray& PublicKey)
{
    // libsodium reads fixed lengths from both pointers and is not told their sizes, so these are
    // checked first. sodium_init gives 1 when it has already run, so only a negative result is a
    // failure.
    if (Signature.size() != crypto_sign_BYTES || PublicKey.size() != crypto_sign_PUBLICKEYBYTES || sodium_init() < 0)
        return false;
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(Signature.constData()),
                                       reinterpret_cast<const unsigned char*>(Data.constData()),
                                       static_cast<unsigned long long>(Data.size()),
                                       reinterpret_cast<const unsigned char*>(PublicKey.constData()))
           == 0;
}

QString ComponentExtractorName()
{
    return QStringLiteral("axcomponent-extract");
}

bool DownloadComponent(const QString& Name, const QString& Endpoint, const QByteArray& PublicKey, const QString& Folder)
{
    if (!IsValidComponentName(Name) || !Endpoint.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)
        || PublicKey.size() != crypto_sign_PUBLICKEYBYTES)
        return false;
    const QTemporaryDir Temp;
    if (!Temp.isValid())
        return false;
    const QString Base = Endpoint.endsWith(u'/') ? Endpoint : Endpoint + u'/';
    const QString Cabinet = Temp.filePath(Name + QStringLiteral(".cab"));
    const QString Signature = Cabinet + QStringLiteral(".sig");
    if (!Fetch(Base + Name + QStringLiteral(".cab"), Cabinet, MaxCabinetSize)
        || !Fetch(Base + Name + QStringLiteral(".cab.sig"), Signature, MaxSignatureSize))
        return false;
    if (!VerifyComponentSignature(ReadAll(Cabinet), ReadAll(Signature), PublicKey)) {
        QFile::remove(Cabinet);
        return false;
    }
    // Unpacking can succeed on a cabinet that does not hold the expected file, so its presence is
    // checked as well.
    return Unpack(Cabinet, Folder) && QFileInfo(QDir(Folder).filePath(Name + QStringLiteral(".cav"))).isFile();
}
