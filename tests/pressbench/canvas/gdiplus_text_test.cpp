// Text and fonts of the QPainter back-end, drawn into images and compared
// by relations (same pixels, painted or not) rather than recorded output.

#include "colour_test_support.h"

#include "pressbench/canvas/font_collection.h"
#include "pressbench/canvas/gdiplus/canvas_gp.h"
#include "pressbench/canvas/gdiplus/font_collection_gp.h"
#include "pressbench/canvas/gdiplus/font_gp.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QImage>
#include <QtEndian>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// RenamedFont reads this file for its raw bytes, whereas the tests that ask for "DejaVu Sans" by
// name go through the installed fonts.
const QString DejaVuFile = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
constexpr quint32 Black = 0xFF000000;

// Font bytes of DejaVu Sans whose naming table says Family: a document font
// of a family no system has.
QByteArray RenamedFont(const QString& Family)
{
    // An unreadable file gives an empty array, which callers can test for before loading the
    // result as a font.
    QFile File(DejaVuFile);
    if (!File.open(QIODevice::ReadOnly))
        return {};
    QByteArray Font = File.readAll();
    // The new naming table is appended at the end, and tables in a font file start at offsets
    // divisible by 4. A file of 10 bytes, for example, grows to 12 first.
    while (Font.size() % 4 != 0)
        Font.append('\0');
    const QString PostScript = QString(Family).remove(u' ');
    const std::pair<quint16, QString> Names[] = {
        {1, Family}, {2, QStringLiteral("Regular")}, {3, Family}, {4, Family}, {6, PostScript}};
    // A naming table has a 6-byte header, then 12 bytes for each record, then the strings. With
    // five names the strings start at 6 + 12 * 5 = 66, the value written at byte 4 before any
    // string is added.
    QByteArray Table(6 + 12 * std::size(Names), '\0');
    QByteArray Strings;
    auto Put16 = [](QByteArray& B, int At, quint16 V) { qToBigEndian(V, B.data() + At); };
    Put16(Table, 2, quint16(std::size(Names)));
    Put16(Table, 4, quint16(Table.size()));
    int Record = 6;
    for (const auto& [Id, Text] : Names) {
        QByteArray Utf16(Text.size() * 2, '\0');
        for (int i = 0; i < Text.size(); ++i)
            Put16(Utf16, i * 2, Text[i].unicode());
        // Platform, encoding, language, name id, length in bytes and offset from the start of the
        // strings. The offset is the size of Strings before this text joins it: for "Open Sans"
        // the first record has length 18 and offset 0, and "Regular" follows with length 14 and
        // offset 18.
        const quint16 Fields[] = {3, 1, 0x409, Id, quint16(Utf16.size()), quint16(Strings.size())};
        for (int f = 0; f < 6; ++f)
            Put16(Table, Record + f * 2, Fields[f]);
        Record += 12;
        Strings += Utf16;
    }
    Table += Strings;
    const int Tables = qFromBigEndian<quint16>(Font.constData() + 4);
    for (int t = 0; t < Tables; ++t) {
        // The directory follows a 12-byte header and has 16 bytes per table: tag, checksum,
        // offset, length. Pointing the offset of "name" at the end of the padded file and storing
        // the new length makes readers take the appended table, while the old one stays in place
        // unused.
        const int Entry = 12 + t * 16;
        if (Font.mid(Entry, 4) != "name")
            continue;
        qToBigEndian(quint32(Font.size()), Font.data() + Entry + 8);
        qToBigEndian(quint32(Table.size()), Font.data() + Entry + 12);
    }
    return Font + Table;
}

class GdiPlusText : public ::testing::Test
{
protected:
    void SetUp() override { Collection = THtCanvasGP::StaticClass()->CreateFontCollection(); }

    // The cast gives the tests access to back-end members such as GDIFont, Ascent and
    // FixedCharWidth, and fails the test if the collection hands out another class.
    THtFontGP& Font(const QString& Family, float Height, THtFontStyles Style = {})
    {
        auto* Result = dynamic_cast<THtFontGP*>(Collection->GetFont(Family, Style, {}, Height));
        EXPECT_NE(Result, nullptr);
        return *Result;
    }

    // First counts characters from 1 and Length -1 means the rest of the string, as in DrawString,
    // so the defaults measure all of s.
    float Measure(const QString& s, const THtFont& F, qint32 First = 1, qint32 Length = -1)
    {
        return THtCanvasGP::StaticClass()->MeasureString(s, F, THtTextStyle(), 1, First, Length);
    }

    // An image of the given size painted by Paint on a white background.
    static QImage Paint(const std::function<void(THtCanvasGP&)>& Draw, int Width = 240, int Height = 60)
    {
        QImage Image(Width, Height, QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined contents, and the tests compare whole images, so each picture
        // has to start from the same background.
        Image.fill(Qt::white);
        TGfxDeviceTarget Target(Image);
        THtCanvasGP Canvas;
        THtCanvasScene Scene;
        Scene.Init(TRect{0, 0, Width, Height}, &Target);
        Canvas.BeginScene(Scene);
        Draw(Canvas);
        Canvas.EndScene();
        return Image;
    }

    // Counts in the rows from Top up to but not including Bottom, and a negative Bottom stands for
    // the image height. Passing y and y + 1 therefore looks at a single row.
    static int CountPixels(const QImage& Image, const std::function<bool(QRgb)>& Match, int Top = 0, int Bottom = -1)
    {
        int Count = 0;
        for (int y = Top; y < (Bottom < 0 ? Image.height() : Bottom); ++y)
            for (int x = 0; x < Image.width(); ++x)
                Count += Match(Image.pixel(x, y)) ? 1 : 0;
        return Count;
    }

    // The threshold leaves out the faint edge pixels of antialiased glyphs, so counts reflect the
    // solid part of a stroke.
    static bool Inked(QRgb P) { return qGray(P) < 160; }

    static void Save(const QImage& Image, const char* Name)
    {
        Image.save(QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(Name)));
    }

    // Text and decorations share the colour here. A test that has to tell them apart overrides
    // DecorationColor afterwards.
    static THtTextStyle Style(quint32 Color)
    {
        THtTextStyle S;
        S.Color = Color;
        S.DecorationColor = Color;
        return S;
    }

    std::unique_ptr<THtFontCollection> Collection;
};

// Start 3 with length -1 covers C to J, the same eight characters as "CDEFGHIJ" drawn from 1 with
// length 8. Length 0 has to draw nothing and must not be taken for "the rest".
TEST_F(GdiPlusText, DrawStringRangeRestAndEmpty)
{
    THtFontGP& F = Font(QStringLiteral("DejaVu Sans"), 20);
    const TRectF R{10, 10, 230, 50};
    const QImage Rest =
        Paint([&](THtCanvasGP& C) { C.DrawString(QStringLiteral("ABCDEFGHIJ"), R, F, Style(Black), 3, -1); });
    const QImage Eight =
        Paint([&](THtCanvasGP& C) { C.DrawString(QStringLiteral("CDEFGHIJ"), R, F, Style(Black), 1, 8); });
    const QImage None =
        Paint([&](THtCanvasGP& C) { C.DrawString(QStringLiteral("ABCDEFGHIJ"), R, F, Style(Black), 3, 0); });
    // Two blank images would also be equal, so this count gives the comparison after it a meaning.
    EXPECT_GT(CountPixels(Rest, Inked), 100);
    EXPECT_EQ(Rest, Eight);
    EXPECT_EQ(CountPixels(None, Inked), 0);
    Save(Rest, "gdiplus_text_range.png");
}

TEST_F(GdiPlusText, PlacedGlyphsSitOnAWholePixelBaseline)
{
    // A line at a fractional top draws as the nearest whole one, as boxes
    // snap: no row of the glyphs is left half covered. Glyphs this large are
    // filled as outlines, which Qt does not snap itself.
    THtFontGP& F = Font(QStringLiteral("DejaVu Sans"), 120);
    const auto At = [&](float Top) {
        return Paint(
            [&](THtCanvasGP& C) {
                C.DrawString(QStringLiteral("Hxg"), TRectF{10, Top, 290, Top + 140}, F, Style(Black), 1, -1);
            },
            300, 160);
    };
    EXPECT_EQ(At(10.4f), At(10));
    EXPECT_EQ(At(10.6f), At(11));
    // A shift of one pixel has to show in the picture, otherwise the two equalities above would
    // also hold for blank images.
    EXPECT_NE(At(10), At(11));
}

// PlaceGlyphs answers -1 when the face lacks a glyph for some character, and drawing and measuring
// then hand the whole string to Qt, which can pick another face for the missing one.
TEST_F(GdiPlusText, MissingGlyphTakesTheStringPath)
{
    THtFontGP& F = Font(QStringLiteral("DejaVu Sans"), 24);
    const QString Cjk = QStringLiteral("A\u4E2D");
    THtCharPlacement Placement;
    EXPECT_EQ(PlaceGlyphs(F.GDIFont, Cjk, false, false, Placement), -1);
    EXPECT_GT(PlaceGlyphs(F.GDIFont, QStringLiteral("AB"), false, false, Placement), 0);

    const TRectF R{10, 10, 230, 50};
    const QImage Plain = Paint([&](THtCanvasGP& C) { C.DrawString(Cjk, R, F, Style(Black), 1, -1); });
    // Without spacing, fill brush or stroke pen DrawStringEx has to paint the same pixels as
    // DrawString, on this path too.
    const QImage Ex =
        Paint([&](THtCanvasGP& C) { C.DrawStringEx(Cjk, R, F, Style(Black), {}, nullptr, nullptr, 1, -1); });
    const QImage Latin = Paint([&](THtCanvasGP& C) { C.DrawString(QStringLiteral("A"), R, F, Style(Black), 1, -1); });
    // The fallback face draws the ideograph beside the letter.
    EXPECT_GT(CountPixels(Plain, Inked), CountPixels(Latin, Inked) + 50);
    EXPECT_EQ(Plain, Ex);
    EXPECT_GT(Measure(Cjk, F), Measure(QStringLiteral("A"), F));
    Save(Plain, "gdiplus_text_fallback.png");
}

TEST_F(GdiPlusText, LineBreaksAndNoBreakSpacesMeasureAsSpaces)
{
    THtFontGP& F = Font(QStringLiteral("DejaVu Sans"), 16);
    const float Spaced = Measure(QStringLiteral("a b"), F);
    // Rules out a space of no width, with which the comparisons below would prove little.
    EXPECT_GT(Spaced, Measure(QStringLiteral("ab"), F));
    for (const QString& s : {QStringLiteral("a\nb"), QStringLiteral("a\rb"), QStringLiteral("a\u00A0b")})
        EXPECT_FLOAT_EQ(Measure(s, F), Spaced) << s.toStdString();
    EXPECT_EQ(Measure(QString(), F), 0);
    EXPECT_EQ(Measure(QStringLiteral("abc"), F, 1, 0), 0);
    // Start 3 skips the two x characters, which shows that First counts from 1 in measuring as
    // well.
    EXPECT_FLOAT_EQ(Measure(QStringLiteral("xxabc"), F, 3, -1), Measure(QStringLiteral("abc"), F));
}

TEST_F(GdiPlusText, PlacedAdvancesKernAndScaleWithTheHeight)
{
    THtFontGP& Small = Font(QStringLiteral("DejaVu Sans"), 10);
    THtFontGP& Large = Font(QStringLiteral("DejaVu Sans"), 30);
    const QString Text = QStringLiteral("AVATAR Wave");
    // Advances are held in units of PlacementEm and scaled by the height at the end, so three
    // times the height gives three times the width without the rounding of separate font sizes.
    EXPECT_NEAR(Measure(Text, Large), 3 * Measure(Text, Small), 1e-3);
    const float Pair = Measure(QStringLiteral("AV"), Large);
    EXPECT_LT(Pair, Measure(QStringLiteral("A"), Large) + Measure(QStringLiteral("V"), Large));

    // Measuring agrees with the advances that drawing places.
    THtCharPlacement Placed;
    ASSERT_GT(PlaceGlyphs(Large.GDIFont, Text, false, false, Placed), 0);
    std::int64_t Sum = 0;
    for (int i = 0; i < Placed.GlyphCount; ++i)
        Sum += Placed.CharWidths[size_t(i)];
    // A sum equal to PlacementEm is one em, which is 30 at this height.
    EXPECT_FLOAT_EQ(Measure(Text, Large), float(Sum) * 30 / PlacementEm);

    // The advances of a text's head add up to the head's own width, so a
    // text drawn in two pieces (a span ending after "text ") puts the second
    // piece where the whole text puts it.
    THtFontGP& Serif = Font(QStringLiteral("DejaVu Serif"), 16);
    const QString Line = QStringLiteral("Filler text Filler text");
    // One glyph per character is required here, with no ligature for "Fi", because the loop below
    // uses character counts as indices into CharWidths.
    ASSERT_EQ(PlaceGlyphs(Serif.GDIFont, Line, false, false, Placed), Line.size());
    // Heads 7, 12 and 19 end just after a space, and 3 cuts inside a word, after "Fil".
    for (const int Head : {3, 7, 12, 19}) {
        std::int64_t HeadAdvance = 0;
        for (int i = 0; i < Head; ++i)
            HeadAdvance += Placed.CharWidths[size_t(i)];
        std::int64_t HeadWidth = 0;
        ASSERT_EQ(PlacedWidth(Serif.GDIFont, QStringView(Line).left(Head), false, HeadWidth), 1);
        EXPECT_EQ(HeadAdvance, HeadWidth) << Head;
    }

    // Editor mode keeps one glyph per character without kerning.
    THtCharPlacement Kerned;
    THtCharPlacement Plain;
    ASSERT_EQ(PlaceGlyphs(Large.GDIFont, u"AV", false, false, Kerned), 2);
    ASSERT_EQ(PlaceGlyphs(Large.GDIFont, u"AV", true, false, Plain), 2);
    // Kerning of the pair is taken off the advance of its first glyph, which pulls the V closer to
    // the A.
    EXPECT_LT(Kerned.CharWidths[0], Plain.CharWidths[0]);
    EXPECT_EQ(Plain.GlyphIndices[0], 0);
    EXPECT_EQ(Plain.GlyphIndices[1], 1);
}

// GlyphIndices gives, for each character in logical order, the place of its glyph in the drawn
// line. With eight characters and eight glyphs the map has to hit each place from 0 to 7 once, and
// Seen checks that no two characters share one.
TEST_F(GdiPlusText, RightToLeftPlacementMapsEveryCharacter)
{
    THtFontGP& F = Font(QStringLiteral("DejaVu Sans"), 20);
    const QString Hebrew = QStringLiteral("\u05E9\u05DC\u05D5\u05DD abc");
    THtCharPlacement Placement;
    const int Glyphs = PlaceGlyphs(F.GDIFont, Hebrew, false, true, Placement);
    ASSERT_EQ(Glyphs, Hebrew.size());
    std::vector<bool> Seen(size_t(Glyphs), false);
    for (qsizetype i = 0; i < Hebrew.size(); ++i) {
        const int o = Placement.GlyphIndices[size_t(i)];
        ASSERT_GE(o, 0);
        ASSERT_LT(o, Glyphs);
        Seen[size_t(o)] = true;
    }
    EXPECT_EQ(std::count(Seen.begin(), Seen.end(), true), Glyphs);
    // Visual order: the first Hebrew letter is the rightmost of its run.
    EXPECT_GT(Placement.GlyphIndices[0], Placement.GlyphIndices[3]);
    THtTextStyle RTL;
    RTL.RTL = true;
    // Direction changes the order of the runs but not their total width.
    EXPECT_NEAR(THtCanvasGP::StaticClass()->MeasureString(Hebrew, F, RTL, 1, 1, -1), Measure(Hebrew, F), 0.05);
}

TEST_F(GdiPlusText, FixedPitchFallbackWidth)
{
    THtFontGP& F = Font(QStringLiteral("DejaVu Sans Mono"), 20);
    ASSERT_TRUE(F.Fixed);
    EXPECT_GT(F.FixedCharWidth, 5);
    EXPECT_NEAR(F.FixedCharWidth, F.SpaceWidth, 1e-4);
    // The ideograph has no glyph in the face, so placement fails.
    EXPECT_FLOAT_EQ(Measure(QStringLiteral("ab\u4E2Dcd"), F), 5 * F.FixedCharWidth);
}

TEST_F(GdiPlusText, StyleBitsRebuildOnlyForWeightAndSlant)
{
    THtFontGP& F = Font(QStringLiteral("DejaVu Sans"), 18, {hfsBold});
    const QFont* Before = F.Font.get();
    EXPECT_TRUE(Before->bold());
    F.SetStyleBits({hfsBold, hfsUnderline});
    // The same address means the QFont was kept. Underline and strike-out are painted by the
    // canvas as decorations, so they need no new face, while weight and slant do.
    EXPECT_EQ(F.Font.get(), Before);
    EXPECT_TRUE(F.Style().Contains(hfsUnderline));
    F.SetStyleBits({hfsBold, hfsItalic});
    EXPECT_NE(F.Font.get(), Before);
    EXPECT_TRUE(F.Font->italic());
}

TEST_F(GdiPlusText, UnknownFamilyReportsTheFamilyUsed)
{
    THtFontGP& F = Font(QStringLiteral("Foo Not Installed"), 16);
    EXPECT_NE(F.Family(), QStringLiteral("Foo Not Installed"));
    // The substitute depends on the fonts of the machine, so the expected name is asked of Qt and
    // not written down.
    EXPECT_EQ(F.Family(), QFontInfo(QFont(QStringLiteral("Foo Not Installed"))).family());
    EXPECT_FALSE(F.Custom);
    EXPECT_GT(F.Ascent, 0);
    EXPECT_GT(F.LineHeight, F.Ascent);
}

// Heights from style sheets can be absurd; the face still realises.
TEST_F(GdiPlusText, AbsurdHeightsRealise)
{
    // As a pixel size the first height overflows a 32-bit integer and the second rounds to 0, so
    // neither can reach Qt as it stands.
    for (const float Height : {1.5e12f, 0.01f}) {
        THtFontGP& F = Font(QStringLiteral("DejaVu Sans"), Height);
        EXPECT_EQ(F.Family(), QStringLiteral("DejaVu Sans")) << Height;
        EXPECT_GT(F.Ascent, 0) << Height;
    }
}

// The string path measures absurd heights on the largest face Qt sizes and
// scales its advance up.
TEST_F(GdiPlusText, StringPathScalesAbsurdHeights)
{
    const QString Cjk = QStringLiteral("A\u4E2D");
    // The ideograph forces the string path. Dividing by the height gives the width per unit of
    // height, which should be the same at any size.
    const float Reference = Measure(Cjk, Font(QStringLiteral("DejaVu Sans"), 65535)) / 65535;
    // With a reference of 0 the tolerance below would be 0 as well, and widths of 0 would pass.
    ASSERT_GT(Reference, 0);
    for (const float Height : {1.5e12f, 1e30f}) {
        const float Width = Measure(Cjk, Font(QStringLiteral("DejaVu Sans"), Height));
        EXPECT_NEAR(Width / Height, Reference, Reference * 1e-3) << Height;
    }
}

// A stroke of the fill colour adds nothing to see, so such text takes the filled-glyph path, which
// honours spacing. A stroke of another colour takes the outline path, which does not.
TEST_F(GdiPlusText, StrokeOfTheFillColourDrawsFilledGlyphs)
{
    THtFontGP& F = Font(QStringLiteral("DejaVu Sans"), 28);
    const TRectF R{10, 10, 230, 55};
    const QString Text = QStringLiteral("HOH");
    const std::vector<float> Spacing{0, 20, 20};
    auto Draw = [&](quint32 StrokeColor, std::span<const float> Gaps) {
        return Paint([&](THtCanvasGP& C) {
            THtBrush& Fill = C.GetBrush(Red);
            std::unique_ptr<THtPen> Stroke = C.ClassType()->PenClass()->Create();
            // The class's Create above makes the pen object, and this call gives it its colour and
            // width. The lambda owns the pen, which outlives the drawing call that borrows it.
            Stroke->Create(StrokeColor, 1);
            C.DrawStringEx(Text, R, F, Style(Red), Gaps, &Fill, Stroke.get(), 1, -1);
        });
    };
    const QImage Filled = Draw(Red, {});
    const QImage FilledSpaced = Draw(Red, Spacing);
    const QImage Outlined = Draw(Blue, {});
    const QImage OutlinedSpaced = Draw(Blue, Spacing);
    auto IsBlue = [](QRgb P) { return qBlue(P) > 160 && qRed(P) < 100; };
    EXPECT_EQ(CountPixels(Filled, IsBlue), 0);
    EXPECT_NE(Filled, FilledSpaced);  // spacing moves filled glyphs
    EXPECT_GT(CountPixels(Outlined, IsBlue), 30);
    EXPECT_EQ(Outlined, OutlinedSpaced);  // outlines ignore the spacing
    Save(Outlined, "gdiplus_text_outlined.png");
}

// The expected picture is built by hand: the text without its underline, then a wave at the
// unrounded height 10.3 + Ascent + UnderlinePosition. The fractional top would expose any snapping
// to whole pixels, which the solid bands of the next test do have.
TEST_F(GdiPlusText, WavyUnderlineAtTheUnalignedPosition)
{
    THtFontGP& F = Font(QStringLiteral("DejaVu Sans"), 20.4f, {hfsUnderline});
    const TRectF R{10, 10.3f, 200, 50};
    THtTextStyle S = Style(Black);
    S.DecorationColor = Blue;
    S.DecorationStyle = tsWavy;
    const QImage Wavy = Paint([&](THtCanvasGP& C) { C.DrawString(QStringLiteral("wave"), R, F, S, 1, -1); });
    const QImage Expected = Paint([&](THtCanvasGP& C) {
        F.SetStyleBits({});
        C.DrawString(QStringLiteral("wave"), R, F, S, 1, -1);
        const float y = R.Top + F.Ascent + F.UnderlinePosition;
        // The pen width is the height over 18, rounded up: 20.4 / 18 is about 1.13, which gives 2.
        C.DrawWavyLine(R.Left, y, R.Right, y, C.GetPen(Blue, std::ceil(20.4f / 18)));
        F.SetStyleBits({hfsUnderline});
    });
    EXPECT_EQ(Wavy, Expected);
    auto IsBlue = [](QRgb P) { return qBlue(P) > 120 && qRed(P) < 120; };
    EXPECT_GT(CountPixels(Wavy, IsBlue), 100);
    Save(Wavy, "gdiplus_text_wavy.png");
}

TEST_F(GdiPlusText, SolidDecorationsFillAlignedBands)
{
    THtFontGP& F = Font(QStringLiteral("DejaVu Sans"), 18, {hfsUnderline, hfsStrikeOut});
    const QImage Image = Paint([&](THtCanvasGP& C) {
        C.DrawString(QStringLiteral("text"), TRectF{10, 10, 200, 50}, F, Style(Red), 1, -1);
    });
    auto IsRed = [](QRgb P) { return qRed(P) > 200 && qGreen(P) < 60; };
    // Solid bands start on a whole row, so the expected row is the rounded sum of top, ascent and
    // offset.
    const int Under = qRound(10 + F.Ascent + F.UnderlinePosition);
    const int Strike = qRound(10 + F.Ascent + F.StrikeoutPosition);
    // Both bands run across the whole rectangle, far beyond the glyphs.
    EXPECT_GE(CountPixels(Image, IsRed, Under, Under + 1), 180);
    EXPECT_GE(CountPixels(Image, IsRed, Strike, Strike + 1), 180);
}

TEST_F(GdiPlusText, XHeightRatioOfTheFace)
{
    // The OS/2 table's sxHeight; a face whose table is older than version 2
    // has its "x" measured.
    EXPECT_FLOAT_EQ(Font(QStringLiteral("Liberation Sans"), 16).XHeightRatio(), 1082.0f / 2048);
    // A ratio measured from the glyph cannot be expected to be exact, and 0.002 allows about 4
    // units of an em of 2048.
    EXPECT_NEAR(Font(QStringLiteral("DejaVu Sans"), 16).XHeightRatio(), 1120.0f / 2048, 0.002f);
}

// GetFont answers the name of the loaded family that serves a request, or an empty string when
// there is none. The result depends on the letter case asked for: the capitals find "Open Sans",
// the small letters "Open Sans Light", which was loaded first.
TEST_F(GdiPlusText, PrivateFontLookupRules)
{
    TGPPrivateFonts Fonts;
    for (const QString& Family : {QStringLiteral("Open Sans Light"), QStringLiteral("Open Sans")}) {
        QByteArray Bytes = RenamedFont(Family);
        ASSERT_FALSE(Bytes.isEmpty());
        // The buffer and its bytes end with each turn of the loop, so the lookups below rest on
        // what AddFontData took from the stream.
        QBuffer Stream(&Bytes);
        ASSERT_TRUE(Stream.open(QIODevice::ReadOnly));
        ASSERT_NE(Fonts.AddFontData(Family, {}, &Stream), nullptr) << Family.toStdString();
    }
    ASSERT_EQ(Fonts.GetFamilyNames(), (QStringList{QStringLiteral("Open Sans Light"), QStringLiteral("Open Sans")}));
    EXPECT_EQ(Fonts.GetFont(QStringLiteral("Open Sans"), {}), QStringLiteral("Open Sans"));
    EXPECT_EQ(Fonts.GetFont(QStringLiteral("OPEN SANS"), {}), QStringLiteral("Open Sans"));
    EXPECT_EQ(Fonts.GetFont(QStringLiteral("open sans"), {}), QStringLiteral("Open Sans Light"));
    EXPECT_EQ(Fonts.GetFont(QStringLiteral("Open"), {}), QString());              // not a loaded name
    EXPECT_EQ(Fonts.GetFont(QStringLiteral("Open Sans"), {hfsBold}), QString());  // no bold face loaded
}

TEST_F(GdiPlusText, DocumentFontsRealizeAndRefusedFontsStayOut)
{
    auto& GP = dynamic_cast<THtGPFontCollection&>(*Collection);
    // Set before any font is added, because the stored bytes are compared with the source further
    // down.
    GP.KeepFontData = true;
    QByteArray Garbage("not a font at all");
    QBuffer Bad(&Garbage);
    Bad.open(QIODevice::ReadOnly);
    GP.AddFontStream(QStringLiteral("Broken"), &Bad, {});
    // A refused font leaves no entry behind, so the count of 1 below belongs to the good font
    // alone.
    EXPECT_EQ(GP.CustomFonts.Count(), 0);

    QByteArray Bytes = RenamedFont(QStringLiteral("Quillwort Text"));
    QBuffer Good(&Bytes);
    Good.open(QIODevice::ReadOnly);
    GP.AddFontStream(QStringLiteral("Quillwort Text"), &Good, {});
    ASSERT_EQ(GP.CustomFonts.Count(), 1);
    // The key is the family in small letters, a bar and 0 for a font added with an empty style.
    const THtCustomFont* Custom = GP.CustomFonts.GetObject(u"quillwort text|0");
    ASSERT_NE(Custom, nullptr);
    EXPECT_EQ(Custom->FontData, Bytes);

    THtFontGP& F = Font(QStringLiteral("Quillwort Text"), 20);
    EXPECT_TRUE(F.Custom);
    EXPECT_FALSE(F.Fixed);
    EXPECT_EQ(F.Family(), QStringLiteral("Quillwort Text"));
    // For this font the smallest character width is a third of the height, about 6.67 at 20.
    EXPECT_FLOAT_EQ(F.MinCharWidth, 20.0f / 3);

    auto Copy = THtCanvasGP::StaticClass()->CreateFontCollection();
    Copy->AddFontsFrom(&GP);
    EXPECT_EQ(Copy->CustomFonts.Count(), 1);
    EXPECT_GT(Measure(QStringLiteral("Quill"), F), 0);
}

// The shared collection is a borrowed pointer, the same on each call, and it is marked to clear
// dropped fonts when unused. Collections from CreateFontCollection belong to their caller and do
// not have that mark.
TEST_F(GdiPlusText, SharedCollectionIsOneAndCreatedCollectionsAreNew)
{
    THtFontCollection* Shared = THtCanvasGP::StaticClass()->SharedFontCollection();
    ASSERT_NE(Shared, nullptr);
    EXPECT_EQ(THtCanvasGP::StaticClass()->SharedFontCollection(), Shared);
    EXPECT_TRUE(Shared->ClearDroppedWhenUnused);
    EXPECT_FALSE(Collection->ClearDroppedWhenUnused);
    EXPECT_NE(Collection.get(), Shared);
    EXPECT_EQ(THtCanvasGP::StaticClass()->FontClass(), THtFontGP::StaticClass());
}

}  // namespace
