/*
 * Realises a canvas font as a logical GDI font with an em of 1000 pixels, selected in a memory DC
 * the object owns, and scales what it measures there to the font's height. Create fixes the order:
 * face name, DC, logical font, metrics, each step using the result of those before it. Later style
 * changes pass through MakeFont alone, which leaves the metrics as they are. SubstituteFace
 * borrows the same DC for its own faces.
 */
#include "pressbench/canvas/gdi/font_gdi.h"

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_fonts.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "pressbench/canvas/gdi/canvas_gdi.h"
#include "pressbench/canvas/gdi/tall_runs_gdi.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

constexpr quint32 UseTypoMetrics = 0x80;  // fsSelection bit 7

quint16 ReadBE16(const quint8* p)
{
    return quint16((p[0] << 8) | p[1]);
}

}  // namespace

void MapGdiFontStyle(THtFontStyles Style, THtFontStyles NameWeight, bool& Bold, bool& Italic, bool& StrikeOut)
{
    // Style is a copy, so the caller's set stays whole. A weight the face name already carries
    // must not embolden the face again: bold in both sets gives Bold = false. The loop needs the
    // weight styles to be consecutive values.
    for (int S = hfsBold; S <= hfsBlack; ++S)
        if (NameWeight.Contains(THtFontStyle(S)))
            Style -= THtFontStyle(S);
    Bold = Style.Contains(hfsBold) || Style.Contains(hfsExtrabold) || Style.Contains(hfsBlack);
    Italic = Style.Contains(hfsItalic);
    StrikeOut = Style.Contains(hfsStrikeOut);
}

THtFontGDI::~THtFontGDI()
{
    // The DC goes first, so that no font is selected anywhere.
    if (FFontDC)
        DeleteDC(FFontDC);
    for (HFONT Font : {FFont, FTallFallback, FChromeTimes, FChromeTahoma})
        if (Font)
            DeleteObject(Font);
    for (const THtGdiMapFace& Face : FMapFaces)
        if (Face.Handle)
            DeleteObject(Face.Handle);
}

bool THtFontGDI::LogFont(LOGFONTW& Log) const
{
    return FFont && GetObject(FFont, Log);
}

HFONT THtFontGDI::MakeSubstitute(const QString& Face) const
{
    bool Bold, Italic, StrikeOut;
    MapGdiFontStyle(Style(), NameWeight(), Bold, Italic, StrikeOut);
    // A negative height asks GDI for the em size; a positive one would ask for the height of the
    // cell.
    return CreateFontW(-qint32(RealizedEm), 0, 0, 0, Bold ? FW_BOLD : FW_NORMAL, Italic, 0, StrikeOut, DEFAULT_CHARSET,
                       OUT_TT_PRECIS, 0, 0, 0, Face);
}

HFONT THtFontGDI::SubstituteFace(bool Chrome, const QString& Text, qint32& Ascent) const
{
    HFONT Face;
    if (Chrome) {
        if (!FChromeTimes)
            FChromeTimes = MakeSubstitute(QStringLiteral("Times New Roman"));
        Face = FChromeTimes;
        SelectObject(FFontDC, Face);
        std::vector<quint16> Glyphs(size_t(Text.size()));
        GetGlyphIndicesW(FFontDC, Text, Glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS);
        // A single missing glyph moves the whole run to Tahoma, so a run is drawn in one face.
        // Tahoma itself is not tested.
        if (std::find(Glyphs.begin(), Glyphs.end(), MissingGlyph) != Glyphs.end()) {
            if (!FChromeTahoma)
                FChromeTahoma = MakeSubstitute(QStringLiteral("Tahoma"));
            Face = FChromeTahoma;
        }
    } else {
        if (!FTallFallback)
            FTallFallback = MakeSubstitute(QStringLiteral("Segoe UI"));
        Face = FTallFallback;
    }
    SelectObject(FFontDC, Face);
    TEXTMETRICW TM;
    Ascent = GetTextMetricsW(FFontDC, TM) ? TM.tmAscent : FTallCellAscent;
    // Measuring uses this DC as well, so the font's own face has to be selected again before
    // returning.
    SelectObject(FFontDC, FFont);
    return Face;
}

bool THtFontGDI::CoversAstral(char32_t Ch) const
{
    // The flag marks the read as done, not a filled list; a font without such characters is
    // therefore also read just once.
    if (!FTallAstralRead) {
        FTallAstralRead = true;
        FTallAstral = ReadAstralCoverage(FFontDC);
    }
    // The ranges have to be sorted and apart. With U+10000-U+1000B and U+1F600-U+1F64F, U+10020
    // finds the second range, steps back to the first and lies beyond its end: false.
    const auto It = std::upper_bound(FTallAstral.begin(), FTallAstral.end(), Ch,
                                     [](char32_t c, const std::pair<char32_t, char32_t>& R) { return c < R.first; });
    return It != FTallAstral.begin() && Ch <= std::prev(It)->second;
}

THtCanvasClass THtFontGDI::CanvasClass() const
{
    return THtCanvasGDI::StaticClass();
}

void THtFontGDI::Create(THtFontCollection* AOwner, const QString& AFamily, float AHeight, THtFontStyles AStyle)
{
    THtFont::Create(AOwner, AFamily, AHeight, AStyle);
    FFaceName = Name();
    THtFontStyles Decoded = Style();
    DecodeStyleSuffix(FFaceName, Decoded);
    FFontDC = CreateCompatibleDC(HDC());
    SetGraphicsMode(FFontDC, GM_ADVANCED);
    MakeFont(Decoded);
    UpdateMetrics();
}

void THtFontGDI::SetStyleBits(THtFontStyles Value)
{
    THtFont::SetStyleBits(Value);
    // Before Create has made the DC there is nothing to select a font into; only the stored bits
    // change, and Create makes the font later.
    if (FFontDC)
        MakeFont(Value);
}

void THtFontGDI::MakeFont(THtFontStyles Mapped)
{
    bool Bold, Italic, StrikeOut;
    MapGdiFontStyle(Mapped, NameWeight(), Bold, Italic, StrikeOut);
    const qint32 Weight = Bold ? FW_BOLD : FW_NORMAL;
    // Painting sets the style before every run: a logical font that would
    // come out the same keeps its realised face.
    if (FFont && FFontLook == TFontLook{Weight, Italic, StrikeOut})
        return;
    const HFONT Font = CreateFontW(-qint32(RealizedEm), 0, 0, 0, Weight, Italic, 0, StrikeOut, DEFAULT_CHARSET,
                                   OUT_TT_PRECIS, 0, 0, 0, FFaceName);
    // Selecting the new font releases the old one from the DC, which has to happen before the old
    // one is deleted.
    SelectObject(FFontDC, Font);
    if (FFont)
        DeleteObject(FFont);
    FFont = Font;
    FFontLook = {Weight, Italic, StrikeOut};
    for (THtTextMemo<TMeasuredRange>& Memo : FMeasured)
        Memo.Clear();
}

void THtFontGDI::UpdateMetrics()
{
    // Turns realised pixels into canvas units: a height of 16 gives 0.016, so a cell ascent of 905
    // pixels becomes 14.48.
    const float a = Height() / RealizedEm;
    const float h = RealizedEm;
    QString Face;
    if (GetTextFaceW(FFontDC, 256, Face) > 0)
        SetRealizedFace(Face, Size());
    TEXTMETRICW TM;
    if (!GetTextMetricsW(FFontDC, TM)) {
        Ascent = 0.8f * h * a;
        Descent = 0.2f * h * a;
        LineHeight = 1.1f * h * a;
        MinCharWidth = SpaceWidth = h * a;
        return;
    }
    // The Win32 flag means the opposite of its name: a set bit stands for variable pitch.
    Fixed = (TM.tmPitchAndFamily & TMPF_FIXED_PITCH) == 0;
    Ascent = float(TM.tmAscent) * a;
    Descent = float(TM.tmDescent) * a;
    LineHeight = float(TM.tmHeight + TM.tmExternalLeading) * a;
    // The widths of "i" and of a space as text of this font measures them.
    const THtCanvasClass Canvas = THtCanvasGDI::StaticClass();
    const THtTextStyle Style;
    MinCharWidth = Canvas->MeasureString(QStringLiteral("i"), *this, Style, 1, 1, -1);
    SpaceWidth = Canvas->MeasureString(QStringLiteral(" "), *this, Style, 1, 1, -1);
    if (Fixed)
        FixedCharWidth = SpaceWidth;
    // An ordinary cell ends here and keeps a zero draw shift and tall-cell ascent.
    if (2 * h >= float(TM.tmAscent + TM.tmDescent))
        return;
    OUTLINETEXTMETRICW OTM;
    if (GetOutlineTextMetricsW(FFontDC, OutlineTextMetricsSize, &OTM) == OutlineTextMetricsSize
        && (OTM.otmfsSelection & UseTypoMetrics) && OTM.otmAscent > 0 && OTM.otmDescent <= 0) {
        Ascent = float(OTM.otmAscent) * a;
        Descent = -float(OTM.otmDescent) * a;
        LineHeight = float(OTM.otmAscent - OTM.otmDescent + qint32(OTM.otmLineGap)) * a;
    } else {
        // The cell is shrunk to the em in its own proportions. Ascent 1500 and descent 700 at a
        // height of 16 give 10.9 and 5.1, together 16, and a draw shift of 10.9 - 24 = -13.1.
        Ascent = (h * float(TM.tmAscent) / float(TM.tmHeight)) * a;
        Descent = (h * float(TM.tmDescent) / float(TM.tmHeight)) * a;
        LineHeight = Ascent + Descent;
    }
    FDrawShift = Ascent - float(TM.tmAscent) * a;
    FTallCellAscent = TM.tmAscent;
}

bool THtFontGDI::NeedsFallback(const QString& s, std::unique_ptr<THtFallbackData>& Data) const
{
    Data.reset();
    if (s.isEmpty() || Height() <= 0 || FTallCellAscent != 0)
        return false;
    std::vector<quint16> Types(size_t(s.size()));
    if (!GetStringTypeW(CT_CTYPE2, s, Types.data()))
        return false;
    for (quint16 T : Types)
        if (T == C2_RIGHTTOLEFT || T == C2_ARABICNUMBER)
            return false;
    return true;
}

void THtFontGDI::GetRunFaces(const QString& s, int Start, int Count, const THtFallbackData* /*Data*/,
                             THtRunFaces& Faces) const
{
    Faces.clear();
    bool Linked = false;
    THtGdiMapPieces Pieces;
    // Start counts from 1: Start 3 and Count 2 of "abcde" take "cd".
    if (!BuildGdiFallbackMap(*this, s.mid(Start - 1, Count), Linked, Pieces))
        return;
    for (const THtGdiMapPiece& P : Pieces)
        Faces.push_back(THtRunFace{P.Offs, P.Count, P.Family, P.Scale, P.Color, float(P.X), float(P.W), P.Slot});
}

float THtFontGDI::XHeightRatio() const
{
    if (!FFontDC || !FFont)
        return 0;
    quint8 OS2[88];
    quint8 Head[20];
    // The x-height sits in bytes 86 and 87 and exists from version 2 on, so a table shorter than
    // 88 bytes cannot supply it.
    if (GetFontData(FFontDC, MAKE_TABLE_TAG('O', 'S', '/', '2'), 0, OS2, sizeof(OS2)) != sizeof(OS2)
        || ReadBE16(OS2) < 2)
        return 0;
    if (GetFontData(FFontDC, MAKE_TABLE_TAG('h', 'e', 'a', 'd'), 0, Head, sizeof(Head)) != sizeof(Head))
        return 0;
    // Read as signed, so that a negative value fails the test below instead of passing as a huge
    // height. 1062 over 2048 units gives about 0.519.
    const qint16 XHeight = qint16(ReadBE16(OS2 + 86));
    const quint16 UnitsPerEm = ReadBE16(Head + 18);
    return XHeight > 0 && UnitsPerEm > 0 ? float(XHeight) / float(UnitsPerEm) : 0;
}
