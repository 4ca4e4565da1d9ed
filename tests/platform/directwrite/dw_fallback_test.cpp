/*
 * Tests font fallback: which font serves a stretch of text and how far that font reaches. Most
 * cases go through Map, which wraps the text in an analysis source, calls MapCharacters from a
 * position to the end, and resolves the resulting font to a family name. OwnFallback builds custom
 * mappings, with the system's appended on request. The results depend on installed fonts such as
 * Nimbus Sans, Liberation Serif and DejaVu Sans. A layout test and a direct test of the text
 * source complete the chain.
 */
#include "dw_test_support.h"

#include <gtest/gtest.h>

namespace {

struct TMapped
{
    // Counted in UTF-16 units, so a surrogate pair counts as 2.
    quint32 Length = 0;
    QString Family;  // empty: no font
    float Scale = 0;
};

// Maps one run. Finding no font is still S_OK, and it shows as an empty Family beside a Length
// that says how much text to step over.
TMapped Map(IDWriteFontFallback& Fallback, const QString& Text, quint32 Position, const QString& Base,
            DWRITE_FONT_STYLE Style = DWRITE_FONT_STYLE::Normal)
{
    const TDWTextAnalysisSourceRef Source = DWriteCreateTextSource(Text, "en-us");
    TMapped R;
    TDWFontRef Font;
    EXPECT_EQ(Fallback.MapCharacters(*Source, Position, quint32(Text.size()) - Position, nullptr, Base, 400, Style, 5,
                                     R.Length, Font, R.Scale),
              S_OK);
    TDWFontFaceRef Face;
    if (Font && Succeeded(Font->CreateFontFace(Face)))
        R.Family = Face->TextFace()->FamilyName();
    return R;
}

// The Hebrew and Arabic blocks, followed by their presentation forms, which lie in a separate area
// of Unicode.
const DWRITE_UNICODE_RANGE Hebrew[] = {{0x0590, 0x05FF}, {0xFB1D, 0xFB4F}};
const DWRITE_UNICODE_RANGE Arabic[] = {{0x0600, 0x06FF}, {0xFB50, 0xFDFF}};

TDWFontFallbackRef OwnFallback(IDWriteFactory2& Factory, bool WithSystem)
{
    TDWFontFallbackBuilderRef Builder;
    Factory.CreateFontFallbackBuilder(Builder);
    // The families are listed in order of preference.
    Builder->AddMapping(Hebrew, 2, {"Times New Roman", "Tahoma"}, nullptr, "", "", 1);
    Builder->AddMapping(Arabic, 2, {"Tahoma"}, nullptr, "", "", 1.5f);
    // Added after the own mappings, so the system's serve the text those leave open.
    if (WithSystem) {
        TDWFontFallbackRef System;
        Factory.GetSystemFontFallback(System);
        Builder->AddMappings(System);
    }
    TDWFontFallbackRef Fallback;
    Builder->CreateFontFallback(Fallback);
    return Fallback;
}

class DWriteFallback : public ::testing::Test
{
protected:
    TDWFactoryRef Factory = DWriteCreateFactory();
    // Refers into the object held by Factory, so Factory has to be declared first and must not be
    // replaced.
    IDWriteFactory2& Factory2 = *Factory->AsFactory2();
};

TEST_F(DWriteFallback, OwnMappingsSendHebrewToTheAliasedFamily)
{
    const TDWFontFallbackRef Fallback = OwnFallback(Factory2, true);
    const QString Text = QString::fromUtf8("abc אבג");
    const TMapped Latin = Map(*Fallback, Text, 0, "Nimbus Sans");
    // Three letters and the space: the base font keeps the neutral space, and the run ends where
    // Hebrew starts at position 4.
    EXPECT_EQ(Latin.Length, 4u);
    EXPECT_EQ(Latin.Family, "Nimbus Sans");
    const TMapped Hebrew = Map(*Fallback, Text, 4, "Nimbus Sans");
    EXPECT_EQ(Hebrew.Length, 3u);
    // "Times New Roman" is installed as its metric alias.
    EXPECT_EQ(Hebrew.Family, "Liberation Serif");
    EXPECT_FLOAT_EQ(Hebrew.Scale, 1);
}

TEST_F(DWriteFallback, MappingScaleAndItalicArabic)
{
    const TDWFontFallbackRef Fallback = OwnFallback(Factory2, true);
    const TMapped Arabic = Map(*Fallback, QString::fromUtf8("مرحبا"), 0, "Nimbus Sans", DWRITE_FONT_STYLE::Italic);
    EXPECT_EQ(Arabic.Length, 5u);
    EXPECT_FALSE(Arabic.Family.isEmpty());
    // The base font lacks Arabic, so another family has to answer even though italic was asked
    // for.
    EXPECT_NE(Arabic.Family, "Nimbus Sans");
}

TEST_F(DWriteFallback, CoveredTextMapsToTheBaseFontWhole)
{
    TDWFontFallbackRef System;
    Factory2.GetSystemFontFallback(System);
    const TMapped R = Map(*System, "Hello, world", 0, "DejaVu Sans");
    EXPECT_EQ(R.Length, 12u);
    EXPECT_EQ(R.Family, "DejaVu Sans");
    // Past the end of the text nothing maps.
    EXPECT_EQ(Map(*System, "ab", 2, "DejaVu Sans").Length, 0u);
}

TEST_F(DWriteFallback, SystemFallbackFollowsCoverageOrder)
{
    TDWFontFallbackRef System;
    Factory2.GetSystemFontFallback(System);
    const TMapped Han = Map(*System, QString::fromUtf8("中文a"), 0, "DejaVu Sans");
    // The run stops before the "a", which does not belong to the Han run.
    EXPECT_EQ(Han.Length, 2u);
    EXPECT_TRUE(Han.Family.contains("CJK"));
    // Without the system's mappings the own fallback has nothing for Han.
    const TMapped Own = Map(*OwnFallback(Factory2, false), QString::fromUtf8("中"), 0, "DejaVu Sans");
    // The length is 1 although no font was found; with 0 a caller looping over the text would not
    // advance.
    EXPECT_EQ(Own.Length, 1u);
    EXPECT_TRUE(Own.Family.isEmpty());
}

TEST_F(DWriteFallback, UncoveredCharacterMapsToNoFontWholeSurrogatePair)
{
    TDWFontFallbackRef System;
    Factory2.GetSystemFontFallback(System);
    // U+10FFFD is a private-use code point that takes two UTF-16 units. Mapping it as a whole
    // gives length 2 and leaves the "a" to the next call.
    const TMapped R = Map(*System, QString::fromUcs4(U"\U0010FFFDa"), 0, "DejaVu Sans");
    EXPECT_EQ(R.Length, 2u);
    EXPECT_TRUE(R.Family.isEmpty());
}

TEST_F(DWriteFallback, LayoutDrawsHebrewInTheFallbackFace)
{
    TDWTextFormatRef Format;
    Factory->CreateTextFormat("Nimbus Sans", nullptr, 400, DWRITE_FONT_STYLE::Normal, 5, 16, "en-us", Format);
    // Set before the layout is created, because the layout takes its fallback from the format.
    Format->AsTextFormat1()->SetFontFallback(OwnFallback(Factory2, true));
    TDWTextLayoutRef Layout;
    Factory->CreateTextLayout(QString::fromUtf8("ab אב"), Format, 1000, 100, Layout);
    TRecordingRenderer R;
    Layout->Draw(nullptr, R, 0, 0);
    // "ab " stays in the base font and the two Hebrew letters form the second run.
    ASSERT_EQ(R.Runs.size(), 2u);
    EXPECT_EQ(R.Runs[0].Family, "Nimbus Sans");
    EXPECT_EQ(R.Runs[1].Family, "Liberation Serif");
}

TEST(DWriteTextSource, AnswersTextAroundPositions)
{
    const TDWTextAnalysisSourceRef Source = DWriteCreateTextSource("abc", "en-us");
    struct TCase
    {
        quint32 Position;
        quint32 After, Before;
    };
    // For "abc", position 1 has "bc" after it and "a" before it, and position 3 is the end, with
    // the whole text before it. Position 4 is past the end and gives nothing either way; the
    // largest value would wrap around in a careless addition.
    const TCase Cases[] = {{0, 3, 0}, {1, 2, 1}, {3, 0, 3}, {4, 0, 0}, {0xFFFFFFFFu, 0, 0}};
    for (const TCase& C : Cases) {
        const QChar* Text = nullptr;
        // A value no case expects, so a call that leaves Length untouched is noticed.
        quint32 Length = 99;
        Source->GetTextAtPosition(C.Position, Text, Length);
        EXPECT_EQ(Length, C.After) << C.Position;
        EXPECT_EQ(Text != nullptr, C.After > 0) << C.Position;
        // Reuses the variables filled above, so the call must also reset them: at position 0 the
        // pointer has to go back to null.
        Source->GetTextBeforePosition(C.Position, Text, Length);
        EXPECT_EQ(Length, C.Before) << C.Position;
        EXPECT_EQ(Text != nullptr, C.Before > 0) << C.Position;
        QString Locale;
        Source->GetLocaleName(C.Position, Length, Locale);
        EXPECT_EQ(Locale, "en-us");
        EXPECT_EQ(Length, C.After);
    }
    EXPECT_EQ(Source->GetParagraphReadingDirection(), DWRITE_READING_DIRECTION::LeftToRight);
}

TEST_F(DWriteFallback, BuilderRefusesEmptyMappings)
{
    TDWFontFallbackBuilderRef Builder;
    Factory2.CreateFontFallbackBuilder(Builder);
    // The calls each break one rule: no ranges, no families, a scale of zero, no fallback to copy
    // from.
    EXPECT_EQ(Builder->AddMapping(Hebrew, 0, {"Tahoma"}, nullptr, "", "", 1), E_INVALIDARG);
    EXPECT_EQ(Builder->AddMapping(Hebrew, 2, {}, nullptr, "", "", 1), E_INVALIDARG);
    EXPECT_EQ(Builder->AddMapping(Hebrew, 2, {"Tahoma"}, nullptr, "", "", 0), E_INVALIDARG);
    EXPECT_EQ(Builder->AddMappings(nullptr), E_INVALIDARG);
}

}  // namespace
