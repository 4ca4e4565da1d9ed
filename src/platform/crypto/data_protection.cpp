/*
 * Turns text into an encrypted, storable form and back with libsodium's secret-key box. Both
 * directions fetch the key through UserKey, which reads and checks the key file on every call;
 * only ProtectData lets it create a missing one. Behind the marker, the base64 body holds the
 * nonce, the authentication tag and the ciphertext, in that order, and both directions must agree
 * on this layout. Key trouble raises in ProtectData but is a plain false in UnprotectData.
 */
#include "platform/crypto/data_protection.h"

#include "platform/core/user_folders.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sodium.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using TKey = std::array<unsigned char, crypto_secretbox_KEYBYTES>;

// Wipes the key from memory when it goes out of scope.
struct TKeyHolder
{
    TKey Key{};
    ~TKeyHolder() { sodium_memzero(Key.data(), Key.size()); }
};

void InitSodium()
{
    // sodium_init answers 1 when it was already initialised, so only a negative result is a
    // failure. The result is remembered, and after a failure each later call raises again.
    static const int Result = sodium_init();
    if (Result < 0)
        throw EDataProtectionError(QStringLiteral("The cryptography library could not be initialised."));
}

QString SystemError(int Code)
{
    return QString::fromLocal8Bit(std::strerror(Code));
}

// Closes a descriptor on every path out.
class TFd
{
public:
    // Takes ownership of Fd. A negative value is accepted, so the result of open or mkstemp can be
    // wrapped first and tested afterwards.
    explicit TFd(int Fd) : FFd(Fd) {}
    ~TFd()
    {
        if (FFd >= 0)
            ::close(FFd);
    }
    // A copy would close the same descriptor twice.
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    int Get() const { return FFd; }

private:
    int FFd;
};

bool ReadAll(int Fd, unsigned char* Data, size_t Size)
{
    // One read may deliver less than asked: of 32 bytes, 20 may come first and the other 12 on the
    // next turn. A result of 0 means the file ended early, and counts as failure.
    while (Size > 0) {
        const ssize_t Got = ::read(Fd, Data, Size);
        if (Got < 0 && errno == EINTR)
            continue;
        if (Got <= 0)
            return false;
        Data += Got;
        Size -= size_t(Got);
    }
    return true;
}

bool WriteAll(int Fd, const unsigned char* Data, size_t Size)
{
    while (Size > 0) {
        const ssize_t Put = ::write(Fd, Data, Size);
        if (Put < 0 && errno == EINTR)
            continue;
        if (Put <= 0)
            return false;
        Data += Put;
        Size -= size_t(Put);
    }
    return true;
}

// Reads the key file. Answers nothing when it does not exist; raises when it
// exists but is not a private regular file of this user with a key's size.
std::optional<TKey> ReadKeyFile(const QByteArray& Path)
{
    // O_NOFOLLOW makes a symbolic link under the key file's name fail to open, and that raises
    // below; O_CLOEXEC keeps the descriptor out of programs this process starts.
    TFd Fd(::open(Path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (Fd.Get() < 0) {
        if (errno == ENOENT)
            return std::nullopt;
        throw EDataProtectionError(
            QStringLiteral("Cannot open the key file %1: %2").arg(QFile::decodeName(Path), SystemError(errno)));
    }
    struct stat Info
    {};
    // The checks use the open descriptor rather than the path, so they apply to the very file that
    // is read, even if the name is changed meanwhile. Mode 0600 passes; 0640 leaves 040 after the
    // mask and raises.
    if (::fstat(Fd.Get(), &Info) != 0 || !S_ISREG(Info.st_mode) || Info.st_uid != ::geteuid()
        || (Info.st_mode & 077) != 0)
        throw EDataProtectionError(
            QStringLiteral("The key file %1 is not a private file of this user.").arg(QFile::decodeName(Path)));
    TKey Key{};
    // The size must match exactly, so a file that is too long is refused like one that is too
    // short.
    if (Info.st_size != off_t(Key.size()) || !ReadAll(Fd.Get(), Key.data(), Key.size()))
        throw EDataProtectionError(QStringLiteral("The key file %1 is damaged.").arg(QFile::decodeName(Path)));
    return Key;
}

// Writes a fresh key to a private temporary file and links it under the key
// file's name: the name appears only with its full content, and a key made
// meanwhile by another process wins (link refuses an existing name).
void CreateKeyFile(const QByteArray& Path)
{
    const QString Folder = QFileInfo(QFile::decodeName(Path)).absolutePath();
    if (!QDir().mkpath(Folder))
        throw EDataProtectionError(QStringLiteral("Cannot create the folder %1.").arg(Folder));

    // The temporary file sits beside the key file because a hard link cannot cross file systems.
    // mkstemp writes the chosen name into Temp, which link and unlink then use.
    QByteArray Temp = Path + ".XXXXXX";
    TFd Fd(::mkstemp(Temp.data()));
    if (Fd.Get() < 0)
        throw EDataProtectionError(
            QStringLiteral("Cannot create the key file %1: %2").arg(QFile::decodeName(Path), SystemError(errno)));
    TKeyHolder Fresh;
    crypto_secretbox_keygen(Fresh.Key.data());
    // The content is flushed before the link is made, so that the final name does not appear ahead
    // of its bytes.
    const bool Written = ::fchmod(Fd.Get(), 0600) == 0 && WriteAll(Fd.Get(), Fresh.Key.data(), Fresh.Key.size())
                         && ::fsync(Fd.Get()) == 0;
    const int LinkError = Written && ::link(Temp.constData(), Path.constData()) != 0 ? errno : 0;
    ::unlink(Temp.constData());
    // EEXIST is no failure: another process has put its key in place, and UserKey reads that one.
    if (!Written || (LinkError != 0 && LinkError != EEXIST))
        throw EDataProtectionError(QStringLiteral("Cannot write the key file %1: %2")
                                       .arg(QFile::decodeName(Path), SystemError(Written ? LinkError : errno)));
}

TKey UserKey(bool Create)
{
    InitSodium();
    const QByteArray Path = QFile::encodeName(DataProtectionKeyFile());
    if (auto Key = ReadKeyFile(Path))
        return *Key;
    if (!Create)
        throw EDataProtectionError(QStringLiteral("There is no key file %1.").arg(QFile::decodeName(Path)));
    CreateKeyFile(Path);
    // The file is read again instead of using the key just generated, since another process's key
    // may have won; text encrypted with the losing key could never be decrypted.
    if (auto Key = ReadKeyFile(Path))
        return *Key;
    throw EDataProtectionError(QStringLiteral("Cannot read the key file %1.").arg(QFile::decodeName(Path)));
}

QLatin1String Marker()
{
    return QLatin1String(ProtectedDataMarker);
}

}  // namespace

QString DataProtectionKeyFile()
{
    return AppDataFolder() + QStringLiteral("/Brevanta/user-data.key");
}

QString ProtectData(const QString& Plain)
{
    TKeyHolder Holder;
    Holder.Key = UserKey(true);
    const QByteArray Message = Plain.toUtf8();
    // With a 24-byte nonce and a 16-byte tag, a 5-byte text takes 45 bytes, which base64 turns
    // into 60 characters.
    QByteArray Box(int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) + Message.size(), '\0');
    auto* Nonce = reinterpret_cast<unsigned char*>(Box.data());
    // A nonce must not repeat under one key; it need not be secret, so it is stored in front.
    // Being random, it also makes the same text give a different result each time.
    randombytes_buf(Nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(Nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(Message.constData()), size_t(Message.size()), Nonce,
                          Holder.Key.data());
    return Marker() + QString::fromLatin1(Box.toBase64());
}

bool IsProtectedData(const QString& Stored)
{
    // Only the prefix is looked at, so a text with a damaged body is still reported as protected.
    return Stored.startsWith(Marker());
}

bool UnprotectData(const QString& Stored, QString& Plain)
{
    if (!IsProtectedData(Stored))
        return false;
    // Strict decoding refuses foreign characters, which the default mode would skip. Characters
    // outside Latin-1 become "?" first and are refused as well.
    const auto Decoded =
        QByteArray::fromBase64Encoding(Stored.mid(Marker().size()).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const qsizetype Overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    // A body of exactly 40 bytes is valid and stands for the empty text; 39 bytes cannot hold
    // nonce and tag.
    if (!Decoded || Decoded.decoded.size() < Overhead)
        return false;
    TKeyHolder Holder;
    try {
        // No key is created here, as a new one could not open text encrypted earlier.
        Holder.Key = UserKey(false);
    } catch (const EDataProtectionError&) {
        return false;  // without this user's key the text cannot be read
    }
    const auto* Nonce = reinterpret_cast<const unsigned char*>(Decoded.decoded.constData());
    QByteArray Message(Decoded.decoded.size() - Overhead, '\0');
    // The length passed covers tag and ciphertext: 45 bytes less the nonce are 21, which give 5
    // bytes of text. The tag is verified first, so a wrong key or a changed byte ends here, before
    // Plain is assigned.
    if (crypto_secretbox_open_easy(
            reinterpret_cast<unsigned char*>(Message.data()), Nonce + crypto_secretbox_NONCEBYTES,
            size_t(Decoded.decoded.size()) - crypto_secretbox_NONCEBYTES, Nonce, Holder.Key.data())
        != 0)
        return false;
    Plain = QString::fromUtf8(Message);
    // Wipes the working copy only; the text in Plain is the caller's to look after.
    sodium_memzero(Message.data(), size_t(Message.size()));
    return true;
}
