#pragma once
// TCFFFont: a parsed PostScript-flavoured font program, a bare CFF font (as
// PDF files embed it, or the `CFF ` table of an OpenType font) or a Type 1
// font (PDF FontFile streams). It gives the charstrings with their
// subroutines, the glyph names with their Unicode values, and the names and
// metrics; TOTFFont::CreateFromCFF turns it into a TrueType font.
//
// The data come from documents: every INDEX, DICT, charset, encoding,
// FDSelect and Private offset and count is cut to the data, so hostile
// bytes give a font with fewer or empty items, never a read past the end.

#include "pressbench/fonts/otf_tables.h"
#include "pressbench/fonts/ps_processor.h"

#include <QByteArray>
#include <QHash>
#include <QIODevice>
#include <QString>

#include <array>
#include <vector>

class THtCMap;

// An INDEX as its items.
using TCFFIndex = std::vector<QByteArray>;
// Charstring subroutines, in subroutine-number order.
using TPSSubroutines = std::vector<QByteArray>;

// One DICT entry: an operator (escaped ones are 12 * 256 + second byte) and
// the operands read before it.
struct TCFFDictValue
{
    int Operator = 0;
    std::vector<double> Operands;
};
using TCFFDict = std::vector<TCFFDictValue>;

struct TCFFGlyphRec
{
    quint16 Unicode = 0;
    quint16 Code = 0;  // the SID, the CID, or a Type 1 font's encoding position
    QString Name;
    QString Ligature;  // the characters when the name stands for several
};

struct TCFFFDSelectRec
{
    quint16 FirstGlyph = 0;
    quint8 FontDict = 0;
};

inline constexpr int CFFStandardStringCount = 391;
extern const std::array<const char*, CFFStandardStringCount> CFFStandardStrings;

// DICT operators.
inline constexpr int CFFEscape = 12 * 256;
inline constexpr int CFFOpCIDCount = CFFEscape + 34;
inline constexpr int CFFOpPrivate = 18;

// Parses DICT data; operands at the end without an operator are dropped.
TCFFDict ParseCFFDict(QByteArrayView Data);
// The last entry with the operator, or null.
const TCFFDictValue* CFFDictFind(const TCFFDict& Dict, int Operator);
// Its first operand rounded (0 without operands); ADefault when absent.
int CFFDictInt(const TCFFDict& Dict, int Operator, int ADefault);

class TCFFFont
{
public:
    // Parses a CFF font; the data start at position 0 of the stream.
    void LoadFromStream(QIODevice& S);
    void LoadFromBytes(const QByteArray& Data);
    // Parses a Type 1 font program through the PostScript processor (the
    // font unit must be started); its errors pass through.
    void LoadType1(QIODevice& S);
    // The program runs within OperationBudget PostScript operations.
    void LoadType1Bytes(const QByteArray& Program, qint64 OperationBudget = DefaultPSOperationBudget);

    // Index into Glyphs, -1 when unknown; the record of .notdef (0) is
    // reported as unknown too.
    int GlyphIndexByName(const QString& Name) const;
    // SIDs 0..390 are the standard strings, later ones the String INDEX.
    QString GetString(int SID) const;
    // The subroutines of the glyph's font DICT; null when there are none.
    const TPSSubroutines* LocalSubrsFor(int GlyphId) const;
    int AverageWidth() const;
    // Index of the first glyph record with that Unicode value, or -1.
    int FindGlyphByUnicode(int Unicode) const;

    QHash<QString, int> GlyphNames;
    TCFFIndex NameIndex;
    TCFFIndex TopDictIndex;
    TCFFIndex Strings;
    TPSSubroutines GlobalSubrs;
    TCFFIndex CharStrings;
    TCFFIndex FDArray;
    std::vector<TCFFDict> FontDicts;
    std::vector<TPSSubroutines> LocalSubrs;
    TCFFDict TopDict;
    std::vector<TCFFDict> PrivateDicts;
    int CharsetOffset = 0;
    std::vector<TCFFGlyphRec> Glyphs;
    std::vector<quint16> EncodingCodes;
    int Ascent = 0;
    int Descent = 0;
    int XHeight = 0;
    int CapHeight = 0;
    int UnderlinePosition = -100;
    int UnderlineThickness = 50;
    int ItalicAngle = 0;
    std::vector<int> Widths;  // 1/1000 em per glyph id, 0 = not given
    int CharstringType = 2;
    qint16 DefaultWidthX = 0;
    qint16 NominalWidthX = 0;
    bool IsCFF = true;
    THtCMap* ToUnicode = nullptr;  // not owned
    bool IsCIDFont = false;
    std::vector<TCFFFDSelectRec> FDSelect;
    QString EncodingName;
    std::array<float, 6> FontMatrix = DefaultFontMatrix;
    QString FontName;
    QString Version;
    QString Notice;
    QString Copyright;
    QString FullName;
    QString FamilyName;
    QString Weight;
    bool IsFixedPitch = false;
    // False: glyph records keep their names but get no Unicode values or
    // ligature texts, and accented endchars build no composites. The sfnt
    // reader's choice: the file brings its own cmap and GSUB, and reading a
    // font then needs no glyph list (nor the font unit behind it).
    bool DecodeNames = true;

    static constexpr std::array<float, 6> DefaultFontMatrix = {0.001f, 0, 0, 0.001f, 0, 0};

private:
    void AddGlyph(quint16 Unicode, quint16 Code, const QString& Name, const QString& Ligature = QString());
    void ReadPrivate(QByteArrayView Data, const TCFFDictValue& Entry, std::size_t Index);
    void ReadFDSelect(QByteArrayView Data, qsizetype Offset);
    void ReadEncoding(QByteArrayView Data);
    void ReadCharset(QByteArrayView Data);
    void AddCharsetGlyph(int SID);
    quint16 UnicodeOf(const QString& Name) const;
    void ReadStrings();
};

// Reads the INDEX at the reader's position and leaves the reader after it.
// Items are cut to the data and never overlap, so their bytes together stay
// within the data.
TCFFIndex ReadCFFIndex(TOTFReader& R);
