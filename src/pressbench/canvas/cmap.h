#pragma once
// Character-code maps: the codes of a font or of a PDF text string mapped to
// Unicode values (or glyph ids) through a list of code ranges, each mapping
// its codes linearly onto a run of targets, optionally with a glyph name or a
// replacement text (a ligature). Beside the list ordered by start code, a
// direct table resolves the 256 codes from the lowest start with one index.
// The PDF reader derives its own map class from THtCMap.

#include <QByteArray>
#include <QString>

#include <array>
#include <vector>

// One range: code c of CStart..CEnd maps to c + CBase - CStart (32-bit
// arithmetic); a record with CEnd < CStart is empty.
struct THtCMapRec
{
    quint32 CStart = 0;
    quint32 CEnd = 0;
    quint32 CBase = 0;
    QString Name;      // glyph name of the range, empty when none
    QString Ligature;  // replaces the computed value when set (one-to-many)
};

using THtCMAPRecs = std::vector<THtCMapRec>;
// Points into the list; valid until the list changes.
using PCMAPRec = THtCMapRec*;

class THtCMap
{
public:
    THtCMap() = default;
    virtual ~THtCMap() = default;
    THtCMap(const THtCMap&) = delete;
    THtCMap& operator=(const THtCMap&) = delete;

    // Appends a record; the list needs Sort before lookups.
    void AddRec(quint32 AStartChar, quint32 AEndChar, qint32 ACIDBase, const QString& ALigature = QString(),
                const QString& AName = QString());
    // Inserts the record before the first whose CEnd is not below AStartChar,
    // keeping an ordered list ordered. Switches the direct table off (its
    // indices would name shifted records), so lookups bisect until Sort.
    PCMAPRec InsertRec(quint32 AStartChar, quint32 AEndChar, qint32 ACIDBase, const QString& ALigature = QString(),
                       const QString& AName = QString());
    // Orders the list by CStart and rebuilds the direct table.
    void Sort();
    // Removes every record and switches the direct table off.
    void Clear();
    qint32 Count() const { return qint32(FList.size()); }
    const THtCMAPRecs& Records() const { return FList; }

    // The record holding C: through the direct table for the codes it
    // covers, by bisection otherwise; nil when none.
    PCMAPRec Find(quint32 C);
    // The mapped value of Code (ligatures not consulted); without a record
    // Code itself when IsIdentity, else 0.
    quint32 Decode(quint32 Code);
    // Two-byte big-endian codes (an odd last byte is a code of its own).
    QString DecodeBytes(const QByteArray& B);
    // One code per byte.
    QString DecodeANSIBytes(const QByteArray& B);

    // Copies the records of ASource starting at or below LastChar (0xFFFF
    // when 0) and IsIdentity. The direct table is switched off.
    void Assign(const THtCMap& ASource, qint32 LastChar);
    // Exact, case-sensitive linear searches; Index is left alone when absent.
    bool FindLigature(const QString& Liga, qint32& Index) const;
    bool FindName(const QString& Name, qint32& Index) const;
    bool HasSupplementaryPlane() const;
    // One-to-one tests over the targets below 0x100000. Unambiguous lets
    // the space, the tilde and the bullet repeat and skips records ending
    // above LastChar (0xFFFF when 0), ligatures, zero bases and empty ones.
    bool Unambiguous(qint32 LastChar) const;
    // False when a target named by one record gets a different name from
    // another (ligature records skipped).
    bool UnambiguousNames() const;
    // The smallest CBase, starting from 0xFFFF.
    qint32 BaseMin() const;
    // The number of codes of all records (empty records count 0; the sum
    // stops at the largest 32-bit signed value).
    qint32 CIDCount() const;

    // The direct table, for its users' diagnostics: entry K holds the index
    // of the record containing MapLow() + K, or -1; MapHi() is one past the
    // last code entered, 0 without a table.
    quint32 MapLow() const { return FMapLow; }
    quint64 MapHi() const { return FMapHi; }
    qint32 MapEntry(int K) const { return FMap[size_t(K)]; }

    bool IsIdentity = false;    // a code without a record decodes to itself
    qint32 CIDShift = 0;        // added to a code without a record in byte strings
    qint32 CodeSpaceBytes = 1;  // bytes per code of the code space, for the map's users

protected:
    THtCMAPRecs FList;
    std::array<qint32, 256> FMap{};
    quint32 FMapLow = 0;
    // 64 bits: a table may end just past the code 0xFFFFFFFF.
    quint64 FMapHi = 0;

private:
    void TableOff();
    template <class TCodeAt>
    QString DecodeCodes(qsizetype CodeCount, TCodeAt CodeAt);
};
