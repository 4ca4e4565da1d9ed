#pragma once
// TrueType tables read by the PDF fonts themselves: the format 4 character
// map with the horizontal metrics, the rewriting of a subset's table
// directory, and the character classes behind the text found for glyphs
// that came from shaping (ligatures, Arabic contextual forms).

#include "pressbench/pdfexport/pdf_fonts.h"

#include <QByteArray>
#include <QString>

#include <vector>

// Fills the Unicode companion's full character list (characters, glyphs,
// widths) and its symbol flag from the font selected in the document's DC.
class TPdfTTF
{
public:
    explicit TPdfTTF(TPdfFontTrueType* aUnicodeTTF);
};

// The format 4 map of the (3,1) record (else the (3,0) one, which marks a
// symbol font) with the advance of each character's glyph in 1/1000 em,
// from tables as FontTableWords gives them. Characters without a glyph get
// no width unless the font is fixed-pitch. Empty lists when a table is
// missing or the map is not format 4.
struct TFormat4Map
{
    std::vector<char16_t> Chars;
    std::vector<TUsedWide> Wide;
    bool Symbol = false;
};
TFormat4Map ReadFormat4Map(const std::vector<quint16>& Cmap, const std::vector<quint16>& Head,
                           const std::vector<quint16>& Hhea, const std::vector<quint16>& Hmtx, bool FixedPitch);

// Keeps only the tables a PDF viewer needs of a subset ("head", "cvt ",
// "fpgm", "prep", "hhea", "maxp", "hmtx", "cmap", "loca", "glyf") and
// rewrites the directory and checkSumAdjustment; the data unchanged when 7
// or fewer of them are present.
QByteArray StripFontTables(const QByteArray& FontData);

// 2 for U+FB00..FB06, 1 for U+FB1D..FDFF, 0 for U+FE70..FEFF, else -1.
int PresentationFormClass(char16_t Ch);
bool IsPersianLetter(char16_t Ch);
bool IsUrduLetter(char16_t Ch);
// Non-empty and every unit Hebrew, Arabic or an Arabic/Hebrew presentation form.
bool IsRightToLeftText(QStringView Text);
// The compatibility composition of one character; empty when unchanged.
// A leading space before a combining mark is dropped.
QString NormalizePresentationForm(char16_t Ch);
// Lower is preferred when a glyph has several sources.
int GsubFeaturePriority(QByteArrayView Tag);
