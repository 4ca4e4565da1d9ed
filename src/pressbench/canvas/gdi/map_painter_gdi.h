#pragma once
// Drawing a run whose glyphs the GDI font cannot place in pieces, each in
// the face that holds its glyphs at the position the meter measured: the
// map painter of the GDI canvas (its fonts are the mapped faces of one
// GDI font, its widths come from character placement), and the
// linked-font route that decides when a run is drawn that way.

#include "platform/gdi/gdi_types.h"
#include "pressbench/canvas/map_painter.h"

#include <QHash>
#include <QString>

class THtFontGDI;

class THtGdiMapPainter : public THtMapPainter
{
public:
    THtGdiMapPainter(const THtFontGDI& AFont, bool ASlotPieces) : F(AFont), SlotPieces(ASlotPieces) {}

protected:
    THtFont* FamilyFont(const THtFallbackSeg& Segment, const QString& Text, std::int32_t& Face) override;
    THtFont* FallbackFont(const QString& Text, std::int32_t& Face) override;
    // The placed width in font units, in the mapped face when Face ≥ 0.
    float MeasurePiece(THtFont* AFont, std::int32_t Face, const QString& Text, bool Mapped) override;
    bool UseColorFaces() override { return true; }
    bool KeepSlots() override { return SlotPieces; }

private:
    const THtFontGDI& F;
    bool SlotPieces;  // the meter is the drawing font itself
};

// Where and how a run is drawn: the canvas DC (the font's face selected,
// under the text transform), the DrawText format, the scene's editor mode
// and the destination width in canvas units (≤ 0: unknown).
struct THtGdiRunTarget
{
    HDC DC;
    quint32 Format = 0;
    bool EditorMode = false;
    float AvailableWidth = 0;
};

// The run in the pieces the meter's fallback map plans (Spacing: letter
// spacing in font units); False, with nothing drawn, when the route does
// not apply or the plan is wider or narrower than the plain text would be.
bool DrawMappedRun(const THtGdiRunTarget& Target, const THtFontGDI& Font, THtFont* Meter, double Spacing,
                   const QString& Text);
// DrawMappedRun with the font as its own meter, for a text holding a run
// whose glyphs the system draws with other advances (IsLinkedRun).
bool DrawLinkedRun(const THtGdiRunTarget& Target, const THtFontGDI& Font, double Spacing, const QString& Text);
// Whether the system draws some part of the text with advances other than
// the font's own, in a face the map names (cached per font and style).
bool IsLinkedRun(const THtFontGDI& Font, const QString& Text);

// Verdicts of IsLinkedRun by weight (plus 1000 for italic), "|" and text.
using THtGdiVerdicts = QHash<QString, bool>;
// More verdicts than this empty the list before the next is stored.
constexpr qsizetype MaxLinkedVerdicts = 16383;
void StoreLinkedVerdict(THtGdiVerdicts& Verdicts, const QString& Key, bool Linked);
