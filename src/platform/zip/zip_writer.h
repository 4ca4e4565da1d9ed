#pragma once
// A small ZIP writer: entries stored or deflated, then the central
// directory. Used for packages the programs write and for test fixtures.

#include <QByteArray>
#include <QList>
#include <QString>

class QIODevice;

class TZipWriter
{
public:
    // Writes from the stream's current position (not owned).
    explicit TZipWriter(QIODevice& Stream);

    void Add(const QString& Name, const QByteArray& Data, bool Deflate = true);
    // Writes the central directory; nothing may be added afterwards.
    void Finish();

private:
    struct TEntry
    {
        QByteArray Name;
        quint16 Method = 0;
        quint32 CRC = 0;
        quint32 CompressedSize = 0;
        quint32 UncompressedSize = 0;
        quint32 Offset = 0;
    };
    QIODevice& FStream;
    qint64 FStart = 0;
    QList<TEntry> FEntries;
};

// An archive in memory holding Entries (name, data) in order.
QByteArray MakeZipArchive(const QList<QPair<QString, QByteArray>>& Entries, bool Deflate = true);
