#pragma once
// Subsetting of TrueType fonts for embedding: the kept glyphs keep their
// ids (composite glyphs pull in their components), so codes written as
// glyph ids stay valid in the subset. The layout tables (GSUB, GPOS and
// their kin) are left out: glyphs only their rules reach are not kept.

#include <QByteArray>
#include <QtGlobal>

#include <vector>

enum : quint16
{
    TTFCFP_FLAGS_SUBSET = 0x0001,
    TTFCFP_FLAGS_TTC = 0x0004,
    TTFCFP_FLAGS_GLYPHLIST = 0x0008
};

// FontData is a single font or, with TTFCFP_FLAGS_TTC, a collection whose
// face TTCIndex is subset. KeepList holds glyph ids with
// TTFCFP_FLAGS_GLYPHLIST, else Unicode characters. Answers the subset font
// file, empty on failure.
QByteArray CreateFontPackage(const QByteArray& FontData, quint16 Flags, quint16 TTCIndex,
                             const std::vector<quint16>& KeepList);
