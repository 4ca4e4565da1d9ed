#pragma once
// Facts of sfnt bytes the font-file tests compare: the family name and the
// bytes without the times the head table is written with.

#include "pressbench/fonts/otf_font.h"
#include "pressbench/fonts/otf_name_table.h"

#include <QString>
#include <QtEndian>

namespace fonttest {

inline QString FamilyOf(const QByteArray& FontData, int FaceIndex = -1)
{
    TOTFFont Font;
    Font.LoadFromBytes(FontData, FaceIndex);
    if (!Font.NameTable)
        return QString();
    const TOTFNameTable& Names = *Font.NameTable;
    for (std::size_t i = 0; i < Names.Records.size() && i < Names.Strings.size(); ++i) {
        if (Names.Records[i].platformID != 3 || Names.Records[i].nameID != 1)
            continue;
        const QByteArray& Bytes = Names.Strings[i];
        QString Text;
        for (qsizetype k = 0; k + 1 < Bytes.size(); k += 2)
            Text += QChar(ushort(quint8(Bytes[k]) << 8 | quint8(Bytes[k + 1])));
        return Text;
    }
    return QString();
}

// The sfnt bytes with the head table's created and modified times zeroed:
// two writes of a font differ in them when a second passes in between.
inline QByteArray WithoutHeadTimes(QByteArray Sfnt)
{
    const quint16 NumTables = Sfnt.size() >= 12 ? qFromBigEndian<quint16>(Sfnt.constData() + 4) : 0;
    for (qsizetype Entry = 12; Entry + 16 <= Sfnt.size() && Entry < 12 + 16 * NumTables; Entry += 16) {
        if (Sfnt.mid(Entry, 4) != "head")
            continue;
        const qsizetype Head = qFromBigEndian<quint32>(Sfnt.constData() + Entry + 8);
        if (Head + 36 <= Sfnt.size())
            Sfnt.replace(Head + 20, 16, QByteArray(16, '\0'));
    }
    return Sfnt;
}

}  // namespace fonttest
