/*
 * Tests the Uniscribe functions on top of the GDI layer: splitting text into items, ordering runs,
 * shaping characters into glyphs and placing those glyphs. Itemize and Shape wrap the raw calls
 * with buffers of sufficient size, and TFontDC supplies a device context with a font selected. A
 * SCRIPT_CACHE ties the steps together: shaping with a DC fills it, and later shaping or placing
 * can then do without one.
 */
#include "platform/uniscribe/usp_script.h"

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_fonts.h"
#include "platform/gdi/gdi_objects.h"

#include <gtest/gtest.h>

#include <algorithm>

// Shaping uses the fonts the package script installs (Liberation, Noto).

namespace {

// Items is larger than Count, and the entry at index Count is valid too: it closes the list and
// holds the text length.
struct TItems
{
    std::vector<SCRIPT_ITEM> Items;
    int Count = 0;
};

TItems Itemize(std::u16string_view Text, quint8 BaseLevel = 0)
{
    TItems R;
    // There can be no more items than code units, so a text of 3 units gets 6 entries, which
    // leaves room for the closing one.
    R.Items.resize(Text.size() + 3);
    SCRIPT_STATE State;
    State.uBidiLevel = BaseLevel;
    EXPECT_EQ(
        ScriptItemize(Text.data(), int(Text.size()), int(R.Items.size()), nullptr, &State, R.Items.data(), &R.Count),
        S_OK);
    return R;
}

// A memory DC holding a font of em 1000 pixels.
class TFontDC
{
public:
    explicit TFontDC(const QString& Family)
    {
        DC = CreateCompatibleDC(HDC());
        // A negative height asks for the em size and not the cell height. At 1000 pixels to the
        // em, advances read directly as thousandths of the em.
        Font = CreateFontW(-1000, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, Family);
        SelectObject(DC, Font);
    }
    ~TFontDC()
    {
        // The DC goes first, because a font must not be deleted while it is still selected into
        // one.
        DeleteDC(DC);
        DeleteObject(Font);
    }
    HDC DC;
    HFONT Font;
};

struct TShaped
{
    HRESULT Result = E_FAIL;
    std::vector<quint16> Glyphs, Clusters;
    std::vector<SCRIPT_VISATTR> Attrs;
};

// The cache belongs to the caller and is taken by reference, so that what one call stores is there
// for the next.
TShaped Shape(HDC DC, SCRIPT_CACHE& Cache, std::u16string_view Text, bool Rtl, quint32 Script)
{
    TShaped S;
    // Room for one and a half glyphs per character plus 16: three characters give 3 * 3 / 2 + 16 =
    // 20.
    const int Max = int(Text.size()) * 3 / 2 + 16;
    S.Glyphs.resize(size_t(Max));
    S.Attrs.resize(size_t(Max));
    // Clusters has one entry for each character, while the other two arrays have one for each
    // glyph.
    S.Clusters.resize(Text.size());
    SCRIPT_ANALYSIS A;
    A.fRTL = Rtl;
    A.eScript = Script;
    int Count = 0;
    S.Result = ScriptShape(DC, &Cache, Text.data(), int(Text.size()), Max, &A, S.Glyphs.data(), S.Clusters.data(),
                           S.Attrs.data(), &Count);
    // Cuts the arrays to the glyphs really written, so the tests can check the count by size().
    S.Glyphs.resize(size_t(Count));
    S.Attrs.resize(size_t(Count));
    return S;
}

constexpr quint32 Tag(const char (&T)[5])
{
    // The first letter goes into the highest byte, so Latn is 0x4C61746E. The step through quint8
    // keeps a negative char from spreading its sign into the higher bytes.
    return (quint32(quint8(T[0])) << 24) | (quint32(quint8(T[1])) << 16) | (quint32(quint8(T[2])) << 8)
           | quint32(quint8(T[3]));
}

}  // namespace

TEST(UniscribeItemize, ScriptsLevelsAndTheTerminatorItem)
{
    // Latin, Hebrew, then the terminating zero of the caller.
    const std::u16string_view Text(u"ab \u05D0\u05D1", 6);
    // The view has an explicit length of 6: five characters and the zero, which a view made from
    // the literal alone would leave out.
    const TItems R = Itemize(Text);
    ASSERT_EQ(R.Count, 3);
    EXPECT_EQ(R.Items[0].iCharPos, 0);
    EXPECT_EQ(R.Items[0].a.eScript, Tag("Latn"));
    EXPECT_FALSE(R.Items[0].a.fRTL);
    EXPECT_FALSE(ScriptGetProperties(R.Items[0].a.eScript).fComplex);
    EXPECT_EQ(R.Items[1].iCharPos, 3);
    EXPECT_EQ(R.Items[1].a.eScript, Tag("Hebr"));
    EXPECT_TRUE(R.Items[1].a.fRTL);
    EXPECT_EQ(R.Items[1].a.s.uBidiLevel, 1);
    EXPECT_TRUE(ScriptGetProperties(R.Items[1].a.eScript).fComplex);
    EXPECT_EQ(R.Items[2].iCharPos, 5);
    // The closing entry lets the length of each item be taken as the next position minus its own:
    // 3, 2 and 1 here.
    EXPECT_EQ(R.Items[3].iCharPos, 6) << "the closing entry holds the length";
}

TEST(UniscribeItemize, RightToLeftParagraphAndTooFewItems)
{
    const TItems R = Itemize(u"abc", 1);
    ASSERT_EQ(R.Count, 1);
    // Latin in a paragraph of level 1 goes up to the next even level.
    EXPECT_EQ(R.Items[0].a.s.uBidiLevel, 2);
    SCRIPT_ITEM Two[2];
    int Count = 0;
    // Latin and Hebrew make two items, and the closing entry would be a third, which does not fit
    // into two.
    EXPECT_EQ(ScriptItemize(u"a\u05D0", 2, 2, nullptr, nullptr, Two, &Count), E_OUTOFMEMORY);
    EXPECT_EQ(ScriptItemize(u"", 0, 2, nullptr, nullptr, Two, &Count), E_INVALIDARG);
}

TEST(UniscribeItemize, LeadingByteOrderMarksAreCharacters)
{
    // U+FEFF and U+FFFE at the start are text, not byte-order marks: the
    // levels cover every unit and nothing is swapped.
    for (const std::u16string_view Text :
         {std::u16string_view(u"\uFEFF\u05D0\u05D1 ab", 6), std::u16string_view(u"\uFFFE\u05D0\u05D1 ab", 6)}) {
        const TItems R = Itemize(Text);
        ASSERT_GE(R.Count, 2);
        EXPECT_EQ(R.Items[size_t(R.Count)].iCharPos, 6);
        EXPECT_TRUE(std::any_of(R.Items.begin(), R.Items.begin() + R.Count,
                                [](const SCRIPT_ITEM& I) { return I.a.eScript == Tag("Hebr") && I.a.fRTL; }));
    }
}

TEST(UniscribeLayout, VisualOrderOfLevels)
{
    // The levels are those of whole runs. The one at level 2 stays in the middle when runs 1 to 3
    // are reversed, and as this order is its own inverse, both maps come out the same.
    const quint8 Levels[] = {0, 1, 2, 1, 0};
    int V2L[5], L2V[5];
    ASSERT_EQ(ScriptLayout(5, Levels, V2L, L2V), S_OK);
    EXPECT_EQ(std::vector<int>(V2L, V2L + 5), (std::vector<int>{0, 3, 2, 1, 4}));
    EXPECT_EQ(std::vector<int>(L2V, L2V + 5), (std::vector<int>{0, 3, 2, 1, 4}));
}

TEST(UniscribeShape, NeedsAFontFirst)
{
    SCRIPT_CACHE Cache;
    // With neither a DC nor a filled cache there is no font to shape with; E_PENDING tells the
    // caller to try again with a DC.
    EXPECT_EQ(Shape(HDC(), Cache, u"abc", false, Tag("Latn")).Result, E_PENDING);
    TFontDC Dc("Liberation Sans");
    EXPECT_EQ(Shape(Dc.DC, Cache, u"abc", false, Tag("Latn")).Result, S_OK);
    // The cache keeps the face for later calls without a DC.
    const TShaped Again = Shape(HDC(), Cache, u"abc", false, Tag("Latn"));
    EXPECT_EQ(Again.Result, S_OK);
    EXPECT_EQ(Again.Glyphs.size(), 3u);
}

TEST(UniscribeShape, ScriptNotInFontAndTooManyGlyphs)
{
    TFontDC Dc("Liberation Sans");
    SCRIPT_CACHE Cache;
    EXPECT_EQ(Shape(Dc.DC, Cache, u"\u0915\u093F", false, Tag("Deva")).Result, USP_E_SCRIPT_NOT_IN_FONT);
    quint16 Glyphs[2], Clusters[4];
    SCRIPT_VISATTR Attrs[2];
    SCRIPT_ANALYSIS A;
    A.eScript = Tag("Latn");
    int Count = 0;
    // Four letters need four glyphs and there is room for two, so the call must fail and not cut
    // the text short.
    EXPECT_EQ(ScriptShape(Dc.DC, &Cache, u"abcd", 4, 2, &A, Glyphs, Clusters, Attrs, &Count), E_OUTOFMEMORY);
}

TEST(UniscribeShape, NeutralsInTheScriptOfTheirTextAreShapedAndMirrored)
{
    // A closing bracket and digits itemised with the Arabic around them hold
    // no Arabic character: they are shaped all the same, and right to left
    // the bracket takes the glyph of its mirror.
    TFontDC Dc("Noto Sans Arabic");
    SCRIPT_CACHE Cache;
    const TShaped Open = Shape(Dc.DC, Cache, u"(", false, Tag("Arab"));
    // Only the direction makes the closing bracket mirror; the opening one above is shaped left to
    // right and so keeps its own glyph.
    const TShaped Mirrored = Shape(Dc.DC, Cache, u")", true, Tag("Arab"));
    const TShaped Digits = Shape(Dc.DC, Cache, u"60", false, Tag("Arab"));
    ASSERT_EQ(Open.Result, S_OK);
    ASSERT_EQ(Mirrored.Result, S_OK);
    EXPECT_EQ(Digits.Result, S_OK);
    ASSERT_EQ(Mirrored.Glyphs.size(), 1u);
    EXPECT_EQ(Mirrored.Glyphs[0], Open.Glyphs[0]);
    // An item of its own script that the face lacks is still refused.
    EXPECT_EQ(Shape(Dc.DC, Cache, u"(\u0915", false, Tag("Deva")).Result, USP_E_SCRIPT_NOT_IN_FONT);
}

TEST(UniscribeShape, ArabicLigatureIsOneReversedCluster)
{
    TFontDC Dc("Noto Sans Arabic");
    SCRIPT_CACHE Cache;
    // beh, then lam-alef: two clusters, the ligature's two characters share one glyph.
    const TShaped S = Shape(Dc.DC, Cache, u"\u0628\u0644\u0627", true, Tag("Arab"));
    ASSERT_EQ(S.Result, S_OK);
    // Glyphs are stored from left to right, so the ligature is glyph 0 and beh is glyph 1. The
    // clusters of the three characters are therefore 1, 0, 0.
    ASSERT_EQ(S.Glyphs.size(), 2u);
    EXPECT_EQ(S.Clusters[0], 1) << "the first character's glyph is on the right";
    EXPECT_EQ(S.Clusters[1], 0);
    EXPECT_EQ(S.Clusters[2], 0);
    EXPECT_TRUE(S.Attrs[0].Bits & SCRIPT_VISATTR::ClusterStart);
    EXPECT_TRUE(S.Attrs[1].Bits & SCRIPT_VISATTR::ClusterStart);
}

TEST(UniscribeShape, ZeroWidthAndDiacriticFlags)
{
    TFontDC Latin("Liberation Sans");
    SCRIPT_CACHE LatinCache;
    const TShaped Joined = Shape(Latin.DC, LatinCache, u"a\u200Db", false, Tag("Latn"));
    ASSERT_EQ(Joined.Result, S_OK);
    ASSERT_EQ(Joined.Glyphs.size(), 3u);
    // The mask covers the zero-width and the diacritic bits, so an exact 0x40 shows that the first
    // is set and the second is clear.
    EXPECT_EQ(Joined.Attrs[1].Bits & 0x60, 0x40) << "the joiner is zero-width and no diacritic";
    EXPECT_EQ(Joined.Attrs[0].Bits & 0x60, 0);

    TFontDC Deva("Noto Sans Devanagari");
    SCRIPT_CACHE DevaCache;
    // ka with the vowel sign u, a mark below.
    const TShaped Marked = Shape(Deva.DC, DevaCache, u"\u0915\u0941", false, Tag("Deva"));
    ASSERT_EQ(Marked.Result, S_OK);
    ASSERT_EQ(Marked.Glyphs.size(), 2u);
    EXPECT_TRUE(Marked.Attrs[1].Bits & SCRIPT_VISATTR::Diacritic);
    EXPECT_EQ(Marked.Clusters[0], 0);
    EXPECT_EQ(Marked.Clusters[1], 0) << "the mark belongs to the cluster of its base";
}

TEST(UniscribePlace, AdvancesOfTheLastShapingInEmPixels)
{
    TFontDC Dc("Liberation Sans");
    SCRIPT_CACHE Cache;
    const TShaped S = Shape(Dc.DC, Cache, u"AV", false, Tag("Latn"));
    ASSERT_EQ(S.Result, S_OK);
    std::vector<qint32> Advances(S.Glyphs.size());
    std::vector<GOFFSET> Offsets(S.Glyphs.size());
    SCRIPT_ANALYSIS A;
    // No DC is needed, as the cache still holds the face from the shaping above. These are the
    // very glyphs it produced, so their advances keep the kerning.
    ASSERT_EQ(ScriptPlace(HDC(), &Cache, S.Glyphs.data(), int(S.Glyphs.size()), S.Attrs.data(), &A, Advances.data(),
                          Offsets.data()),
              S_OK);
    // Liberation Sans: A and V are 667 thousandths of the em wide, kerned
    // closer as a pair.
    EXPECT_LT(Advances[0], 660);
    // The kerning is taken off the first glyph of the pair, so the V keeps its full width.
    EXPECT_NEAR(Advances[1], 667, 1);
    // Other glyphs get their nominal advances.
    const quint16 Swapped[] = {S.Glyphs[1], S.Glyphs[0], S.Glyphs[0]};
    // The swapped list has three glyphs, so both arrays must grow before their pointers are
    // passed.
    Advances.resize(3);
    Offsets.resize(3);
    ASSERT_EQ(ScriptPlace(HDC(), &Cache, Swapped, 3, nullptr, &A, Advances.data(), Offsets.data()), S_OK);
    // The glyphs are V, A, A, which is not what was shaped last, so the A has its full 667 again
    // and no kerning.
    EXPECT_NEAR(Advances[1], 667, 1);
    EXPECT_NEAR(Advances[2], 667, 1);
    SCRIPT_CACHE Empty;
    // Placing has the same condition as shaping: an empty cache without a DC gives E_PENDING.
    EXPECT_EQ(ScriptPlace(HDC(), &Empty, Swapped, 3, nullptr, &A, Advances.data(), Offsets.data()), E_PENDING);
}
