/*
 * Shapes a text as one unwrapped line and reports its advances in units of PlacementEm.
 * PlacedWidth stops at the width of the line; PlaceGlyphs goes on to collect the glyphs, sort them
 * by position, derive each advance from the gap to the next glyph and map characters to glyphs.
 * Both first check that the face has every character, and both use LayOutLine and EmUnits, so
 * measured and drawn widths follow the same rules. Results go into buffers owned by the caller.
 */
#include "pressbench/canvas/gdiplus/char_placement.h"

#include <QGlyphRun>
#include <QList>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>

namespace {

// Characters mapped to their glyphs one by one beyond this length would
// cost quadratic time; longer complex texts keep the identity order.
constexpr qsizetype MaxMappedChars = 1024;

// Glyph and position travel together so that sorting by position cannot separate them.
struct TPlacedGlyph
{
    // In pixels of the placement face, along the line.
    qreal X;
    quint32 Glyph;
};

// A surrogate pair is tested as one code point: D83D DE00 becomes 1F600 and takes two steps of i.
// An unpaired surrogate is tested by its own value.
bool FontHasAllGlyphs(const QRawFont& Raw, QStringView Text)
{
    for (qsizetype i = 0; i < Text.size(); ++i) {
        char32_t Code = Text[i].unicode();
        if (QChar::isHighSurrogate(Code) && i + 1 < Text.size() && Text[i + 1].isLowSurrogate()) {
            Code = QChar::surrogateToUcs4(Text[i].unicode(), Text[i + 1].unicode());
            ++i;
        }
        if (!Raw.supportsCharacter(Code))
            return false;
    }
    return true;
}

// Compares names only, so a difference in size or hinting does not count as another face.
bool SameFace(const QRawFont& A, const QRawFont& B)
{
    return A.familyName() == B.familyName() && A.styleName() == B.styleName();
}

// Appends the glyphs of Runs; False when a run needed another face.
bool CollectGlyphs(const QList<QGlyphRun>& Runs, const QRawFont& Face, std::vector<TPlacedGlyph>& Out)
{
    for (const QGlyphRun& Run : Runs) {
        // The layout may quietly substitute a fallback font, whose glyph indices mean nothing in
        // Face. Out may be partly filled by then, so the caller must drop it.
        if (!SameFace(Run.rawFont(), Face))
            return false;
        const QList<quint32> Indexes = Run.glyphIndexes();
        const QList<QPointF> Positions = Run.positions();
        for (qsizetype i = 0; i < Indexes.size() && i < Positions.size(); ++i)
            Out.push_back({Positions[i].x(), Indexes[i]});
    }
    return true;
}

// Per character, the place of its first glyph in the visual order.
void MapCharacters(const QTextLayout& Layout, const std::vector<TPlacedGlyph>& Glyphs, bool Simple,
                   THtCharPlacement& Placement, qsizetype Count)
{
    const bool Identity = Simple || Count > MaxMappedChars;
    for (qsizetype i = 0; i < Count; ++i) {
        if (Identity) {
            // Capped at the last glyph: with 2000 characters and 1990 glyphs, characters 1990 to
            // 1999 all map to glyph 1989.
            Placement.GlyphIndices[i] = std::int32_t(std::min<qsizetype>(i, qsizetype(Glyphs.size()) - 1));
            continue;
        }
        const QList<QGlyphRun> Runs = Layout.glyphRuns(int(i), 1);
        // The entry keeps the -1 that PlaceGlyphs filled in.
        if (Runs.isEmpty() || Runs.front().positions().isEmpty())
            continue;
        const qreal X = Runs.front().positions().front().x();
        // Sorting has changed the glyph order, so the glyph is found again by its position, with a
        // small tolerance for rounding. Of several glyphs at one position the first is taken.
        const auto It =
            std::find_if(Glyphs.begin(), Glyphs.end(), [X](const TPlacedGlyph& G) { return qAbs(G.X - X) < 1e-3; });
        if (It != Glyphs.end())
            Placement.GlyphIndices[i] = std::int32_t(It - Glyphs.begin());
    }
}

// Text on one line, without wrapping, from the left edge; invalid when the
// layout fails.
QTextLine LayOutLine(QTextLayout& Layout, bool RTL)
{
    // The returned line refers to Layout, which must outlive it. AlignAbsolute is needed because
    // Qt otherwise takes AlignLeft as the right edge in right-to-left text.
    QTextOption Option;
    Option.setWrapMode(QTextOption::NoWrap);
    Option.setTextDirection(RTL ? Qt::RightToLeft : Qt::LeftToRight);
    Option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    Layout.setTextOption(Option);
    Layout.beginLayout();
    QTextLine Line = Layout.createLine();
    if (Line.isValid())
        Line.setNumColumns(int(Layout.text().size()));
    Layout.endLayout();
    return Line;
}

// Units of PlacementEm per pixel of the placement face.
qreal EmUnits(const THtPlacementFont& Font)
{
    // A 48-pixel face gives 3072 / 48 = 64 units per pixel. The lower bound of 1 covers a font
    // sized in points, whose pixelSize() is -1.
    return qreal(PlacementEm) / std::max(1, Font.Font.pixelSize());
}

}  // namespace

int PlacedWidth(const THtPlacementFont& Font, QStringView Text, bool RTL, std::int64_t& Width)
{
    Width = 0;
    if (Text.isEmpty() || !Font.Raw.isValid())
        return 0;
    if (!FontHasAllGlyphs(Font.Raw, Text))
        return -1;
    QTextLayout Layout(Text.toString(), Font.Font);
    const QTextLine Line = LayOutLine(Layout, RTL);
    if (!Line.isValid())
        return 0;
    // An advance of 30.5 pixels at 64 units per pixel gives 1952.
    Width = qRound64(Line.horizontalAdvance() * EmUnits(Font));
    return 1;
}

int PlaceGlyphs(const THtPlacementFont& Font, QStringView Text, bool EditorMode, bool RTL, THtCharPlacement& Placement)
{
    const qsizetype Count = Text.size();
    if (Placement.GlyphIndices.size() < size_t(Count))
        Placement.GlyphIndices.resize(size_t(Count));
    // Only the first Count entries are reset; the buffer may be longer and hold values of an
    // earlier text. Readers must go by the text length and GlyphCount, not by the vector sizes.
    std::fill_n(Placement.GlyphIndices.begin(), Count, -1);
    Placement.GlyphCount = 0;
    if (Count == 0 || !Font.Raw.isValid())
        return 0;
    if (!FontHasAllGlyphs(Font.Raw, Text))
        return -1;

    QFont Shaping = Font.Font;
    if (EditorMode) {
        Shaping.setKerning(false);
        Shaping.setStyleStrategy(QFont::StyleStrategy(Shaping.styleStrategy() | QFont::PreferNoShaping));
    }
    QTextLayout Layout(Text.toString(), Shaping);
    const QTextLine Line = LayOutLine(Layout, RTL);
    if (!Line.isValid())
        return 0;

    std::vector<TPlacedGlyph> Glyphs;
    const QList<QGlyphRun> Runs = Line.glyphRuns();
    if (!CollectGlyphs(Runs, Font.Raw, Glyphs) || Glyphs.empty())
        return 0;
    // Runs arrive in the layout's order, but drawing needs left to right. A stable sort keeps
    // glyphs at the same position in the order the shaper gave them.
    std::stable_sort(Glyphs.begin(), Glyphs.end(),
                     [](const TPlacedGlyph& A, const TPlacedGlyph& B) { return A.X < B.X; });

    const size_t N = Glyphs.size();
    // Glyphs and CharWidths are resized only here and together, so testing one is enough.
    if (Placement.Glyphs.size() < N) {
        Placement.Glyphs.resize(N);
        Placement.CharWidths.resize(N);
    }
    const qreal Width = Line.horizontalAdvance();
    const qreal ToEm = EmUnits(Font);
    for (size_t i = 0; i < N; ++i) {
        const qreal Next = i + 1 < N ? Glyphs[i + 1].X : std::max(Width, Glyphs[i].X);
        Placement.Glyphs[i] = Glyphs[i].Glyph;
        Placement.CharWidths[i] = std::int32_t(qRound((Next - Glyphs[i].X) * ToEm));
    }
    Placement.GlyphCount = int(N);
    // One glyph per character and no right-to-left run lets character i stand for glyph i, which
    // spares a layout query per character.
    const bool Simple = !RTL && qsizetype(N) == Count
                        && std::none_of(Runs.begin(), Runs.end(), [](const QGlyphRun& R) { return R.isRightToLeft(); });
    MapCharacters(Layout, Glyphs, Simple, Placement, Count);
    return int(N);
}
