/*
 * Turns UTF-16 text into PDF text operators along two paths. The shaping path splits the text into
 * items, puts them into visual order, shapes them into glyphs and writes hex strings, wrapped in
 * ActualText spans where the glyphs alone would not give the text back. The per-character path
 * writes WinAnsi characters as literal strings and the others as hex runs in the font the canvas
 * resolves for them. Such a run stays open in fRunFont from one character to the next and has to
 * be closed before another operator follows. Shaping hands over to the per-character path when it
 * declines a text or meets missing glyphs.
 */
#include "pressbench/pdfexport/pdf_text_runs.h"

#include "pressbench/canvas/ladder/script_font_ladder.h"
#include "pressbench/pdfexport/pdf_canvas.h"
#include "pressbench/pdfexport/pdf_document.h"
#include "pressbench/pdfexport/pdf_font_placement.h"
#include "pressbench/pdfexport/pdf_fonts.h"
#include "pressbench/pdfexport/pdf_write.h"

#include "platform/codepage/windows_code_pages.h"
#include "platform/core/errors.h"
#include "platform/uniscribe/usp_script.h"

#include <QChar>
#include <QStringView>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

// Windows-1252 characters above 0x7F with their bytes, sorted.
std::vector<std::pair<char16_t, quint8>> MakeWinAnsiHigh()
{
    QByteArray Bytes;
    for (int B = 0x80; B <= 0xFF; ++B)
        Bytes += char(B);
    const QString Decoded = CodePageToUnicode(CP_WINANSI, Bytes);
    std::vector<std::pair<char16_t, quint8>> Table;
    // The position in the decoded text stands for the byte, which holds only if each byte gave one
    // UTF-16 unit. Otherwise the table stays empty and WinAnsiCode knows just the characters below
    // 0x80.
    if (Decoded.size() != Bytes.size())
        return Table;
    for (int i = 0; i < Decoded.size(); ++i) {
        const char16_t C = Decoded[i].unicode();
        // Bytes the code page leaves undefined decode to a replacement.
        if (C != u'?' && C != 0xFFFD)
            Table.emplace_back(C, quint8(0x80 + i));
    }
    // WinAnsiCode searches this table by bisection and depends on the order.
    std::sort(Table.begin(), Table.end());
    return Table;
}

bool IsWhiteSpace(char16_t C)
{
    // Control characters and the zero width space count as white too, so they also separate words
    // in AddWordSpans.
    return C <= 0x20 || C == 0xA0 || C == 0x1680 || (C >= 0x2000 && C <= 0x200B) || C == 0x2028 || C == 0x2029
           || C == 0x202F || C == 0x205F || C == 0x3000;
}

bool InCombiningBlock(char16_t C)
{
    // Both ends of a range belong to it. The Hangul Jamo ranges are listed because their letters
    // combine into syllables, although their script is one that IsSimpleChar otherwise accepts.
    static constexpr std::array<std::pair<char16_t, char16_t>, 9> Blocks{{{0x0300, 0x036F},
                                                                          {0x0483, 0x0489},
                                                                          {0x1100, 0x11FF},
                                                                          {0x1AB0, 0x1AFF},
                                                                          {0x1DC0, 0x1DFF},
                                                                          {0x20D0, 0x20FF},
                                                                          {0xA960, 0xA97F},
                                                                          {0xD7B0, 0xD7FF},
                                                                          {0xFE20, 0xFE2F}}};
    return std::any_of(Blocks.begin(), Blocks.end(), [C](const auto& B) { return C >= B.first && C <= B.second; });
}

bool Visible(const SCRIPT_VISATTR* Attrs, int G)
{
    // A glyph is hidden only when it has zero width and is no diacritic: marks carry both bits and
    // still have to be drawn. Without attributes every glyph counts as visible.
    return !Attrs
           || (Attrs[G].Bits & (SCRIPT_VISATTR::ZeroWidth | SCRIPT_VISATTR::Diacritic)) != SCRIPT_VISATTR::ZeroWidth;
}

qsizetype TextLength(const char16_t* PW)
{
    return std::char_traits<char16_t>::length(PW);
}

// Longest span text: longer clusters are written without ActualText.
constexpr int MaxSpanChars = 32;
// A word stops growing in AddWordSpans once it has this many characters; its last cluster may take
// it slightly beyond.
constexpr int MaxWordChars = 256;

bool SpanText(const char16_t* Chars, int Count)
{
    return Count >= 1 && Count <= MaxSpanChars
           && std::none_of(Chars, Chars + Count, [](char16_t C) { return C < 0x20; });
}

}  // namespace

bool IsIgnorableChar(char16_t Char)
{
    return Char == 0x200B || Char == 0x200C || Char == 0x200D || Char == 0x2060 || (Char >= 0xFE00 && Char <= 0xFE0F)
           || Char == 0xFEFF;
}

bool IsSimpleChar(char16_t Char)
{
    if (InCombiningBlock(Char))
        return false;
    switch (ScriptOfCodePoint(Char)) {
    case qmScOther:
    case qmScLatin:
    case qmScHangul:
    case qmScKana:
    case qmScBopomofo:
    case qmScHan:
    case qmScSymbol: return true;
    default: return false;
    }
}

int WinAnsiCode(char16_t Char)
{
    if (Char < 0x80)
        return Char;
    static const std::vector<std::pair<char16_t, quint8>> High = MakeWinAnsiHigh();
    // Paired with byte 0, the key sorts before or at the entry of Char, so the search lands on
    // that entry if there is one. The euro sign 0x20AC gives 0x80; a character outside the code
    // page gives -1.
    const auto It = std::lower_bound(High.begin(), High.end(), std::make_pair(Char, quint8(0)));
    return It != High.end() && It->first == Char ? It->second : -1;
}

char32_t SurrogateAt(const char16_t* Text, int Index, int Length)
{
    // A result of 0 means no complete pair at Index, also when the high half is the last unit
    // before Length. D83D DE00 gives 0x1F600.
    if (!Text || Index < 0 || Index + 1 >= Length || !QChar::isHighSurrogate(Text[Index])
        || !QChar::isLowSurrogate(Text[Index + 1]))
        return 0;
    return QChar::surrogateToUcs4(Text[Index], Text[Index + 1]);
}

bool MeasureGlyphMissing(TPdfFontTrueType* Font, char16_t Char, int Width)
{
    // A character with a WinAnsi code is judged by the width the caller measured, the others by
    // their glyph index, where 0 is the missing glyph.
    if (WinAnsiCode(Char) >= 0)
        return Width == 0;
    TPdfFontTrueType* WinAnsi = Font->WinAnsiFont();
    return WinAnsi->UsedWide()[size_t(WinAnsi->FindOrAddUsedWideChar(Char))].Glyph == 0;
}

bool ActualTextEnabled()
{
    // Read once, at the first call: a later change of the environment has no effect on the running
    // process. Just the exact value "1" turns the spans off.
    static const bool Enabled = qgetenv("QM_NO_UNIACTUALTEXT") != "1";
    return Enabled;
}

// The shaping buffers of one item.
struct TPdfWrite::TShapedItem
{
    // Glyphs and Attrs are allocated larger than needed and valid up to GlyphCount. Clusters has
    // one entry per character, naming a glyph of its cluster. Advances and Offsets count only
    // while Placed is true.
    SCRIPT_ANALYSIS Analysis;
    std::vector<quint16> Glyphs;
    std::vector<quint16> Clusters;
    std::vector<SCRIPT_VISATTR> Attrs;
    std::vector<qint32> Advances;
    std::vector<GOFFSET> Offsets;
    int GlyphCount = 0;
    bool Placed = false;
    // The item's text and font: characters without a glyph are written
    // through the fallback fonts at their glyph's place.
    const char16_t* Chars = nullptr;
    int Length = 0;
    TPdfFontTrueType* Font = nullptr;
};

void TPdfWrite::AddUnicodeHexText(const char16_t* PW, bool NextLine, TPdfCanvas* Canvas)
{
    if (!PW)
        return;
    TPdfDocument* Doc = Canvas->Doc();
    Doc->Fallback().CensusText(QStringView(PW, TextLength(PW)));
    TPdfFontTrueType* Font = Canvas->PageTrueTypeFont();
    // AddShapedText returns false only before it has written anything, so the per-character path
    // can start over with the same text and the same NextLine.
    if (Doc->UseUniscribe() && Font && !Canvas->OrderedText()
        && AddShapedText(PW, Font->WinAnsiFont(), Canvas, NextLine))
        return;
    AddTextPerChar(PW, Font, Canvas, NextLine);
}

void TPdfWrite::AddToUnicodeHexText(QByteArrayView Text, bool NextLine, TPdfCanvas* Canvas)
{
    // Wide has to live until the call below returns, because utf16() points into its buffer.
    const QString Wide = CodePageToUnicode(fCodePage, Text);
    AddUnicodeHexText(reinterpret_cast<const char16_t*>(Wide.utf16()), NextLine, Canvas);
}

bool TPdfWrite::AddShapedText(const char16_t* PW, TPdfFontTrueType* Font, TPdfCanvas* Canvas, bool NextLine)
{
    const qsizetype Length = TextLength(PW);
    // Keeps the length and the sizes derived from it below within int.
    if (Length >= std::numeric_limits<int>::max() / 2)
        return false;
    const int n = int(Length);
    // Before the Greek block every character is Latin, common or inherited,
    // and left-to-right text there stays at level 0: nothing to shape.
    if (!Canvas->RightToLeftText() && std::all_of(PW, PW + n, [](char16_t c) { return c < 0x0370; }))
        return false;
    // The terminating zero is itemised too.
    std::vector<SCRIPT_ITEM> Items(size_t(n) + 3);
    SCRIPT_CONTROL Control;
    SCRIPT_STATE State;
    if (Canvas->RightToLeftText())
        State.uBidiLevel = 1;
    int ItemCount = 0;
    if (FAILED(ScriptItemize(PW, n + 1, int(Items.size()), &Control, &State, Items.data(), &ItemCount)))
        return false;
    bool Complex = false, Rtl = false;
    // The last item holds the terminating zero and takes no part in the decision. If no other item
    // is complex or right-to-left, the per-character path gives the same order and shapes.
    for (int i = 0; i + 1 < ItemCount; ++i) {
        Complex = Complex || ScriptGetProperties(Items[size_t(i)].a.eScript).fComplex;
        Rtl = Rtl || Items[size_t(i)].a.fRTL;
    }
    if (!Complex && !Rtl)
        return false;
    std::vector<quint8> Levels(static_cast<size_t>(ItemCount));
    for (int i = 0; i < ItemCount; ++i)
        Levels[size_t(i)] = Items[size_t(i)].a.s.uBidiLevel;
    std::vector<int> VisualToLogical(static_cast<size_t>(ItemCount));
    // PDF text advances to the right, so the items are written in visual order: levels 0, 1, 1, 0
    // give the order 0, 2, 1, 3.
    if (FAILED(ScriptLayout(ItemCount, Levels.data(), VisualToLogical.data(), nullptr)))
        return false;
    // The line move comes after the last way to return false, since the per-character path would
    // otherwise move a second time. The items themselves are written without one.
    if (NextLine)
        Canvas->MoveToNextLine();
    SCRIPT_CACHE Cache;
    for (int v = 0; v < ItemCount; ++v) {
        const int i = VisualToLogical[size_t(v)];
        // Skips the terminating zero. For the others the start of the following item marks the
        // end, which is why that item had to be requested.
        if (i == ItemCount - 1)
            continue;
        const int Start = Items[size_t(i)].iCharPos;
        TShapedItem Item;
        Item.Analysis = Items[size_t(i)].a;
        ShapeItem(PW + Start, Items[size_t(i) + 1].iCharPos - Start, Font, Canvas, Cache, Item);
    }
    return true;
}

void TPdfWrite::ShapeItem(const char16_t* Chars, int Length, TPdfFontTrueType* Font, TPdfCanvas* Canvas,
                          SCRIPT_CACHE& Cache, TShapedItem& Item)
{
    if (Length <= 0)
        return;
    Item.Chars = Chars;
    Item.Length = Length;
    Item.Font = Font;
    // Shaping can yield more glyphs than characters. Ten characters get room for 16 + 32 = 48; if
    // that is still too small, ScriptShape reports E_OUTOFMEMORY and the item takes the fallback
    // path.
    const int MaxGlyphs = (Length + 1) * 3 / 2 + 32;
    Item.Glyphs.resize(size_t(MaxGlyphs));
    Item.Clusters.resize(size_t(Length));
    Item.Attrs.resize(size_t(MaxGlyphs));
    const auto Shape = [&](HDC DC) {
        return ScriptShape(DC, &Cache, Chars, Length, MaxGlyphs, &Item.Analysis, Item.Glyphs.data(),
                           Item.Clusters.data(), Item.Attrs.data(), &Item.GlyphCount);
    };
    TPdfDocument* Doc = Canvas->Doc();
    // The first attempt has no device context, which is enough while the cache holds what the
    // script needs. E_PENDING asks for the font, and selecting it is left until then.
    HRESULT Result = Shape(HDC());
    bool PerChar = Result == E_OUTOFMEMORY;
    if (Result == E_PENDING || Result == USP_E_SCRIPT_NOT_IN_FONT) {
        Result = Shape(Doc->SelectFontIntoDC(Font));
        PerChar = FAILED(Result);
    }
    // The per-character path reads a zero-terminated copy of the item.
    const auto WritePerChar = [&] {
        const std::u16string Copy(Chars, size_t(Length));
        AddTextPerChar(Copy.c_str(), Font, Canvas, false);
    };
    if (PerChar) {
        // Another font gets the chance to shape the item as a whole first; single characters are
        // the last resort.
        if (!ShapeInFallbackFont(Chars, Length, Font, Canvas, Item))
            WritePerChar();
        return;
    }
    if (FAILED(Result))
        return;
    const int G = Item.GlyphCount;
    const bool Rtl = Item.Analysis.fRTL;
    if (!Rtl && std::find(Item.Glyphs.begin(), Item.Glyphs.begin() + G, 0) != Item.Glyphs.begin() + G) {
        // Missing glyphs of text the fallback fonts can serve character by character.
        bool Servable = true;
        // One character the fallback cannot serve keeps the entire item shaped, and AddGlyphRange
        // then replaces its missing glyphs one by one. A valid pair is tested once, so c steps
        // over its low half.
        for (int c = 0; c < Length && Servable; ++c) {
            if (!QChar::isSurrogate(Chars[c])) {
                Servable = IsSimpleChar(Chars[c]);
                continue;
            }
            const char32_t Cp = SurrogateAt(Chars, c, Length);
            Servable = Doc->Fallback().CanFallbackAstral(qint32(Cp), true);
            if (Cp)
                ++c;
        }
        if (Servable) {
            WritePerChar();
            return;
        }
    }
    // Right-to-left and Indic items keep the shaped positions: their
    // ligature parts and marks move off the font's nominal advances.
    if (Rtl || std::any_of(Chars, Chars + Length, [](char16_t C) { return ScriptOfCodePoint(C) == qmScIndic; })) {
        Item.Advances.resize(size_t(G));
        Item.Offsets.resize(size_t(G));
        // If placing fails, Placed stays false and the glyphs advance by the widths of the font.
        Item.Placed =
            SUCCEEDED(ScriptPlace(Doc->SelectFontIntoDC(Font), &Cache, Item.Glyphs.data(), G, Item.Attrs.data(),
                                  &Item.Analysis, Item.Advances.data(), Item.Offsets.data()));
    }
    if (Doc->GlyphLogicalToUnicode())
        AddGlyphRunSpans(Chars, Length, Font, Canvas, Item);
    else
        AddGlyphRange(Item, 0, G - 1, Canvas);
}

bool TPdfWrite::ShapeInFallbackFont(const char16_t* Chars, int Length, TPdfFontTrueType* Font, TPdfCanvas* Canvas,
                                    const TShapedItem& Item)
{
    // Character by character, joining letters would stand alone and a
    // right-to-left item would come out in logical order.
    if (!Item.Analysis.fRTL && !ScriptGetProperties(Item.Analysis.eScript).fComplex)
        return false;
    // The first character that needs shaping chooses the fallback font for the item. Spaces and
    // digits would not do, as the main font may well have them.
    const char16_t* Own =
        std::find_if(Chars, Chars + Length, [](char16_t C) { return !IsSimpleChar(C) && !QChar::isSurrogate(C); });
    TPdfGlyphResolution R;
    // Giving up when the search returns the same font also prevents endless recursion, because
    // ShapeItem would come back here with the same text and font.
    if (Own == Chars + Length || !Canvas->ResolveGlyph(*Own, Font, R, lmProbe) || R.Font == Font)
        return false;
    // The layout measures the spaces, digits and punctuation of the item
    // that the main font has in that font, and only the rest in the
    // fallback face: the pieces are shaped apart, in visual order, so that
    // the text keeps the width the line was laid out with. Joiners stay
    // with the letters they join.
    const auto InMain = [&](char16_t C) {
        TPdfGlyphResolution G;
        return !QChar::isSurrogate(C) && QChar::category(C) != QChar::Other_Format && IsSimpleChar(C)
               && Canvas->ResolveGlyph(C, Font, G, lmProbe) && G.Font == Font;
    };
    struct TPiece
    {
        int Start, Length;
        bool Main;
    };
    std::vector<TPiece> Pieces;
    // Neighbours with the same answer form one piece: two letters, two digits and a letter become
    // the pieces at 0, 2 and 4 with lengths 2, 2 and 1.
    for (int c = 0; c < Length; ++c) {
        const bool Main = InMain(Chars[c]);
        if (Pieces.empty() || Pieces.back().Main != Main)
            Pieces.push_back({c, 0, Main});
        ++Pieces.back().Length;
    }
    // Shaping reverses the glyphs within a piece, but the order of the pieces has to be turned
    // here.
    if (Item.Analysis.fRTL)
        std::reverse(Pieces.begin(), Pieces.end());
    TPdfPage* Page = Canvas->Page();
    // Kept because writing a piece selects other fonts on the page; the loop and the final restore
    // both need the original.
    TPdfFont* PageFont = Page->Font();
    const float Size = Page->FontSize();
    for (const TPiece& P : Pieces) {
        TPdfFontTrueType* PieceFont = P.Main ? Font : R.Font;
        Canvas->SetPDFFont(P.Main ? PageFont : R.Font, Size);
        // A script cache belongs to one font, so the caller's cache cannot serve pieces in
        // changing fonts.
        SCRIPT_CACHE Cache;
        TShapedItem Piece;
        Piece.Analysis = Item.Analysis;
        ShapeItem(Chars + P.Start, P.Length, PieceFont, Canvas, Cache, Piece);
    }
    Canvas->SetPDFFont(PageFont, Size);
    return true;
}

void TPdfWrite::AddGlyphRange(const TShapedItem& Item, int First, int Last, TPdfCanvas* Canvas)
{
    // Both ends are inclusive. Callers pass Last = First - 1 for an empty gap, which writes
    // nothing.
    if (First < 0 || Last < First)
        return;
    const auto Write = [&](int From, int To) {
        if (To < From)
            return;
        const size_t F = size_t(From);
        AddGlyphs(Item.Glyphs.data() + F, To - From + 1, Canvas, Item.Attrs.data() + F,
                  Item.Placed ? Item.Advances.data() + F : nullptr, Item.Placed ? Item.Offsets.data() + F : nullptr);
    };
    int Start = First;
    for (int g = First; g <= Last; ++g) {
        // Glyph 0 cuts the range. With glyphs 5, 0, 7 the first is written as a run, the character
        // behind the second goes through the fallback fonts, and the last starts a new run.
        if (Item.Glyphs[size_t(g)] != 0 || !Item.Chars)
            continue;
        Write(Start, g - 1);
        Start = g + 1;
        // The characters of the missing glyph's cluster, in visual order.
        std::u16string Logical;
        // When no character points at this glyph, the text stays empty and the glyph is just left
        // out.
        for (int c = 0; c < Item.Length; ++c)
            if (Item.Clusters[size_t(c)] == g)
                Logical += Item.Chars[c];
        if (!Item.Analysis.fRTL) {
            if (!Logical.empty())
                AddTextPerChar(Logical.c_str(), Item.Font, Canvas, false);
            continue;
        }
        // Right-to-left, a bracket shows its mirror image, as shaping gives
        // it in the main font; the span keeps the character itself for
        // text extraction.
        std::u16string Visual(Logical.rbegin(), Logical.rend());
        bool Mirrored = false;
        for (char16_t& C : Visual)
            if (const char16_t M = QChar::mirroredChar(C); M != C) {
                C = M;
                Mirrored = true;
            }
        // Without a mirrored character the written text already matches the source, and no span is
        // opened.
        const bool Span = Mirrored && ActualTextEnabled() && SpanText(Logical.data(), int(Logical.size()));
        if (Span)
            AddActualText(Logical.data(), int(Logical.size()), false);
        if (!Visual.empty())
            AddTextPerChar(Visual.c_str(), Item.Font, Canvas, false);
        if (Span)
            Add("EMC\n");
    }
    Write(Start, Last);
}

void TPdfWrite::AddActualText(const char16_t* Chars, int Count, bool Reversed)
{
    // FEFF marks the string as big-endian UTF-16, so "AB" becomes FEFF00410042. The span stays
    // open: the caller writes its glyphs and then EMC.
    Add("/Span<</ActualText<FEFF");
    for (int i = 0; i < Count; ++i)
        AddHex4(Chars[Reversed ? Count - 1 - i : i]);
    Add(">>> BDC\n");
}

// Clusters of one shaped item: first character, glyph of the cluster
// (LogClust), and its glyph range.
struct TPdfWrite::TClusters
{
    // Parallel vectors with one entry per cluster, in the order of the characters. Visible counts
    // the glyphs that are drawn.
    std::vector<int> Char, Glyph, First, Last, Visible;
    int Count() const { return int(Char.size()); }
    int CharCount(int k, int Length) const
    {
        // A cluster ends where the next begins, the last one at Length: starts 0, 2, 3 with a
        // length of 5 give 2, 1 and 2 characters.
        return (k + 1 < Count() ? Char[size_t(k) + 1] : Length) - Char[size_t(k)];
    }
    bool ValidRange(int k, int G) const
    {
        return First[size_t(k)] >= 0 && Last[size_t(k)] < G && Last[size_t(k)] >= First[size_t(k)];
    }
    // Whether the ranges, taken from the first (or last) cluster, cover the
    // glyphs 0 to G-1 one after the other.
    bool Cover(int G, bool FromLast) const
    {
        int Next = 0;
        for (int i = 0; i < Count(); ++i) {
            const size_t k = size_t(FromLast ? Count() - 1 - i : i);
            // A range may be empty, with Last = First - 1, but a gap or an overlap fails. The span
            // writers rely on this, as they move through the glyphs once and in ascending order.
            if (First[k] != Next || Last[k] < First[k] - 1)
                return false;
            Next = Last[k] + 1;
        }
        return Next == G;
    }
};

void TPdfWrite::AddGlyphRunSpans(const char16_t* Chars, int Length, TPdfFontTrueType* Font, TPdfCanvas* Canvas,
                                 const TShapedItem& Item)
{
    const int G = Item.GlyphCount;
    if (Length <= 0 || G <= 0)
        return;
    TClusters C;
    for (int c = 0; c < Length; ++c)
        if (c == 0 || Item.Clusters[size_t(c)] != Item.Clusters[size_t(c) - 1]) {
            C.Char.push_back(c);
            C.Glyph.push_back(Item.Clusters[size_t(c)]);
        }
    const int K = C.Count();
    // In right-to-left items the cluster values fall while the characters advance. A single
    // cluster shows no direction and counts as not reversed.
    const bool Reversed = K > 1 && C.Glyph[1] < C.Glyph[0];
    const bool Rtl = Item.Analysis.fRTL;
    const bool Actual = ActualTextEnabled();
    C.First.resize(size_t(K));
    C.Last.resize(size_t(K));
    C.Visible.assign(size_t(K), 0);
    std::vector<bool> NeedSpan(size_t(K), false);
    bool MultiGlyph = false, AnyNeed = false;
    for (int k = 0; k < K; ++k) {
        const size_t i = size_t(k);
        if (K == 1) {
            C.First[i] = 0;
            C.Last[i] = G - 1;
        } else if (Reversed) {
            // A cluster value names the last glyph of its range here. Values 4, 2, 1 with five
            // glyphs give the ranges 3 to 4, 2 to 2 and 0 to 1.
            C.First[i] = k + 1 < K ? C.Glyph[i + 1] + 1 : 0;
            C.Last[i] = C.Glyph[i];
        } else {
            // Here the value names the first glyph: 0, 1, 3 with five glyphs give 0 to 0, 1 to 2
            // and 3 to 4.
            C.First[i] = C.Glyph[i];
            C.Last[i] = k + 1 < K ? C.Glyph[i + 1] - 1 : G - 1;
        }
        if (!C.ValidRange(k, G))
            continue;
        int LastVisible = -1;
        for (int g = C.First[i]; g <= C.Last[i]; ++g)
            if (Visible(Item.Attrs.data(), g)) {
                ++C.Visible[i];
                LastVisible = g;
            }
        const int Count = C.CharCount(k, Length);
        const char16_t* Text = Chars + C.Char[i];
        // One drawn glyph can carry the text of the entire cluster, as a ligature does, so the
        // text is recorded with the font and no span is needed for it.
        if (C.Visible[i] == 1) {
            QString Logical = QStringView(Text, Count).toString();
            // The glyphs of a reversed item are written from left to right, and short cluster
            // texts are turned to match that direction.
            if (Reversed && Count >= 2 && Count <= 8)
                std::reverse(Logical.begin(), Logical.end());
            Font->AddGlyphLogicalText(quint16(Item.Glyphs[size_t(LastVisible)]), Logical);
        } else if (C.Visible[i] >= 2) {
            MultiGlyph = true;
            // Several glyphs need a span in right-to-left text as soon as one drawn glyph has no
            // text of its own in the font.
            if (Reversed || Rtl)
                for (int g = C.First[i]; g <= C.Last[i] && !NeedSpan[i]; ++g)
                    NeedSpan[i] = Visible(Item.Attrs.data(), g) && !Font->GlyphHasReverseText(Item.Glyphs[size_t(g)]);
            AnyNeed = AnyNeed || NeedSpan[i];
        }
    }
    // Ascending glyph order means starting from the last cluster when the item is reversed. If the
    // ranges leave gaps, no span is attempted and the plain range at the end is written.
    if (AnyNeed && Actual && C.Cover(G, true)) {
        AddClusterSpans(Chars, Length, Canvas, Item, C, NeedSpan, true);
        return;
    }
    const bool Forward = !Reversed && !Rtl && Actual && C.Cover(G, false);
    // Left-to-right items are placed only when they hold Indic text. Their spans cover whole
    // words, since marks and split vowels do not follow the order of the characters.
    if (Item.Placed && Forward) {
        AddWordSpans(Chars, Length, Font, Canvas, Item, C);
        return;
    }
    if (MultiGlyph && Forward) {
        std::vector<bool> Multi(static_cast<size_t>(K));
        for (int k = 0; k < K; ++k)
            Multi[size_t(k)] = C.Visible[size_t(k)] >= 2;
        AddClusterSpans(Chars, Length, Canvas, Item, C, Multi, false);
        return;
    }
    AddGlyphRange(Item, 0, G - 1, Canvas);
}

void TPdfWrite::AddClusterSpans(const char16_t* Chars, int Length, TPdfCanvas* Canvas, const TShapedItem& Item,
                                const TClusters& C, const std::vector<bool>& Wanted, bool FromLast)
{
    // Pos is the first glyph not yet written. Glyphs of clusters without a span pile up behind it
    // and go out as one range before the next span or at the end, so none is lost or written
    // twice.
    int Pos = 0;
    for (int n = 0; n < C.Count(); ++n) {
        const int k = FromLast ? C.Count() - 1 - n : n;
        const size_t i = size_t(k);
        const int Count = C.CharCount(k, Length);
        if (!Wanted[i] || !SpanText(Chars + C.Char[i], Count))
            continue;
        AddGlyphRange(Item, Pos, C.First[i] - 1, Canvas);
        AddActualText(Chars + C.Char[i], Count, FromLast);
        AddGlyphRange(Item, C.First[i], C.Last[i], Canvas);
        Add("EMC\n");
        Pos = C.Last[i] + 1;
    }
    AddGlyphRange(Item, Pos, Item.GlyphCount - 1, Canvas);
}

void TPdfWrite::AddWordSpans(const char16_t* Chars, int Length, TPdfFontTrueType* Font, TPdfCanvas* Canvas,
                             const TShapedItem& Item, const TClusters& C)
{
    const int K = C.Count();
    const SCRIPT_VISATTR* Attrs = Item.Attrs.data();
    // Texts of the glyphs of multi-glyph clusters that the character map
    // does not give back.
    for (int k = 0; k < K; ++k) {
        const size_t i = size_t(k);
        const int Count = C.CharCount(k, Length);
        if (C.Visible[i] < 2 || Count < 1 || Count > MaxSpanChars)
            continue;
        const char16_t* Text = Chars + C.Char[i];
        // Each character is matched once, so a doubled letter needs two glyphs to be fully
        // accounted for.
        std::vector<bool> Matched(size_t(Count), false);
        int Orphan = -1;
        for (int g = C.First[i]; g <= C.Last[i]; ++g) {
            if (!Visible(Attrs, g))
                continue;
            bool Found = false;
            for (int c = 0; c < Count && !Found; ++c)
                if (!Matched[size_t(c)] && Font->GlyphOfChar(Text[c]) == Item.Glyphs[size_t(g)])
                    Matched[size_t(c)] = Found = true;
            // The first glyph without a matching character takes all the text left over. If three
            // characters yield the glyph of the first and one unknown glyph, the latter is
            // recorded with the other two.
            if (!Found && Orphan < 0)
                Orphan = g;
        }
        if (Orphan >= 0) {
            QString Rest;
            for (int c = 0; c < Count; ++c)
                if (!Matched[size_t(c)])
                    Rest += QChar(Text[c]);
            Font->AddGlyphLogicalText(Item.Glyphs[size_t(Orphan)], Rest);
        }
    }
    // Zero means that the font offers no such glyph, and the spans end without it.
    const quint16 Zwsp = Font->ZeroWidthSpaceGlyph();
    const auto HoldsWhite = [&](int k) {
        const char16_t* Text = Chars + C.Char[size_t(k)];
        return std::any_of(Text, Text + C.CharCount(k, Length), IsWhiteSpace);
    };
    int Pos = 0;
    int k = 0;
    while (k < K) {
        // White clusters are only stepped over here. Their glyphs lie between Pos and the next
        // word and are written ahead of its span.
        if (HoldsWhite(k)) {
            ++k;
            continue;
        }
        int End = k;
        int Count = C.CharCount(k, Length);
        while (End + 1 < K && !HoldsWhite(End + 1) && Count < MaxWordChars)
            Count += C.CharCount(++End, Length);
        // One plain space behind the word joins its span if it has glyphs: "ab cd" is written as
        // "ab " and "cd".
        const size_t Next = size_t(End) + 1;
        if (int(Next) < K && C.CharCount(int(Next), Length) == 1 && Chars[C.Char[Next]] == u' '
            && C.Last[Next] >= C.First[Next]) {
            ++End;
            ++Count;
        }
        const int First = C.First[size_t(k)], Last = C.Last[size_t(End)];
        // A word without glyphs writes nothing and leaves Pos where it is.
        if (Last >= First) {
            AddGlyphRange(Item, Pos, First - 1, Canvas);
            AddActualText(Chars + C.Char[size_t(k)], Count, false);
            AddGlyphRange(Item, First, Last, Canvas);
            if (Zwsp)
                Add('<').AddHex4(Zwsp).Add("> Tj\n");
            Add("EMC\n");
            Pos = Last + 1;
        }
        k = End + 1;
    }
    AddGlyphRange(Item, Pos, Item.GlyphCount - 1, Canvas);
}

void TPdfWrite::AddGlyphs(const quint16* Glyphs, int GlyphsCount, TPdfCanvas* Canvas, const SCRIPT_VISATTR* VisAttrs,
                          const qint32* Advances, const GOFFSET* Offsets)
{
    TPdfFontTrueType* PageFont = Canvas->PageTrueTypeFont();
    if (!Glyphs || GlyphsCount <= 0 || !PageFont)
        return;
    TPdfFontTrueType* WinAnsi = PageFont->WinAnsiFont();
    TPdfFontTrueType* Unicode = WinAnsi->UnicodeFont() ? WinAnsi->UnicodeFont() : WinAnsi->CreateUnicodeFont();
    const float FontSize = Canvas->Page()->FontSize();
    // Shaped glyphs are addressed by two-byte codes, which need the composite font. It remains
    // selected, so whoever writes WinAnsi text next has to select its own font again.
    Canvas->SetPDFFont(Unicode, FontSize);
    if (Advances) {
        AddPositionedGlyphs(Glyphs, GlyphsCount, Unicode, FontSize, VisAttrs, Advances, Offsets);
        return;
    }
    // The string opens at the first drawn glyph, so a run of hidden glyphs produces no empty
    // operator.
    bool Open = false;
    for (int g = 0; g < GlyphsCount; ++g) {
        if (!Visible(VisAttrs, g))
            continue;
        int Width = 0;
        const quint16 Code = Unicode->MapShapedGlyph(Glyphs[g], Width);
        Add(Open ? "" : "<").AddHex4(Code);
        Open = true;
    }
    if (Open)
        Add("> Tj\n");
}

void TPdfWrite::AddPositionedGlyphs(const quint16* Glyphs, int GlyphsCount, TPdfFontTrueType* Font, float FontSize,
                                    const SCRIPT_VISATTR* VisAttrs, const qint32* Advances, const GOFFSET* Offsets)
{
    const GOFFSET None;
    const auto OffsetOf = [&](int g) -> const GOFFSET& { return Offsets ? Offsets[g] : None; };
    // Hidden glyphs keep code 0 and width 0 and are not mapped into the font.
    std::vector<quint16> Codes(static_cast<size_t>(GlyphsCount));
    std::vector<int> Widths(static_cast<size_t>(GlyphsCount));
    for (int g = 0; g < GlyphsCount; ++g)
        if (Visible(VisAttrs, g))
            Codes[size_t(g)] = Font->MapShapedGlyph(Glyphs[g], Widths[size_t(g)]);
    // Positioning is needed when the font's widths drift from the shaped
    // advances or a glyph is offset.
    bool Needed = false;
    // The drift of the pen: font widths less shaped advances, in thousandths of the font size.
    // Widths 500, 500 against advances 480, 500 leave d = 20 before the second glyph, so
    // positioning is needed. A drift of 1 is tolerated as rounding.
    qint64 d = 0;
    for (int g = 0; g < GlyphsCount && !Needed; ++g) {
        if (Visible(VisAttrs, g)) {
            Needed = OffsetOf(g).dv != 0 || std::llabs(d - OffsetOf(g).du) > 1;
            d += Widths[size_t(g)];
        }
        d -= Advances[g];
    }
    if (!Needed && std::llabs(d) <= 1) {
        bool Open = false;
        for (int g = 0; g < GlyphsCount; ++g)
            if (Visible(VisAttrs, g)) {
                Add(Open ? "" : "<").AddHex4(Codes[size_t(g)]);
                Open = true;
            }
        if (Open)
            Add("> Tj\n");
        return;
    }
    // v is how far the pen stands to the right of the shaped position, r the text rise in force.
    // Numbers in a TJ array are subtracted from the pen position, so a positive v can be written
    // as it is to move back.
    qint64 v = 0, r = 0;
    bool StringOpen = false, ArrayOpen = false;
    for (int g = 0; g < GlyphsCount; ++g) {
        if (!Visible(VisAttrs, g)) {
            // A hidden glyph is not drawn, but its advance still counts and becomes a move to the
            // right.
            v -= Advances[g];
            continue;
        }
        const GOFFSET& O = OffsetOf(g);
        qint64 u = v - O.du;
        // Ts cannot stand inside a TJ array, so string and array are closed first. A pending move
        // goes into the old array if one is open; otherwise u is kept for the new one.
        if (O.dv != r) {
            if (StringOpen)
                Add('>');
            StringOpen = false;
            if (ArrayOpen) {
                if (v != O.du) {
                    Add(int(u));
                    u = 0;
                }
                Add("] TJ\n");
                ArrayOpen = false;
            }
            // Ts takes unscaled text units: an offset of 250 at size 12 is a rise of 3.
            AddWithSpace(double(O.dv) * FontSize / 1000, 3).Add("Ts\n");
        }
        if (!ArrayOpen)
            Add('[');
        ArrayOpen = true;
        // A difference of 1 is not worth a number. It stays in u and is carried on through v, so
        // that small errors cannot add up unnoticed.
        if (std::llabs(u) > 1) {
            if (StringOpen)
                Add('>');
            StringOpen = false;
            Add(int(u));
            u = 0;
        }
        if (!StringOpen)
            Add('<');
        StringOpen = true;
        AddHex4(Codes[size_t(g)]);
        // The offset moves one glyph only, so it has to be undone for the next. With du = 30 and
        // equal width and advance, v becomes 30 and the next glyph without an offset moves back by
        // that much.
        v = O.du + Widths[size_t(g)] + u - Advances[g];
        r = O.dv;
    }
    if (StringOpen)
        Add('>');
    // The remaining drift is written even without a glyph after it, because the text that follows
    // starts where this run ends.
    if (std::llabs(v) >= 2) {
        if (!ArrayOpen)
            Add('[');
        ArrayOpen = true;
        Add(int(v));
    }
    if (ArrayOpen)
        Add("] TJ\n");
    // The rise outlasts the operator and would lift later text.
    if (r != 0)
        Add("0 Ts\n");
}

void TPdfWrite::AddTextPerChar(const char16_t* PW, TPdfFontTrueType* Font, TPdfCanvas* Canvas, bool NextLine)
{
    if (!PW)
        return;
    // Symbol and CFF fonts take every character through the composite font.
    bool Symbol = false;
    if (Font) {
        // Decided before Font is replaced by its WinAnsi partner, because the composite font,
        // where there is one, tells whether this is a symbol font.
        Symbol = (Font->UnicodeFont() ? Font->UnicodeFont() : Font)->IsSymbolFont() || Font->CffOutlines();
        Font = Font->WinAnsiFont();
    }
    TPdfFont* Registry = Font ? Font : (Canvas->HasPage() ? Canvas->Page()->Font() : nullptr);
    // Without a font every character is written as WinAnsi text.
    const auto CodeOf = [Font](char16_t C) {
        const int Code = WinAnsiCode(C);
        if (!Font)
            return Code >= 0 ? Code : int('?');
        // A character the font lacks takes the glyph route to the fallback fonts.
        return Code > 32 && Font->LacksWinAnsiChar(C) ? -1 : Code;
    };
    const char16_t* P = PW;
    int Code = CodeOf(*P);
    // Literal strings and glyph runs alternate here. The terminating zero has code 0, so it ends a
    // literal string by the same test as a character outside WinAnsi.
    while (*P) {
        if (Code > 0 && !Symbol) {
            // A preceding glyph run has left its own font selected.
            if (Font && Font != Canvas->Page()->Font())
                Canvas->SetPDFFont(Font, Canvas->Page()->FontSize());
            // Kerning pairs and ligatures of the run, as the layout measured it.
            std::vector<qint32> Adjust;
            if (Font && Canvas->KernedText()) {
                // Finds the end of the same run that the writing loop below covers, so that
                // Adjust[i] belongs to the character i of that loop.
                const char16_t* End = P;
                while (*End && CodeOf(*End) > 0)
                    ++End;
                Font->Placement().KernAdjustments(*Font, QStringView(P, End - P), Adjust);
            }
            // TJ has no form that moves to the next line, unlike Tj with its quote operator, so
            // the move is written separately.
            if (!Adjust.empty() && NextLine)
                Add("T*\n");
            Add(Adjust.empty() ? "(" : "[(");
            for (size_t i = 0; *P && Code > 0; ++i) {
                const quint8 Byte = Code == 0xA0 ? quint8(' ') : quint8(Code);
                // Parentheses and backslashes would otherwise end or change the literal string.
                if (Byte == '(' || Byte == ')' || Byte == '\\')
                    Add('\\');
                Add(char(Byte));
                if (Registry)
                    Registry->AddUsedWinAnsiChar(Byte);
                Code = CodeOf(*++P);
                // An adjustment follows its character and splits the string, which reopens only if
                // the run goes on. "AV" with adjustments 80 and 0 becomes [(A) 80 (V)] TJ.
                if (!Adjust.empty() && Adjust[i] != 0) {
                    Add(") ").Add(int(Adjust[i]));
                    Add(*P && Code > 0 ? " (" : " ");
                } else if (!Adjust.empty() && !(*P && Code > 0))
                    Add(")");
            }
            Add(!Adjust.empty() ? "] TJ\n" : NextLine ? ") '\n" : ") Tj\n");
            // Just the first operator of the text moves to the next line.
            NextLine = false;
            continue;
        }
        do {
            // Reading P[1] stays within the text: behind the last character it is the terminating
            // zero, which is no low surrogate.
            const char32_t Pair =
                QChar::isHighSurrogate(*P) && QChar::isLowSurrogate(P[1]) ? QChar::surrogateToUcs4(P[0], P[1]) : 0;
            if (Pair) {
                AddRoutedChar(Pair, Canvas, NextLine, Font);
                P += 2;
            } else {
                if (!IsIgnorableChar(*P))
                    AddRoutedChar(*P, Canvas, NextLine, Font);
                ++P;
            }
            Code = CodeOf(*P);
        } while (*P && !Symbol && Code <= 0);
        // For symbol fonts the loop ends after one character, so each gets a string of its own. If
        // only ignorable characters came by, no run is open and NextLine remains set for later
        // text.
        EndGlyphRun(Canvas, &NextLine);
    }
    FinishGlyphRuns(Canvas, Font);
}

void TPdfWrite::AddRoutedChar(char32_t CodePoint, TPdfCanvas* Canvas, bool& NextLine, TPdfFontTrueType* Font)
{
    TPdfGlyphResolution R;
    Canvas->ResolveGlyph(CodePoint, Font, R, lmWrite);
    TPdfDocument* Doc = Canvas->Doc();
    // PDF/A demands embedded fonts with real glyphs, so the export stops here rather than write a
    // missing one.
    if (Doc->PDFA() != pdfaNone && !R.Found && Doc->Fallback().FontFallBackIndices().empty())
        throw Exception(QStringLiteral(
            "PDFA expects font fallback to be enabled, and the required font is not available on this system"));
    BeginGlyphRun(Canvas, R.Font, NextLine, R.Route);
    AddHex4(R.Cid);
}

void TPdfWrite::BeginGlyphRun(TPdfCanvas* Canvas, TPdfFontTrueType* Font, bool& NextLine, TPdfGlyphRoute Route)
{
    TPdfFontTrueType* WinAnsi = Font->WinAnsiFont();
    TPdfFontTrueType* Target = WinAnsi->UnicodeFont() ? WinAnsi->UnicodeFont() : WinAnsi->CreateUnicodeFont();
    // A font cannot change inside a string, so the open one is closed before SetPDFFont writes. As
    // long as the target stays the same, further characters join the open string.
    if (fRunFont && fRunFont != Target)
        EndGlyphRun(Canvas, &NextLine);
    Canvas->SetPDFFont(Target, Canvas->Page()->FontSize());
    if (!fRunFont)
        Add('<');
    fRunFont = Target;
    fRunRoute = Route;
}

void TPdfWrite::EndGlyphRun(TPdfCanvas* Canvas, bool* NextLine)
{
    // Without an open run nothing is written and NextLine is untouched, so callers may end a run
    // without knowing whether one began.
    if (!fRunFont)
        return;
    if (NextLine && *NextLine) {
        Add("> '\n");
        *NextLine = false;
    } else
        Add("> Tj\n");
    fRunFont = nullptr;
    // Left until the string is closed, as operators for the bold state could not stand inside it.
    if (Canvas->FakeBoldWrap())
        Canvas->UpdateFakeBold();
}

void TPdfWrite::FinishGlyphRuns(TPdfCanvas* Canvas, TPdfFontTrueType* Font)
{
    // Passing no flag means that a run still open here ends without a line move.
    EndGlyphRun(Canvas, nullptr);
    if (Font && Font != Canvas->Page()->Font())
        Canvas->SetPDFFont(Font, Canvas->Page()->FontSize());
}
