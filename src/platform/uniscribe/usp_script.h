#pragma once
// The script shaping engine of the platform layer over the shared text
// stack: itemising UTF-16 text into runs of one script and bidi level
// (FriBidi), their visual order, shaping an item with HarfBuzz into glyph
// ids with logical clusters and visual attributes, and placing the glyphs
// (advances and offsets). Faces come from the font selected into a device
// context of the gdi layer and are kept in the caller's script cache.

#include "platform/core/com_types.h"
#include "platform/gdi/gdi_types.h"
#include "platform/text/stack/text_face.h"

#include <QtGlobal>

#include <vector>

constexpr HRESULT E_PENDING = MakeHResult(0x8000000A);
constexpr HRESULT USP_E_SCRIPT_NOT_IN_FONT = MakeHResult(0x80040200);

// Itemising options; digits are never substituted on this platform.
struct SCRIPT_CONTROL
{
    quint32 Flags = 0;
};

struct SCRIPT_STATE
{
    // The paragraph's embedding level: odd means right-to-left.
    quint8 uBidiLevel = 0;
};

struct SCRIPT_ANALYSIS
{
    // The ISO 15924 tag of the item's script in HarfBuzz's byte order
    // ('Latn', 'Arab', ...); common characters take their neighbours' script.
    quint32 eScript = 0;
    bool fRTL = false;
    SCRIPT_STATE s;  // uBidiLevel: the item's level
};

struct SCRIPT_ITEM
{
    int iCharPos = 0;
    SCRIPT_ANALYSIS a;
};

struct SCRIPT_PROPERTIES
{
    // The script needs shaping (contextual forms, reordering, marks).
    bool fComplex = false;
};

// One byte per glyph: justification class in the low four bits, then
// cluster start (0x10), diacritic (0x20, a GDEF mark) and zero width (0x40,
// advance 0 for an invisible character: a format control or a variation
// selector).
struct SCRIPT_VISATTR
{
    quint8 Bits = 0;
    static constexpr quint8 ClusterStart = 0x10;
    static constexpr quint8 Diacritic = 0x20;
    static constexpr quint8 ZeroWidth = 0x40;
};

// Offset of a placed glyph: horizontal and vertical (up), in pixels of the
// font's em.
struct GOFFSET
{
    qint32 du = 0;
    qint32 dv = 0;
};

// The face an item is shaped with and the positions of its last shaping,
// which placing reuses. Lives as long as its owner wants it.
struct SCRIPT_CACHE
{
    TTextFaceRef Face;
    double EmPixels = 0;
    std::vector<quint32> LastGlyphs;
    std::vector<qint32> LastAdvances;
    std::vector<GOFFSET> LastOffsets;
};

// The script's properties (a script this layer does not know is simple).
SCRIPT_PROPERTIES ScriptGetProperties(quint32 eScript);

// Splits Chars into items of one script and bidi level; control characters
// form items of their own. Items gets ItemCount + 1 entries, the last one
// holding Count as its position. E_OUTOFMEMORY when MaxItems is too small,
// E_INVALIDARG for no text.
HRESULT ScriptItemize(const char16_t* Chars, int Count, int MaxItems, const SCRIPT_CONTROL* Control,
                      const SCRIPT_STATE* State, SCRIPT_ITEM* Items, int* ItemCount);

// The visual order of Runs levels (rule L2): VisualToLogical and
// LogicalToVisual may each be null.
HRESULT ScriptLayout(int Runs, const quint8* Levels, int* VisualToLogical, int* LogicalToVisual);

// Shapes one item. Without a face in the cache the font of DC is taken;
// with neither, E_PENDING. USP_E_SCRIPT_NOT_IN_FONT when the face has no
// character of the item's own script; E_OUTOFMEMORY when more than
// MaxGlyphs glyphs result. Glyphs come in visual order; LogClust gives per
// character the first glyph of its cluster in logical order (the highest
// index in a right-to-left item).
HRESULT ScriptShape(HDC DC, SCRIPT_CACHE* Cache, const char16_t* Chars, int Count, int MaxGlyphs,
                    SCRIPT_ANALYSIS* Analysis, quint16* Glyphs, quint16* LogClust, SCRIPT_VISATTR* VisAttr,
                    int* GlyphCount);

// Advances and offsets of shaped glyphs in pixels of the font's em (the
// positions of the cache's last shaping when the glyphs are those, else
// the nominal advances without offsets). E_PENDING without a face.
HRESULT ScriptPlace(HDC DC, SCRIPT_CACHE* Cache, const quint16* Glyphs, int GlyphCount, const SCRIPT_VISATTR* VisAttr,
                    SCRIPT_ANALYSIS* Analysis, qint32* Advances, GOFFSET* Offsets);
