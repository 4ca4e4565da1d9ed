#pragma once
// Character maps of PDF fonts: CMap programs (ToUnicode and encoding CMaps)
// and the Encoding dictionaries of simple fonts as code-range maps, the
// decoding of shown strings through them, and ToUnicode programs for the
// PDF files this program writes.

#include "pressbench/canvas/cmap.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

class TCFFFont;
class THtPDFWriter;
class TPDFDictionary;
struct TPDFToken;

// The characters, codes and TJ adjustments of one text-showing operator.
// Adjustments holds one slot per character plus one: slot 0 before the
// first character, slot i after character i.
struct TPDFTextRun
{
    QString Chars;
    std::vector<quint32> Codes;
    std::vector<qint32> Adjustments{0};

    void Clear();
    // Appends one character (one or two UTF-16 units) with empty slots.
    void AppendChar(char32_t Value);
    void AppendText(QStringView Text);
};

// The presentation form (U+FB00 to U+FB06) of a ligature's letters ("ff",
// "fi", "ffl", "st" ...), or 0: a ligature glyph reached through it keeps
// letters that text search and copying understand.
char16_t PresentationLigature(QStringView Letters);

// Makes room for Count more codes and characters.
void ReservePDFTextRun(TPDFTextRun& Run, qsizetype Count);

// The simple font whose Encoding dictionary a map is made from.
struct TPDFEncodingFont
{
    qint32 LastChar = 0;
    bool Type1 = false;
    bool HasProgram = false;
    // The embedded Type 1 or CFF program, when there is one.
    const TCFFFont* Program = nullptr;
};

class TPDFCMap : public THtCMap
{
public:
    // 0 none, 2 WinAnsiEncoding, 3 MacRomanEncoding.
    quint8 BaseEncodingKind = 0;
    // A ToUnicode program left at least three codes without text while some
    // destination was long: its glyphs are probably clusters.
    bool Cluster = false;

    // The map of a simple font's Encoding dictionary (BaseEncoding and
    // Differences).
    static std::unique_ptr<TPDFCMap> Create(TPDFDictionary& Encoding, const TPDFEncodingFont& Font);
    // The records without ligature text and with a base other than 0.
    static std::unique_ptr<TPDFCMap> CopyWithoutLigatures(const THtCMap& Map);
};

// The map of a CMap program (decoded stream data); reading stops at the end
// of the data, also inside a block.
std::unique_ptr<TPDFCMap> ParsePDFCMap(const QByteArray& Data);

// The code of a CMap string: 1 to 3 bytes big-endian, longer strings as
// UTF-16 (the last unit or surrogate pair).
quint32 PDFCMapCode(const QByteArray& Bytes);
// The value and the text of a destination string of a bfrange array.
void PDFCMapTarget(const TPDFToken& Token, quint32& Value, QString& Text);

// Appends the characters of the codes of Bytes (CodeBytes 1 or 2 per code).
void DecodePDFCodes(THtCMap& Map, const QByteArray& Bytes, TPDFTextRun& Run, bool ExpandLigatures, int CodeBytes);

// A ToUnicode CMap program for Map: one bfrange block, one bfchar block.
void WriteToUnicodeCMap(const THtCMap& Map, THtPDFWriter& Writer);
