/*
 * Tests factories, font collections, matching, custom loaders and glyph data of the DirectWrite
 * layer. FindFont goes from a collection through a family to a font, and EnglishName goes back
 * from a font to its family name, so a test can ask for one name and see which family answered.
 * System tests rely on installed fonts, whereas the loader and glyph tests feed a private font
 * from memory and can therefore check exact numbers.
 */
#include "dw_test_support.h"

#include <gtest/gtest.h>

namespace {

// Walks from font to family to names, and each step runs only if the one before succeeded. A null
// font or a missing "en-us" entry gives an empty string.
QString EnglishName(const TDWFontRef& Font)
{
    std::shared_ptr<IDWriteFontFamily> Family;
    std::shared_ptr<IDWriteLocalizedStrings> Names;
    quint32 Index = 0;
    QString Name;
    if (Font && Succeeded(Font->GetFontFamily(Family)) && Succeeded(Family->GetFamilyNames(Names))
        && Names->FindLocaleName("en-us", Index))
        Names->GetString(Index, Name);
    return Name;
}

// Returns null when the family is unknown. The stretch is fixed at 5, the normal width.
TDWFontRef FindFont(const TDWFontCollectionRef& Collection, const QString& Family, int Weight, DWRITE_FONT_STYLE Style)
{
    quint32 Index = 0;
    bool Exists = false;
    TDWFontFamilyRef Found;
    TDWFontRef Font;
    // A lookup can succeed and still report that the family is absent, so both the result and
    // Exists are tested before Index is used.
    if (Succeeded(Collection->FindFamilyName(Family, Index, Exists)) && Exists
        && Succeeded(Collection->GetFontFamily(Index, Found)))
        Found->GetFirstMatchingFont(Weight, 5, Style, Font);
    return Font;
}

TEST(DWriteFactory, OffersTheInterfaceLevelsAskedFor)
{
    const TDWFactoryRef Level1 = DWriteCreateFactory(1);
    const TDWFactoryRef Level2 = DWriteCreateFactory(2);
    const TDWFactoryRef Level7 = DWriteCreateFactory();
    // A level that was not asked for is answered with null, so callers have to check before using
    // it.
    EXPECT_EQ(Level1->AsFactory2(), nullptr);
    EXPECT_NE(Level2->AsFactory2(), nullptr);
    EXPECT_EQ(Level2->AsFactory7(), nullptr);
    ASSERT_NE(Level7->AsFactory7(), nullptr);
    TDWFontCollectionRef Classic, Newer;
    Level7->GetSystemFontCollection(Classic);
    Level7->AsFactory7()->GetSystemFontCollection(false, DWRITE_FONT_FAMILY_MODEL::WeightStretchStyle, Newer);
    // Compares the pointers: the older and the newer call must hand out the same collection
    // object.
    EXPECT_EQ(Classic, Newer);
    TDWTextFormatRef Format;
    ASSERT_EQ(Level1->CreateTextFormat("Arial", nullptr, 400, DWRITE_FONT_STYLE::Normal, 5, 12, "en-us", Format), S_OK);
    // The format's newer interface is there even when the factory was created at level 1.
    EXPECT_NE(Format->AsTextFormat1(), nullptr);
}

TEST(DWriteFactory, RefusesBadFormats)
{
    const TDWFactoryRef Factory = DWriteCreateFactory();
    struct TCase
    {
        QString Family;
        int Weight, Stretch;
        float Size;
    };
    // Each row spoils one value of an otherwise valid request: empty family, zero size, weight 0,
    // stretch 10 (the scale ends at 9) and infinite size.
    const TCase Cases[] = {{"", 400, 5, 12},
                           {"Arial", 400, 5, 0},
                           {"Arial", 0, 5, 12},
                           {"Arial", 400, 10, 12},
                           {"Arial", 400, 5, std::numeric_limits<float>::infinity()}};
    for (const TCase& C : Cases) {
        TDWTextFormatRef Format;
        EXPECT_EQ(Factory->CreateTextFormat(C.Family, nullptr, C.Weight, DWRITE_FONT_STYLE::Normal, C.Stretch, C.Size,
                                            "en-us", Format),
                  E_INVALIDARG);
        // A refused request leaves the output null.
        EXPECT_EQ(Format, nullptr);
    }
}

TEST(DWriteFonts, SystemCollectionFindsFamiliesThroughTheInstalledRule)
{
    TDWFontCollectionRef System;
    DWriteCreateFactory()->GetSystemFontCollection(System);
    struct TCase
    {
        const char* Asked;
        const char* Real;
    };
    // An installed family answers under its own name. Arial and Times New Roman resolve to their
    // metric-compatible Liberation families, and the lower-case "arial" shows that case does not
    // matter.
    const TCase Cases[] = {
        {"DejaVu Sans", "DejaVu Sans"}, {"arial", "Liberation Sans"}, {"Times New Roman", "Liberation Serif"}};
    for (const TCase& C : Cases)
        EXPECT_EQ(EnglishName(FindFont(System, C.Asked, 400, DWRITE_FONT_STYLE::Normal)), C.Real) << C.Asked;
    // Only some substitute is demanded here, not a particular family, while an unknown name must
    // find nothing.
    EXPECT_NE(FindFont(System, "Segoe UI", 400, DWRITE_FONT_STYLE::Normal), nullptr);
    EXPECT_EQ(FindFont(System, "No Such Family", 400, DWRITE_FONT_STYLE::Normal), nullptr);
}

TEST(DWriteFonts, MatchingPrefersStyleThenWeight)
{
    TDWFontCollectionRef System;
    DWriteCreateFactory()->GetSystemFontCollection(System);
    const TDWFontRef BoldItalic = FindFont(System, "Liberation Serif", 700, DWRITE_FONT_STYLE::Italic);
    ASSERT_NE(BoldItalic, nullptr);
    EXPECT_EQ(BoldItalic->GetWeight(), 700);
    EXPECT_EQ(BoldItalic->GetStyle(), DWRITE_FONT_STYLE::Italic);
    // There is no face of weight 600 or 300 to return, so a neighbour is chosen: 600 goes up to
    // 700 and 300 goes up to 400.
    EXPECT_EQ(FindFont(System, "Liberation Serif", 600, DWRITE_FONT_STYLE::Normal)->GetWeight(), 700);
    EXPECT_EQ(FindFont(System, "Liberation Serif", 300, DWRITE_FONT_STYLE::Normal)->GetWeight(), 400);
    // The asked weight wins over a lighter face of the family (DejaVu Sans
    // has an extra-light one beside its book face).
    const TDWFontRef Book = FindFont(System, "DejaVu Sans", 400, DWRITE_FONT_STYLE::Normal);
    ASSERT_NE(Book, nullptr);
    EXPECT_EQ(Book->GetWeight(), 400);
}

TEST(DWriteFonts, ColourFontOffersTheNewerLevel)
{
    TDWFontCollectionRef System;
    DWriteCreateFactory()->GetSystemFontCollection(System);
    const TDWFontRef Emoji = FindFont(System, "Noto Color Emoji", 400, DWRITE_FONT_STYLE::Normal);
    const TDWFontRef Plain = FindFont(System, "DejaVu Sans", 400, DWRITE_FONT_STYLE::Normal);
    ASSERT_NE(Emoji, nullptr);
    // Having the newer interface does not mark a colour font: the plain font offers it too, and
    // IsColorFont tells them apart.
    ASSERT_NE(Emoji->AsFont3(), nullptr);
    EXPECT_TRUE(Emoji->AsFont3()->IsColorFont());
    EXPECT_FALSE(Plain->AsFont3()->IsColorFont());
}

TEST(DWriteFonts, CustomCollectionReadsFontsThroughTheLoaders)
{
    const TDWFactoryRef Factory = DWriteCreateFactory();
    // The second entry is not a font. It has to be skipped without spoiling the collection, which
    // leaves one family.
    const TDWFontCollectionRef Custom = TestCollection(*Factory, {PrivateFontBytes(), QByteArray("no font")});
    ASSERT_NE(Custom, nullptr);
    EXPECT_EQ(Custom->GetFontFamilyCount(), 1u);
    // Asked for in lower case; the name read back below has the font's own spelling.
    const TDWFontRef Font = FindFont(Custom, "axtest private", 400, DWRITE_FONT_STYLE::Normal);
    ASSERT_NE(Font, nullptr);
    EXPECT_EQ(EnglishName(Font), "Axtest Private");
    const DWRITE_FONT_METRICS M = Font->GetMetrics();
    // The metrics are in design units: ascent 800 and descent 200 together fill the em of 1000.
    EXPECT_EQ(M.designUnitsPerEm, 1000);
    EXPECT_EQ(M.ascent, 800);
    EXPECT_EQ(M.descent, 200);
    EXPECT_EQ(M.xHeight, 500);
    EXPECT_EQ(M.underlineThickness, 50);
    // A custom collection is no system collection: no alias rule.
    EXPECT_EQ(FindFont(Custom, "Arial", 400, DWRITE_FONT_STYLE::Normal), nullptr);
}

TEST(DWriteFonts, LoaderRegistryRefusesMisuse)
{
    const TDWFactoryRef Factory = DWriteCreateFactory();
    auto Files = std::make_shared<TTestFileLoader>();
    auto Collections = std::make_shared<TTestCollectionLoader>(Files);
    TDWFontFileRef File;
    const quint64 Key = 0;
    // The loader is not registered yet, so the factory refuses to make a file reference with it.
    // The same call succeeds after registration below.
    EXPECT_EQ(Factory->CreateCustomFontFileReference(&Key, sizeof Key, Files, File), E_INVALIDARG);
    TDWFontCollectionRef Collection;
    // Collection loaders have to be registered as well.
    EXPECT_EQ(Factory->CreateCustomFontCollection(Collections, &Key, sizeof Key, Collection), E_INVALIDARG);
    EXPECT_EQ(Factory->RegisterFontFileLoader(Files), S_OK);
    EXPECT_EQ(Factory->RegisterFontFileLoader(Files), DWRITE_E_ALREADYREGISTERED);
    EXPECT_EQ(Factory->CreateCustomFontFileReference(&Key, sizeof Key, Files, File), S_OK);
    EXPECT_EQ(Factory->UnregisterFontFileLoader(Files), S_OK);
    // Removing a loader that is no longer registered is an error, not a silent success.
    EXPECT_EQ(Factory->UnregisterFontFileLoader(Files), E_INVALIDARG);
}

TEST(DWriteFonts, FaceGivesGlyphsMetricsAndOutlines)
{
    const TDWFactoryRef Factory = DWriteCreateFactory();
    const TDWFontRef Font =
        FindFont(TestCollection(*Factory, {PrivateFontBytes()}), "Axtest Private", 400, DWRITE_FONT_STYLE::Normal);
    TDWFontFaceRef Face;
    ASSERT_EQ(Font->CreateFontFace(Face), S_OK);
    const quint32 Chars[] = {'A', 'B', 'z'};
    quint16 Glyphs[3];
    Face->GetGlyphIndices(Chars, 3, Glyphs);
    EXPECT_NE(Glyphs[0], 0);
    // Glyph 0 stands for a missing character: the font has "A" but no "z".
    EXPECT_EQ(Glyphs[2], 0);
    DWRITE_GLYPH_METRICS Metrics[2];
    Face->GetDesignGlyphMetrics(Glyphs, 2, Metrics);
    EXPECT_EQ(Metrics[0].advanceWidth, 600u);
    EXPECT_EQ(Metrics[1].advanceWidth, 700u);
    // A right-to-left run lies left of its origin, in the same places
    // whichever way it is laid.
    QPainterPath Ltr, Rtl;
    // The design advances scaled to size 100: 600 * 100 / 1000 = 60 and 700 * 100 / 1000 = 70.
    const float Advances[] = {60, 70};
    Face->GetGlyphRunOutline(100, Glyphs, Advances, nullptr, 2, false, false, Ltr);
    Face->GetGlyphRunOutline(100, Glyphs, Advances, nullptr, 2, false, true, Rtl);
    // The run is 60 + 70 = 130 wide and its ink starts and ends 5 inside, which gives 5 to 125.
    // Right to left, the same run fills -130 to 0, so its ink lies from -125 to -5.
    EXPECT_NEAR(Ltr.boundingRect().left(), 5, 0.01);
    EXPECT_NEAR(Ltr.boundingRect().right(), 125, 0.01);
    EXPECT_NEAR(Rtl.boundingRect().left(), -125, 0.01);
    EXPECT_NEAR(Rtl.boundingRect().right(), -5, 0.01);
    // The y axis points down, so ink above the baseline has negative coordinates.
    EXPECT_NEAR(Ltr.boundingRect().top(), -70, 0.01);
}

}  // namespace
