/*
 * Collects finished records in a list and joins them into a complete metafile on request. The
 * adding calls return the builder, so records chain in the order they are to be played. The total
 * size and record count are known only once everything is joined, so they are written into the
 * header last. Joining leaves the list untouched, and more records can follow.
 */
#pragma once
// Enhanced metafiles written record by record for the player tests: each
// record is its type and 32-bit fields, the header and end record around
// them.

#include <QByteArray>
#include <QString>
#include <QtEndian>

#include <cstring>
#include <initializer_list>
#include <vector>

class TEmfBuilder
{
public:
    // A picture of Width x Height device units at 96 dpi.
    TEmfBuilder(qint32 Width = 800, qint32 Height = 600) : FWidth(Width), FHeight(Height) {}

    TEmfBuilder& Add(quint32 Type, std::initializer_list<qint32> Fields) { return Add(Type, Words(Fields)); }
    TEmfBuilder& Add(quint32 Type, const QByteArray& Body)
    {
        // The size written here is provisional. A 6-byte body gives 14, the padding brings the
        // record to 16, and the size field at offset 4 is then overwritten with 16, because
        // readers step from record to record by it.
        QByteArray R = Word(qint32(Type)) + Word(qint32(8 + Body.size())) + Body;
        while (R.size() % 4)
            R.append('\0');
        qToLittleEndian<quint32>(quint32(R.size()), R.data() + 4);
        FRecords.push_back(R);
        return *this;
    }
    // EXTTEXTOUTW at Reference with an optional Dx array (empty: none).
    TEmfBuilder& Text(qint32 X, qint32 Y, const QString& Text, const std::vector<qint32>& Dx = {}, quint32 Options = 0,
                      std::initializer_list<qint32> Rect = {0, 0, -1, -1})
    {
        const qint32 Chars = qint32(Text.size());
        // Offsets count from the record's start: 8 bytes of type and size, 12 words, 4 for Rect
        // and 1 for the Dx offset make 76, so Rect must have four values. Three characters take 6
        // bytes, rounded up to 8, which puts Dx at 84.
        const qint32 StringAt = 76, StringBytes = (Chars * 2 + 3) & ~3;
        QByteArray Body = Words({0, 0, -1, -1, 1, 0, 0, X, Y, Chars, StringAt, qint32(Options)}) + Words(Rect)
                          + Word(Dx.empty() ? 0 : StringAt + StringBytes);
        QByteArray Str(StringBytes, '\0');
        std::memcpy(Str.data(), Text.utf16(), size_t(Chars) * 2);
        Body += Str;
        for (qint32 D : Dx)
            Body += Word(D);
        return Add(84, Body);
    }
    // EXTCREATEFONTINDIRECTW of Face in slot Index.
    TEmfBuilder& Font(qint32 Index, qint32 Height, const QString& Face)
    {
        QByteArray Body = Words({Index, Height, 0, 0, 0, 400, 0, 0});
        QByteArray Name(64, '\0');
        // At most 31 of the 32 UTF-16 units are copied, so a longer name is cut and still ends in
        // a zero.
        std::memcpy(Name.data(), Face.utf16(), size_t(std::min<qsizetype>(Face.size(), 31)) * 2);
        // The font fields (28 bytes) and the name (64) make 92; zeros fill the structure up to
        // 320.
        return Add(82, Body + Name + QByteArray(320 - 92, '\0'));
    }

    // The file; Handles goes into the header's handle count (with the
    // reserved half after it).
    QByteArray Bytes(quint32 Handles = 8) const
    {
        // Bounds are inclusive, hence the minus one. The frame is in hundredths of a millimetre
        // and the later size in whole ones: a width of 800 gives 21166 and 211, both rounded down.
        QByteArray Header = Words({0,
                                   0,
                                   FWidth - 1,
                                   FHeight - 1,
                                   0,
                                   0,
                                   FWidth * 2540 / 96,
                                   FHeight * 2540 / 96,
                                   0x464D4520,
                                   0x10000,
                                   0,
                                   0,
                                   qint32(Handles),
                                   0,
                                   0,
                                   0,
                                   FWidth,
                                   FHeight,
                                   FWidth * 254 / 960,
                                   FHeight * 254 / 960,
                                   0,
                                   0,
                                   0,
                                   0,
                                   0});
        QByteArray File = Word(1) + Word(qint32(8 + Header.size())) + Header;
        for (const QByteArray& R : FRecords)
            File += R;
        File += Words({14, 20, 0, 16, 20});
        // With the 8 bytes of type and size in front, header words 10 and 11 land at offsets 48
        // and 52.
        qToLittleEndian<quint32>(quint32(File.size()), File.data() + 48);
        // The 2 counts the header and the end record, which are not in the list.
        qToLittleEndian<quint32>(quint32(FRecords.size() + 2), File.data() + 52);
        return File;
    }

    static QByteArray Word(qint32 V)
    {
        QByteArray B(4, '\0');
        qToLittleEndian<qint32>(V, B.data());
        return B;
    }
    static QByteArray Words(std::initializer_list<qint32> Values)
    {
        QByteArray B;
        for (qint32 V : Values)
            B += Word(V);
        return B;
    }

private:
    qint32 FWidth, FHeight;
    // Each entry is complete, with its own type, final size and padding, so joining needs no
    // further work.
    std::vector<QByteArray> FRecords;
};
