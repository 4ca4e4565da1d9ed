#pragma once
// A real ZIP file with one stored entry, built byte by byte, so the tests
// control the end record and its comment exactly.

#include <QByteArray>

namespace zip_fixture {

inline quint32 Crc32(const QByteArray& Data)
{
    quint32 Crc = 0xFFFFFFFFu;
    for (const char C : Data) {
        Crc ^= quint8(C);
        for (int Bit = 0; Bit < 8; ++Bit)
            Crc = (Crc >> 1) ^ (0xEDB88320u & (0u - (Crc & 1u)));
    }
    return ~Crc;
}

inline void Put(QByteArray& Out, quint32 Value, int Size)
{
    for (int I = 0; I < Size; ++I)
        Out.append(char((Value >> (8 * I)) & 0xFF));
}

// Entry "a.txt" holding Content, then the central directory and the end
// record with Comment.
inline QByteArray MakeZip(const QByteArray& Content, const QByteArray& Comment = QByteArray())
{
    const QByteArray Name("a.txt");
    const quint32 Crc = Crc32(Content);
    QByteArray Zip;
    Put(Zip, 0x04034b50, 4);
    Put(Zip, 20, 2);
    Put(Zip, 0, 2);
    Put(Zip, 0, 2);
    Put(Zip, 0, 4);
    Put(Zip, Crc, 4);
    Put(Zip, quint32(Content.size()), 4);
    Put(Zip, quint32(Content.size()), 4);
    Put(Zip, quint32(Name.size()), 2);
    Put(Zip, 0, 2);
    Zip += Name + Content;
    const quint32 Central = quint32(Zip.size());
    Put(Zip, 0x02014b50, 4);
    Put(Zip, 20, 2);
    Put(Zip, 20, 2);
    Put(Zip, 0, 2);
    Put(Zip, 0, 2);
    Put(Zip, 0, 4);
    Put(Zip, Crc, 4);
    Put(Zip, quint32(Content.size()), 4);
    Put(Zip, quint32(Content.size()), 4);
    Put(Zip, quint32(Name.size()), 2);
    Put(Zip, 0, 2);
    Put(Zip, 0, 2);
    Put(Zip, 0, 2);
    Put(Zip, 0, 2);
    Put(Zip, 0, 4);
    Put(Zip, 0, 4);
    Zip += Name;
    const quint32 CentralSize = quint32(Zip.size()) - Central;
    Put(Zip, 0x06054b50, 4);
    Put(Zip, 0, 2);
    Put(Zip, 0, 2);
    Put(Zip, 1, 2);
    Put(Zip, 1, 2);
    Put(Zip, CentralSize, 4);
    Put(Zip, Central, 4);
    Put(Zip, quint32(Comment.size()), 2);
    return Zip + Comment;
}

// The end record of a ZIP without entries.
inline QByteArray EmptyZip()
{
    QByteArray Zip;
    Put(Zip, 0x06054b50, 4);
    Zip.append(18, '\0');
    return Zip;
}

}  // namespace zip_fixture
