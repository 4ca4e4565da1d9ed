/*
 * Finds which parts of a text a font has no glyphs for and measures the text with substitute faces
 * in those parts. SplitTallRuns flags whole clusters as missing or present, then cuts the text
 * into runs that cover it without gaps, in text order. MeasureTallRuns walks these runs and
 * borrows the font's own DC for each substitute face. ReadAstralCoverage reads the cmap table
 * directly.
 */
#include "pressbench/canvas/gdi/tall_runs_gdi.h"

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_fonts.h"
#include "platform/gdi/gdi_text.h"
#include "platform/text/stack/text_bidi.h"
#include "pressbench/canvas/gdi/font_gdi.h"
#include "pressbench/canvas/gdi/text_gdi.h"
#include "pressbench/dom/ht_text.h"

#include <QByteArray>

#include <algorithm>

namespace {

constexpr qint64 MaxCmapSize = qint64(64) << 20;

// Table data is big-endian: bytes 00 01 F6 00 read as 0x1F600. Neither reader checks bounds, so
// the caller must do it first.
quint32 U32(const QByteArray& B, qint64 At)
{
    const auto* p = reinterpret_cast<const quint8*>(B.constData()) + At;
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}

quint16 U16(const QByteArray& B, qint64 At)
{
    const auto* p = reinterpret_cast<const quint8*>(B.constData()) + At;
    return quint16((p[0] << 8) | p[1]);
}

// The offset of the best subtable for astral characters, -1 when none.
qint64 AstralSubtable(const QByteArray& Cmap)
{
    const qint64 Size = Cmap.size();
    // The caller has made sure of at least 4 bytes, which covers this count.
    const quint16 Count = U16(Cmap, 2);
    qint64 Best = -1;
    for (quint16 i = 0; i < Count; ++i) {
        const qint64 Record = 4 + 8 * qint64(i);
        if (Record + 8 > Size)
            break;
        const quint16 Platform = U16(Cmap, Record);
        const quint16 Encoding = U16(Cmap, Record + 2);
        const qint64 Offset = U32(Cmap, Record + 4);
        // A (3, 10) record wins at once wherever it stands; of the platform 0 records the first
        // one found is kept as a fallback.
        if (Platform == 3 && Encoding == 10)
            return Offset;
        if (Platform == 0 && (Encoding == 4 || Encoding == 6) && Best < 0)
            Best = Offset;
    }
    return Best;
}

double RunWidth(HDC FontDC, const QString& Text)
{
    TGdiPlacement P;
    if (PlaceGdiText(FontDC, Text, false, false, P) > 0) {
        double Width = 0;
        for (qint32 d : P.Dx)
            Width += d;
        return Width;
    }
    SIZE Size;
    return GetTextExtentPoint32W(FontDC, Text, Size) ? Size.cx : 0;
}

}  // namespace

std::vector<std::pair<char32_t, char32_t>> ReadAstralCoverage(HDC FontDC)
{
    std::vector<std::pair<char32_t, char32_t>> Ranges;
    const quint32 Tag = MAKE_TABLE_TAG('c', 'm', 'a', 'p');
    const quint32 Size = GetFontData(FontDC, Tag, 0, nullptr, 0);
    // The lower limit protects the header read in AstralSubtable, the upper one keeps a damaged
    // size from causing a huge allocation.
    if (Size == GDI_ERROR || Size < 4 || Size > MaxCmapSize)
        return Ranges;
    QByteArray Cmap(qsizetype(Size), Qt::Uninitialized);
    if (GetFontData(FontDC, Tag, 0, Cmap.data(), Size) != Size)
        return Ranges;
    const qint64 Sub = AstralSubtable(Cmap);
    // 16 bytes take in the format word and the group count at offset 12.
    if (Sub < 0 || Sub + 16 > qint64(Size))
        return Ranges;
    const quint16 Format = U16(Cmap, Sub);
    if (Format != 12 && Format != 13)
        return Ranges;
    const qint64 Groups = U32(Cmap, Sub + 12);
    for (qint64 g = 0; g < Groups; ++g) {
        const qint64 At = Sub + 16 + 12 * g;
        // The group count comes from the font, so the table size ends the loop when the count
        // claims too much.
        if (At + 12 > qint64(Size))
            break;
        const char32_t Start = U32(Cmap, At);
        const char32_t End = U32(Cmap, At + 4);
        const quint32 Glyph = U32(Cmap, At + 8);
        // In format 13 the whole group shares one glyph, so glyph 0 means not covered; in format
        // 12 it is only the first of a sequence. A group 0xFF00 to 0x100FF is kept as 0x10000 to
        // 0x100FF.
        if (End < 0x10000 || End < Start || (Format == 13 && Glyph == 0))
            continue;
        Ranges.emplace_back(std::max<char32_t>(Start, 0x10000), End);
    }
    std::sort(Ranges.begin(), Ranges.end());
    return Ranges;
}

bool SplitTallRuns(const THtFontGDI& Font, const QString& Text, bool RTL, THtGdiTallRuns& Runs)
{
    Runs.clear();
    const qsizetype n = Text.size();
    std::vector<quint16> Glyphs(static_cast<size_t>(n));
    if (n == 0 || GetGlyphIndicesW(Font.FontDC(), Text, Glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS) != quint32(n))
        return false;
    std::vector<quint16> Types(size_t(n), 0);
    if (!GetStringTypeW(CT_CTYPE3, Text, Types.data()))
        std::fill(Types.begin(), Types.end(), 0);
    const auto IsMark = [&](qsizetype i) { return (Types[size_t(i)] & C3_NONSPACING) && !Text[i].isSurrogate(); };
    // Missing flag of each character, by cluster.
    std::vector<bool> Missing(size_t(n), false);
    bool AnyMissing = false;
    for (qsizetype i = 0; i < n;) {
        bool Miss;
        qsizetype End = i + 1;
        // Glyph lookup works per UTF-16 unit and can't judge a surrogate pair, so the coverage
        // ranges decide here.
        if (Text[i].isHighSurrogate() && i + 1 < n && Text[i + 1].isLowSurrogate()) {
            Miss = !Font.CoversAstral(QChar::surrogateToUcs4(Text[i], Text[i + 1]));
            End = i + 2;
        } else {
            Miss = Glyphs[size_t(i)] == MissingGlyph;
        }
        // Marks take the flag of their base, which keeps a cluster within one face.
        while (End < n && IsMark(End))
            ++End;
        for (qsizetype k = i; k < End; ++k)
            Missing[size_t(k)] = Miss;
        AnyMissing = AnyMissing || Miss;
        i = End;
    }
    if (!AnyMissing)
        return false;
    const std::vector<quint8> Levels = BidiLevels(Text, RTL);
    if (qsizetype(Levels.size()) != n)
        return false;
    for (qsizetype i = 0; i < n; ++i) {
        const bool Chrome = Missing[size_t(i)] && IsRTLChar(Text[i]);
        // A mark stays with its base even if its level differs. Present, missing, mark, present at
        // one level gives runs of 1, 2 and 1 characters.
        if (!Runs.empty() && i > 0 && IsMark(i)) {
            ++Runs.back().Count;
            continue;
        }
        THtGdiTallRun* Last = Runs.empty() ? nullptr : &Runs.back();
        if (Last && Last->Level == Levels[size_t(i)] && Last->Subst == Missing[size_t(i)] && Last->Chrome == Chrome) {
            ++Last->Count;
            continue;
        }
        Runs.push_back(THtGdiTallRun{qint32(i), 1, Levels[size_t(i)], Missing[size_t(i)], Chrome});
    }
    return true;
}

double MeasureTallRuns(const THtFontGDI& Font, const QString& Text, const THtGdiTallRuns& Runs)
{
    const HDC DC = Font.FontDC();
    double Width = 0;
    for (const THtGdiTallRun& Run : Runs) {
        const QString Piece = Text.mid(Run.Start, Run.Count);
        if (Run.Subst) {
            qint32 Ascent = 0;
            SelectObject(DC, Font.SubstituteFace(Run.Chrome, Piece, Ascent));
        }
        Width += RunWidth(DC, Piece);
        // The DC belongs to the font and is shared, so its own face must be back before the next
        // run or caller uses it.
        SelectObject(DC, Font.FontHandle());
    }
    return Width;
}
