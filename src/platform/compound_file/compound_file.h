#pragma once
// Compound files (OLE structured storage) read and written through libgsf.
// A storage is a folder of named streams and sub-storages; readers open a
// file or bytes in memory, writers build one into a file or into bytes.
// Every failure raises ECompoundFileError; every stream read is capped.

#include "platform/core/errors.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <memory>

DECLARE_EXCEPTION(ECompoundFileError, Exception)

// The 8 bytes every compound file starts with.
inline constexpr char CompoundFileSignature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
inline constexpr int CompoundFileSignatureSize = 8;

// Streams larger than this are refused: a hostile directory entry may claim
// any size.
inline constexpr qint64 MaxCompoundStreamSize = qint64(256) << 20;

// The rest of Device from its position, in chunks, so that a limit far
// above the real size allocates nothing; raises ECompoundFileError with
// What + " too large" when more than MaxSize bytes remain.
QByteArray ReadDeviceCapped(QIODevice& Device, qint64 MaxSize, const QString& What);

// Whether Bytes begin with the compound-file signature.
bool HasCompoundFileSignature(const QByteArray& Bytes);
// Whether the file, the bytes, or the whole device (read from its start,
// position restored) open as a compound file.
bool IsStorageFile(const QString& FileName);
bool IsStorageBytes(const QByteArray& Bytes);
bool IsStorageDevice(QIODevice& Device);

// One storage of an open compound file (the root or a sub-storage). The
// storage keeps the file open; sub-storages share it.
class TStorage
{
public:
    struct TEntry
    {
        QString Name;
        bool IsStorage = false;
    };

    ~TStorage();
    TStorage(const TStorage&) = delete;
    TStorage& operator=(const TStorage&) = delete;

    static std::shared_ptr<TStorage> OpenFile(const QString& FileName);
    static std::shared_ptr<TStorage> OpenBytes(const QByteArray& Bytes);
    // Reads the device from its start (at most MaxCompoundStreamSize bytes).
    static std::shared_ptr<TStorage> OpenDevice(QIODevice& Device);

    // The children in directory order.
    QList<TEntry> Entries() const;
    bool HasStream(const QString& Name) const;
    // The whole content of a child stream; raises when there is none.
    QByteArray ReadStream(const QString& Name) const;
    std::shared_ptr<TStorage> OpenStorage(const QString& Name) const;

private:
    struct TImpl;
    explicit TStorage(std::unique_ptr<TImpl> Impl);
    std::unique_ptr<TImpl> FImpl;
};
using IStoragePtr = std::shared_ptr<TStorage>;

// A storage being written, in memory. Children are written in the order they are
// made; a sub-storage must be closed (or destroyed) before its parent's
// next child is made. Closing the root finishes the file.
class TStorageWriter
{
public:
    ~TStorageWriter();
    TStorageWriter(const TStorageWriter&) = delete;
    TStorageWriter& operator=(const TStorageWriter&) = delete;

    // Written into memory; Bytes() answers the file after Close().
    static std::unique_ptr<TStorageWriter> CreateInMemory();

    void WriteStream(const QString& Name, const QByteArray& Data);
    std::unique_ptr<TStorageWriter> CreateStorage(const QString& Name);
    void Close();
    QByteArray Bytes() const;

private:
    struct TImpl;
    explicit TStorageWriter(std::unique_ptr<TImpl> Impl);
    std::unique_ptr<TImpl> FImpl;
};
