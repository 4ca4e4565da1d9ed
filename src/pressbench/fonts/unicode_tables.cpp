/*
 * Fills and clears two process-wide arrays indexed directly by code point, one for scripts and one
 * for joining types. Loading zeroes each array, applies its records in order so that later ones
 * win, and finally sets the Arabic marks. Nothing here locks, so loading and releasing must not
 * overlap with readers.
 */
#include "pressbench/fonts/unicode_tables.h"

#include "pressbench/fonts/otf_tables.h"

#include <QFile>

#include <algorithm>

std::array<quint8, 0x10000> UnicodeScriptClasses{};
std::array<quint8, 0xFFFF> UnicodeJoiningTypes{};

namespace {

constexpr qsizetype PointRecordSize = 5;
constexpr qsizetype JoinRecordSize = 3;

// Ranges of the Arabic combining marks, which shape as marks ("M") whatever
// the joining data says.
constexpr quint16 ArabicMarks[][2] = {{0x0610, 0x061A}, {0x064B, 0x065F}, {0x0670, 0x0670}, {0x06D6, 0x06DC},
                                      {0x06DF, 0x06E4}, {0x06E7, 0x06E8}, {0x06EA, 0x06ED}};

quint16 LittleEndianWord(TOTFReader& R)
{
    // Read in a statement of its own because C++ does not fix the order in which the operands of |
    // are evaluated.
    const quint8 Low = R.U8();
    return quint16(Low | R.U8() << 8);
}

QByteArray ReadResource(const QString& Name)
{
    QFile File(QStringLiteral(":/rcdata/") + Name);
    if (!File.open(QIODevice::ReadOnly))
        throw EHtFontException(QStringLiteral("Resource %1 not found").arg(Name));
    return File.readAll();
}

}  // namespace

void LoadUnicodeTables()
{
    // Both resources are read before the tables are touched, so a missing one throws and leaves
    // them unchanged.
    LoadUnicodeTables(ReadResource(QStringLiteral("UNICODEPOINTS")), ReadResource(QStringLiteral("UNICODEJOIN")));
}

void LoadUnicodeTables(const QByteArray& Points, const QByteArray& Join)
{
    UnicodeScriptClasses.fill(0);
    TOTFReader P(Points);
    for (qsizetype n = Points.size() / PointRecordSize; n > 0; --n) {
        const quint16 First = LittleEndianWord(P);
        const quint16 Last = LittleEndianWord(P);
        // Kept as int so that byte 255 becomes 256 and is rejected, not wrapped to 0. Byte 4 gives
        // row 5, Hebrew.
        const int Row = P.U8() + 1;
        if (Row < ScriptRowCount && Last >= First)
            std::fill(UnicodeScriptClasses.begin() + First, UnicodeScriptClasses.begin() + Last + 1, quint8(Row));
    }
    UnicodeJoiningTypes.fill(0);
    TOTFReader J(Join);
    for (qsizetype n = Join.size() / JoinRecordSize; n > 0; --n) {
        const quint16 Code = LittleEndianWord(J);
        const quint8 Letter = J.U8();
        // The array ends at 0xFFFE, so a record for 0xFFFF has no place.
        if (Code < UnicodeJoiningTypes.size())
            UnicodeJoiningTypes[Code] = Letter;
    }
    // Must follow the records, whose letters it overrides.
    for (const auto& Range : ArabicMarks)
        std::fill(UnicodeJoiningTypes.begin() + Range[0], UnicodeJoiningTypes.begin() + Range[1] + 1, quint8('M'));
}

void ReleaseUnicodeTables()
{
    UnicodeScriptClasses.fill(0);
    UnicodeJoiningTypes.fill(0);
}
