#pragma once
// The fallback map of the GDI canvas: which faces draw the characters a
// GDI font lacks, found by letting DrawText draw the text into a metafile
// and reading back the fonts and advances it used. The faces are checked
// against the font-link list of the system and the locale's preferred Han
// faces; each font keeps its mapped faces and a Han slot cache that
// widens CJK characters whose glyphs are narrower than the full width.
// Widths are in the font's realised units (an em of 1000 pixels).

#include "platform/gdi/gdi_fonts.h"
#include "platform/gdi/gdi_types.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>
#include <memory>
#include <vector>

class THtFontGDI;

// A face made for a family at a scale in a font's style; Handle 0 records
// a failed attempt, which is never repeated.
struct THtGdiMapFace
{
    QString Family;
    float Scale = 0;
    qint32 Weight = 0;
    quint8 Italic = 0;
    quint8 StrikeOut = 0;
    HFONT Handle;
    qint32 Ascent = 0;
    bool ColorRead = false;
    bool IsColor = false;
};

struct THtGdiLink
{
    QString Face;
    float Factor = 1;
};

// One captured text-out record.
struct THtGdiFbOut
{
    qint32 X = 0;
    qint32 Start = 0;
    qint32 Count = 0;
    qint32 Font = 0;  // the metafile object index
    QString Text;
    std::vector<qint32> Dx;
};

struct THtGdiMapPiece
{
    qint32 Offs = 0;  // 0-based
    qint32 Count = 0;
    QString Family;  // empty: the font itself
    float Scale = 1;
    bool Color = false;
    qint32 X = 0;
    qint32 W = 0;
    bool Slot = false;  // the caller still has to choose the face
};
using THtGdiMapPieces = std::vector<THtGdiMapPiece>;

struct THtGdiHanSlot
{
    QString Family;
    float Scale = 0;
    qint32 Delta = 0;  // full width minus the font's own advance
};

// Han slots of one style. A page entry is 0 (not examined), 1 (no slot) or
// (face index + 2) + 256 × delta.
struct THtGdiHanCache
{
    static constexpr int PageCount = 110;
    quint32 Style = 0;
    qint32 Ref = 0;  // the full width; 0 not measured, -1 none
    std::array<std::unique_ptr<std::array<qint32, 256>>, PageCount> Pages;
    std::vector<THtGdiHanSlot> Faces;
};

// Index of a usable face of Family at Scale in the font's style, made on
// first use; -1 for a scale outside (0, 10], a name of 32 characters or
// more, or a face the system binds to another family.
qint32 MapFaceIndex(const THtFontGDI& Font, const QString& Family, float Scale);
// Whether the mapped face has colour glyph tables (read once per face).
bool MapFaceIsColor(const THtFontGDI& Font, qint32 Index);

// The links of "file,face[,a,b]" strings: factor a / b when both are
// positive, else 1; strings without a comma or face, and faces already
// listed, are skipped.
std::vector<THtGdiLink> ParseFontLinks(const QStringList& Entries);
// The system's font-link list of a face (empty on any failure).
std::vector<THtGdiLink> ReadFontLinks(const QString& Face);

// With the candidate face selected in the font's DC: whether Text drawn
// in it at Scale (derived from the widths when ≤ 0, and answered) takes
// the Target widths of its characters; Strict checks every cluster too.
bool MatchFaceWidths(const THtFontGDI& Font, const QString& Text, float& Scale, bool Strict,
                     const std::vector<qint32>& Target);

// Records of a metafile DrawText wrote: the fonts it created (by object
// index) and its text-out records in order. False when the bytes or a
// record break the rules, a text uses glyph indices or has no font.
bool ReadCapturedText(const QByteArray& Bits, std::vector<LOGFONTW>& Fonts, std::vector<THtGdiFbOut>& Outs);

// The fallback map of Text; False (no map) when the font has every glyph,
// the text is empty or holds a control character, or the capture fails.
// Linked tells whether DrawText drew some part with advances other than
// the font's own.
bool BuildGdiFallbackMap(const THtFontGDI& Font, const QString& Text, bool& Linked, THtGdiMapPieces& Pieces);

// The Han slot of a character in the font's style (examined once).
bool HanSlotFor(const THtFontGDI& Font, char16_t Ch, THtGdiHanSlot& Slot);
// The deltas of the text's Han characters that have a slot and are not
// followed by a combining mark or variation selector; 0 for a font
// without locale or while no Han families hook is installed.
qint32 HanSlotWidening(const THtFontGDI& Font, const QString& Text);
