/*
 * Reads and writes compound files held wholly in memory, with libgsf doing the parsing and layout.
 * On the reading side, files and devices are loaded into bytes and end in TStorage::OpenBytes,
 * which checks the root entry before libgsf sees the data; the IsStorage functions try the same
 * open and turn its ECompoundFileError into false. On the writing side, a root writer owns the
 * memory sink, sub-storage writers hang below it, and the bytes are complete once the root is
 * closed.
 */
#include "platform/compound_file/compound_file.h"

#include <QFile>
#include <QtEndian>

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-utils.h>

#include <algorithm>
#include <mutex>

namespace {

// Must run before the first libgsf call, so both ways to a root object, OpenBytes and
// CreateInMemory, start with it. Sub-storages come from an existing root and need no call.
void EnsureGsf()
{
    static std::once_flag Once;
    std::call_once(Once, [] {
        gsf_init();
        // A damaged file is reported by the exception; libgsf's own warnings
        // about it would only clutter standard error.
        g_log_set_handler(
            "libgsf:msole", GLogLevelFlags(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_MESSAGE),
            [](const gchar*, GLogLevelFlags, const gchar*, gpointer) {}, nullptr);
    });
}

struct TUnref
{
    void operator()(gpointer Obj) const
    {
        if (Obj)
            g_object_unref(Obj);
    }
};
template <class T>
using TGsfPtr = std::unique_ptr<T, TUnref>;

// Takes ownership of Error and frees it, so the caller must not use it again; the text is copied
// first.
QString TakeError(GError* Error, const QString& Fallback)
{
    if (!Error)
        return Fallback;
    const QString Text = QString::fromUtf8(Error->message);
    g_error_free(Error);
    return Text;
}

[[noreturn]] void Fail(const QString& Message)
{
    throw ECompoundFileError(Message);
}

// libgsf reads the siblings of the root entry (a well-formed file has none)
// and then loses them, so such a directory is refused before libgsf parses
// it. Files libgsf refuses anyway are left to it.
void CheckRootEntry(const QByteArray& Bytes)
{
    constexpr qsizetype HeaderSize = 512;
    constexpr qsizetype EntrySize = 128;
    constexpr quint32 NoStream = 0xFFFFFFFF;
    if (Bytes.size() < HeaderSize)
        return;
    const auto* Data = reinterpret_cast<const uchar*>(Bytes.constData());
    const quint16 Shift = qFromLittleEndian<quint16>(Data + 0x1E);
    // Bounds the shift count before it is used. With at most 30, the sum below stays under 2^63
    // and cannot wrap.
    if (Shift < 6 || Shift > 30)
        return;
    // Sector 0 starts after the header, which fills at least one sector. With Shift 9 and
    // directory sector 1 this gives 512 + (1 << 9) = 1024.
    const quint64 Offset = quint64(std::max<qsizetype>(HeaderSize, qsizetype(1) << Shift))
                           + (quint64(qFromLittleEndian<quint32>(Data + 0x30)) << Shift);
    if (Offset + EntrySize > quint64(Bytes.size()))
        return;
    // A sibling of 0 names the root itself, which libgsf skips.
    for (const qsizetype Sibling : {0x44, 0x48}) {
        const quint32 Id = qFromLittleEndian<quint32>(Data + Offset + Sibling);
        if (Id != NoStream && Id != 0)
            Fail(QStringLiteral("Damaged compound file: the root entry has siblings"));
    }
}

// Puts the device back to its old position on success and when the size cap raises, so a probe
// through IsStorageDevice does not move the caller's position.
QByteArray ReadDeviceWhole(QIODevice& Device)
{
    const qint64 Start = Device.pos();
    Device.seek(0);
    try {
        QByteArray Bytes = ReadDeviceCapped(Device, MaxCompoundStreamSize, QStringLiteral("Compound file"));
        Device.seek(Start);
        return Bytes;
    } catch (const ECompoundFileError&) {
        Device.seek(Start);
        throw;
    }
}

}  // namespace

// Infile is never null in a constructed TStorage: OpenBytes and OpenStorage raise before they
// build one.
struct TStorage::TImpl
{
    TGsfPtr<GsfInfile> Infile;  // reads a private copy of the bytes, shared by sub-storages
};

struct TStorageWriter::TImpl
{
    TGsfPtr<GsfOutput> Sink;  // the root's memory
    TGsfPtr<GsfOutfile> Outfile;
    bool Closed = false;
};

QByteArray ReadDeviceCapped(QIODevice& Device, qint64 MaxSize, const QString& What)
{
    constexpr qint64 Chunk = qint64(1) << 20;
    QByteArray Bytes;
    // 2.5 MiB arrive as parts of 1, 1 and 0.5 MiB, and the short part ends the loop; exactly 2 MiB
    // need a third, empty read. Exactly MaxSize bytes pass, and at most one chunk beyond the limit
    // is ever held.
    for (;;) {
        const QByteArray Part = Device.read(Chunk);
        Bytes += Part;
        if (Bytes.size() > MaxSize)
            Fail(What + QStringLiteral(" too large"));
        if (Part.size() < Chunk)
            return Bytes;
    }
}

bool HasCompoundFileSignature(const QByteArray& Bytes)
{
    return Bytes.startsWith(QByteArray::fromRawData(CompoundFileSignature, CompoundFileSignatureSize));
}

bool IsStorageBytes(const QByteArray& Bytes)
{
    if (!HasCompoundFileSignature(Bytes))
        return false;
    try {
        TStorage::OpenBytes(Bytes);
        return true;
    } catch (const ECompoundFileError&) {
        return false;
    }
}

bool IsStorageFile(const QString& FileName)
{
    QFile File(FileName);
    // Peeking at eight bytes spares loading the whole of a file that is something else.
    if (!File.open(QIODevice::ReadOnly) || !HasCompoundFileSignature(File.peek(CompoundFileSignatureSize)))
        return false;
    return IsStorageDevice(File);
}

bool IsStorageDevice(QIODevice& Device)
{
    try {
        return IsStorageBytes(ReadDeviceWhole(Device));
    } catch (const ECompoundFileError&) {
        return false;
    }
}

TStorage::TStorage(std::unique_ptr<TImpl> Impl) : FImpl(std::move(Impl))
{}

TStorage::~TStorage() = default;

std::shared_ptr<TStorage> TStorage::OpenBytes(const QByteArray& Bytes)
{
    EnsureGsf();
    CheckRootEntry(Bytes);
    auto Impl = std::make_unique<TImpl>();
    // The clone makes the storage independent of the caller's bytes, which may be freed or changed
    // afterwards.
    TGsfPtr<GsfInput> Input(
        gsf_input_memory_new_clone(reinterpret_cast<const guint8*>(Bytes.constData()), Bytes.size()));
    GError* Error = nullptr;
    Impl->Infile.reset(Input ? gsf_infile_msole_new(Input.get(), &Error) : nullptr);
    // If Input was null, Error is still null too and the fallback text is used.
    if (!Impl->Infile)
        Fail(TakeError(Error, QStringLiteral("Not a compound file")));
    return std::shared_ptr<TStorage>(new TStorage(std::move(Impl)));
}

std::shared_ptr<TStorage> TStorage::OpenFile(const QString& FileName)
{
    QFile File(FileName);
    if (!File.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(FileName, File.errorString()));
    return OpenDevice(File);
}

std::shared_ptr<TStorage> TStorage::OpenDevice(QIODevice& Device)
{
    return OpenBytes(ReadDeviceWhole(Device));
}

QList<TStorage::TEntry> TStorage::Entries() const
{
    QList<TEntry> Result;
    GsfInfile* Infile = FImpl->Infile.get();
    const int Count = gsf_infile_num_children(Infile);
    for (int i = 0; i < Count; ++i) {
        TGsfPtr<GsfInput> Child(gsf_infile_child_by_index(Infile, i));
        if (!Child)
            continue;
        // Streams can be GsfInfile objects too, so the child count decides: it is negative for a
        // stream and 0 for an empty storage.
        const bool IsDir = GSF_IS_INFILE(Child.get()) && gsf_infile_num_children(GSF_INFILE(Child.get())) >= 0;
        Result.append({QString::fromUtf8(gsf_infile_name_by_index(Infile, i)), IsDir});
    }
    return Result;
}

bool TStorage::HasStream(const QString& Name) const
{
    for (const TEntry& Entry : Entries())
        if (!Entry.IsStorage && Entry.Name == Name)
            return true;
    return false;
}

QByteArray TStorage::ReadStream(const QString& Name) const
{
    TGsfPtr<GsfInput> Child(gsf_infile_child_by_name(FImpl->Infile.get(), Name.toUtf8().constData()));
    if (!Child)
        Fail(QStringLiteral("Stream %1 not found").arg(Name));
    const gsf_off_t Size = gsf_input_size(Child.get());
    // Tested before the buffer is allocated, since the size comes from the file itself.
    if (Size < 0 || Size > MaxCompoundStreamSize)
        Fail(QStringLiteral("Stream %1 too large").arg(Name));
    QByteArray Bytes(qsizetype(Size), Qt::Uninitialized);
    if (Size > 0 && !gsf_input_read(Child.get(), size_t(Size), reinterpret_cast<guint8*>(Bytes.data())))
        Fail(QStringLiteral("Stream %1 cannot be read").arg(Name));
    return Bytes;
}

std::shared_ptr<TStorage> TStorage::OpenStorage(const QString& Name) const
{
    TGsfPtr<GsfInput> Child(gsf_infile_child_by_name(FImpl->Infile.get(), Name.toUtf8().constData()));
    if (!Child || !GSF_IS_INFILE(Child.get()) || gsf_infile_num_children(GSF_INFILE(Child.get())) < 0)
        Fail(QStringLiteral("Storage %1 not found").arg(Name));
    auto Impl = std::make_unique<TImpl>();
    // Hands the child's reference over, so the sub-storage stays usable after the parent TStorage
    // is gone.
    Impl->Infile.reset(GSF_INFILE(Child.release()));
    return std::shared_ptr<TStorage>(new TStorage(std::move(Impl)));
}

TStorageWriter::TStorageWriter(std::unique_ptr<TImpl> Impl) : FImpl(std::move(Impl))
{}

// A destructor must not throw, so a failed close is swallowed here; call Close() directly to learn
// of it.
TStorageWriter::~TStorageWriter()
{
    try {
        Close();
    } catch (const ECompoundFileError&) {
        // a writer dropped after a failure leaves an unfinished file
    }
}

std::unique_ptr<TStorageWriter> TStorageWriter::CreateInMemory()
{
    EnsureGsf();
    auto Impl = std::make_unique<TImpl>();
    Impl->Sink.reset(gsf_output_memory_new());
    Impl->Outfile.reset(gsf_outfile_msole_new(Impl->Sink.get()));
    if (!Impl->Outfile)
        Fail(QStringLiteral("Compound file cannot be created"));
    return std::unique_ptr<TStorageWriter>(new TStorageWriter(std::move(Impl)));
}

void TStorageWriter::WriteStream(const QString& Name, const QByteArray& Data)
{
    TGsfPtr<GsfOutput> Child(gsf_outfile_new_child(FImpl->Outfile.get(), Name.toUtf8().constData(), FALSE));
    // The child is closed here because the next one may only be made after that, and because
    // closing can fail as well.
    if (!Child || !gsf_output_write(Child.get(), size_t(Data.size()), reinterpret_cast<const guint8*>(Data.constData()))
        || !gsf_output_close(Child.get()))
        Fail(QStringLiteral("Stream %1 cannot be written").arg(Name));
}

std::unique_ptr<TStorageWriter> TStorageWriter::CreateStorage(const QString& Name)
{
    auto Impl = std::make_unique<TImpl>();
    Impl->Outfile.reset(
        reinterpret_cast<GsfOutfile*>(gsf_outfile_new_child(FImpl->Outfile.get(), Name.toUtf8().constData(), TRUE)));
    if (!Impl->Outfile)
        Fail(QStringLiteral("Storage %1 cannot be created").arg(Name));
    return std::unique_ptr<TStorageWriter>(new TStorageWriter(std::move(Impl)));
}

void TStorageWriter::Close()
{
    if (FImpl->Closed)
        return;
    // Set before the attempt, so the destructor does not repeat a close that failed; a second
    // Close() returns without raising.
    FImpl->Closed = true;
    if (!gsf_output_close(GSF_OUTPUT(FImpl->Outfile.get())))
        Fail(QStringLiteral("Compound file cannot be written"));
}

QByteArray TStorageWriter::Bytes() const
{
    if (!FImpl->Sink)
        return {};  // a sub-storage
    GsfOutputMemory* Memory = GSF_OUTPUT_MEMORY(FImpl->Sink.get());
    // Copies the sink's memory, so the result outlives the writer.
    return QByteArray(reinterpret_cast<const char*>(gsf_output_memory_get_bytes(Memory)),
                      qsizetype(gsf_output_size(FImpl->Sink.get())));
}
