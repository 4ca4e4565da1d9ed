// The GDI font and font collection: metrics of the realised font
// (tall-cell fonts included), the fallback test, the style mapping, the
// x-height ratio and private font resources.
#include "gdi_test_support.h"

#include "platform/gdi/gdi_errors.h"
#include "platform/gdi/gdi_fonts.h"
#include "pressbench/canvas/gdi/font_collection_gdi.h"
#include "pressbench/canvas/gdi/font_gdi.h"
#include "pressbench/canvas/gdi/tall_runs_gdi.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <vector>

namespace {

// Adds font files made on demand to the object-leak check of the base class. Fonts and collections
// are locals of the tests, so they are freed before TearDown counts the objects.
class GdiFont : public TGdiObjectsTest
{
protected:
    // A font made by gdi_font_fixtures.py in the test's folder.
    QString MakeFont(const QString& Name, const QString& Family, int WinAscent, int WinDescent, int Version,
                     bool UseTypo, int Variant = 0)
    {
        const QString Path = Dir.filePath(Name);
        // The order of this list is the script's argument order, so a new parameter has to be
        // added in both places.
        MakeGdiFixtureFont(Path,
                           {Family, QString::number(WinAscent), QString::number(WinDescent), QString::number(Version),
                            UseTypo ? QStringLiteral("1") : QStringLiteral("0"), QString::number(Variant)});
        return Path;
    }

    // Deleted with the fixture, after the test body has destroyed the collections that registered
    // files from it.
    QTemporaryDir Dir;
};

}  // namespace

TEST_F(GdiFont, MetricsOfAnInstalledFont)
{
    const auto Font = MakeGdiFont(nullptr, QStringLiteral("DejaVu Sans"), 20);
    EXPECT_EQ(Font->Family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(Font->TallCellAscent(), 0);
    // The font is realised at a fixed height of 1000 and its metrics are scaled down: 20 / 1000 =
    // 0.02. The ascent follows as 1901 / 2048 * 20 = 18.56.
    EXPECT_FLOAT_EQ(Font->EmScale(), 0.02f);
    EXPECT_NEAR(Font->Ascent, 18.56f, 0.05f) << "usWinAscent 1901 of 2048";
    EXPECT_NEAR(Font->Descent, 4.72f, 0.05f);
    EXPECT_GE(Font->LineHeight, Font->Ascent + Font->Descent);
    EXPECT_GT(Font->MinCharWidth, 4);
    EXPECT_LT(Font->MinCharWidth, Font->SpaceWidth + 2);
    EXPECT_FALSE(Font->Fixed);
    const auto Mono = MakeGdiFont(nullptr, QStringLiteral("DejaVu Sans Mono"), 20);
    EXPECT_TRUE(Mono->Fixed);
    // In a fixed-pitch font the space stands for every width, so the minimum and the fixed width
    // both equal it.
    EXPECT_FLOAT_EQ(Mono->FixedCharWidth, Mono->SpaceWidth);
    EXPECT_FLOAT_EQ(Mono->MinCharWidth, Mono->SpaceWidth);
}

TEST_F(GdiFont, TallCellMetrics)
{
    // Declared before the fonts that point to it, so it is destroyed after them. The two files
    // differ only in name and in the typographic-metrics flag, which isolates that flag's effect.
    THtFontCollectionGDI Collection(THtCanvasGDI::StaticClass(), false);
    Collection.AddFontFile(QStringLiteral("Qm Tall Typo"), MakeFont("typo.ttf", "Qm Tall Typo", 2500, 500, 4, true),
                           {});
    Collection.AddFontFile(QStringLiteral("Qm Tall Cell"), MakeFont("cell.ttf", "Qm Tall Cell", 2500, 500, 4, false),
                           {});
    // Typographic metrics: ascender 800, descender 200 of the 1000 em.
    const auto Typo = MakeGdiFont(&Collection, QStringLiteral("Qm Tall Typo"), 20);
    EXPECT_EQ(Typo->Family(), QStringLiteral("Qm Tall Typo"));
    EXPECT_EQ(Typo->TallCellAscent(), 2500);
    // 800 * 0.02 = 16 and 200 * 0.02 = 4, so the oversized cell does not reach the line height.
    EXPECT_FLOAT_EQ(Typo->Ascent, 16);
    EXPECT_FLOAT_EQ(Typo->Descent, 4);
    EXPECT_FLOAT_EQ(Typo->LineHeight, 20);
    // The shift is the reported ascent less the real cell's ascent, 2500 * 0.02 = 50. The result,
    // -34, is negative because the cell's top lies above the line's.
    EXPECT_FLOAT_EQ(Typo->DrawShift(), 16 - 50);
    // The em-proportional share of the 3000-pixel cell.
    const auto Cell = MakeGdiFont(&Collection, QStringLiteral("Qm Tall Cell"), 20);
    EXPECT_EQ(Cell->TallCellAscent(), 2500);
    // Without the flag the em is split in the ratio of the cell's parts: 1000 * 2500 / 3000 =
    // 833.3, or 16.67 at height 20. The descent gets the other 3.33, so the line height is again
    // 20.
    EXPECT_NEAR(Cell->Ascent, 1000.0f * 2500 / 3000 * 0.02f, 1e-4);
    EXPECT_NEAR(Cell->Descent, 1000.0f * 500 / 3000 * 0.02f, 1e-4);
    EXPECT_FLOAT_EQ(Cell->LineHeight, Cell->Ascent + Cell->Descent);
    EXPECT_NEAR(Cell->DrawShift(), Cell->Ascent - 50, 1e-4);
    std::unique_ptr<THtFallbackData> Data;
    for (const QString& Text : {QStringLiteral("abc"), QString::fromUtf16(u"\u4E2D")})
        EXPECT_FALSE(Cell->NeedsFallback(Text, Data)) << "a tall-cell font never takes the fallback map";
}

TEST_F(GdiFont, NeedsFallbackForLeftToRightTextOnly)
{
    const auto Font = MakeGdiFont(nullptr, QStringLiteral("DejaVu Sans"), 16);
    struct TCase
    {
        QString Text;
        bool Needs;
    };
    // The answer depends on the kind of text and not on missing glyphs: plain Latin is true
    // although the font has it. A single Arabic-Indic digit after Latin letters is enough to turn
    // the whole string down.
    const std::vector<TCase> Cases = {
        {QStringLiteral("Latin"), true},
        {QString::fromUtf16(u"\u05E9\u05DC\u05D5\u05DD"), false},
        {QString::fromUtf16(u"abc \u0661"), false},
        {QString(), false},
        {QString::fromUtf16(u"\u4E2D\u6587"), true},
    };
    for (const TCase& C : Cases) {
        // Data goes in non-null on purpose, to show that the call clears it whether it returns
        // true or false.
        auto Data = std::make_unique<THtFallbackData>();
        EXPECT_EQ(Font->NeedsFallback(C.Text, Data), C.Needs) << C.Text.toStdString();
        EXPECT_EQ(Data, nullptr);
    }
    const auto Empty = MakeGdiFont(nullptr, QStringLiteral("DejaVu Sans"), 0);
    std::unique_ptr<THtFallbackData> Data;
    EXPECT_FALSE(Empty->NeedsFallback(QStringLiteral("abc"), Data)) << "no height";
}

TEST_F(GdiFont, StyleMapping)
{
    struct TCase
    {
        const char* Name;
        THtFontStyles Style;
        THtFontStyles NameWeight;
        bool Bold, Italic, StrikeOut;
    };
    // Semibold is not rounded up to bold, while extra-bold and black are. In the last row the
    // family name already carries the black weight, so bold must stay off or the face would be
    // emboldened twice. Underline sets none of the three outputs.
    const std::vector<TCase> Cases = {
        {"semibold", {hfsSemibold}, {}, false, false, false},
        {"extra-bold", {hfsExtrabold}, {}, true, false, false},
        {"black", {hfsBlack}, {}, true, false, false},
        {"bold italic", {hfsBold, hfsItalic}, {}, true, true, false},
        {"underline", {hfsUnderline}, {}, false, false, false},
        {"strike-out", {hfsStrikeOut}, {}, false, false, true},
        {"black from the name", {hfsBlack, hfsItalic}, {hfsBlack}, false, true, false},
    };
    for (const TCase& C : Cases) {
        bool Bold = false, Italic = false, StrikeOut = false;
        MapGdiFontStyle(C.Style, C.NameWeight, Bold, Italic, StrikeOut);
        EXPECT_EQ(Bold, C.Bold) << C.Name;
        EXPECT_EQ(Italic, C.Italic) << C.Name;
        EXPECT_EQ(StrikeOut, C.StrikeOut) << C.Name;
    }
    // The realised font carries the mapped style, never underline.
    const auto Font = MakeGdiFont(nullptr, QStringLiteral("DejaVu Sans"), 16, {hfsExtrabold, hfsUnderline});
    LOGFONTW Log;
    // GetObject reads the description back from the live handle, so this checks what GDI was given
    // and not just the mapping function.
    ASSERT_TRUE(GetObject(Font->FontHandle(), Log));
    EXPECT_EQ(Log.lfWeight, qint32(FW_BOLD));
    EXPECT_EQ(Log.lfUnderline, 0);
    // A negative lfHeight asks for an em height rather than a cell height. It is 1000 although the
    // font was made at 16, as the size enters only through the scale.
    EXPECT_EQ(Log.lfHeight, -1000);
    Font->SetStyleBits({hfsSemibold, hfsItalic});
    // The handle is fetched again after SetStyleBits instead of being kept from before, because a
    // GDI font cannot be altered in place.
    ASSERT_TRUE(GetObject(Font->FontHandle(), Log));
    EXPECT_EQ(Log.lfWeight, qint32(FW_NORMAL));
    EXPECT_EQ(Log.lfItalic, 1);
}

TEST_F(GdiFont, XHeightRatio)
{
    EXPECT_FLOAT_EQ(MakeGdiFont(nullptr, QStringLiteral("DejaVu Sans"), 16)->XHeightRatio(), 0) << "OS/2 version 1";
    // The x-height field exists only from version 2 of the OS/2 table, so an older table yields 0
    // instead of a ratio. Here it is 1082 / 2048, about 0.53.
    EXPECT_FLOAT_EQ(MakeGdiFont(nullptr, QStringLiteral("Liberation Sans"), 16)->XHeightRatio(), 1082.0f / 2048);
    THtFontCollectionGDI Collection(THtCanvasGDI::StaticClass(), false);
    // Both files share the same metrics and differ in the table version alone, so 0.5 against 0
    // can come only from the version check.
    Collection.AddFontFile(QStringLiteral("Qm XH Two"), MakeFont("two.ttf", "Qm XH Two", 800, 200, 2, false), {});
    Collection.AddFontFile(QStringLiteral("Qm XH One"), MakeFont("one.ttf", "Qm XH One", 800, 200, 1, false), {});
    EXPECT_FLOAT_EQ(MakeGdiFont(&Collection, QStringLiteral("Qm XH Two"), 16)->XHeightRatio(), 0.5f);
    EXPECT_FLOAT_EQ(MakeGdiFont(&Collection, QStringLiteral("Qm XH One"), 16)->XHeightRatio(), 0);
}

TEST_F(GdiFont, PrivateFontFilesAndFamilies)
{
    // Counts are compared with this starting value, as the registrations belong to the process and
    // not to one collection.
    const int Before = PrivateFontFaceCount();
    const QString File = MakeFont("private.ttf", "Qm Private Face", 800, 200, 4, false);
    // The last argument makes a different file with the same family and style, which tells a
    // repeat of one file apart from a second face.
    const QString Other = MakeFont("other.ttf", "Qm Private Face", 800, 200, 4, false, 7);
    {
        THtFontCollectionGDI Collection(THtCanvasGDI::StaticClass(), false);
        EXPECT_FALSE(THtFontCollectionGDI::HasFamily(QStringLiteral("Qm Private Face")));
        Collection.AddFontFile(QStringLiteral("Qm Private Face"), File, {});
        Collection.AddFontFile(QStringLiteral("Qm Private Face"), File, {});
        EXPECT_EQ(PrivateFontFaceCount(), Before + 1) << "the same file registers once";
        EXPECT_EQ(Collection.FaceCount(), 1);
        EXPECT_TRUE(Collection.FamilyAvailable(QStringLiteral("qm private face")));
        Collection.AddFontFile(QStringLiteral("Qm Private Face"), Other, {});
        EXPECT_EQ(PrivateFontFaceCount(), Before + 2) << "another file of the family and style is a further face";
        // A missing file neither throws nor adds a face; the count after the broken file below
        // covers both.
        Collection.AddFontFile(QStringLiteral("Qm Missing"), Dir.filePath(QStringLiteral("missing.ttf")), {});
        const QString NotAFont = Dir.filePath(QStringLiteral("text.ttf"));
        QFile Text(NotAFont);
        ASSERT_TRUE(Text.open(QIODevice::WriteOnly));
        Text.write("no font here");
        Text.close();
        EXPECT_NO_THROW(Collection.AddFontFile(QStringLiteral("Qm Broken"), NotAFont, {}));
        // Faces are looked up by the lower-case family, a bar and a number, 0 here for the empty
        // style. Keep the key in step with the collection's format, or the null result proves
        // nothing.
        EXPECT_EQ(Collection.FindFace(QStringLiteral("qm broken|0")), nullptr) << "the registration is undone";
        EXPECT_EQ(PrivateFontFaceCount(), Before + 2);
    }
    // Leaving the block destroyed the collection, which must take both of its faces out of the
    // process again.
    EXPECT_EQ(PrivateFontFaceCount(), Before);
    EXPECT_FALSE(THtFontCollectionGDI::HasFamily(QStringLiteral("Qm Private Face")));
}

TEST_F(GdiFont, HasFamily)
{
    EXPECT_TRUE(THtFontCollectionGDI::HasFamily(QStringLiteral("DejaVu Sans")));
    EXPECT_TRUE(THtFontCollectionGDI::HasFamily(QStringLiteral("dejavu sans")));
    EXPECT_FALSE(THtFontCollectionGDI::HasFamily(QStringLiteral("No Such Family Qm")));
    EXPECT_FALSE(THtFontCollectionGDI::HasFamily(QString()));
    // A GDI face name holds 32 characters including the terminator, so 31 is the longest usable
    // name. The assertion below guards the literal against edits that would move the test off that
    // limit.
    const QString Long31 = QStringLiteral("Qm Thirty One Characters Family");
    const QString Long32 = Long31 + u'X';
    ASSERT_EQ(Long31.size(), 31);
    THtFontCollectionGDI Collection(THtCanvasGDI::StaticClass(), false);
    Collection.AddFontFile(Long31, MakeFont("long31.ttf", Long31, 800, 200, 4, false), {});
    // The longer family is registered too, so the refusal cannot be put down to a font that was
    // never added.
    Collection.AddFontFile(Long32, MakeFont("long32.ttf", Long32, 800, 200, 4, false), {});
    EXPECT_TRUE(THtFontCollectionGDI::HasFamily(Long31));
    EXPECT_FALSE(THtFontCollectionGDI::HasFamily(Long32)) << "32 characters are refused without asking";
}

TEST_F(GdiFont, DestroyingACollectionRemovesEveryMemoryFont)
{
    const int Before = PrivateFontFaceCount();
    // EXPECT is used because ASSERT returns without a value and does not compile in a lambda that
    // returns one.
    const auto Bytes = [&](const char* Name, int Variant) {
        QFile F(MakeFont(Name, "Qm Memory Face", 800, 200, 4, false, Variant));
        EXPECT_TRUE(F.open(QIODevice::ReadOnly));
        return F.readAll();
    };
    // The byte arrays outlive the block because each QBuffer reads the array it points to. The
    // buffers, declared after Collection, are destroyed before it, so the collection cleans up
    // with its streams already gone.
    QByteArray First = Bytes("m1.ttf", 1);
    QByteArray Second = Bytes("m2.ttf", 2);
    {
        THtFontCollectionGDI Collection(THtCanvasGDI::StaticClass(), false);
        QBuffer A(&First);
        A.open(QIODevice::ReadOnly);
        Collection.AddFontStream(QStringLiteral("Qm Memory Face"), &A, {});
        QBuffer B(&Second);
        B.open(QIODevice::ReadOnly);
        // The same family in another style must keep a handle of its own; if it replaced the first
        // one, that font would stay registered after the collection is gone.
        Collection.AddFontStream(QStringLiteral("Qm Memory Face"), &B, {hfsBold});
        EXPECT_EQ(Collection.Handles().size(), 2u);
        EXPECT_EQ(PrivateFontFaceCount(), Before + 2);
        QByteArray Junk("not a font at all");
        QBuffer C(&Junk);
        C.open(QIODevice::ReadOnly);
        // Unlike AddFontFile, which swallows a broken file, the stream version reports it by
        // throwing. The checks after it show that no face or handle is left behind.
        EXPECT_THROW(Collection.AddFontStream(QStringLiteral("Qm Junk"), &C, {}), EOSError);
        EXPECT_EQ(Collection.FindFace(QStringLiteral("qm junk|0")), nullptr);
        EXPECT_EQ(Collection.Handles().size(), 2u);
    }
    EXPECT_EQ(PrivateFontFaceCount(), Before);
}

TEST_F(GdiFont, TallCellTextSplitsIntoRuns)
{
    THtFontCollectionGDI Collection(THtCanvasGDI::StaticClass(), false);
    Collection.AddFontFile(QStringLiteral("Qm Tall Runs"), MakeFont("runs.ttf", "Qm Tall Runs", 2500, 500, 4, true),
                           {});
    const auto Font = MakeGdiFont(&Collection, QStringLiteral("Qm Tall Runs"), 20);
    ASSERT_NE(Font->TallCellAscent(), 0);
    EXPECT_TRUE(ReadAstralCoverage(Font->FontDC()).empty()) << "no format 12 subtable";

    struct TCase
    {
        const char* Name;
        QString Text;
        bool RTL;
        std::vector<std::vector<int>> Runs;  // start, count, level, subst, chrome
    };
    // Starts and counts are in UTF-16 units. In the first row units 0 and 1 stay in the font, unit
    // 2 is the substituted Han character and unit 3 returns to the font. The astral character is a
    // surrogate pair, so its run counts 2, and the combining mark joins the run of its base.
    // Hebrew gets level 1 even though the paragraph is left to right.
    const std::vector<TCase> Cases = {
        {"Han in Latin", QString::fromUtf16(u"aa\u4E2Da"), false, {{0, 2, 0, 0, 0}, {2, 1, 0, 1, 0}, {3, 1, 0, 0, 0}}},
        {"a mark stays with its character",
         QString::fromUtf16(u"a\u4E2D\u0301"),
         false,
         {{0, 1, 0, 0, 0}, {1, 2, 0, 1, 0}}},
        {"an astral character", QString::fromUtf16(u"a\U0001F600"), false, {{0, 1, 0, 0, 0}, {1, 2, 0, 1, 0}}},
        {"Hebrew", QString::fromUtf16(u"a \u05E9\u05DC"), false, {{0, 2, 0, 0, 0}, {2, 2, 1, 1, 1}}},
    };
    for (const TCase& C : Cases) {
        THtGdiTallRuns Runs;
        ASSERT_TRUE(SplitTallRuns(*Font, C.Text, C.RTL, Runs)) << C.Name;
        std::vector<std::vector<int>> Got;
        for (const THtGdiTallRun& R : Runs)
            Got.push_back({R.Start, R.Count, R.Level, R.Subst, R.Chrome});
        EXPECT_EQ(Got, C.Runs) << C.Name;
    }
    THtGdiTallRuns Runs;
    // False means that the text needs no splitting, so callers must not take it for a failure.
    EXPECT_FALSE(SplitTallRuns(*Font, QStringLiteral("ai a"), false, Runs)) << "nothing missing";

    // Missing runs measure and draw in the substitute face.
    THtTextStyle Style;
    const THtCanvasClass GDI = THtCanvasGDI::StaticClass();
    const float A = GDI->MeasureString(QStringLiteral("a"), *Font, Style, 1, 1, -1);
    const float Han = GDI->MeasureString(QString::fromUtf16(u"a\u4E2D"), *Font, Style, 1, 1, -1);
    EXPECT_FLOAT_EQ(A, 10) << "500 of the 1000 em at height 20";
    // The a is 10 wide, so the Han character has to add more than 12 of its own, near the em of
    // 20.
    EXPECT_GT(Han, A + 12);
    TGdiBitmapScene S(120, 90);
    S.Begin();
    Style.Color = 0xFF000000;
    S.Canvas.DrawString(QString::fromUtf16(u"a\u4E2D"), TRectF{10, 10, 110, 80}, *Font, Style, 1, -1);
    S.End();
    int HanInk = 0;
    // The text starts at x = 10 and the a is 10 wide, so the Han character begins at 20. Each
    // column counts once however much ink it has, and more than 12 of these 25 must have some.
    for (int x = 20; x < 45; ++x)
        HanInk += S.InkInColumn(x, 0, 89) > 0;
    EXPECT_GT(HanInk, 12) << "the Han character is drawn beside the a";
}
