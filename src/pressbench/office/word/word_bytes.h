#pragma once
// Little-endian reads inside byte arrays and bounded stream reads for the
// binary Word reader: what lies outside the data reads as zero.

#include <QByteArray>
#include <QIODevice>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <utility>

namespace wordbytes {

inline quint8 Byte(const QByteArray& B, qint64 At)
{
    return At >= 0 && At < B.size() ? quint8(B[At]) : 0;
}

inline quint16 U16(const QByteArray& B, qint64 At)
{
    return quint16(Byte(B, At) | (Byte(B, At + 1) << 8));
}

inline qint16 I16(const QByteArray& B, qint64 At)
{
    return qint16(U16(B, At));
}

inline quint32 U32(const QByteArray& B, qint64 At)
{
    return quint32(U16(B, At)) | (quint32(U16(B, At + 2)) << 16);
}

// Size bytes at Pos of the stream, clipped to its end; empty outside it.
inline QByteArray ReadAt(QIODevice& S, qint64 Pos, qint64 Size)
{
    if (Pos < 0 || Pos >= S.size() || Size <= 0 || !S.seek(Pos))
        return {};
    return S.read(std::min(Size, S.size() - Pos));
}

// Operand sizes of the one-byte codes of Word 6 and Word 95, built once from
// rows of a size and its codes written as "4-11,13"; other codes take
// Default.
using TCodeSizes = std::array<qint8, 256>;
inline TCodeSizes CodeSizeTable(int Default, std::initializer_list<std::pair<int, const char*>> Rows)
{
    TCodeSizes Table;
    Table.fill(qint8(Default));
    for (const auto& [Size, Codes] : Rows)
        for (const QByteArray& Item : QByteArray(Codes).split(',')) {
            const QList<QByteArray> Bounds = Item.split('-');
            for (int Code = Bounds.front().toInt(); Code <= Bounds.back().toInt(); ++Code)
                Table[std::size_t(Code)] = qint8(Size);
        }
    return Table;
}

}  // namespace wordbytes
