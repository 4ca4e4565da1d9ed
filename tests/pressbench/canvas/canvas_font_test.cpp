/*
 * Tests how a font name turns into a cached font and how long that font lives. A name is split
 * into family, weight, style and width, and a collection then looks the font up under a key made
 * from name, size and style. Faces registered by documents are shared until their last owner lets
 * go, and fonts that depended on them are parked while the collection still has users. The
 * font-exists hook is shared by the process, so tests install it through a scope object. The last
 * tests check line metrics and text widths by plain arithmetic.
 */
#include "pressbench/canvas/canvas_font.h"
#include "pressbench/canvas/font_collection.h"
#include "pressbench/canvas/kern_gap_cache.h"
#include "pressbench/canvas/line_box_metrics.h"

#include "test_canvas.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QTemporaryDir>

#include <initializer_list>

namespace {

// Installs FontExistsHook over a list of installed families for one test.
class TFontExistsScope
{
public:
    explicit TFontExistsScope(const QStringList& Families)
    {
        // The list is filled before the hook is set, so the hook never sees the families of an
        // earlier test.
        Installed = Families;
        FontExistsHook = [](const QString& Family) { return Installed.contains(Family, Qt::CaseInsensitive); };
    }
    ~TFontExistsScope()
    {
        // The hook is reset to null and not to an earlier value, so two of these scopes must not
        // be nested.
        FontExistsHook = nullptr;
        Installed.clear();
    }

private:
    // Static because the hook captures nothing and has no object to read from.
    static inline QStringList Installed;
};

THtFontStyles Styles(std::initializer_list<THtFontStyle> Members)
{
    return THtFontStyles(Members);
}

struct TDecodeCase
{
    const char* Name;
    const char* Family;
    THtFontStyles Style;
    THtFontStretch Stretch;
};

void ExpectDecoded(const TDecodeCase& Case)
{
    QString Family;
    THtFontStyles Style;
    // Starts at a value that no case expects, so a decoder that left the stretch untouched would
    // fail.
    THtFontStretch Stretch = fsUndefined;
    THtFont::DecodeFontName(QString::fromUtf8(Case.Name), Family, Style, Stretch);
    EXPECT_EQ(Family, QString::fromUtf8(Case.Family)) << Case.Name;
    EXPECT_EQ(Style, Case.Style) << Case.Name;
    EXPECT_EQ(Stretch, Case.Stretch) << Case.Name;
}

class CanvasFonts : public TTestCanvasTest
{};

TEST_F(CanvasFonts, DecodeFontNameSplitsWeightAndWidthWords)
{
    // Words are taken off the end of the name: "Semibold Condensed" yields a weight and a width
    // and leaves "Segoe UI". "Regular" is removed without setting a style, and "Narrow" counts as
    // condensed.
    const TDecodeCase Cases[] = {
        {"Arial Black", "Arial", Styles({hfsBlack}), fsStretchNormal},
        {"Segoe UI Semibold Condensed", "Segoe UI", Styles({hfsSemibold}), fsCondensed},
        {"Roboto Regular", "Roboto", {}, fsStretchNormal},
        {"Arial Narrow", "Arial", {}, fsCondensed},
        {"Open Sans ExtraLight SemiExpanded", "Open Sans", Styles({hfsUltraLight}), fsSemiExpanded},
        {"Foo Bold", "Foo Bold", {}, fsStretchNormal},  // style words need the hook
        {"Black", "Black", {}, fsStretchNormal},        // the whole name is no suffix
    };
    for (const TDecodeCase& Case : Cases)
        ExpectDecoded(Case);
}

TEST_F(CanvasFonts, DecodeFontNameReadsStyleWordsThroughTheHook)
{
    // A style word is split off when the shorter name is installed and the whole name is not. "Foo
    // Bold" therefore becomes Foo with bold, "Bar Bold" stays whole, and "Qux Italic" stays whole
    // because no Qux is listed.
    const TFontExistsScope Hook({"Foo", "Bar Bold", "Baz"});
    const TDecodeCase Cases[] = {
        {"Foo Bold", "Foo", Styles({hfsBold}), fsStretchNormal},
        {"Foo-BoldItalic", "Foo", Styles({hfsBold, hfsItalic}), fsStretchNormal},
        {"Bar Bold", "Bar Bold", {}, fsStretchNormal},  // installed under the whole name
        {"Qux Italic", "Qux Italic", {}, fsStretchNormal},
        // The base family confirms the shorter name, which keeps its weight word.
        {"Baz Light Condensed Italic", "Baz", Styles({hfsItalic, hfsLight}), fsCondensed},
    };
    for (const TDecodeCase& Case : Cases)
        ExpectDecoded(Case);
}

TEST_F(CanvasFonts, NameWordsSurviveStyleChangesAndSetTheWeight)
{
    THtFont Black(nullptr, QStringLiteral("Arial Black"), 16, {});
    EXPECT_EQ(Black.Family(), QStringLiteral("Arial"));
    // The constructor takes pixels and Size() gives points: 16 * 72 / 96 is 12.
    EXPECT_FLOAT_EQ(Black.Size(), 12.0f);
    Black.SetStyle({});
    // Black came from the name and not from the style argument, so clearing the style cannot
    // remove it.
    EXPECT_TRUE(Black.Style().Contains(hfsBlack));
    EXPECT_EQ(Black.Weight(), 900);
    Black.SetStyle(Styles({hfsBold}));
    EXPECT_EQ(Black.Weight(), 900);  // heavy name with bold

    THtFont Plain(nullptr, QStringLiteral("Tahoma"), 16, Styles({hfsBold}));
    EXPECT_EQ(Plain.Weight(), 700);
    // SetStyle replaces the former set, so bold is gone and the weight falls to 300 instead of
    // being mixed with 700.
    Plain.SetStyle(Styles({hfsLight, hfsItalic}));
    EXPECT_EQ(Plain.Weight(), 300);
    Plain.SetStyle({});
    EXPECT_EQ(Plain.Weight(), 400);
}

TEST_F(CanvasFonts, GenericFamiliesMapThroughTheCanvasClass)
{
    THtFontCollection Collection(TTestCanvas::StaticClass(), false);
    // The generic name is replaced before the font is made, so Name() already gives the concrete
    // family and not "Serif".
    THtFont* Font = Collection.GetFont(QStringLiteral("Serif"), {}, {}, 16);
    EXPECT_EQ(Font->Name(), QStringLiteral("Times New Roman"));
    EXPECT_EQ(Font->Family(), QStringLiteral("Times New Roman"));
    EXPECT_EQ(Font->Owner(), &Collection);
    EXPECT_FLOAT_EQ(Font->Scale(), 1.0f);
}

TEST_F(CanvasFonts, CacheKeyLowersTheNameAndWritesTheStyleInHexadecimal)
{
    THtFontCollection Collection(TTestCanvas::StaticClass(), false);
    const struct
    {
        const char* Name;
        THtFontStyles Style;
        const char* Key;
    } Cases[] = {
        {"DejaVu SANS Mono", {}, "dejavu sans mono|10|0"},
        {"Arial", Styles({hfsItalic}), "arial|10|2"},
        {"Arial", Styles({hfsBold, hfsItalic, hfsBlack}), "arial|10|403"},
        {"ÉCOLE Grotesk", Styles({hfsBold}), "école grotesk|10|1"},
        {"Straße", {}, "straße|10|0"},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(Collection.GetFont(QString::fromUtf8(Case.Name), Case.Style, {}, 10)->FontKey(),
                  QString::fromUtf8(Case.Key))
            << Case.Name;
}

TEST_F(CanvasFonts, CacheKeyIgnoresUnderlineAndStrikeOut)
{
    THtFontCollection Collection(TTestCanvas::StaticClass(), false);
    THtFont* Underlined = Collection.GetFont(QStringLiteral("Arial"), Styles({hfsBold, hfsUnderline}), {}, 13.333f);
    THtFont* Bold = Collection.GetFont(QStringLiteral("Arial"), Styles({hfsBold}), {}, 13.333f);
    // Underline and strike-out are left out of the key, so both requests share one font. A caller
    // cannot learn from the cached font alone whether underlining was asked for.
    EXPECT_EQ(Underlined, Bold);
    // The size is rounded to two decimals in the key, so 13.333 is written as 13.33.
    EXPECT_EQ(Bold->FontKey(), QStringLiteral("arial|13.33|1"));
    EXPECT_EQ(Collection.Count(), 1);

    THtFont* WithFallbacks = Collection.GetFont(QStringLiteral("Arial"), Styles({hfsItalic, hfsBlack}),
                                                {QStringLiteral("Noto"), QStringLiteral("Symbol")}, 12.0f);
    // Fallback families follow in the given order with their case kept, and they make a separate
    // cache entry.
    EXPECT_EQ(WithFallbacks->FontKey(), QStringLiteral("arial|12|402|Noto|Symbol"));
    EXPECT_NE(WithFallbacks, Bold);

    // A collection without a canvas class makes base fonts.
    THtFontCollection Unbound(nullptr, false);
    EXPECT_EQ(Unbound.GetFont(QStringLiteral("Arial"), {}, {}, 0.5f)->FontKey(), QStringLiteral("arial|0.5|0"));
}

// A font class that depends on the language, and a canvas class that uses it.
class TLocaleFont : public THtFont
{
    HT_FONT_CLASS(TLocaleFont)

public:
    static bool LocaleSensitive() { return true; }
};

struct TLocaleCanvasClass : THtCanvasClassInfo
{
    // The collection asks its canvas class which font class to create, so this override is enough
    // to bring in the locale-sensitive font.
    THtFontClass FontClass() const override { return TLocaleFont::StaticClass(); }
};

TEST_F(CanvasFonts, LocaleSensitiveFontsAreKeyedByLocale)
{
    // Static, so that it outlives the collection, which is given its address.
    static const TLocaleCanvasClass LocaleClass;
    THtFontCollection Collection(&LocaleClass, false);
    THtFont* German = Collection.GetCachedFont(QStringLiteral("Arial"), {}, QStringLiteral("de"), 12);
    THtFont* Japanese = Collection.GetCachedFont(QStringLiteral("Arial"), {}, QStringLiteral("ja"), 12);
    EXPECT_NE(German, Japanese);
    EXPECT_EQ(German->FontKey(), QStringLiteral("arial|12|0|@de"));
    EXPECT_EQ(German->Locale(), QStringLiteral("de"));
    // The language passed in applies to the one lookup and must not stay set on the collection.
    EXPECT_TRUE(Collection.Locale.isEmpty());
    EXPECT_EQ(Collection.GetCachedFont(QStringLiteral("Arial"), {}, QStringLiteral("de"), 12), German);

    // For a font class that does not depend on the language, the locale is left out of the key and
    // both calls give the same font.
    THtFontCollection Plain(TTestCanvas::StaticClass(), false);
    EXPECT_EQ(Plain.GetCachedFont(QStringLiteral("Arial"), {}, QStringLiteral("de"), 12),
              Plain.GetFont(QStringLiteral("Arial"), {}, {}, 12));
}

TEST_F(CanvasFonts, ReleaseClampsUsersAndTrimsUnusedCollections)
{
    THtFontCollection Collection(TTestCanvas::StaticClass(), false);
    // A release without a matching acquire must not take the count below zero, or the next acquire
    // would not register as a user.
    Collection.Release(false);
    EXPECT_EQ(Collection.UserCount(), 0);

    // Two fonts exceed the limit of 1, but trimming waits for the last user. The first
    // Release(true) keeps both, the second empties the cache down to 0 and not just to the limit.
    Collection.TrimLimit = 1;
    Collection.GetFont(QStringLiteral("Arial"), {}, {}, 12);
    Collection.GetFont(QStringLiteral("Arial"), {}, {}, 14);
    Collection.Acquire();
    Collection.Acquire();
    Collection.Release(true);
    EXPECT_EQ(Collection.UserCount(), 1);
    EXPECT_EQ(Collection.Count(), 2);  // still used
    Collection.Release(true);
    EXPECT_EQ(Collection.UserCount(), 0);
    EXPECT_EQ(Collection.Count(), 0);
}

// Counts the back-end calls of face registration.
class TCountingCollection : public THtFontCollection
{
public:
    TCountingCollection() : THtFontCollection(TTestCanvas::StaticClass(), false) {}

    void AddFontStream(const QString& Family, QIODevice*, THtFontStyles) override { Streams.append(Family); }
    void UnregisterFace(THtFontFace*) override { ++Unregistered; }
    void FontsDropped() override { ++DroppedCalls; }

    QStringList Streams;
    int Unregistered = 0;
    int DroppedCalls = 0;
};

THtFontFace* Register(THtFontCollection& Collection, THtFontDocument Doc, const QByteArray& Data, bool& IsNew)
{
    // QBuffer needs a modifiable array, and the copy must be declared before the stream so that it
    // is destroyed after it.
    QByteArray Copy = Data;
    QBuffer Stream(&Copy);
    Stream.open(QIODevice::ReadOnly);
    // RegisterFace has no document parameter and takes the owner from this field. It is cleared
    // afterwards so that a later registration is not credited to the same document.
    Collection.Document = Doc;
    THtFontFace* Face = nullptr;
    IsNew = Collection.RegisterFace(QStringLiteral("MyFont"), Styles({hfsBold}), Face, &Stream);
    // Registering reads the data to compare it, then has to rewind so that the caller can read the
    // stream from the start.
    EXPECT_EQ(Stream.pos(), 0);
    Collection.Document = nullptr;
    return Face;
}

TEST_F(CanvasFonts, DocumentsShareFacesUntilBothAreReleased)
{
    TCountingCollection Collection;
    // The two integers serve as documents through their distinct addresses; their values are not
    // used.
    int DocA = 0, DocB = 0;
    const QByteArray Data("font program bytes");
    bool IsNew = false;
    THtFontFace* First = Register(Collection, &DocA, Data, IsNew);
    EXPECT_TRUE(IsNew);
    EXPECT_EQ(First->Key, QStringLiteral("myfont|1"));
    THtFont* Cached = Collection.GetFont(QStringLiteral("MyFont"), {}, {}, 12);
    // This user is what keeps the dropped font alive further down: its memory may be freed once
    // the last user is gone.
    Collection.Acquire();

    THtFontFace* Second = Register(Collection, &DocB, Data, IsNew);
    // The same bytes under the same key add an owner and create no second face.
    EXPECT_FALSE(IsNew);
    EXPECT_EQ(Second, First);
    EXPECT_EQ(First->Owners.size(), 2u);

    Collection.ReleaseDocumentFonts(&DocA);
    EXPECT_EQ(Collection.FindFace(QStringLiteral("myfont|1")), First);
    EXPECT_EQ(Collection.GetFont(QStringLiteral("MyFont"), {}, {}, 12), Cached);

    Collection.ReleaseDocumentFonts(&DocB);
    EXPECT_EQ(Collection.FindFace(QStringLiteral("myfont|1")), nullptr);
    EXPECT_EQ(Collection.Unregistered, 1);
    EXPECT_EQ(Collection.DroppedCount(), 1);  // parked, not freed
    // The old font is parked and still occupies its address, so a different pointer proves that a
    // new font was made.
    EXPECT_NE(Collection.GetFont(QStringLiteral("MyFont"), {}, {}, 12), Cached);

    Collection.Release(true);
    EXPECT_EQ(Collection.DroppedCount(), 0);
    EXPECT_EQ(Collection.DroppedCalls, 1);
}

TEST_F(CanvasFonts, NewDataReplacesTheFaceAndDropsTheFamily)
{
    TCountingCollection Collection;
    int Doc = 0;
    bool IsNew = false;
    Register(Collection, &Doc, QByteArray("first"), IsNew);
    Collection.GetFont(QStringLiteral("MyFont Bold"), {}, {}, 12);
    Collection.GetFont(QStringLiteral("MyFontX"), {}, {}, 12);
    // Different bytes under the same key replace the face: the count stays at 1 and the old face
    // is unregistered once.
    THtFontFace* Replaced = Register(Collection, &Doc, QByteArray("second"), IsNew);
    EXPECT_TRUE(IsNew);
    EXPECT_EQ(Collection.FaceCount(), 1);
    EXPECT_EQ(Collection.FindFace(QStringLiteral("myfont|1")), Replaced);
    EXPECT_EQ(Collection.Unregistered, 1);
    // Fonts are matched by family as a whole word, so a name that merely begins with the same
    // letters keeps its font.
    EXPECT_EQ(Collection.DroppedCount(), 1);  // "myfont bold", not "myfontx"

    // Without a document the face belongs to the whole process.
    THtFontFace* Process = Register(Collection, nullptr, QByteArray("second"), IsNew);
    EXPECT_TRUE(Process->Permanent);
    // The document was an owner, but its release no longer removes the face once it is permanent.
    Collection.ReleaseDocumentFonts(&Doc);
    EXPECT_EQ(Collection.FaceCount(), 1);
}

TEST_F(CanvasFonts, AddFontFileIgnoresMissingFiles)
{
    TCountingCollection Collection;
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    Collection.AddFontFile(QStringLiteral("Gone"), Dir.filePath(QStringLiteral("missing.ttf")), {});
    EXPECT_TRUE(Collection.Streams.isEmpty());

    QFile File(Dir.filePath(QStringLiteral("face.ttf")));
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    File.write("data");
    // Closing writes the buffered data to disk, so the collection can read the complete file.
    File.close();
    Collection.AddFontFile(QStringLiteral("Here"), File.fileName(), {});
    EXPECT_EQ(Collection.Streams, QStringList{QStringLiteral("Here")});
}

TEST_F(CanvasFonts, LineBoxFunctionsWorkInLayoutUnits)
{
    EXPECT_TRUE(LineBoxModeOff());
    // Values are cut to whole 64ths: 1.03 * 64 is 65.92 and gives 65. Below the range they stop at
    // -33554432, which is the smallest 32-bit integer divided by 64.
    EXPECT_FLOAT_EQ(RoundToLayoutUnit(1.03), 65.0f / 64);
    EXPECT_FLOAT_EQ(RoundToLayoutUnit(-1e12), -33554432.0f);
    EXPECT_FLOAT_EQ(LineHeightFromFactor(1.2f, 16), 1228.0f / 64);
    // Superscript uses a third of the size plus 1 and subscript a fifth plus 1, cut to 64ths
    // first: 16 / 3 gives 341 of them and 16 / 5 gives 204.
    EXPECT_FLOAT_EQ(SuperSubBaselineShift(true, 16), 341.0f / 64 + 1);
    EXPECT_FLOAT_EQ(SuperSubBaselineShift(false, 16), 204.0f / 64 + 1);

    float Top = 0, Rest = 0;
    SplitLineBoxLeading(0, 14, Top, Rest, 20);
    // The height 20 leaves 6 over the content of 14. Half goes on top, and 17 is what remains
    // below that.
    EXPECT_FLOAT_EQ(Top, 3);
    EXPECT_FLOAT_EQ(Rest, 17);

    float LineHeight = 0, Descent = 0, Ascent = 0;
    EXPECT_FLOAT_EQ(ChromeBoxMetrics(1854, 434, 67, LineHeight, Descent, Ascent, 2048, 16), 1);
    EXPECT_FLOAT_EQ(Ascent, 14);
    EXPECT_FLOAT_EQ(Descent, 3);
    EXPECT_FLOAT_EQ(LineHeight, 18);
    // A font with 0 units per em cannot be scaled, and the function answers 0 instead of dividing
    // by it.
    EXPECT_FLOAT_EQ(ChromeBoxMetrics(1854, 434, 67, LineHeight, Descent, Ascent, 0, 16), 0);
}

// A font program whose glyph index is the code plus 0x10000 and whose
// advance is the glyph index.
class TCodeWidthFont : public THtBaseFont
{
public:
    std::int32_t GetWidths(std::uint32_t GID) const override { return std::int32_t(GID); }
    std::uint32_t UnicodetoGID(std::uint32_t Code) const override { return Code + 0x10000; }
};

TEST_F(CanvasFonts, BaseFontTextWidthSumsSixteenBitGlyphAdvances)
{
    // The glyph index is cut to 16 bits, which removes the added 0x10000 and leaves 65 and 66.
    // Uncut, the sum would be 131072 larger.
    EXPECT_FLOAT_EQ(TCodeWidthFont().TextWidth(u"AB"), 65 + 66);
    // The base font knows no advances, so its width is 0 and not an error.
    EXPECT_FLOAT_EQ(THtBaseFont().TextWidth(u"AB"), 0);
}

}  // namespace
