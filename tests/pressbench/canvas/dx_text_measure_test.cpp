/*
 * Checks text measuring on the Direct2D canvas class, together with the width cache, the quote
 * replacement and the typography features that feed into it. Some tests compare widths from
 * MeasureString, others draw through DrawnText and compare pixels where a width would not show the
 * difference. The cache and the typographies are shared by the tests in the process, so cached
 * words are chosen not to collide, and the shut-down test starts the text layer again.
 */
#include "dx_text_test_support.h"

#include "pressbench/canvas/direct2d/meta_canvas_dx.h"
#include "pressbench/canvas/direct2d/text_dx.h"
#include "pressbench/canvas/direct2d/text_services_dx.h"
#include "pressbench/canvas/direct2d/text_width_cache_dx.h"

#include <cmath>
#include <limits>
#include <thread>
#include <vector>

namespace {

class DxTextMeasure : public TDXTextTest
{
protected:
    float Measure(const QString& s, const THtFont& Font, const THtTextStyle& Style = THtTextStyle::Default())
    {
        // Scale 1, then the range: first character 1 and length -1, which takes the whole string.
        return THtCanvasDX::StaticClass()->MeasureString(s, Font, Style, 1.0f, 1, -1);
    }
};

std::vector<DWRITE_FONT_FEATURE> FeaturesOf(const TDWTypographyRef& T)
{
    std::vector<DWRITE_FONT_FEATURE> List(T->GetFontFeatureCount());
    for (quint32 I = 0; I < List.size(); ++I)
        T->GetFontFeature(I, List[I]);
    return List;
}

QString TagName(quint32 Tag)
{
    QString Name;
    // The first letter of a tag sits in the lowest byte: 0x6167696C yields 6C, 69, 67, 61, which
    // reads "liga".
    for (int Shift = 0; Shift < 32; Shift += 8)
        Name += QChar(char((Tag >> Shift) & 0xFF));
    return Name;
}

QString Describe(const TDWTypographyRef& T)
{
    QStringList Parts;
    for (const DWRITE_FONT_FEATURE& F : FeaturesOf(T))
        Parts << TagName(F.nameTag) + u'=' + QString::number(F.parameter);
    return Parts.join(u' ');
}

QImage DrawnText(THtFontDX& Font, const QString& s, const THtTextStyle& Style, bool Ex = false)
{
    TDXBitmapScene Scene(160, 40);
    Scene.Begin();
    const TRectF R{4, 4, 156, 36};
    auto Fill = THtCanvasDX::StaticClass()->BrushClass()->Create();
    // Just DrawStringEx is given this brush; DrawString takes its colours from Style, so both
    // paths draw in the same text colour.
    Fill->Create(Style.Color);
    if (Ex)
        Scene.Canvas.DrawStringEx(s, R, Font, Style, {}, Fill.get(), nullptr, 1, -1);
    else
        Scene.Canvas.DrawString(s, R, Font, Style, 1, -1);
    Scene.End();
    // A deep copy, because the scene and its bitmap are gone once the function returns.
    return Scene.Bitmap.Image().copy();
}

}  // namespace

TEST_F(DxTextMeasure, SoftHyphenIsNotMeasured)
{
    const THtFontDX& Font = MakeFont(QStringLiteral("DejaVu Sans"), 16);
    const float Ab = Measure(QStringLiteral("ab"), Font);
    EXPECT_GT(Ab, 10);
    EXPECT_FLOAT_EQ(Measure(QStringLiteral("a\u00ADb"), Font), Ab);
}

TEST_F(DxTextMeasure, CachedWidthIsAnsweredWithoutALayout)
{
    const THtFontDX& Font = MakeFont(QStringLiteral("DejaVu Sans"), 16);
    const QString Word = QStringLiteral("cached-word");
    const QString Key = DXWidthCacheKey({Font.FormatSerial(), 16, false, false, false, false, Font.Family()}, Word);
    // Plants a width that the real text would not have, so getting it back proves that the cache
    // answered. The key has to be built from the same values that MeasureString uses, or the
    // lookup would miss.
    TextWidthCache().Add(Key, 123.5f);
    EXPECT_FLOAT_EQ(Measure(Word, Font), 123.5f);
    // A new format is a new key, even if its address were the same.
    EXPECT_NE(Measure(Word, MakeFont(QStringLiteral("DejaVu Sans"), 16)), 123.5f);
}

TEST_F(DxTextMeasure, AbsurdHeightsHaveKeysOfTheirOwn)
{
    const QString Family = QStringLiteral("DejaVu Sans");
    QStringList Keys;
    // The last three heights are far beyond the int range, so a key made from a height clamped to
    // an integer would be the same for all of them. Each key is checked against those before it.
    for (const float Height : {0.0f, 16.0f, 1.5e12f, 1e30f, 3e38f}) {
        const QString Key = DXWidthCacheKey({1, Height, false, false, false, false, Family}, u"word");
        EXPECT_FALSE(Keys.contains(Key)) << Height;
        Keys << Key;
    }
}

TEST_F(DxTextMeasure, CacheRestartsPastItsLimit)
{
    TDXTextWidthCache Cache;
    // The loop runs up to and including MaxEntries, so it adds one entry more than the limit. The
    // cache tolerates that one; the next Add drops everything and leaves just the new entry.
    for (qsizetype I = 0; I <= TDXTextWidthCache::MaxEntries; ++I)
        Cache.Add(QString::number(I), 1);
    EXPECT_EQ(Cache.Count(), TDXTextWidthCache::MaxEntries + 1);
    Cache.Add(QStringLiteral("next"), 2);
    EXPECT_EQ(Cache.Count(), 1);
    EXPECT_EQ(Cache.Find(QStringLiteral("next")), 2.0f);
}

TEST_F(DxTextMeasure, ItalicTimesMeasuresCurlyQuotes)
{
    struct
    {
        const char16_t* Text;
        int First, Length;
        bool TimesItalic;
        // A straight quote becomes U+201C only with TimesItalic set, while a carriage return
        // becomes a space without it too. First counts from 1, and the result holds nothing from
        // outside the range: 4 and 2 on ab"cd give "cd", and 1 and 2 on abc" give "ab".
        const char16_t* Expected;
    } const Cases[] = {
        {u"a\"b", 1, 3, true, u"a\u201Cb"}, {u"a\"b", 1, 3, false, u"a\"b"}, {u"a\rb", 1, 3, false, u"a b"},
        {u"ab\"", 1, 2, true, u"ab"},       {u"ab\"cd", 4, 2, true, u"cd"},  {u"a\"b\rc", 1, 3, true, u"a\u201Cb"},
        {u"abc\"", 1, 2, true, u"ab"},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(DXMeasureLayoutText(QString::fromUtf16(C.Text), C.First, C.Length, C.TimesItalic),
                  QString::fromUtf16(C.Expected))
            << QString::fromUtf16(C.Text).toStdString();

    const THtFontDX& Italic = MakeFont(QStringLiteral("Times New Roman"), 24, {hfsItalic});
    EXPECT_FLOAT_EQ(Measure(QStringLiteral("a\"b"), Italic), Measure(QStringLiteral("a\u201Cb"), Italic));
}

TEST_F(DxTextMeasure, DrawStringKeepsStraightQuotes)
{
    THtFontDX& Italic = MakeFont(QStringLiteral("Times New Roman"), 24, {hfsItalic});
    THtTextStyle Style;
    Style.Color = 0xFF000000;
    // Measuring swaps the quotes for curly ones but DrawString does not, so this image has to
    // differ from the one drawn with curly quotes.
    const QImage Straight = DrawnText(Italic, QStringLiteral("\"\""), Style);
    EXPECT_FALSE(InkBounds(Straight).isEmpty());
    EXPECT_NE(Straight, DrawnText(Italic, QStringLiteral("\u201C\u201C"), Style));
}

TEST_F(DxTextMeasure, TypographyOrder)
{
    THtFontDX& Font = MakeFont(QStringLiteral("DejaVu Sans"), 16);
    Font.FontFeatureSettings = {{QStringLiteral("liga"), 0}};
    // The font's own settings come first, then the defaults in a fixed order. A default that the
    // font sets itself is left out: liga=0 leads the list and no liga=1 follows, while smcp below
    // is no default and so all ten stay.
    EXPECT_EQ(Describe(BuildFeatureTypography(Font)),
              u"liga=0 lnum=0 pnum=0 onum=0 tnum=0 kern=1 clig=1 calt=1 ccmp=1 locl=0");
    Font.FontFeatureSettings = {{QStringLiteral("smcp"), 1}};
    EXPECT_EQ(Describe(BuildFeatureTypography(Font)),
              u"smcp=1 lnum=0 pnum=0 onum=0 tnum=0 kern=1 liga=1 clig=1 calt=1 ccmp=1 locl=0");
    // Neither entry gives a feature: "abc" does not have the four letters of a tag, and "auto" is
    // skipped although it has. With nothing left to add, the shared default object itself is
    // returned, which the pointer comparison checks.
    Font.FontFeatureSettings = {{QStringLiteral("auto"), 1}, {QStringLiteral("abc"), 1}};
    EXPECT_EQ(BuildFeatureTypography(Font), DefaultTypography());
}

TEST_F(DxTextMeasure, LetterSpacingAddsPerCharacter)
{
    const THtFontDX& Font = MakeFont(QStringLiteral("DejaVu Sans"), 16);
    THtTextStyle Spaced;
    Spaced.LetterSpacing = 2;
    // Five characters at 2 each add 10, so the last letter gets its spacing as well.
    EXPECT_FLOAT_EQ(Measure(QStringLiteral("abcde"), Font, Spaced), Measure(QStringLiteral("abcde"), Font) + 10);
}

TEST_F(DxTextMeasure, LongTextsAndHugeSpacingStayFinite)
{
    const THtFontDX& Font = MakeFont(QStringLiteral("DejaVu Sans"), 16);
    THtTextStyle Spaced;
    Spaced.LetterSpacing = 3e30f;
    const QString Long(200000, QLatin1Char('w'));
    EXPECT_TRUE(std::isfinite(Measure(Long, Font)));
    EXPECT_GT(Measure(Long, Font), 1e6f);
    EXPECT_GT(Measure(QStringLiteral("abc"), Font, Spaced), 1e30f);
    // Three times 3e30 still fits a float, but three times 3e38 is past its maximum of about
    // 3.4e38. The width then stops at that maximum instead of becoming infinite.
    Spaced.LetterSpacing = 3e38f;
    EXPECT_EQ(Measure(QStringLiteral("abc"), Font, Spaced), std::numeric_limits<float>::max());
}

TEST_F(DxTextMeasure, BidiOverrideDrawsHebrewInLogicalOrder)
{
    THtFontDX& Font = MakeFont(QStringLiteral("Noto Sans Hebrew"), 24);
    THtTextStyle Override;
    Override.Color = 0xFF000000;
    Override.UnicodeBidi = ubBidiOverride;
    const QString AlefBet = QStringLiteral("\u05D0\u05D1");
    const QImage Logical = DrawnText(Font, AlefBet, Override, true);
    const QImage AlefAlone = DrawnText(Font, QStringLiteral("\u05D0"), Override, true);
    // The ink box of the lone alef is used to crop every image, so equal crops mean the same glyph
    // at the same place. In normal bidi order the alef moves to the right of the bet and the crop
    // no longer matches.
    const QRect Alef = InkBounds(AlefAlone);
    ASSERT_FALSE(Alef.isEmpty());
    // Alef comes first, on the left, exactly where it is drawn alone.
    EXPECT_EQ(Logical.copy(Alef), AlefAlone.copy(Alef));
    THtTextStyle Normal = Override;
    Normal.UnicodeBidi = ubNormal;
    EXPECT_NE(DrawnText(Font, AlefBet, Normal, true).copy(Alef), AlefAlone.copy(Alef));
}

TEST_F(DxTextMeasure, SpacesOnlyTextIsStillUnderlined)
{
    THtFontDX& Font = MakeFont(QStringLiteral("DejaVu Sans"), 16, {hfsUnderline});
    THtTextStyle Style;
    Style.DecorationColor = 0xFFFF0000;
    const QImage Image = DrawnText(Font, QStringLiteral("    "), Style);
    const QRect Ink = InkBounds(Image);
    ASSERT_FALSE(Ink.isEmpty());
    EXPECT_LE(Ink.height(), 3);
    // The rectangle is 152 wide and four spaces are much narrower, so this width shows that the
    // line spans the rectangle and not the text.
    EXPECT_GE(Ink.width(), 140);
    EXPECT_GT(ReddishPixels(Image, Ink), 100);
}

TEST_F(DxTextMeasure, FourThreadsMeasureAtOnce)
{
    const THtFontDX& Font = MakeFont(QStringLiteral("DejaVu Sans"), 16);
    const auto Word = [](int I) { return QStringLiteral("w0x%1").arg(I % 50); };
    std::vector<float> Expected(50);
    for (int I = 0; I < 50; ++I)
        // Distinct from the cached keys of other tests.
        Expected[size_t(I)] = Measure(Word(I), Font);
    // One slot for each thread, so the counts need no lock; they are read only after all threads
    // have joined.
    std::vector<int> Mismatches(4, 0);
    std::vector<std::thread> Threads;
    for (int T = 0; T < 4; ++T)
        Threads.emplace_back([&, T] {
            for (int I = 0; I < 400; ++I)
                if (THtCanvasDX::StaticClass()->MeasureString(Word(I), Font, THtTextStyle::Default(), 1, 1, -1)
                    != Expected[size_t(I % 50)])
                    ++Mismatches[size_t(T)];
        });
    for (std::thread& T : Threads)
        T.join();
    EXPECT_EQ(Mismatches, std::vector<int>(4, 0));
}

TEST_F(DxTextMeasure, MetaCanvasMeasuresLikeTheCanvas)
{
    const THtCanvasClass Meta = THtMetaCanvasDX::StaticClass();
    // Both canvases use one font class, so a font made for one can be passed to the other.
    EXPECT_EQ(Meta->FontClass(), THtCanvasDX::StaticClass()->FontClass());
    const THtFontDX& Font = MakeFont(QStringLiteral("DejaVu Serif"), 18, {hfsItalic});
    for (const QString& s : {QStringLiteral("Measure me"), QStringLiteral("a\u00ADb"), QStringLiteral("\u05E9\u05DC")})
        EXPECT_EQ(Meta->MeasureString(s, Font, THtTextStyle::Default(), 1, 1, -1), Measure(s, Font));
}

TEST_F(DxTextMeasure, ShutDownReleasesTheSharedState)
{
    Measure(QStringLiteral("before shut-down"), MakeFont(QStringLiteral("DejaVu Sans"), 16));
    ASSERT_GT(TextWidthCache().Count(), 0);
    // Both checks before the shut-down are needed, since an empty cache or a missing collection
    // afterwards would otherwise prove nothing.
    ASSERT_TRUE(ExistingSystemFontCollection());
    DoneDirect2D();
    EXPECT_EQ(TextWidthCache().Count(), 0);
    EXPECT_FALSE(ExistingSystemFontCollection());
    // Builds the shared typographies again, for the checks below and for the tests that run later
    // in this process.
    StartDXText();
    EXPECT_TRUE(DefaultTypography());
    EXPECT_EQ(EditorTypography()->GetFontFeatureCount(), 0u);
    EXPECT_EQ(DefaultTypography()->GetFontFeatureCount(), 10u);
}
