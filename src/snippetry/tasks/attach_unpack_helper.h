#pragma once
// Collects the entries of an archive attachment in memory: nothing is
// written to disk; the mail task wraps each entry into a dynamic attachment,
// which takes its data over.

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <memory>
#include <vector>

class TAttachUnpackHelper
{
public:
    // Unpacks the archive Data named FileName into the helper (within the
    // memory limits of the archive layer); raises EArchiveError.
    void Unpack(const QString& FileName, const QByteArray& Data);
    // One entry: Name is the cleaned entry name (no absolute start, no "..").
    void DoExtract(const QString& Name, QByteArray Data);

    int Count() const { return static_cast<int>(FAttaches.size()); }
    const QString& GetFileName(int Index) const { return FAttaches.at(Index).Name; }
    // The entry's bytes as an open stream; the caller owns it from now on.
    std::unique_ptr<QIODevice> TakeData(int Index);

private:
    struct TEntry
    {
        QString Name;
        QByteArray Data;
    };
    std::vector<TEntry> FAttaches;
};
