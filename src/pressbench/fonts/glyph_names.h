#pragma once
// Glyph names to Unicode: the process-wide list of the Adobe Glyph List
// (resource ADOBEGLYPH) plus the names Char20..CharFF, the algorithmic
// names uniXXXX and uXXXX[XX], suffixes after a dot and ligatures joined by
// underscores. The same build makes the ZapfDingbats, PDFDocEncoding and
// Wingdings code maps. Everything is built once, on first use, under
// FontDataLock and never changed after.

#include "pressbench/dom/ht_dictionary.h"

#include <QString>

class THtCMap;

struct TGlyphNameRec
{
    QString Name;
    quint16 Code = 0;
};

class TAdobeGlyphList : public THtObjectDictionary<TGlyphNameRec>
{
public:
    TAdobeGlyphList();

    // Adds or replaces the record of Name.
    void Add(const QString& Name, quint16 Code);
    // Code: the first UTF-16 unit (0 when not recognised); Text: all units
    // (at most four) when the name stands for more than one, else empty.
    void DecodeGlyphName(QStringView GlyphName, int& Code, QString& Text) const;
    // The single Unicode value of the name, 0 when not recognised.
    int GlyphCode(QStringView GlyphName) const;

private:
    int CodeOf(QStringView Name) const;
};

// Builds the list and the three maps when missing.
void EnsureAdobeGlyphList();
// The process-wide objects; EnsureAdobeGlyphList first.
const TAdobeGlyphList& AdobeGlyphList();
THtCMap& DingbatsMap();
THtCMap& PDFDocEncodingMap();
THtCMap& WingdingsMap();
// Frees the list and the maps (font unit shut-down).
void ReleaseAdobeGlyphList();
