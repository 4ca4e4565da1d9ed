#pragma once
// Fonts of the device-context layer over the text stack: logical fonts
// realised as FreeType faces of installed files (through the one
// "installed" rule of the text stack) or of process-private font
// resources, their face names, cell metrics from the OS/2 and hhea tables,
// raw table data, simple extents, and character types. Private fonts are
// kept by this layer only and never reach fontconfig or the desktop.

#include "platform/gdi/gdi_types.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

enum : quint32
{
    FW_DONTCARE = 0,
    FW_NORMAL = 400,
    FW_BOLD = 700,
    DEFAULT_CHARSET = 1,
    SYMBOL_CHARSET = 2,
    OUT_DEFAULT_PRECIS = 0,
    OUT_TT_PRECIS = 4,
    CLIP_DEFAULT_PRECIS = 0,
    DEFAULT_QUALITY = 0,
    FR_PRIVATE = 0x10,
    FR_NOT_ENUM = 0x20,
    // tmPitchAndFamily bits; TMPF_FIXED_PITCH set means variable pitch.
    TMPF_FIXED_PITCH = 0x01,
    TMPF_VECTOR = 0x02,
    TMPF_TRUETYPE = 0x04,
    GDI_ERROR = 0xFFFFFFFFu,
    // GetStringTypeW
    CT_CTYPE2 = 2,
    CT_CTYPE3 = 4,
    C3_NONSPACING = 0x0001,
    C3_SYMBOL = 0x0008,
    C3_HIGHSURROGATE = 0x0800,
    C3_LOWSURROGATE = 0x1000,
    C3_ALPHA = 0x8000,
    C2_LEFTTORIGHT = 1,
    C2_RIGHTTOLEFT = 2,
    C2_EUROPENUMBER = 3,
    C2_EUROPESEPARATOR = 4,
    C2_EUROPETERMINATOR = 5,
    C2_ARABICNUMBER = 6,
    C2_COMMONSEPARATOR = 7,
    C2_BLOCKSEPARATOR = 8,
    C2_SEGMENTSEPARATOR = 9,
    C2_WHITESPACE = 10,
    C2_OTHERNEUTRAL = 11,
    C2_NOTAPPLICABLE = 0
};

// Face names are at most LF_FACESIZE - 1 characters.
constexpr int LF_FACESIZE = 32;

struct LOGFONTW
{
    // Negative: the em height in pixels; positive: the cell height; 0: a
    // default em of 16 pixels.
    qint32 lfHeight = 0;
    qint32 lfWidth = 0;
    qint32 lfEscapement = 0;
    qint32 lfOrientation = 0;
    qint32 lfWeight = FW_DONTCARE;
    quint8 lfItalic = 0;
    quint8 lfUnderline = 0;
    quint8 lfStrikeOut = 0;
    quint8 lfCharSet = DEFAULT_CHARSET;
    quint8 lfOutPrecision = OUT_DEFAULT_PRECIS;
    quint8 lfClipPrecision = CLIP_DEFAULT_PRECIS;
    quint8 lfQuality = DEFAULT_QUALITY;
    quint8 lfPitchAndFamily = 0;
    QString lfFaceName;
};

struct TEXTMETRICW
{
    qint32 tmHeight = 0;
    qint32 tmAscent = 0;
    qint32 tmDescent = 0;
    qint32 tmInternalLeading = 0;
    qint32 tmExternalLeading = 0;
    qint32 tmAveCharWidth = 0;
    qint32 tmMaxCharWidth = 0;
    qint32 tmWeight = 0;
    quint8 tmItalic = 0;
    quint8 tmUnderlined = 0;
    quint8 tmStruckOut = 0;
    quint8 tmPitchAndFamily = 0;
    quint8 tmCharSet = DEFAULT_CHARSET;
};

// The part of the outline metrics the back-ends read; otmSize is the size
// the platform's structure has (216 bytes for the fields up to the name
// offsets).
struct OUTLINETEXTMETRICW
{
    quint32 otmSize = 0;
    TEXTMETRICW otmTextMetrics;
    quint32 otmfsSelection = 0;  // OS/2 fsSelection
    quint32 otmfsType = 0;
    qint32 otmAscent = 0;   // typographic ascender
    qint32 otmDescent = 0;  // typographic descender, negative below
    quint32 otmLineGap = 0;
    quint32 otmEMSquare = 0;
    qint32 otmsXHeight = 0;
    qint32 otmsCapEmHeight = 0;
};
constexpr quint32 OutlineTextMetricsSize = 216;

HFONT CreateFontIndirectW(const LOGFONTW& Font);
HFONT CreateFontW(qint32 Height, qint32 Width, qint32 Escapement, qint32 Orientation, qint32 Weight, quint32 Italic,
                  quint32 Underline, quint32 StrikeOut, quint32 CharSet, quint32 OutPrecision, quint32 ClipPrecision,
                  quint32 Quality, quint32 PitchAndFamily, const QString& FaceName);
bool GetObject(HFONT Font, LOGFONTW& Out);

// The face of the DC's font: the requested name when the "installed" rule
// (or a private font) binds it to the face, else the family of the face
// the system fell back to; cut to Count - 1 characters. Answers the length
// copied, 0 on failure.
int GetTextFaceW(HDC DC, int Count, QString& Face);
// The family of the face that text in the DC's font takes a character from
// when the font itself lacks it, as measuring and drawing do; empty when
// the font has the character or nothing covers it.
QString FallbackFaceFamily(HDC DC, char32_t Ch);
bool GetTextMetricsW(HDC DC, TEXTMETRICW& Metrics);
// Answers OutlineTextMetricsSize when Metrics is filled (Size must be at
// least that), the size needed when Metrics is null, 0 on failure.
quint32 GetOutlineTextMetricsW(HDC DC, quint32 Size, OUTLINETEXTMETRICW* Metrics);
// Bytes of a table (tag in big-endian order, as MAKE_TABLE_TAG makes it;
// 0: the whole font file; 'ttcf': the whole collection file, only when
// the face lives in one) from Offset: the table's length from Offset when
// Buffer is null, else the bytes copied (at most Size). GDI_ERROR when the
// table is missing or Offset lies beyond it.
quint32 GetFontData(HDC DC, quint32 Table, quint32 Offset, void* Buffer, quint32 Size);
// The selected font's whole file (the collection when the face lives in
// one) as GetFontData(DC, 0 or 'ttcf', ...) copies it, shared instead of
// copied; empty when no font is selected.
QByteArray FontFileData(HDC DC);
constexpr quint32 MAKE_TABLE_TAG(char A, char B, char C, char D)
{
    return (quint32(quint8(A)) << 24) | (quint32(quint8(B)) << 16) | (quint32(quint8(C)) << 8) | quint32(quint8(D));
}
// Advance split into left bearing (A), ink width (B) and right bearing
// (C), in pixels of the selected font.
struct ABC
{
    qint32 abcA = 0;
    quint32 abcB = 0;
    qint32 abcC = 0;
};
// The characters First..Last (nominal glyphs; a missing one measures the
// glyph 0).
bool GetCharABCWidthsW(HDC DC, quint32 First, quint32 Last, ABC* Widths);
// Count glyph ids from Glyphs (or, when Glyphs is null, the ids First..).
bool GetCharABCWidthsI(HDC DC, quint32 First, quint32 Count, const quint16* Glyphs, ABC* Widths);
// The advances alone, as A + B + C of the calls above would sum them,
// without reading the glyphs' outlines.
bool GetCharWidth32W(HDC DC, quint32 First, quint32 Last, qint32* Widths);
bool GetCharWidthI(HDC DC, quint32 First, quint32 Count, const quint16* Glyphs, qint32* Widths);
// The byte size a native outline query of the glyph would answer: 0 for
// an empty outline (a space), GDI_ERROR without a face or for an id
// beyond the font.
quint32 GlyphOutlineSize(HDC DC, quint16 Glyph);
// Width of the text with the nominal glyphs' advances (no shaping), each
// rounded to pixels, and the cell height.
bool GetTextExtentPoint32W(HDC DC, const QString& Text, SIZE& Size);
// The same, with the width up to and including each UTF-16 unit in Partial
// (Text.size() entries) and every unit counted as fitting.
bool GetTextExtentExPointW(HDC DC, const QString& Text, int MaxExtent, int* Fit, qint32* Partial, SIZE& Size);

// CT_CTYPE2: the bidirectional class of each UTF-16 unit (C2_*); CT_CTYPE3:
// its C3_* bits from the general category (non-spacing marks, symbols,
// letters, surrogate halves).
bool GetStringTypeW(quint32 InfoType, const QString& Text, quint16* CharTypes);

// Process-private font resources. A file adds each of its faces and
// answers their number (0 on failure); adding a file again counts one more
// reference, which RemoveFontResourceExW takes back. A private face is
// selected by its own family name and, when Family is given, by that name
// too: documents name their fonts as they like (CSS @font-face).
int AddFontResourceExW(const QString& FileName, quint32 Flags, const QString& Family = QString());
bool RemoveFontResourceExW(const QString& FileName, quint32 Flags);
// Font bytes from memory; the handle (0 on failure) and the number of faces.
quint32 AddFontMemResourceEx(const QByteArray& Data, quint32& NumFonts, const QString& Family = QString());
bool RemoveFontMemResourceEx(quint32 Handle);
// Faces of private resources registered now (for tests and leak checks).
int PrivateFontFaceCount();
// Changes with every private face added or removed: what depends on the face
// a name selects may be kept while it stays the same.
quint64 PrivateFontGeneration();
