#pragma once
// Shared by the CFF and Type 1 tests: small CFF fonts assembled from their
// parts, tiny Type 1 programs, the system's fonts of these kinds and the
// fontTools reference script.

#include "pressbench/fonts/cff_font.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>
#include <vector>

namespace cfftest {

inline const QString NimbusSansOTF = QStringLiteral("/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf");
inline const QString NimbusRomanOTF = QStringLiteral("/usr/share/fonts/opentype/urw-base35/NimbusRoman-Regular.otf");

// Type 2 charstring of a space: width 50, endchar.
inline const QByteArray Space("\xbd\x0e", 2);

// DICT operands: the five-byte integer form (so sizes never depend on the
// value) and an operator, escaped when at or above 1200 (1200 + b = 12 b).
QByteArray DictInt(qint32 V);
QByteArray DictOp(int Op);
// An INDEX of the items with the given offset size.
QByteArray Index(const std::vector<QByteArray>& Items, int OffSize = 1);

struct TPrivatePart
{
    QByteArray Dict;  // without Subrs; the builder adds it when Subrs exist
    std::vector<QByteArray> Subrs;
};

struct TCFFParts
{
    QByteArray TopDictExtra;  // operators written before the offsets
    std::vector<QByteArray> Strings;
    std::vector<QByteArray> GlobalSubrs;
    std::vector<QByteArray> CharStrings;
    QByteArray Charset;   // bytes of a custom charset; empty: no operator
    QByteArray Encoding;  // bytes of a custom encoding; empty: no operator
    QByteArray FDSelect;  // empty: no operator
    std::optional<TPrivatePart> Private;
    std::vector<TPrivatePart> FontDicts;  // the FDArray, one Private each
};

// The CFF font of the parts (name "Test").
QByteArray BuildCFF(const TCFFParts& Parts);
TCFFFont ParseCFF(const QByteArray& Data);

// A Type 1 program whose encoding names A at 65 and 193 and whose glyphs are
// .notdef and A (charstring A encrypted for LenIV, plain for -1).
QByteArray Type1Program(const QByteArray& CharstringA, int LenIV);

// cff_reference.py with the arguments; its output, or a test failure.
QString RunReference(const QStringList& Args);
// The `CFF ` table of an OpenType file's bytes.
QByteArray CFFTableOf(const QByteArray& Sfnt);
// ots-sanitize on the bytes; empty when accepted, else its complaint.
QString SanitizerComplaint(const QTemporaryDir& Dir, const QByteArray& Font);

}  // namespace cfftest
