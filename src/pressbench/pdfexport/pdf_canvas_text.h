#pragma once
// Records of the canvas's text side: how one code point resolves to a
// font, a glyph and the code written for it (the glyph routes), and the
// alignment of rectangle text.

#include <QtGlobal>

class TPdfFontTrueType;

enum TPdfGlyphRoute : quint8
{
    grMain,
    grFallBack,
    grAstralMain,
    grAstralCarrier,
    grEmoji
};

enum TPdfGlyphLookupMode
{
    // Registers the character in the serving font (subset, width, ToUnicode).
    lmWrite,
    // Only the width is wanted.
    lmMeasure,
    // Only whether a glyph exists; nothing is registered.
    lmProbe
};

struct TPdfGlyphResolution
{
    // The WinAnsi object of the serving font.
    TPdfFontTrueType* Font = nullptr;
    quint16 Glyph = 0;
    quint16 Cid = 0;
    qint32 Width = 0;  // 1/1000 em
    TPdfGlyphRoute Route = grMain;
    bool Found = false;
};

enum TPdfAlignment
{
    paLeftJustify,
    paRightJustify,
    paCenter
};
