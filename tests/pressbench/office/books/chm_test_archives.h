/*
 * Assembles a small ITSF archive in memory, with the directory contents under the test's control.
 * AddStored appends data to the stored section and records an entry for it; a test can also push
 * its own records into Entries. Build then joins the header, the directory with its two chunks and
 * the stored section, in that order, without changing the object. NameList and FileBytes are
 * independent helpers that return byte arrays.
 */
#pragma once
// Small compiled-help archives built by the tests: one listing chunk (after
// an index chunk the reader skips) and the stored section that follows; and
// the bytes of the fixture files.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>

#include <vector>

struct TTestArchive
{
    struct TEntry
    {
        QByteArray Name;
        quint32 Section;
        quint32 Offset;
        quint32 Length;
    };
    std::vector<TEntry> Entries;
    QByteArray Section0;
    static constexpr quint32 ChunkSize = 4096;

    void AddStored(const QByteArray& Name, const QByteArray& Data)
    {
        // The offset is taken before the data is appended, so it points at the first new byte.
        Entries.push_back({Name, 0, quint32(Section0.size()), quint32(Data.size())});
        Section0 += Data;
    }

    // Seven bits per byte, high groups first, the top bit set on all but the last byte: 300 gives
    // 82 2C, and 0 gives a single zero byte.
    static QByteArray Encoded(quint32 V)
    {
        QByteArray Groups(1, char(V & 0x7F));
        for (V >>= 7; V; V >>= 7)
            Groups.prepend(char(0x80 | (V & 0x7F)));
        return Groups;
    }
    template <class T>
    static void Put(QByteArray& B, int At, T V)
    {
        qToLittleEndian(V, B.data() + At);
    }

    QByteArray Build() const
    {
        QByteArray Listing("PMGL");
        Listing.append(16, '\0');
        for (const TEntry& E : Entries)
            Listing +=
                Encoded(quint32(E.Name.size())) + E.Name + Encoded(E.Section) + Encoded(E.Offset) + Encoded(E.Length);
        // The entries have to fit in this one chunk: Free is unsigned, and it is also written into
        // the chunk at offset 4.
        const quint32 Free = ChunkSize - quint32(Listing.size());
        Listing.append(int(Free), '\0');
        Put<quint32>(Listing, 4, Free);
        QByteArray Index("PMGI");
        Index.append(int(ChunkSize) - 4, '\x7F');

        QByteArray Header(0x60, '\0');
        Header.replace(0, 4, "ITSF");
        Put<quint32>(Header, 4, 3);
        Put<quint32>(Header, 8, 0x60);
        // 0x54 + 2 * 4096 is 8276, so the stored section starts at 96 + 8276 = 8372.
        const quint64 DirectoryLength = 0x54 + 2 * ChunkSize;
        Put<quint64>(Header, 72, 0x60);
        Put<quint64>(Header, 80, DirectoryLength);
        Put<quint64>(Header, 88, 0x60 + DirectoryLength);
        QByteArray Directory(0x54, '\0');
        Directory.replace(0, 4, "ITSP");
        Put<quint32>(Directory, 4, 1);
        Put<quint32>(Directory, 8, 0x54);
        Put<quint32>(Directory, 16, ChunkSize);
        Put<quint32>(Directory, 44, 2);
        return Header + Directory + Index + Listing + Section0;
    }
};

// A name list entry: two unused bytes, the count, then per name its length
// and the UTF-16 units with a terminating zero.
inline QByteArray NameList(const QStringList& Names)
{
    QByteArray B(4, '\0');
    TTestArchive::Put<quint16>(B, 2, quint16(Names.size()));
    for (const QString& N : Names) {
        // The count written first leaves out the terminating zero: "ab" takes 8 bytes and has
        // length 2.
        QByteArray Item(2 + 2 * (N.size() + 1), '\0');
        TTestArchive::Put<quint16>(Item, 0, quint16(N.size()));
        for (int I = 0; I < N.size(); ++I)
            TTestArchive::Put<quint16>(Item, 2 + 2 * I, N[I].unicode());
        B += Item;
    }
    return B;
}

inline QByteArray FileBytes(const QString& Path)
{
    QFile F(Path);
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}
