/*
 * Finds a substitute family for a Han character that the font draws narrower than its full-width
 * reference glyph, and the advance this adds. HanSlotFor picks the cache of the font's style,
 * measures the reference once and examines a character on first request; later requests read the
 * stored page entry. HanSlotWidening sums the added advances over a text.
 */
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_objects.h"
#include "pressbench/canvas/canvas_font.h"
#include "pressbench/canvas/gdi/fallback_map_gdi.h"
#include "pressbench/canvas/gdi/fallback_text_gdi.h"
#include "pressbench/canvas/gdi/font_gdi.h"

#include <cmath>

namespace {

constexpr qint32 FullWidthMin = 900;
constexpr qint32 FullWidthMax = 1100;
// Face index plus 2 has to fit the low byte of a page entry; the last index, 249, gives 251.
constexpr size_t MaxSlotFaces = 250;
constexpr qint32 NoSlot = 1;

qint32 Advance(HDC DC, char16_t Ch)
{
    SIZE Size;
    return GetTextExtentPoint32W(DC, QString(QChar(Ch)), Size) ? Size.cx : 0;
}

THtGdiHanCache& CacheOf(const THtFontGDI& Font, quint32 Style)
{
    std::vector<THtGdiHanCache>& Caches = Font.HanCaches();
    for (THtGdiHanCache& C : Caches)
        if (C.Style == Style)
            return C;
    // Growing the vector can move its elements, so a reference returned earlier must not be used
    // after this.
    Caches.emplace_back();
    Caches.back().Style = Style;
    return Caches.back();
}

// The slot family for a character of advance cx, as a page entry.
qint32 Examine(const THtFontGDI& Font, THtGdiHanCache& Cache, char16_t Ch)
{
    const qint32 Full = Cache.Ref;
    const qint32 cx = Advance(Font.FontDC(), Ch);
    // With Full 1000 only advances from 500 to 997 go on; a failed measurement gives 0 and ends
    // here too.
    if (2 * cx < Full || cx >= Full - 2)
        return NoSlot;
    QStringList Families;
    HanFamiliesHook(Ch, Font.Locale(), Families);
    const QString Text(QChar{Ch});
    for (const QString& Family : Families) {
        const qint32 Index = MapFaceIndex(Font, Family, 1);
        if (Index < 0 || MapFaceIsColor(Font, Index))
            continue;
        SelectObject(Font.FontDC(), Font.MapFaces()[size_t(Index)].Handle);
        float Scale = 0;
        const bool Match = MatchFaceWidths(Font, Text, Scale, true, {Full});
        // Advance measures with whatever the DC has selected, so the font's own handle goes back
        // before the loop continues or returns.
        SelectObject(Font.FontDC(), Font.FontHandle());
        if (!Match || Scale * 1000 < 0.9f * Full || Scale * 1000 > 1.1f * Full)
            continue;
        size_t Face = 0;
        while (Face < Cache.Faces.size()
               && !(Cache.Faces[Face].Family.compare(Family, Qt::CaseInsensitive) == 0
                    && Cache.Faces[Face].Scale == Scale))
            ++Face;
        if (Face == Cache.Faces.size()) {
            if (Face >= MaxSlotFaces)
                return NoSlot;
            Cache.Faces.push_back(THtGdiHanSlot{Family, Scale, 0});
        }
        // Face 0 with Full 1000 and cx 900 gives 2 + 256 * 100 = 25602, which HanSlotFor splits
        // into face 0 and Delta 100. Values 0 (not examined) and 1 (NoSlot) are taken, hence the
        // 2.
        return qint32(Face + 2) + 256 * (Full - cx);
    }
    return NoSlot;
}

}  // namespace

bool HanSlotFor(const THtFontGDI& Font, char16_t Ch, THtGdiHanSlot& Slot)
{
    const qint32 Index = HanIndex(Ch);
    LOGFONTW Log;
    if (Index < 0 || !HanFamiliesHook || !Font.LogFont(Log))
        return false;
    THtGdiHanCache& Cache = CacheOf(Font, (Log.lfWeight >= qint32(FW_BOLD) ? 1u : 0u) | (Log.lfItalic ? 2u : 0u));
    if (Cache.Ref == 0) {
        const qint32 Full = Advance(Font.FontDC(), 0x4E00);
        // -1 marks a reference out of range, so it is not measured again; 0 means not yet
        // measured.
        Cache.Ref = Full >= FullWidthMin && Full <= FullWidthMax ? Full : -1;
    }
    if (Cache.Ref < 0)
        return false;
    auto& Page = Cache.Pages[size_t(Index / 256)];
    if (!Page) {
        Page = std::make_unique<std::array<qint32, 256>>();
        Page->fill(0);
    }
    qint32& Entry = (*Page)[size_t(Index % 256)];
    if (Entry == 0)
        Entry = Examine(Font, Cache, Ch);
    if (Entry == NoSlot)
        return false;
    Slot = Cache.Faces[size_t(Entry % 256 - 2)];
    Slot.Delta = Entry / 256;
    return true;
}

qint32 HanSlotWidening(const THtFontGDI& Font, const QString& Text)
{
    if (Font.Locale().isEmpty() || !HanFamiliesHook)
        return 0;
    qint32 Sum = 0;
    THtGdiHanSlot Slot;
    for (qsizetype i = 0; i < Text.size(); ++i)
        if (HanIndex(Text[i].unicode()) >= 0 && !IsMarkOrSelectorAt(Text, i + 1)
            && HanSlotFor(Font, Text[i].unicode(), Slot))
            Sum += Slot.Delta;
    return Sum;
}
