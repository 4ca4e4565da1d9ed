#pragma once
// The font of the GDI canvas: one logical font realised at an em of 1000
// pixels in a memory DC of its own, and the metrics layout uses derived
// from it (ascent, descent, line height, the widths of "i" and of a space,
// the x-height ratio). A font whose cell is taller than twice its em (a
// "tall-cell" font) takes the em-proportional or typographic share of the
// cell instead, and draws shifted by DrawShift.

#include "platform/gdi/gdi_types.h"
#include "pressbench/canvas/canvas_font.h"
#include "pressbench/canvas/gdi/fallback_map_gdi.h"
#include "pressbench/canvas/gdi/map_painter_gdi.h"
#include "pressbench/canvas/text_memo.h"

#include <utility>
#include <vector>

class THtFontGDI : public THtFont
{
    HT_FONT_CLASS(THtFontGDI)

public:
    THtFontGDI() = default;
    ~THtFontGDI() override;

    // The stored style, then the logical font of the mapped style.
    void SetStyleBits(THtFontStyles Value) override;
    THtCanvasClass CanvasClass() const override;
    // False for empty text, a non-positive height, a tall-cell font, and
    // text with right-to-left letters or Arabic digits: the fallback map
    // serves left-to-right text only. Data is always null.
    bool NeedsFallback(const QString& s, std::unique_ptr<THtFallbackData>& Data) const override;
    // The fallback map pieces of the range, field by field.
    void GetRunFaces(const QString& s, int Start, int Count, const THtFallbackData* Data,
                     THtRunFaces& Faces) const override;
    bool CachesMeterRuns() const override { return true; }
    // Height / 1000: the realised font's pixels to the font's.
    float EmScale() const override { return Height() / RealizedEm; }
    void Create(THtFontCollection* AOwner, const QString& AFamily, float AHeight, THtFontStyles AStyle) override;
    // sxHeight / unitsPerEm of an OS/2 table of version 2 or later; 0 when
    // either is missing or not positive.
    float XHeightRatio() const override;
    static bool LocaleSensitive() { return true; }

    static constexpr float RealizedEm = 1000;

    HDC FontDC() const { return FFontDC; }
    HFONT FontHandle() const { return FFont; }
    // The face name the font was realised with (style words taken off).
    const QString& FaceName() const { return FFaceName; }
    // The cell ascent in realised pixels of a tall-cell font, else 0.
    qint32 TallCellAscent() const { return FTallCellAscent; }
    // Vertical draw offset of a tall-cell font, in canvas units.
    float DrawShift() const { return FDrawShift; }
    // The face that draws a run this tall-cell font lacks, in the font's
    // style at the realised em: for Hebrew and Arabic runs (Chrome) Times
    // New Roman, or Tahoma when Times New Roman lacks one of Text's glyphs;
    // else "Segoe UI". Made on first use and kept; Ascent is its cell
    // ascent (the tall-cell ascent when unknown).
    HFONT SubstituteFace(bool Chrome, const QString& Text, qint32& Ascent) const;
    // Whether the font's cmap maps the code point above U+FFFF (read once).
    bool CoversAstral(char32_t Ch) const;
    // The font's own logical font (false when it cannot be read).
    bool LogFont(LOGFONTW& Log) const;
    // Caches of the fallback map, kept for the font's life.
    std::vector<THtGdiMapFace>& MapFaces() const { return FMapFaces; }
    std::vector<THtGdiHanCache>& HanCaches() const { return FHanCaches; }
    THtGdiVerdicts& LinkedRuns() const { return FLinkedRuns; }
    // A range MeasureString placed whole in the font's own face: its width
    // in realised pixels and its prepared characters, per reading
    // direction. Emptied whenever the logical font is made anew.
    struct TMeasuredRange
    {
        double Width = 0;
        qsizetype Chars = 0;
    };
    THtTextMemo<TMeasuredRange>& MeasuredRanges(bool RTL) const { return FMeasured[RTL ? 1 : 0]; }

private:
    void MakeFont(THtFontStyles Mapped);
    void UpdateMetrics();

    HFONT MakeSubstitute(const QString& Face) const;

    QString FFaceName;
    HFONT FFont;
    // What FFont was made with: painting asks before every run.
    struct TFontLook
    {
        qint32 Weight = 0;
        bool Italic = false;
        bool StrikeOut = false;
        bool operator==(const TFontLook&) const = default;
    };
    TFontLook FFontLook;
    HDC FFontDC;
    float FDrawShift = 0;
    qint32 FTallCellAscent = 0;
    // Faces and coverage of the tall-cell routes, made on first use.
    mutable HFONT FTallFallback;
    mutable HFONT FChromeTimes;
    mutable HFONT FChromeTahoma;
    mutable std::vector<std::pair<char32_t, char32_t>> FTallAstral;
    mutable bool FTallAstralRead = false;
    mutable std::vector<THtGdiMapFace> FMapFaces;
    mutable std::vector<THtGdiHanCache> FHanCaches;
    mutable THtGdiVerdicts FLinkedRuns;
    mutable THtTextMemo<TMeasuredRange> FMeasured[2] = {THtTextMemo<TMeasuredRange>(MeasuredRangeLimit),
                                                        THtTextMemo<TMeasuredRange>(MeasuredRangeLimit)};
    static constexpr std::size_t MeasuredRangeLimit = 16384;
};

// Bold for bold, extra-bold and black; italic; strike-out; never
// underline (the canvas draws underlines itself). The weight bits of the
// face name's weight word are left out first.
void MapGdiFontStyle(THtFontStyles Style, THtFontStyles NameWeight, bool& Bold, bool& Italic, bool& StrikeOut);
