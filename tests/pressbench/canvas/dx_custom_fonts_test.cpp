/*
 * Follows fonts supplied by a document from their bytes to the face that text is drawn with. Some
 * tests use a TDXCustomFonts of their own to count stored fonts, collections and retired fonts;
 * others go through the fixture's font collection and check which family a font request ends in.
 * The first lookup after a batch of adds builds the collection, and a retired font is freed only
 * when no live font needs that collection. The fixture swaps a global hook for its own and puts
 * the old one back afterwards.
 */
#include "dx_text_test_support.h"

#include "platform/text/font_match.h"
#include "pressbench/canvas/canvas_registry.h"
#include "pressbench/canvas/direct2d/custom_font_loaders_dx.h"
#include "pressbench/canvas/direct2d/font_fallback_dx.h"

#include <QBuffer>

#include <limits>
#include <mutex>

namespace {

// Style words are decoded only for families the hook knows as they are
// named; the canvas class's list holds the document fonts.
bool CanvasHasFont(const QString& Family)
{
    // The font list is shared, so it is read under its lock; its keys are lower case.
    std::lock_guard Guard(CanvasFontLock);
    return THtCanvasDX::StaticClass()->AllFonts().Contains(Family.toLower());
}

class DxCustomFonts : public TDXTextTest
{
protected:
    void SetUp() override
    {
        TDXTextTest::SetUp();
        // The previous hook is saved after the base set-up and restored before the base tear-down,
        // so the base class works with its own hook at both ends.
        FSavedHook = FontExistsHook;
        FontExistsHook = &CanvasHasFont;
    }
    void TearDown() override
    {
        FontExistsHook = FSavedHook;
        TDXTextTest::TearDown();
    }

    // Takes the bytes from an installed font, so the DejaVu families must be present on the
    // machine.
    static QByteArray FontBytes(const QString& Family)
    {
        TFontFileMatch Match;
        EXPECT_TRUE(MatchFontFile(Family, 0, false, Match));
        return ReadFontFile(Match.FileName);
    }
    static void Add(TDXCustomFonts& Fonts, const QString& Name, QByteArray Bytes, THtFontStyles Style = {})
    {
        // The buffer reads from the by-value copy of the bytes, and both end with this call.
        QBuffer Buffer(&Bytes);
        Buffer.open(QIODevice::ReadOnly);
        Fonts.AddFontStream(Name, &Buffer, Style);
    }
    static void AddTo(THtFontCollection& Collection, const QString& Name, QByteArray Bytes, THtFontStyles Style = {})
    {
        QBuffer Buffer(&Bytes);
        Buffer.open(QIODevice::ReadOnly);
        Collection.AddFontStream(Name, &Buffer, Style);
    }

private:
    TFontExistsHook FSavedHook = nullptr;
};

}  // namespace

TEST_F(DxCustomFonts, SameBytesAreStoredOnceAndShared)
{
    const QByteArray Bytes = FontBytes(QStringLiteral("DejaVu Sans"));
    TDXCustomFonts Fonts;
    Add(Fonts, QStringLiteral("Doc"), Bytes);
    Add(Fonts, QStringLiteral("Doc"), Bytes);
    EXPECT_EQ(Fonts.FontCount(), 1);
    // This constructor copies into new memory, so the equal addresses below show that fonts are
    // matched by content and not by shared storage.
    Add(Fonts, QStringLiteral("Other"), QByteArray(Bytes.constData(), Bytes.size()));
    ASSERT_EQ(Fonts.FontCount(), 2);
    // Keys are the lower-case name, a bar and the style as a number, 0 for no style.
    EXPECT_EQ(Fonts.Find(QStringLiteral("doc|0"))->FontData.constData(),
              Fonts.Find(QStringLiteral("other|0"))->FontData.constData());
}

TEST_F(DxCustomFonts, OneCollectionPerBatchOfAdds)
{
    TDXCustomFonts Fonts;
    TDXCustomFontCollection* Serving = nullptr;
    Add(Fonts, QStringLiteral("A"), FontBytes(QStringLiteral("DejaVu Sans")));
    Add(Fonts, QStringLiteral("B"), FontBytes(QStringLiteral("DejaVu Serif")));
    EXPECT_TRUE(Fonts.HasFont(QStringLiteral("A"), {}, Serving));
    EXPECT_EQ(Fonts.CollectionCount(), 1);
    ASSERT_TRUE(Serving && Serving->FFontCollection);
    EXPECT_EQ(Serving->FFontCollection->GetFontFamilyCount(), 2u);
    EXPECT_TRUE(Fonts.HasFont(QStringLiteral("b"), {}, Serving));
    EXPECT_EQ(Fonts.CollectionCount(), 1);
    // A third font starts a new batch. Even the failed lookup that follows builds its collection,
    // and it resets Serving to null.
    Add(Fonts, QStringLiteral("C"), FontBytes(QStringLiteral("DejaVu Sans Mono")));
    EXPECT_FALSE(Fonts.HasFont(QStringLiteral("Missing"), {}, Serving));
    EXPECT_EQ(Serving, nullptr);
    EXPECT_EQ(Fonts.CollectionCount(), 2);
}

TEST_F(DxCustomFonts, StyleWordsAreDecoded)
{
    TDXCustomFonts Fonts;
    TDXCustomFontCollection* Serving = nullptr;
    // The hook looks only in the canvas class's list, so Foo must be there as well before "Foo
    // Bold" can be split into family and style. The qualified name is needed because the local
    // Fonts hides the fixture's member.
    AddTo(*TDXTextTest::Fonts, QStringLiteral("Foo"), FontBytes(QStringLiteral("DejaVu Sans")), {hfsBold});
    Add(Fonts, QStringLiteral("Foo"), FontBytes(QStringLiteral("DejaVu Sans")), {hfsBold});
    EXPECT_TRUE(Fonts.HasFont(QStringLiteral("Foo Bold"), {hfsBold}, Serving));
    // Only a bold face was added, yet the italic request is served by it.
    EXPECT_TRUE(Fonts.HasFont(QStringLiteral("foo"), {hfsItalic}, Serving));
}

TEST_F(DxCustomFonts, RetireAndFreeCycle)
{
    TDXCustomFonts Fonts;
    TDXCustomFontCollection* Serving = nullptr;
    Add(Fonts, QStringLiteral("A"), FontBytes(QStringLiteral("DejaVu Sans")));
    Add(Fonts, QStringLiteral("B"), FontBytes(QStringLiteral("DejaVu Serif")));
    ASSERT_TRUE(Fonts.HasFont(QStringLiteral("A"), {}, Serving));
    Fonts.RetireFont(QStringLiteral("a|0"));
    Fonts.FreeRetired();
    // B still uses the collection: A stays readable.
    EXPECT_EQ(Fonts.RetiredCount(), 1);
    EXPECT_EQ(Fonts.CollectionCount(), 1);
    // With B gone too, nothing uses the collection, so both fonts and the collection are freed.
    Fonts.RetireFont(QStringLiteral("b|0"));
    Fonts.FreeRetired();
    EXPECT_EQ(Fonts.RetiredCount(), 0);
    EXPECT_EQ(Fonts.CollectionCount(), 0);
    // A font retired before any collection served it goes at once.
    Add(Fonts, QStringLiteral("C"), FontBytes(QStringLiteral("DejaVu Sans")));
    Fonts.RetireFont(QStringLiteral("c|0"));
    Fonts.FreeRetired();
    EXPECT_EQ(Fonts.RetiredCount(), 0);
}

TEST_F(DxCustomFonts, FragmentBounds)
{
    TDXCustomFont Font;
    Font.FontData = QByteArray("0123456789");
    TDWriteFontResource Stream(&Font);
    // Start begins as a non-null pointer, which shows that a failed read sets it to null.
    const void* Start = &Font;
    void* Context = &Font;
    const quint64 Max = std::numeric_limits<quint64>::max();
    struct
    {
        quint64 Offset, Size;
        bool Ok;
    } const Cases[] = {{0, 10, true}, {9, 1, true}, {10, 0, false}, {5, 6, false}, {1, Max, false}, {Max, 2, false}};
    // The offset must lie inside the ten bytes, so 10 with size 0 fails. The sums 1 + Max and Max
    // + 2 wrap round to 0 and 1, so a plain test of offset plus size would accept both.
    for (const auto& C : Cases) {
        EXPECT_EQ(Stream.ReadFileFragment(Start, C.Offset, C.Size, Context), C.Ok ? S_OK : E_FAIL);
        EXPECT_EQ(Start, C.Ok ? Font.FontData.constData() + C.Offset : nullptr);
    }
    quint64 Size = 0;
    EXPECT_EQ(Stream.GetFileSize(Size), S_OK);
    EXPECT_EQ(Size, 10u);
    EXPECT_EQ(TDWriteFontResource(nullptr).GetFileSize(Size), E_FAIL);
}

TEST_F(DxCustomFonts, DocumentFontIsFoundByNameAndFamily)
{
    AddTo(*Fonts, QStringLiteral("My Doc Font"), FontBytes(QStringLiteral("DejaVu Serif")), {hfsBold});
    const auto* DX = dynamic_cast<THtDXFontCollection*>(Fonts.get());
    ASSERT_TRUE(DX && DX->CustomFontsDX());
    EXPECT_EQ(EnglishFamilyName(*MakeFont(QStringLiteral("My Doc Font"), 16, {hfsBold}).Font), u"DejaVu Serif");
    // The word Bold is not part of the stored name; it is split off and the same face is found.
    EXPECT_EQ(EnglishFamilyName(*MakeFont(QStringLiteral("My Doc Font Bold"), 16, {hfsBold}).Font), u"DejaVu Serif");
    EXPECT_TRUE(THtCanvasDX::StaticClass()->HasFont(QStringLiteral("My Doc Font")));
    // Replacing the face retires the old font; purging frees it with its
    // collection once nothing serves from it.
    AddTo(*Fonts, QStringLiteral("My Doc Font"), FontBytes(QStringLiteral("DejaVu Sans")), {hfsBold});
    EXPECT_EQ(DX->CustomFontsDX()->RetiredCount(), 1);
    Fonts->ClearDropped();
    EXPECT_EQ(DX->CustomFontsDX()->RetiredCount(), 0);
    EXPECT_EQ(EnglishFamilyName(*MakeFont(QStringLiteral("My Doc Font"), 16, {hfsBold}).Font), u"DejaVu Sans");
}

TEST_F(DxCustomFonts, BrokenFontLeavesNoFace)
{
    // A failed add must leave nothing behind: no face, no name in the canvas class. A request for
    // that name then gets the same family as one for Arial.
    EXPECT_THROW(AddTo(*Fonts, QStringLiteral("Broken"), QByteArray("not a font at all")), Exception);
    EXPECT_EQ(Fonts->FaceCount(), 0);
    EXPECT_FALSE(THtCanvasDX::StaticClass()->HasFont(QStringLiteral("Broken")));
    EXPECT_EQ(EnglishFamilyName(*MakeFont(QStringLiteral("Broken"), 16).Font),
              InstalledFamilyFor(QStringLiteral("Arial")));
}
